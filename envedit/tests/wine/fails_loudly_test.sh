#!/usr/bin/env bash
# The Wine test script must never fail in silence: with a Wine that fails every call, each
# case tried here has to end with a non-zero status and a FAIL line that names the command.
#   fails_loudly_test.sh WINE_TEST_SCRIPT WORK_DIR
set -Eeuo pipefail
script=${1:?usage: $0 WINE_TEST_SCRIPT WORK_DIR}
work=${2:?usage: $0 WINE_TEST_SCRIPT WORK_DIR}
rm -rf "$work"
mkdir -p "$work"

failures=0
# A helper that fails deep in a function, and a Wine call in the case itself.
for case in toggle_rules non_ascii missing_key; do
    status=0
    env WINE=false WINEPREFIX="$work/prefix" ENVEDIT_EXE=envedit.exe RECORDER_EXE=r.exe \
        STALLING_EXE=s.exe CONSOLE_EXE=c.exe WORK_DIR="$work" \
        bash "$script" "$case" >"$work/$case.out" 2>"$work/$case.err" || status=$?
    if ((status == 0)) ||
        ! grep -Eq "^FAIL: $case: line [0-9]+ \(in .*\): \[.+\] ended with status 1" "$work/$case.err"; then
        echo "FAIL: $case ended with status $status and said: [$(cat "$work/$case.err")]" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "every case failed loudly"
