#!/usr/bin/env bash
# Starts a stand-alone program under a virtual display and checks that it is
# still running (not crashed or exited) after a few seconds. Exit 77 = skipped.
set -u
program="$1"
seconds="${2:-4}"
command -v xvfb-run > /dev/null || { echo "xvfb-run not installed"; exit 77; }
[ -x "$program" ] || { echo "no such program: $program"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME= xvfb-run -a -s "-screen 0 1280x900x24" timeout "$seconds" "$program" > "$home/log" 2>&1
status=$?
if [ "$status" -eq 124 ]; then
    echo "still running after ${seconds}s"
    exit 0
fi
echo "exited early with status $status:"
cat "$home/log"
exit 1
