// Reads a tone-curve table from a text file.
//
// Format: exactly 256 data lines, row 0 first, each holding three numbers separated by
// whitespace (spaces, tabs; a CR of a CRLF line end counts as whitespace): the red, green and
// blue natural-log thresholds of that row. Numbers are plain decimal or exponent notation with
// an optional sign; "inf" and "infinity" in any case are accepted, since ln(0) is minus
// infinity. "nan" is refused in rows 1 to 255, which the lookup compares against (a NaN
// threshold is never exceeded), and accepted in row 0, which is never read. Numbers are read
// the same way whatever the process's locale is. Blank lines may follow the last row; any
// other line before or after the rows is an error.
//
// Only a regular file is opened (after following links): a FIFO, device or folder is refused.
// Errors name the file and the 1-based line: "FILE:LINE: what is wrong", or
// "FILE: cannot open: reason" when the file cannot be opened or read.
#pragma once

#include "tone_curve_table.h"

#include <array>
#include <string>

namespace qel {

struct ToneCurveFile {
    bool ok = false;
    std::array<float, ToneCurveTable::kValueCount> values{};
    std::string error;
};

ToneCurveFile loadToneCurveFile(const std::string& path);

} // namespace qel
