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
# Other tests start virtual displays at the same time: begin the search for a
# free display number at one of our own and try further on when it was taken.
start=$(( 1000 + ($$ % 800) ))
for attempt in 1 2 3 4 5; do
    HOME="$home" XDG_CONFIG_HOME= KR_NO_UPDATE_CHECK=1 xvfb-run -a -n "$start" -e "$home/xvfb.log" -s "-screen 0 1280x900x24 -nolisten tcp" \
        timeout "$seconds" "$program" > "$home/log" 2>&1
    status=$?
    if [ "$status" -ne 124 ] && grep -qiE "already active|already in use|cannot establish any listening sockets" "$home/xvfb.log" 2>/dev/null; then
        start=$(( start + 37 ))
        continue
    fi
    break
done
if [ "$status" -eq 124 ]; then
    echo "still running after ${seconds}s"
    exit 0
fi
echo "exited early with status $status:"
cat "$home/log"
cat "$home/xvfb.log" 2>/dev/null
exit 1
