#!/bin/sh
# The metainfo's screenshots are the program's own: the build makes each one it
# names, at the size it gives, and the sources hold them.
# Usage: check_screenshots.sh SOURCE_DIR MAKE_SCREENSHOTS
set -eu
src=$1
maker=$2
metainfo=$src/res/org.nibblor.leveleditor.metainfo.xml
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
"$maker" "$made" 2>/dev/null

# The width and height a PNG's header gives.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$1: not a PNG" >&2; exit 1; }
    echo "$(od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
}

images=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*</image>' "$metainfo" |
         sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)">.*\/\([^/]*\)<\/image>/\3 \1x\2/')
[ "$(echo "$images" | wc -l)" -ge 3 ] || { echo "the metainfo names fewer than three screenshots" >&2; exit 1; }
[ "$(grep -c '<caption>' "$metainfo")" -ge 3 ] || { echo "a screenshot has no caption" >&2; exit 1; }
echo "$images" | while read -r name size; do
    for picture in "$made/$name" "$src/res/screenshots/$name"; do
        [ -f "$picture" ] || { echo "$picture: missing" >&2; exit 1; }
        got=$(png_size "$picture")
        [ "$got" = "$size" ] || { echo "$picture: $got, the metainfo says $size" >&2; exit 1; }
    done
done
# Every screenshot the build makes is named.
for picture in "$made"/*.png; do
    grep -q "/$(basename "$picture")</image>" "$metainfo" || { echo "$(basename "$picture"): made but not named" >&2; exit 1; }
done
echo "screenshots made, stored and named"
