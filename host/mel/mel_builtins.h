// The built-in procedures that work on values alone (strings, arrays, numbers, path texts),
// among them the host's standard script procedures of that kind. Those that need the
// interpreter itself (print, eval, source, catch, catchQuiet, error, warning) live
// in mel_interpreter.cpp.
#pragma once

#include "mel_datum.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qel::mel {

struct Builtin {
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;
    // The argument the procedure fills, counted from the end (1: the last, as clear's and
    // tokenize's; 2: the one before it), 0 for none: the caller stores it back afterwards.
    std::size_t fillsFromEnd = 0;
    // Throws MelError when an argument does not fit.
    Datum (*run)(std::vector<Datum>& args) = nullptr;
    // The host ships it as a script procedure, not a command: a script's own procedure of that
    // name replaces it, and like any procedure's array parameter the array it fills is the
    // caller's only when passed as a variable of that array type (else it is a copy).
    bool scriptProcedure = false;
};

// nullptr for a name that is no built-in procedure.
const Builtin* findBuiltin(std::string_view name);

} // namespace qel::mel
