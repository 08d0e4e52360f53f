#!/bin/sh
# Start-up time to the first painted window and peak resident memory, median of
# RUNS runs each, for the editor and a comparable Qt tool window built in the
# same tree, run in turn, on an Xvfb server with a session bus (without one
# every Qt program waits on the bus). Usage: bench/startup.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-15}
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$build" "$runs"
fi
display=:97
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# A home of their own, as at a first start: recovered copies or settings left
# in the developer's would be read and offered, a cost a clean start has not.
home=$(mktemp -d)
# Without a session's runtime folder, one in memory as a session's is: the
# editor's instance lock is written there at every start.
runtime=${XDG_RUNTIME_DIR:-} made=""
[ -n "$runtime" ] || runtime=$(mktemp -d -p "$([ -w /dev/shm ] && echo /dev/shm || echo "$home")") made=$runtime
trap 'kill $xvfb; rm -rf "$home" $made' EXIT INT TERM
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

one() {
    start=$(date +%s%N)
    set -- $("$build/bench/$1")
    echo "$(( ($1 - start) / 1000 )) $2"
}

"$build/bench/startup_tool" >/dev/null # warm the file cache for both
"$build/bench/startup_editor" >/dev/null
tool_t="" tool_m="" editor_t="" editor_m=""
i=0
while [ "$i" -lt "$runs" ]; do
    # Interleaved, so a change in the machine's load meets both alike.
    set -- $(one startup_tool) $(one startup_editor)
    tool_t="$tool_t $1" tool_m="$tool_m $2" editor_t="$editor_t $3" editor_m="$editor_m $4"
    i=$((i + 1))
done
set -- $(printf '%s\n' $tool_t | median) $(printf '%s\n' $tool_m | median) \
    $(printf '%s\n' $editor_t | median) $(printf '%s\n' $editor_m | median)
echo "tool window:   $(($1 / 1000)).$(( ($1 % 1000) / 100 )) ms to first paint, peak RSS $(($2 / 1024)) MiB"
echo "editor:        $(($3 / 1000)).$(( ($3 % 1000) / 100 )) ms to first paint, peak RSS $(($4 / 1024)) MiB"
awk -v a="$1" -v b="$3" -v c="$2" -v d="$4" \
    'BEGIN { printf "ratio:         %.2f x the time, %.2f x the memory (goal: at most 1 and 1)\n", b / a, d / c }'

# The editor again with 3,000 recovery copies left by killed editors: valid
# ones (offered at every start) and unreadable ones (set aside at the first).
clean=$3
for kind in valid unreadable; do
    data=$(mktemp -d)
    XDG_DATA_HOME=$data "$build/bench/startup_editor" --make-copies 3000 $([ $kind = unreadable ] && echo bad)
    XDG_DATA_HOME=$data "$build/bench/startup_editor" >/dev/null # the first start sets the unreadable aside
    times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        set -- $(XDG_DATA_HOME=$data one startup_editor)
        times="$times $1"
        i=$((i + 1))
    done
    t=$(printf '%s\n' $times | median)
    awk -v t="$t" -v c="$clean" -v k="$kind" \
        'BEGIN { printf "3,000 %s copies: %.1f ms to first paint and the scan, %.2f x a clean start (goal: at most 2)\n", k, t / 1000, t / c }'
    rm -rf "$data"
done
