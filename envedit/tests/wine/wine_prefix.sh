#!/usr/bin/env bash
# Sets up (setup) and ends (cleanup) the throwaway Wine prefix that the envedit Wine tests
# share during one test run. WINE, WINESERVER and WINEPREFIX come from the test's environment.
set -euo pipefail
: "${WINE:?}" "${WINESERVER:?}" "${WINEPREFIX:?}" "${WORK_DIR:?}"

# Wine's output goes to a log: a server or service that Wine starts in the background keeps
# the descriptors it inherits, and the test runner would wait for them to close.
LOG=$WORK_DIR/prefix.log
quiet() {
    "$@" </dev/null >>"$LOG" 2>&1 || {
        local status=$?
        cat "$LOG" >&2
        return "$status"
    }
}

stop_server() {
    if [[ -d $WINEPREFIX ]]; then
        "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
        "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    fi
}

case "${1:-}" in
setup)
    stop_server
    rm -rf "$WINEPREFIX" "$WORK_DIR"
    mkdir -p "$WINEPREFIX" "$WORK_DIR"
    : >"$LOG"
    quiet "$WINE" wineboot --init
    # No display here: windows go to the null driver.
    quiet "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
    # A server started afresh holds none of the windows left over from creating the prefix,
    # which otherwise hold up the first broadcast by seconds. It is kept alive between the
    # tests' Wine calls, each of which would otherwise start it and the prefix's services
    # anew (about a second each); should the cleanup not run, it ends by itself 30 s after
    # the last Wine process.
    stop_server
    quiet "$WINESERVER" -p30
    quiet "$WINE" reg query 'HKCU\Software\Wine\Drivers' /v Graphics
    ;;
cleanup)
    stop_server
    # The prefix holds several hundred megabytes of Wine's own files; the logs stay.
    rm -rf "$WINEPREFIX"
    ;;
*)
    echo "usage: $0 setup|cleanup" >&2
    exit 2
    ;;
esac
