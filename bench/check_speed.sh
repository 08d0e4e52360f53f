#!/bin/sh
# --check of 1,000 realistic 255 levels and of 1,000 levels full of problems,
# each beside cat of the same files, as whole processes: medians of RUNS runs,
# taken in turns. Usage: bench/check_speed.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/realistic" "$work/problems"
"$build/bench/make_levels" "$work/realistic" 1000 realistic
"$build/bench/make_levels" "$work/problems" 1000 problems

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
took() { # microseconds the command takes, its output thrown away
    start=$(date +%s%N)
    "$@" >/dev/null || [ $? -eq 1 ] # --check fails on a level with problems only with --strict
    echo $(( ($(date +%s%N) - start) / 1000 ))
}

for kind in realistic problems; do
    cat "$work/$kind"/*.xml >/dev/null # into the file cache
    cats="" checks=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        cats="$cats $(took cat "$work/$kind"/*.xml)"
        checks="$checks $(took "$build/nibblor-editor" --check "$work/$kind"/*.xml)"
        i=$((i + 1))
    done
    c=$(printf '%s\n' $cats | median)
    k=$(printf '%s\n' $checks | median)
    eval "check_$kind=$k"
    awk -v c="$c" -v k="$k" -v n="$kind" \
        'BEGIN { printf "%-10s cat %.1f ms, --check %.1f ms: %.2f x cat (goal: at most 4)\n", n, c / 1000, k / 1000, k / c }'
done
awk -v r="$check_realistic" -v p="$check_problems" \
    'BEGIN { printf "1,000 files full of problems: %.2f x the realistic ones (each prints 1.4 MB of warnings)\n", p / r }'

# One file a process, as an editor's save hook or a CI step runs it.
for kind in realistic problems; do
    times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        times="$times $(took "$build/nibblor-editor" --check "$work/$kind/level0.xml")"
        i=$((i + 1))
    done
    eval "one_$kind=$(printf '%s\n' $times | median)"
done
awk -v r="$one_realistic" -v p="$one_problems" \
    'BEGIN { printf "one file:  realistic %.1f ms, full of problems %.1f ms: %.2f x (goal: at most 2)\n", r / 1000, p / 1000, p / r }'
