#!/bin/sh
# The version-control modes as whole processes, as git runs them: --diff of two
# 255 levels and --merge of three, each beside --check of one, medians of RUNS
# runs taken in turns; then 1,000 --textconv runs, one level each.
# Usage: bench/vcs_speed.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$build/bench/make_levels" "$work" 1000 realistic
editor="$build/nibblor-editor"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
took() { # microseconds the command takes, its output thrown away; 0 and 1 are both answers
    start=$(date +%s%N)
    "$@" >/dev/null || [ $? -eq 1 ]
    echo $(( ($(date +%s%N) - start) / 1000 ))
}

checks="" diffs="" merges=""
i=0
while [ "$i" -lt "$runs" ]; do
    checks="$checks $(took "$editor" --check "$work/level1.xml")"
    diffs="$diffs $(took "$editor" --diff "$work/level1.xml" "$work/level2.xml")"
    merges="$merges $(took "$editor" --merge "$work/level1.xml" "$work/level2.xml" "$work/level3.xml" -o "$work/out.xml")"
    i=$((i + 1))
done
c=$(printf '%s\n' $checks | median)
d=$(printf '%s\n' $diffs | median)
m=$(printf '%s\n' $merges | median)
awk -v c="$c" -v d="$d" -v m="$m" 'BEGIN {
    printf "--check of one %.1f ms, --diff of two %.1f ms: %.2f x (goal: at most 2)\n", c / 1000, d / 1000, d / c
    printf "--merge of three %.1f ms: %.2f x --check (goal: at most 3)\n", m / 1000, m / c }'

start=$(date +%s%N)
i=0
while [ "$i" -lt 1000 ]; do
    "$editor" --textconv "$work/level$i.xml" >/dev/null
    i=$((i + 1))
done
awk -v t="$(( ($(date +%s%N) - start) / 1000 ))" 'BEGIN { printf "1,000 --textconv runs: %.2f s (goal: a few seconds)\n", t / 1e6 }'
