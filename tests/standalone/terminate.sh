#!/usr/bin/env bash
# Starts a stand-alone program under a virtual display, sends it SIGTERM (as a
# session manager does at logout) and checks that it quit cleanly and saved
# its settings, with its plug-in state, and that its programs folder is the
# one named after the plug-in. Exit 77 = skipped.
set -u
program="$1"
name=$(basename "$program")
command -v xvfb-run > /dev/null || { echo "xvfb-run not installed"; exit 77; }
[ -x "$program" ] || { echo "no such program: $program"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The display tests start virtual displays at the same time from numbers of
# their own (100 on, stand-alone smoke tests 1000 on): this one searches from
# a range no other test starts in, so that no two take the same number at once.
HOME="$home" XDG_CONFIG_HOME= xvfb-run -a -n $(( 2000 + ($$ % 800) )) -s "-screen 0 1280x900x24" \
    sh -c '"$1" > "$2/log" 2>&1 & echo $! > "$2/pid"; wait $!; echo $? > "$2/status"' sh "$program" "$home" &
runner=$!

# Running once its processor has installed the factory content.
for _ in $(seq 1 300); do
    [ -s "$home/pid" ] && [ -e "$home/.config/Kestrune/${name}_programs" ] && break
    sleep 0.1
done
sleep 1
[ -s "$home/pid" ] || { echo "did not start"; cat "$home/log" 2>/dev/null; exit 1; }
pid=$(cat "$home/pid")
kill -TERM "$pid"
for _ in $(seq 1 100); do
    [ -s "$home/status" ] && break
    sleep 0.1
done
if [ ! -s "$home/status" ]; then
    echo "still running 10 s after SIGTERM"
    kill -KILL "$pid"
fi
wait "$runner"

status=$(cat "$home/status" 2>/dev/null || echo none)
settings="$home/.config/$name.settings"
fail=0
[ "$status" = 0 ] || { echo "exit status after SIGTERM: $status (expected 0)"; fail=1; }
grep -q 'filterState' "$settings" 2>/dev/null || { echo "no plug-in state saved in $settings"; fail=1; }
[ -d "$home/.config/Kestrune/${name}_programs/Factory" ] || { echo "no programs folder ${name}_programs"; ls -R "$home/.config"; fail=1; }
[ "$fail" = 0 ] || { echo "log:"; cat "$home/log"; exit 1; }
echo "quit on SIGTERM and saved $settings"
