#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a validator, or skips the test (status 77) with the reason when it is not installed.
#   run-validator.sh <Debian package> <command> [arguments...]
package=$1
shift
if ! command -v "$1" >/dev/null 2>&1; then
    echo "skipped: $1 is not installed (Debian package $package)"
    exit 77
fi
exec "$@"
