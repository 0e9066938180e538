#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the model list's pictures take for a full table of 201 models: the program's own
# figures (one picture; all of them as the list draws them), then the whole process timed from
# outside, paired against the same process drawing none, so that the difference is the pictures.
#
#   bench/model_previews.sh build/ci/bench/vyuneta-model-previews [COUNT]
set -eu
program=${1:?the vyuneta-model-previews program}
count=${2:-201}
"$program" "$count"
farm-bench -n 10 --vs "$program 0" -- "$program" "$count"
