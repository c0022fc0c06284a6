#!/usr/bin/env bash
# Runs a display test program under its own virtual X display (xvfb-run -a).
# Listing the tests needs no display. Without xvfb-run the test is skipped
# (exit 77, as ctest is told).
set -u
for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then
        exec "$@"
    fi
done
if ! command -v xvfb-run > /dev/null; then
    echo "xvfb-run not installed"
    exit 77
fi

# Tests run in parallel: each starts its search for a free display at its own
# number, and tries again further on when another took the number meanwhile.
start=$(( 100 + ($$ % 800) ))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3 4 5; do
    # A screen big enough for the largest editor at scale 2.
    xvfb-run -a -n "$start" -e "$log" -s "-screen 0 3200x2400x24 -nolisten tcp" "$@"
    status=$?
    if [ "$status" -ne 0 ] && grep -qiE "already active|already in use|cannot establish any listening sockets" "$log"; then
        start=$(( start + 37 ))
        continue
    fi
    exit "$status"
done
exit "$status"
