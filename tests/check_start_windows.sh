#!/bin/sh
# The windows a start shows, as the X server has them: a folder named alone
# shows its level set and no empty level beside it, whether the editor starts
# apart or a running one is handed the folder. Run inside an X server:
#   check_start_windows.sh EDITOR DESKTOP_ENTRY
set -eu
editor=$1
desktop=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
mkdir "$work/levels"
printf '<messagelist>\r\n<message>wp</message>\r\n</messagelist>\r\n' > "$work/levels/level1.xml"
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" LANG=en_US.UTF-8

# Waits (long, for a loaded machine) until a window whose name holds $1 is shown.
wait_for_window() {
    tries=0
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 1200 ] || { echo "FAIL: no window named '$1' came"; exit 1; }
        sleep 0.1
    done
}
editor_windows() { xdotool search --onlyvisible --name "Level editor for Nibblor" 2>/dev/null | wc -l; }

# Apart: the set alone.
"$editor" --new-instance "$work/levels" &
apart=$!
wait_for_window "Levels in"
sleep 0.5 # a window that should not come has had its moment
[ "$(editor_windows)" -eq 0 ] || { echo "FAIL: --new-instance DIR showed an empty level beside the set"; exit 1; }
kill $apart; wait $apart 2>/dev/null || true

# A running editor handed the folder: the set alone, beside the editor's own window.
"$editor" &
running=$!
wait_for_window "Level editor for Nibblor"
"$editor" "$work/levels"
wait_for_window "Levels in"
sleep 0.5
[ "$(editor_windows)" -eq 1 ] || { echo "FAIL: a folder handed over opened an empty level too"; exit 1; }
# The desktop entry's actions, as the launcher runs them, answered by the running editor.
action() { sed -n "/^\[Desktop Action $1\]/,/^\[/s/^Exec=nibblor-editor //p" "$desktop"; }
"$editor" $(action new-window)
wait_for_window "untitled 2"
"$editor" $(action open-folder)
wait_for_window "Open folder"
kill $running; wait $running 2>/dev/null || true # gone before its folder is removed
echo "a folder named alone shows its level set and nothing else; the desktop's actions open what they say"
