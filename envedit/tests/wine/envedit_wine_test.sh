#!/usr/bin/env bash
# End-to-end tests of envedit.exe under Wine: one case per call, named by the first argument.
# Variables are seeded with Wine's `reg add` (`reg import` where a command line cannot carry
# them, or where they are not ASCII) and checked with `reg query` on the machine-wide
# environment key afterwards, or with `reg export`, which keeps every character.
# WINE, WINEPREFIX, ENVEDIT_EXE, RECORDER_EXE, STALLING_EXE, CONSOLE_EXE and WORK_DIR come
# from the test's environment,
# WIN32_TESTS_EXE too for the case that runs it; the locale is UTF-8, so that non-ASCII
# arguments reach the programs intact. Each case first removes the variables it makes, so
# that it runs again in the same prefix with the same result.
# -E: a command that fails inside a function ends the case through the ERR trap, loudly.
set -Eeuo pipefail
: "${WINE:?}" "${WINEPREFIX:?}" "${ENVEDIT_EXE:?}" "${RECORDER_EXE:?}" "${WORK_DIR:?}"
: "${STALLING_EXE:?}" "${CONSOLE_EXE:?}"

readonly KEY='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
readonly CASE=${1:?usage: $0 CASE}
readonly WORK=$WORK_DIR/$CASE
rm -rf "$WORK"
mkdir -p "$WORK"

# Wine's own messages go to a log, never to the runner's pipes: a server that Wine starts in
# the background keeps the descriptors it inherits, and the runner would wait for it.
readonly WINE_LOG=$WORK/wine.log
run_wine() {
    "$WINE" "$@" </dev/null 2>>"$WINE_LOG"
}
on_error() { # STATUS LINE COMMAND
    trap - ERR
    local calls=${FUNCNAME[*]:1}
    echo "FAIL: $CASE: line $2${calls:+ (in ${calls// / < })}: [$3] ended with status $1; Wine said:" >&2
    if [[ -s $WINE_LOG ]]; then cat "$WINE_LOG" >&2; else echo "(nothing)" >&2; fi
    exit 1
}
trap 'on_error $? $LINENO "$BASH_COMMAND"' ERR

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A text for messages: long ones shortened, with their length.
show() {
    if ((${#1} > 60)); then echo "\"${1:0:60}...\" (${#1} characters)"; else echo "\"$1\""; fi
}

reg_add() { # NAME TYPE DATA
    run_wine reg add "$KEY" /v "$1" /t "$2" /d "$3" /f >/dev/null
}

# Seeds REG_SZ variables, NAME TEXT pairs, through a .reg file: no command-line limit there.
reg_import() {
    local file=$WORK/seed.reg
    printf 'REGEDIT4\r\n\r\n[%s]\r\n' "${KEY/HKLM/HKEY_LOCAL_MACHINE}" >"$file"
    while (($#)); do
        local text=${2//\\/\\\\}
        printf '"%s"="%s"\r\n' "$1" "${text//\"/\\\"}" >>"$file"
        shift 2
    done
    run_wine reg import "$(cd "$WORK" && pwd -P)/seed.reg" >/dev/null
}

# Seeds variables, NAME TYPE TEXT triples (TYPE REG_SZ or REG_EXPAND_SZ, TEXT in UTF-8), through
# a UTF-16 .reg file: every character goes in as it is.
reg_import_utf16() {
    local text
    {
        while (($#)); do
            if [[ $2 == REG_SZ ]]; then
                text=${3//\\/\\\\}
                printf '"%s"="%s"\r\n' "$1" "${text//\"/\\\"}"
            else
                printf '"%s"=%s\r\n' "$1" "$(hex2 "$3")"
            fi
            shift 3
        done
    } | import_utf16_reg seed16.reg
}

# Imports the lines of the key's section, read in UTF-8, as the UTF-16 .reg file FILE.
import_utf16_reg() { # FILE
    local file=$WORK/$1
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "${KEY/HKLM/HKEY_LOCAL_MACHINE}"
        cat
    } | iconv -f UTF-8 -t UTF-16LE >"$file.body"
    { printf '\xff\xfe'; cat "$file.body"; } >"$file"
    run_wine reg import "$(cd "$WORK" && pwd -P)/$1" >/dev/null
}

# The .reg form of a REG_EXPAND_SZ text: its UTF-16LE bytes and the terminating NUL.
hex2() {
    local bytes
    bytes=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ' ')
    bytes=$(echo $bytes 00 00) # one blank between bytes, none at the ends
    echo "hex(2):${bytes// /,}"
}

# Removes variables, if they are there: a case's leftovers from an earlier run in this prefix.
# Names that hold a line break cannot go through a .reg file.
forget() { # NAME...
    local name
    for name; do
        [[ $name == *$'\n'* ]] && continue
        name=${name//\\/\\\\}
        printf '"%s"=-\r\n' "${name//\"/\\\"}"
    done | import_utf16_reg forget.reg
    for name; do
        if [[ $name == *$'\n'* ]]; then
            run_wine reg delete "$KEY" /v "$name" /f >/dev/null 2>&1 || true
        fi
    done
}

# Exports the key into EXPORTED, keyed by variable name, each entry the right-hand side of its
# .reg line in UTF-8 with continuation lines joined: "text" for REG_SZ, hex(2):... for
# REG_EXPAND_SZ, which shows every stored byte.
declare -A EXPORTED
export_key() {
    EXPORTED=()
    local file=$WORK/export.reg line entry=
    rm -f "$file"
    run_wine reg export "$KEY" "$(cd "$WORK" && pwd -P)/export.reg" /y >/dev/null
    while IFS= read -r line; do
        line=${line%$'\r'}
        if [[ -n $entry ]]; then
            line=${line#  }
        elif [[ $line != '"'* ]]; then
            continue
        fi
        entry+=$line
        [[ $entry == *'\' && $entry != *'"' ]] && { entry=${entry%'\'}; continue; }
        local name=${entry%%'"='*}
        EXPORTED[${name#'"'}]=${entry#"$name\"="}
        entry=
    done < <(iconv -f UTF-16LE -t UTF-8 "$file" | sed '1s/^\xEF\xBB\xBF//')
}

expect_exported() { # NAME TYPE TEXT, after export_key
    local want
    if [[ $2 == REG_SZ ]]; then
        want=${3//\\/\\\\}
        want="\"${want//\"/\\\"}\""
    else
        want=$(hex2 "$3")
    fi
    if [[ -z ${EXPORTED[$1]+set} ]]; then
        fail "$1 is absent, expected $2 $(show "$3")"
    elif [[ ${EXPORTED[$1]} != "$want" ]]; then
        fail "$1 is exported as $(show "${EXPORTED[$1]}"), expected $(show "$want")"
    fi
}

expect_not_exported() { # NAME, after export_key
    [[ -z ${EXPORTED[$1]+set} ]] || fail "$1 is exported as $(show "${EXPORTED[$1]}"), expected absent"
}

# Reads the whole key into TYPES and VALUES, keyed by variable name.
declare -A TYPES VALUES
read_key() {
    TYPES=()
    VALUES=()
    local line rest name type
    run_wine reg query "$KEY" >"$WORK/query"
    while IFS= read -r line; do
        line=${line%$'\r'}
        [[ $line == "    "* ]] || continue
        rest=${line#    }
        name=${rest%%    *}
        rest=${rest#"$name"    }
        type=${rest%%    *}
        rest=${rest#"$type"}
        TYPES[$name]=$type
        VALUES[$name]=${rest#    }
    done <"$WORK/query"
}

expect_value() { # NAME TYPE TEXT, after read_key
    if [[ -z ${TYPES[$1]+set} ]]; then
        fail "$1 is absent, expected $2 $(show "$3")"
    elif [[ ${TYPES[$1]} != "$2" || ${VALUES[$1]} != "$3" ]]; then
        fail "$1 is ${TYPES[$1]} $(show "${VALUES[$1]}"), expected $2 $(show "$3")"
    fi
}

expect_absent() { # NAME, after read_key
    [[ -z ${TYPES[$1]+set} ]] || fail "$1 is ${TYPES[$1]} $(show "${VALUES[$1]}"), expected absent"
}

# Runs envedit.exe; sets STATUS, STDOUT and STDERR (line ends made Unix ones).
run_envedit() {
    STATUS=0
    "$WINE" "$ENVEDIT_EXE" "$@" </dev/null >"$WORK/stdout" 2>"$WORK/stderr" || STATUS=$?
    STDOUT=$(tr -d '\r' <"$WORK/stdout")
    STDERR=$(tr -d '\r' <"$WORK/stderr")
}

expect_run() { # STATUS STDERR; stdout is always empty
    [[ $STATUS == "$1" ]] || fail "exit status $STATUS, expected $1"
    [[ -z $STDOUT ]] || fail "printed on stdout: $STDOUT"
    [[ $STDERR == "$2" ]] || fail "stderr was: [$STDERR], expected: [$2]"
}

# Runs envedit.exe while the recorder's hidden window listens; sets RECEIVED to what it got.
run_envedit_recorded() {
    local fifo=$WORK/recorder.fifo line recorder
    RECEIVED=
    rm -f "$fifo"
    mkfifo "$fifo"
    run_wine "$RECORDER_EXE" >"$fifo" &
    recorder=$!
    exec 3<"$fifo"
    if ! IFS= read -r -t 300 line <&3 || [[ ${line%$'\r'} != ready ]]; then
        fail "the recorder did not start: ${line:-nothing printed}"
        kill "$recorder" 2>/dev/null || true
        exec 3<&-
        return
    fi
    run_envedit "$@"
    IFS= read -r -t 300 RECEIVED <&3 || true
    RECEIVED=${RECEIVED%$'\r'}
    local recorder_status=0
    wait "$recorder" || recorder_status=$?
    exec 3<&-
    ((recorder_status == 0)) || fail "the recorder ended with status $recorder_status"
}

# Entries "C:\Dir00001;C:\Dir00002;..." cut to exactly LENGTH characters, after a prefix.
long_path() { # LENGTH [PREFIX]
    local text=${2:-} i=1
    while ((${#text} < $1)); do
        printf -v text '%s%sC:\\Dir%05d' "$text" "${text:+;}" "$i"
        i=$((i + 1))
    done
    echo "${text:0:$1}"
}

# The rows of the toggle rule, all in one invocation, each pair on its own variable.
case_toggle_rules() {
    forget T_NEW T_TWICE T_CYCLE
    reg_add T_REMOVE REG_SZ 'A;B;C'
    reg_add T_LAST REG_SZ 'A;B'
    reg_add T_FIRST_OF_TWO REG_SZ 'A;B'
    reg_add T_DELETE REG_SZ 'B'
    reg_add T_FIRST REG_SZ 'A;B;A'
    reg_add T_CASE REG_SZ 'a;B'
    reg_add T_INSIDE REG_SZ 'AB;C'
    reg_add T_ENTRY REG_SZ 'C:\Tools\bin'
    reg_add T_PREFIX REG_SZ 'C:\Tools\bin;C:\Tools;D'
    reg_add T_ENDS_IN_SEPARATOR REG_SZ 'A;'
    reg_add T_EMPTY_ENTRY REG_SZ 'A;;C'
    reg_add T_EXPAND REG_EXPAND_SZ '%SystemRoot%\system32;%SystemRoot%'
    run_envedit T_REMOVE B T_LAST B T_FIRST_OF_TWO A T_DELETE B T_FIRST A T_CASE A \
        T_INSIDE A T_ENTRY 'C:\Tools' T_PREFIX 'C:\Tools' T_ENDS_IN_SEPARATOR C \
        T_EMPTY_ENTRY C T_EXPAND 'C:\Tools' T_NEW 'C:\New Dir' T_TWICE A T_TWICE B T_TWICE A
    expect_run 0 ""
    read_key
    expect_value T_REMOVE REG_SZ 'A;C'
    expect_value T_LAST REG_SZ 'A'
    expect_value T_FIRST_OF_TWO REG_SZ 'B'
    expect_absent T_DELETE
    expect_value T_FIRST REG_SZ 'B;A'
    expect_value T_CASE REG_SZ 'a;B;A'
    expect_value T_INSIDE REG_SZ 'AB;C;A'
    expect_value T_ENTRY REG_SZ 'C:\Tools\bin;C:\Tools'
    expect_value T_PREFIX REG_SZ 'C:\Tools\bin;D'
    expect_value T_ENDS_IN_SEPARATOR REG_SZ 'A;C'
    expect_value T_EMPTY_ENTRY REG_SZ 'A;'
    expect_value T_EXPAND REG_EXPAND_SZ '%SystemRoot%\system32;%SystemRoot%;C:\Tools'
    expect_value T_NEW REG_SZ 'C:\New Dir'
    expect_value T_TWICE REG_SZ 'B'

    # Ten rounds in and out again leave the text as it was: no separator accumulates.
    reg_add T_CYCLE REG_EXPAND_SZ '%SystemRoot%;C:\A'
    local args=() round
    for ((round = 0; round < 10; round++)); do args+=(T_CYCLE 'C:\B' T_CYCLE 'C:\B'); done
    run_envedit "${args[@]}"
    expect_run 0 ""
    read_key
    expect_value T_CYCLE REG_EXPAND_SZ '%SystemRoot%;C:\A'
}

# Texts at lengths where fixed buffers of other tools give out, and near the longest.
case_long_values() {
    local -A texts
    local length args=()
    for length in 1024 2048 32000; do
        texts[$length]=$(long_path "$length" '%SystemRoot%\system32')
        reg_add "L_$length" REG_EXPAND_SZ "${texts[$length]}"
        args+=("L_$length" 'C:\Tools')
    done
    run_envedit "${args[@]}"
    expect_run 0 ""
    read_key
    for length in 1024 2048 32000; do
        expect_value "L_$length" REG_EXPAND_SZ "${texts[$length]};C:\\Tools"
    done
    run_envedit "${args[@]}"
    expect_run 0 ""
    read_key
    for length in 1024 2048 32000; do
        expect_value "L_$length" REG_EXPAND_SZ "${texts[$length]}"
    done
}

# An append past 32,767 characters is refused and reported; one that reaches it is done.
case_length_limit() {
    local fits over
    forget LIMIT_NEXT
    fits=$(long_path 32758)
    over=$(long_path 32759)
    reg_import LIMIT_FITS "$fits" LIMIT_OVER "$over"
    run_envedit LIMIT_FITS 'C:\Tools' LIMIT_OVER 'C:\Tools' LIMIT_NEXT x
    expect_run 1 'envedit: LIMIT_OVER: left unchanged: appending the 8-character value would make the text 32768 characters long, more than the 32767 a variable can hold'
    read_key
    expect_value LIMIT_FITS REG_SZ "$fits;C:\\Tools"
    expect_value LIMIT_OVER REG_SZ "$over"
    expect_value LIMIT_NEXT REG_SZ x
}

# Variables that do not hold text are reported and left exactly as they were.
case_non_text_types() {
    forget N_TEXT
    reg_add N_DWORD REG_DWORD 1
    reg_add N_BINARY REG_BINARY 0102
    reg_add N_MULTI REG_MULTI_SZ 'A\0B'
    read_key
    local name before=()
    for name in N_DWORD N_BINARY N_MULTI; do before+=("${TYPES[$name]}" "${VALUES[$name]}"); done
    run_envedit N_DWORD 1 N_BINARY x N_MULTI B N_TEXT 'C:\Tools'
    expect_run 1 "envedit: N_DWORD: left unchanged: its registry type REG_DWORD does not hold text
envedit: N_BINARY: left unchanged: its registry type REG_BINARY does not hold text
envedit: N_MULTI: left unchanged: its registry type REG_MULTI_SZ does not hold text"
    read_key
    local i=0
    for name in N_DWORD N_BINARY N_MULTI; do
        expect_value "$name" "${before[i]}" "${before[i + 1]}"
        i=$((i + 2))
    done
    expect_value N_TEXT REG_SZ 'C:\Tools'
}

# Names and texts outside any ANSI code page keep every character, in the entries toggled and
# in those left alone; REG_EXPAND_SZ ones are checked byte by byte, terminating NUL included.
case_non_ascii() {
    local astral=$'\U0001D11E'
    forget Путь 日本 '????'
    reg_import_utf16 \
        U1 REG_SZ 'C:\日本語;C:\Café;C:\Tools' \
        U5 REG_SZ 'C:\日本;C:\Tools' \
        路径 REG_EXPAND_SZ '%SystemRoot%;C:\Программы;D:\データ' \
        Café REG_SZ 'C:\Ünïcödé;C:\Tools' \
        MIXED REG_EXPAND_SZ "C:\Program Files\Ж;C:\日本\Café;C:\$astral;%PATH%" \
        OVERLAP REG_SZ 'BA;A;AA;A' \
        UNTOUCHED REG_SZ "Жёлтый;黄色;Gelb é;$astral"
    run_envedit U1 'C:\Tools' U5 'C:\中国' Путь 'C:\a' 路径 'D:\データ' Café 'C:\Ünïcödé' \
        MIXED 'C:\Neu Ö' OVERLAP 'A' 日本 "$astral"
    expect_run 0 ""
    export_key
    expect_exported U1 REG_SZ 'C:\日本語;C:\Café'
    expect_exported U5 REG_SZ 'C:\日本;C:\Tools;C:\中国'
    expect_exported Путь REG_SZ 'C:\a'
    expect_not_exported '????'
    expect_exported 路径 REG_EXPAND_SZ '%SystemRoot%;C:\Программы'
    expect_exported Café REG_SZ 'C:\Tools'
    expect_exported MIXED REG_EXPAND_SZ "C:\Program Files\Ж;C:\日本\Café;C:\$astral;%PATH%;C:\Neu Ö"
    expect_exported OVERLAP REG_SZ 'BA;AA;A'
    expect_exported 日本 REG_SZ "$astral"
    expect_exported UNTOUCHED REG_SZ "Жёлтый;黄色;Gelb é;$astral"
}

# Failure lines name a non-ASCII variable in UTF-8 when stderr is not a console, and a
# system error text, which Windows ends with a line break, stays on its line.
case_failure_lines() {
    # A name that holds a line break would forge a second line, were it not escaped.
    local forged=$'F\nenvedit: PATH: left unchanged: forged'
    forget AFTER "$forged"
    reg_import_utf16 Счётчик REG_SZ 'x'
    run_wine reg add "$KEY" /v Счётчик /t REG_DWORD /d 1 /f >/dev/null
    local long_name
    long_name=$(printf 'N%.0s' {1..20000})
    run_envedit Счётчик 2 "$long_name" 'C:\Tools' AFTER 'C:\Tools' "$forged" x
    local lines
    lines=$(grep -c '' "$WORK/stderr")
    ((lines == 3)) || fail "stderr holds $lines lines, expected 3: $(show "$STDERR")"
    [[ $(sed -n 3p "$WORK/stderr") == $'envedit: F\\x0Aenvedit: PATH: left unchanged: forged: left unchanged: a variable name cannot hold control characters or line separators\r' ]] ||
        fail "third line: $(show "$(sed -n 3p "$WORK/stderr")")"
    [[ $(head -n 1 "$WORK/stderr") == $'envedit: Счётчик: left unchanged: its registry type REG_DWORD does not hold text\r' ]] ||
        fail "first line: $(show "$(head -n 1 "$WORK/stderr")")"
    local second
    second=$(sed -n 2p "$WORK/stderr")
    # Wine finds no such variable and refuses the store; Windows may refuse the query.
    [[ $second =~ ^envedit:\ N{20000}:\ cannot\ (query\ the\ variable|store\ the\ new\ text):\ [^[:space:]].*[^[:space:]]\ \(error\ 87\)$'\r'$ ]] ||
        fail "second line: $(show "$second")"
    [[ $STATUS == 1 ]] || fail "exit status $STATUS, expected 1"
    [[ -z $STDOUT ]] || fail "printed on stdout: $STDOUT"
    export_key
    expect_exported AFTER REG_SZ 'C:\Tools'
    ! run_wine reg query "$KEY" /v "$forged" >/dev/null 2>&1 || fail "the forged name became a variable"
}

# Runs at once on one variable, as an installer's parallel steps start them: a few long runs
# together, and one-pair runs one after another meanwhile. They take turns, so every value
# each of them added is there, and each says so truthfully.
case_concurrent_runs() {
    local runs=6 pairs=150 singles=15 run pair pids=() args expected=() status
    run_wine reg delete "$KEY" /v C_SHARED /f >/dev/null 2>&1 || true
    for ((run = 0; run < runs; run++)); do
        args=()
        for ((pair = 0; pair < pairs; pair++)); do
            args+=(C_SHARED "C:\\Run$run\\Dir$pair")
            expected+=("C:\\Run$run\\Dir$pair")
        done
        "$WINE" "$ENVEDIT_EXE" "${args[@]}" </dev/null >"$WORK/stdout.$run" 2>"$WORK/stderr.$run" &
        pids+=($!)
    done
    for ((pair = 0; pair < singles; pair++)); do
        expected+=("C:\\Single\\Dir$pair")
        run_envedit C_SHARED "C:\\Single\\Dir$pair"
        [[ $STATUS == 0 && -z $STDERR ]] ||
            fail "one-pair run $pair: exit status $STATUS, stderr [$STDERR]"
    done
    for ((run = 0; run < runs; run++)); do
        status=0
        wait "${pids[run]}" || status=$?
        [[ $status == 0 && ! -s $WORK/stderr.$run && ! -s $WORK/stdout.$run ]] ||
            fail "run $run of $pairs pairs: exit status $status, stderr [$(tr -d '\r' <"$WORK/stderr.$run")]"
    done
    read_key
    local -A present=()
    local entry missing=0 empty=0 entries
    IFS=';' read -r -a entries <<<"${VALUES[C_SHARED]:-}"
    for entry in "${entries[@]}"; do
        if [[ -z $entry ]]; then
            empty=$((empty + 1))
            continue
        fi
        [[ -z ${present[$entry]+set} ]] || fail "$entry is in the variable twice"
        present[$entry]=1
    done
    ((empty == 0)) || fail "C_SHARED holds $empty empty entries"
    for entry in "${expected[@]}"; do
        [[ -n ${present[$entry]+set} ]] || missing=$((missing + 1))
    done
    ((missing == 0)) || fail "$missing of ${#expected[@]} values are missing from C_SHARED"
    ((${#entries[@]} == ${#expected[@]})) ||
        fail "C_SHARED holds ${#entries[@]} entries, expected ${#expected[@]}"
}

# The report lines on a console: written as UTF-16, so a name outside the console's code
# page shows as it is, and escaped, so a name cannot forge a line there either.
case_console_lines() {
    local forged=$'F\nenvedit: PATH: left unchanged: forged'
    forget CON_AFTER
    run_wine reg add "$KEY" /v Консоль /t REG_DWORD /d 1 /f >/dev/null
    STATUS=0
    "$WINE" "$CONSOLE_EXE" "Z:${ENVEDIT_EXE//\//\\}" Консоль 1 "$forged" x CON_AFTER x \
        </dev/null >"$WORK/console" 2>>"$WINE_LOG" || STATUS=$?
    local shown want
    shown=$(tr -d '\r' <"$WORK/console")
    want='envedit: Консоль: left unchanged: its registry type REG_DWORD does not hold text
envedit: F\x0Aenvedit: PATH: left unchanged: forged: left unchanged: a variable name cannot hold control characters or line separators'
    [[ $STATUS == 1 ]] || fail "exit status $STATUS, expected 1"
    [[ $shown == "$want" ]] || fail "the console shows: [$shown], expected: [$want]"
    read_key
    expect_value CON_AFTER REG_SZ x
}

# Without the environment key every pair is reported as not done, with the system's reason.
case_missing_key() {
    local saved path='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
    saved=$(cd "$WORK" && pwd -P)/environment.reg
    run_wine reg export "$KEY" "$saved" /y >/dev/null
    run_wine reg delete "$KEY" /f >/dev/null
    run_envedit M_VAR 'C:\Tools' M_OTHER x
    # Put back at once: the other tests share the prefix.
    run_wine reg import "$saved" >/dev/null
    [[ $STATUS == 1 ]] || fail "exit status $STATUS, expected 1"
    [[ -z $STDOUT ]] || fail "printed on stdout: $STDOUT"
    local lines
    mapfile -t lines <<<"$STDERR"
    ((${#lines[@]} == 2)) || fail "stderr holds ${#lines[@]} lines, expected 2: $(show "$STDERR")"
    # "File not found", as Windows words error 2; the wording is the system's.
    [[ ${lines[0]} == "envedit: M_VAR: cannot open $path: "?*" (error 2)" &&
        ${lines[1]:-} == "envedit: M_OTHER: cannot open $path: "?*" (error 2)" ]] ||
        fail "stderr was: [$STDERR]"
    read_key
    expect_absent M_VAR
    expect_absent M_OTHER
    [[ -n ${TYPES[PATH]+set} ]] || fail "the environment key was not put back"
}

# Milliseconds since the epoch.
now_ms() {
    echo $((${EPOCHREALTIME/./} / 1000))
}

# Starts the stalling-window program with ARGS and waits for its first line, which must be
# WANT; STALLING is its process, fd 8 its further output. stop_stalling ends it.
start_stalling() { # WANT ARGS...
    local want=$1 line=
    shift
    local control=$WORK/stalling.in output=$WORK/stalling.out
    rm -f "$control" "$output"
    mkfifo "$control" "$output"
    "$WINE" "$STALLING_EXE" "$@" <"$control" >"$output" 2>>"$WINE_LOG" &
    STALLING=$!
    exec 7>"$control" 8<"$output"
    IFS= read -r -t 90 line <&8 || true
    [[ ${line%$'\r'} == "$want" ]] && return
    fail "the stalling windows said [${line%$'\r'}], expected [$want]"
    stop_stalling
    return 1
}

# The end of its input tells the program to answer, if it waits to, and to end.
stop_stalling() {
    exec 7>&-
    local status=0
    wait "$STALLING" || status=$?
    exec 8<&-
    ((status == 0)) || fail "the stalling windows' program ended with status $status"
}

# The timing tests allow generous margins, so that a busy machine passes them: they tell
# skipping a window from waiting the 5 s broadcast time-out for it, several times over.
readonly BROADCAST_TIMEOUT_MS=5000
readonly HUNG_WINDOWS=8

# Hung windows are skipped: waiting out the time-out for each would take 8 x 5 s; the run
# is allowed 3 x 5 s from start to end, Wine's start-up included.
case_hung_windows() {
    forget H_VAR
    start_stalling hung hung "$HUNG_WINDOWS" || return 0
    local start took
    start=$(now_ms)
    run_envedit H_VAR 'C:\Tools'
    took=$(($(now_ms) - start))
    stop_stalling
    expect_run 0 ""
    ((took < 3 * BROADCAST_TIMEOUT_MS)) ||
        fail "$HUNG_WINDOWS hung windows held envedit $took ms, allowed $((3 * BROADCAST_TIMEOUT_MS))"
    read_key
    expect_value H_VAR REG_SZ 'C:\Tools'
}

# A window that answers slowly is waited for, about the 5 s time-out and no longer: the run
# takes at least 4.5 s from its start, and ends at most 15 s after the window got the message
# (the window answers only once the run has ended, or after 40 s, when it is stopped).
case_slow_window() {
    forget S_VAR
    start_stalling ready slow || return 0
    local start received= ended line= pid
    start=$(now_ms)
    timeout 40 "$WINE" "$ENVEDIT_EXE" S_VAR 'C:\Tools' </dev/null >"$WORK/stdout" 2>"$WORK/stderr" &
    pid=$!
    IFS= read -r -t 40 line <&8 || true
    [[ ${line%$'\r'} == received ]] && received=$(now_ms)
    STATUS=0
    wait "$pid" || STATUS=$?
    ended=$(now_ms)
    stop_stalling
    STDOUT=$(tr -d '\r' <"$WORK/stdout")
    STDERR=$(tr -d '\r' <"$WORK/stderr")
    expect_run 0 ""
    if [[ -z $received ]]; then
        fail "the slow window got no broadcast: [${line%$'\r'}]"
    else
        (((ended - received) <= 3 * BROADCAST_TIMEOUT_MS)) ||
            fail "envedit ended $((ended - received)) ms after the slow window got the broadcast, allowed $((3 * BROADCAST_TIMEOUT_MS))"
    fi
    (((ended - start) * 10 >= 9 * BROADCAST_TIMEOUT_MS)) ||
        fail "envedit took $((ended - start)) ms: it did not wait for the slow window"
    read_key
    expect_value S_VAR REG_SZ 'C:\Tools'
}

# The Win32 store's own tests, over the system's functions in this prefix.
case_win32_store() {
    : "${WIN32_TESTS_EXE:?}"
    STATUS=0
    run_wine "$WIN32_TESTS_EXE" >"$WORK/gtest.log" || STATUS=$?
    if ((STATUS)); then
        tr -d '\r' <"$WORK/gtest.log" >&2
        fail "the Win32 store's tests ended with status $STATUS"
    fi
}

readonly BROADCAST='WM_SETTINGCHANGE wParam=0 lParam=Environment'

case_broadcast_after_toggle() {
    forget B_VAR
    run_envedit_recorded B_VAR 'C:\Tools'
    expect_run 0 ""
    [[ $RECEIVED == "$BROADCAST" ]] || fail "the recorder got [$RECEIVED], expected [$BROADCAST]"
    read_key
    expect_value B_VAR REG_SZ 'C:\Tools'
}

# A run whose every pair is refused still tells the running programs, as every run of pairs.
case_broadcast_after_refusals() {
    run_envedit_recorded '' x B_LIST 'A;B'
    expect_run 1 "envedit: : left unchanged: a variable needs a name
envedit: B_LIST: left unchanged: the value holds ';': give each entry as a pair of its own"
    [[ $RECEIVED == "$BROADCAST" ]] || fail "the recorder got [$RECEIVED], expected [$BROADCAST]"
    read_key
    expect_absent B_LIST
}

# Arguments that are not pairs change nothing; a help option alone shows how envedit is used.
case_usage() {
    local usage='usage: envedit NAME VALUE [NAME VALUE ...]' args
    forget U_ONE U_A U_B
    for args in "" U_ONE "U_A x U_B" "--" "/? U_A x"; do
        # shellcheck disable=SC2086 # the arguments as words
        run_envedit $args
        [[ $STATUS == 2 && -z $STDOUT && $STDERR == "$usage" ]] ||
            fail "arguments [$args]: exit status $STATUS, stdout [$STDOUT], stderr [$STDERR]"
    done
    # The installer's "C:\Program Files\X\" U_B x leaves a quote and two arguments in one.
    run_envedit U_A 'C:\Program Files\X" U_B' x
    [[ $STATUS == 2 && $STDERR == "$usage" ]] || fail "swallowed pair: exit status $STATUS, stderr [$STDERR]"
    for args in "/?" "-h" "-?" "--help"; do
        run_envedit "$args"
        [[ $STATUS == 0 && $STDOUT == "$usage"$'\n'* && -z $STDERR ]] ||
            fail "[$args]: exit status $STATUS, stdout [$STDOUT], stderr [$STDERR]"
    done
    read_key
    local name
    for name in U_ONE U_A U_B -- /? -h -? --help; do expect_absent "$name"; done
}

# Pairs that cannot be done as asked are refused one by one; the others are done.
case_refusals() {
    local lf_name=$'R_LF\nPATH=C:\\evil' default_before default_after
    forget R_DONE R_EMPTY R_LIST R_SWALLOWED A -h /? -- "$lf_name"
    # A REG_SZ whose text holds a NUL before its end: "A", NUL, "B;C", NUL.
    import_utf16_reg seed_nul.reg <<<$'"R_NUL"=hex(1):41,00,00,00,42,00,3b,00,43,00,00,00\r'
    export_key
    local nul_before=${EXPORTED[R_NUL]:-}
    default_before=$(run_wine reg query "$KEY" /ve 2>&1 || true)
    run_envedit '' x A=B x "$lf_name" x -h x '/?' x -- x R_EMPTY '' R_LIST 'C:\A;C:\B' \
        R_SWALLOWED 'C:\Program Files\X" R_NEXT C:\Y' R_NUL x R_DONE 'C:\Tools'
    local sw="it holds '\"' before a blank, as when a quoted path ending in \\\" took the arguments after it into one (write the path without its last backslash)"
    local opt="a name that starts with '-' or '/' is taken for an option, and envedit has none but /? alone"
    expect_run 1 "envedit: : left unchanged: a variable needs a name
envedit: A=B: left unchanged: a variable name cannot hold '='
envedit: R_LF\\x0APATH=C:\\evil: left unchanged: a variable name cannot hold '='
envedit: -h: left unchanged: $opt
envedit: /?: left unchanged: $opt
envedit: --: left unchanged: $opt
envedit: R_EMPTY: left unchanged: the value is empty, no entry to add or take out
envedit: R_LIST: left unchanged: the value holds ';': give each entry as a pair of its own
envedit: R_SWALLOWED: left unchanged: $sw
envedit: R_NUL: left unchanged: its text holds a NUL after 1 characters with more of its 12 stored bytes after it, which a rewrite would lose"
    read_key
    expect_value R_DONE REG_SZ 'C:\Tools'
    local name
    for name in A A=B -h /? -- R_EMPTY R_LIST R_SWALLOWED; do expect_absent "$name"; done
    ! run_wine reg query "$KEY" /v "$lf_name" >/dev/null 2>&1 || fail "the name with a line feed became a variable"
    # The key's unnamed default value is no variable: an empty name leaves it as it was.
    default_after=$(run_wine reg query "$KEY" /ve 2>&1 || true)
    [[ $default_after == "$default_before" ]] ||
        fail "the key's default value was [$default_before], is [$default_after]"
    export_key
    [[ -n $nul_before && ${EXPORTED[R_NUL]:-} == "$nul_before" ]] ||
        fail "R_NUL was exported as [$nul_before], is [${EXPORTED[R_NUL]:-}]"
}

# Every case again in the prefix its own test used (this test runs after them): a case cleans
# up what an earlier run left.
case_repeated() {
    local case
    for case in "$@"; do
        bash "${BASH_SOURCE[0]}" "$case" >"$WORK/$case.log" 2>&1 ||
            fail "$case, run again in this prefix: $(tr '\n' ' ' <"$WORK/$case.log")"
    done
}

[[ $(type -t "case_$CASE") == function ]] || { echo "FAIL: no such case: $CASE" >&2; exit 2; }
"case_$CASE" "${@:2}"
if ((failures)); then
    echo "$CASE: $failures check(s) failed" >&2
    exit 1
fi
echo "$CASE: passed"
