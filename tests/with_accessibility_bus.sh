#!/bin/sh
# Runs a test as a screen reader's desktop would: on a session bus with an
# accessibility bus that says assistive technology is on, so Qt sends its
# accessibility events. Run inside dbus-run-session and an X server.
set -eu
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
tries=0
until dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { echo "the accessibility bus never came" >&2; exit 1; }
    sleep 0.1
done
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
"$@"
