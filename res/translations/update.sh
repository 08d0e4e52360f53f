#!/bin/sh
# Brings the translation files up to date with the code, then fills them in.
set -eu
cd "$(dirname "$0")/../.."
tools=${QT_TOOLS:-/usr/lib/qt6/bin}
for ts in res/translations/*.ts; do
    "$tools/lupdate" -silent -no-obsolete -locations none src res/*.ui -ts "$ts"
done
python3 res/translations/fill.py
