#include "tone_curve_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

namespace qel {

namespace {

constexpr std::size_t kValuesPerRow = 3;
constexpr std::size_t kQuotedTokenLimit = 40;
// Three numbers however they are written, with room to spare: a longer line is no row, and
// reading it whole could take all the memory there is.
constexpr std::size_t kMaxLineBytes = 4096;

enum class LineRead { Line, End, TooLong };

// The next line without its end, read no further than kMaxLineBytes into it.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    char ch = 0;
    bool any = false;
    while (in.get(ch)) {
        any = true;
        if (ch == '\n') return LineRead::Line;
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line += ch;
    }
    return any ? LineRead::Line : LineRead::End;
}

bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::string quoted(const std::string& token) {
    if (token.size() <= kQuotedTokenLimit) return "'" + token + "'";
    return "'" + token.substr(0, kQuotedTokenLimit) + "...'";
}

enum class NumberError { None, NotANumber, OutOfRange };

// std::from_chars ignores the locale (a host may have set one with a decimal comma), but it
// takes no leading '+', and it refuses a value that underflows to zero, which a C reader
// would round to zero: both are put right here.
NumberError parseFloat(const std::string& token, float& value) {
    const char* first = token.data();
    const char* const last = token.data() + token.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        double wide = 0.0;
        const auto retry = std::from_chars(first, last, wide);
        if (retry.ec != std::errc() || retry.ptr != last || std::fabs(wide) >= 1.0)
            return NumberError::OutOfRange;
        value = static_cast<float>(wide);
        return NumberError::None;
    }
    if (result.ec != std::errc() || result.ptr != last) return NumberError::NotANumber;
    return NumberError::None;
}

const char* kindOf(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "a folder";
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "a device";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "something else";
    }
}

std::string at(const std::string& path, long line, const std::string& what) {
    return path + ":" + std::to_string(line) + ": " + what;
}

} // namespace

ToneCurveFile loadToneCurveFile(const std::string& path) {
    ToneCurveFile file;
    // Only a regular file is opened: a FIFO would block the host for good, a device may
    // never end.
    std::error_code status;
    const std::filesystem::file_type type = std::filesystem::status(path, status).type();
    if (!status && type != std::filesystem::file_type::regular) {
        file.error = path + ": cannot open: it is " + kindOf(type) + ", not a regular file";
        return file;
    }
    errno = 0;
    std::ifstream in(path);
    if (!in) {
        const int reason = errno != 0 ? errno : ENOENT;
        file.error = path + ": cannot open: " + std::generic_category().message(reason);
        return file;
    }

    constexpr int kRows = ToneCurveTable::kRows;
    int rows = 0;
    long lineNumber = 0;
    errno = 0;
    std::string line;
    for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
        ++lineNumber;
        if (read == LineRead::TooLong) {
            file.error = at(path, lineNumber,
                            "the line is longer than " + std::to_string(kMaxLineBytes) +
                                " bytes; a row is three numbers");
            return file;
        }
        const std::vector<std::string> fields = splitFields(line);
        if (rows == kRows) {
            if (fields.empty()) continue;
            file.error = at(path, lineNumber, "more than " + std::to_string(kRows) + " rows");
            return file;
        }
        if (fields.empty()) {
            file.error = at(path, lineNumber,
                            "empty line where row " + std::to_string(rows) + " was expected");
            return file;
        }
        if (fields.size() != kValuesPerRow) {
            file.error =
                at(path, lineNumber,
                   "expected 3 values (red green blue), found " + std::to_string(fields.size()));
            return file;
        }
        for (std::size_t column = 0; column < kValuesPerRow; ++column) {
            float value = 0.0f;
            const NumberError problem = parseFloat(fields[column], value);
            if (problem != NumberError::None) {
                file.error =
                    at(path, lineNumber,
                       "value " + std::to_string(column + 1) + " " + quoted(fields[column]) +
                           (problem == NumberError::OutOfRange ? " is out of single-precision range"
                                                               : " is not a number"));
                return file;
            }
            // A NaN threshold is never exceeded: every level above it would be lost. Row 0
            // is never read, so it may hold anything.
            if (std::isnan(value) && rows > 0) {
                file.error =
                    at(path, lineNumber,
                       "value " + std::to_string(column + 1) + " " + quoted(fields[column]) +
                           " is not a number (NaN); a threshold must be comparable");
                return file;
            }
            file.values[ToneCurveTable::index(rows, static_cast<int>(column))] = value;
        }
        ++rows;
    }
    if (in.bad()) {
        // A directory, for one, opens but cannot be read.
        const int reason = errno != 0 ? errno : EIO;
        file.error = path + ": cannot read: " + std::generic_category().message(reason);
        return file;
    }
    if (rows < kRows) {
        file.error = at(path, lineNumber + 1,
                        "file ends after " + std::to_string(rows) + " rows; " +
                            std::to_string(kRows) + " are needed");
        return file;
    }
    file.ok = true;
    return file;
}

} // namespace qel
