#!/bin/bash
# Instructions per output sample of Bassoria's voice, counted by callgrind (machine independent):
# the default program's held note, no note after the tail, the heavy patch with five notes,
# Economy mode, the third oscillator on, the plain reference voice and an open polyphonic
# synthesizer's default note 36 and the heavy patch's five notes on it (open, open5: skipped with
# a message when its VST2 library is not installed, e.g. Debian's zynaddsubfx-vst), each over
# SECONDS (default 2) of 512-sample blocks at 48 kHz. With open among them, the held and eco
# figures are also given as ratios to it, and the heavy one to open5.
#   tools/voice-cost/voice-cost.sh [BUILD_DIR] [SECONDS] [SCENARIO...]
set -euo pipefail
build=${1:-build}
seconds=${2:-2}
shift $(( $# > 2 ? 2 : $# ))
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(held silent heavy eco vco3 plain open open5)
tool="$build/tools/voice-cost/kr-voice-cost"
[ -x "$tool" ] || { echo "voice-cost: $tool not found; build the kr-voice-cost target" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "voice-cost: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %14s %10s %12s\n' scenario instructions samples per-sample
declare -A perSample
for s in "${scenarios[@]}"; do
    out="$work/callgrind.$s"
    status=0
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect=kr_voice_cost_measure \
        --callgrind-out-file="$out" "$tool" "$s" "$seconds" > "$work/stdout.$s" 2> "$work/stderr.$s" || status=$?
    if [[ "$s" == open* ]] && [ "$status" -eq 3 ]; then
        grep 'kr-voice-cost:' "$work/stderr.$s" | sed "s/^kr-voice-cost: /$s:     skipped, /"
        continue
    fi
    [ "$status" -eq 0 ] || { cat "$work/stderr.$s" >&2; exit 1; }
    samples=$(awk '{ print $2 }' "$work/stdout.$s")
    instructions=$(awk '/^(summary|totals):/ { print $2; exit }' "$out")
    perSample[$s]=$(awk -v i="$instructions" -v n="$samples" 'BEGIN { printf "%.1f", i / n }')
    awk -v s="$s" -v i="$instructions" -v n="$samples" 'BEGIN { printf "%-8s %14.0f %10d %12.1f\n", s, i, n, i / n }'
    [[ "$s" != open* ]] || sed "s/^$s [0-9]* output samples, last [^,]*, /$s:     /" "$work/stdout.$s"
done
for s in held eco heavy; do
    reference=open
    [ "$s" != heavy ] || reference=open5
    [ -n "${perSample[$s]:-}" ] && [ -n "${perSample[$reference]:-}" ] || continue
    awk -v s="$s" -v r="$reference" -v a="${perSample[$s]}" -v b="${perSample[$reference]}" \
        'BEGIN { printf "%-8s %.2fx the open synthesizer'"'"'s instructions (%s)\n", s, a / b, r }'
done
