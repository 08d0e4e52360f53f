#!/bin/sh
# The manual page renders without a warning and names every option --help
# names, so that the two cannot drift apart.
# Usage: check_man_page.sh PAGE EDITOR
set -eu
page=$1
editor=$2
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "the page renders with warnings:"; echo "$warnings"; exit 1; }
text=$(sed 's/\\-/-/g' "$page")
options=$(LANG=en_US.UTF-8 LANGUAGE=en QT_QPA_PLATFORM=offscreen "$editor" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "--help named no option"; exit 1; }
for option in $options; do
    printf '%s\n' "$text" | grep -q -- "$option" || { echo "the page does not name $option"; exit 1; }
done
echo "the page renders cleanly and names all $(printf '%s\n' "$options" | wc -l) options"
