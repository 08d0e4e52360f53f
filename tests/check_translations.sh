#!/bin/sh
# Every text in every language: lupdate finds no text the translation files
# lack, and lrelease finds none unfinished. Add a text, then run
#   lupdate -no-obsolete -locations none src res/*.ui -ts res/translations/*.ts
# and fill in its translations (res/translations/fill.py).
set -eu
root=$1
tools=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$root"/res/translations/*.ts; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    found=$("$tools/lupdate" -no-obsolete -locations none "$root/src" "$root"/res/*.ui -ts "$copy" 2>&1)
    if ! echo "$found" | grep -q "(0 new"; then
        echo "$(basename "$ts"): texts missing from the file:"
        echo "$found"
        status=1
    fi
    report=$("$tools/lrelease" -nounfinished "$copy" -qm "$work/check.qm" 2>&1)
    if ! echo "$report" | grep -q " 0 unfinished" || echo "$report" | grep -q "untranslated"; then
        echo "$(basename "$ts"): unfinished translations:"
        echo "$report"
        status=1
    fi
done
exit $status
