#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of whole renders by vyuneta-render, which plots with the window's routine and
# engine: the default curve on 1920 x 1080 in lines, 1e4 against 1e9 steps, in one colour and
# in varying colours. The goal: the billion-step render within 50 MB of the ten-thousand-step one.
#
# Usage: bench/peak_memory.sh path/to/vyuneta-render
set -eu
render=${1:?"usage: $0 path/to/vyuneta-render"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "peak-kB seconds" of one render; the step box counts from 0, so K gives K + 1 steps.
measure() {
    /usr/bin/time -v "$render" --size 1920x1080 --radii 50,50,50 --step 0.5 --style lines \
        --steps "$1" $2 -o "$work/curve.png" 2>"$work/time.txt" >/dev/null
    awk -F': ' '/Maximum resident set size/ { kb = $2 }
                /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
                                           for (i = 1; i <= n; ++i) s = s * 60 + p[i] }
                END { printf "%d %.2f\n", kb, s }' "$work/time.txt"
}

status=0
for mode in one varying; do
    if [ "$mode" = varying ]; then options="--variations 1,50,100"; else options=""; fi
    set -- $(measure 9999 "$options")
    small_kb=$1 small_s=$2
    set -- $(measure 999999999 "$options")
    large_kb=$1 large_s=$2
    grown_mb=$(awk -v a="$small_kb" -v b="$large_kb" 'BEGIN { printf "%.1f", (b - a) / 1024 }')
    verdict=$(awk -v g="$grown_mb" 'BEGIN { print (g <= 50 ? "met" : "NOT MET") }')
    [ "$verdict" = met ] || status=1
    printf '%-8s 1e4 steps: %7.1f MB in %6.2f s   1e9 steps: %7.1f MB in %6.2f s   grown %6.1f MB  %s\n' \
        "$mode" "$(awk -v k="$small_kb" 'BEGIN { print k / 1024 }')" "$small_s" \
        "$(awk -v k="$large_kb" 'BEGIN { print k / 1024 }')" "$large_s" "$grown_mb" "$verdict"
done
exit $status
