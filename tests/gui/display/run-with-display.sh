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
# Different start numbers keep tests run in parallel from racing for one display.
start=$(( 100 + ($$ % 800) ))
# Big enough for the largest editor at scale 2.
exec xvfb-run -a -n "$start" -s "-screen 0 3200x2400x24 -nolisten tcp" "$@"
