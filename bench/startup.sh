#!/bin/sh
# Start-up time to the first painted window and peak resident memory, median of
# RUNS runs each, for the editor and a bare 479 by 384 QWidget built in the same
# tree, on an Xvfb server. Usage: bench/startup.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-15}
display=:97
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT INT TERM
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
    program=$build/bench/$1
    times=""
    rss=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        set -- $("$program")
        times="$times $(( ($1 - start) / 1000 ))"
        rss="$rss $2"
        i=$((i + 1))
    done
    t=$(printf '%s\n' $times | median)
    m=$(printf '%s\n' $rss | median)
    echo "$t $m"
}

"$build/bench/startup_bare" >/dev/null # warm the file cache for both
"$build/bench/startup_editor" >/dev/null
bare=$(measure startup_bare)
editor=$(measure startup_editor)
set -- $bare $editor
echo "bare QWidget:  $(($1 / 1000)).$(( ($1 % 1000) / 100 )) ms to first paint, peak RSS $(($2 / 1024)) MiB"
echo "editor:        $(($3 / 1000)).$(( ($3 % 1000) / 100 )) ms to first paint, peak RSS $(($4 / 1024)) MiB"
awk -v a="$1" -v b="$3" -v c="$2" -v d="$4" \
    'BEGIN { printf "ratio:         %.2f x the time, %.2f x the memory (goals: 1.3 and 1.15)\n", b / a, d / c }'
