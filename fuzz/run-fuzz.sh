#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the "fuzz" preset and fuzzes the model file for a bounded time.
#   fuzz/run-fuzz.sh [seconds]   default 60
# Needs (Debian 12 packages, installed by ./run, never here): clang, libclang-rt-14-dev, and the
# project's own build packages (cmake, qt6-base-dev, libgif-dev, libuemf-dev, ...).
# The corpus lives in build/fuzz/corpus, seeded from tests/data/*.dat and fuzz/corpus/, and keeps
# what earlier runs found. An input that breaks a promise or trips a sanitizer is saved in
# build/fuzz/findings/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run-fuzz.sh [seconds]" >&2
    exit 2
fi

for tool in clang++ cmake; do
    command -v "$tool" >/dev/null || { echo "run-fuzz: $tool is not installed" >&2; exit 1; }
done

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

build=build/fuzz
corpus=$build/corpus
findings=$build/findings
mkdir -p "$corpus" "$findings"
cp tests/data/*.dat fuzz/corpus/*.dat "$corpus"/
rm -f "$findings"/*

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

status=0
"$build/fuzz/fuzz_modelfile" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    echo "run-fuzz: the fuzzer found a fault (exit $status); inputs in $findings:" >&2
    ls -l "$findings" >&2
    exit 1
fi
echo "run-fuzz: no finding in $seconds s"
