#include "mel_builtins.h"

#include "mel_command.h"
#include "mel_text_match.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qel::mel {
namespace {

using Args = std::vector<Datum>;
using Strings = std::vector<std::string>;

[[noreturn]] void refuse(std::string_view procedure, std::string_view why) {
    throw MelError(std::string(procedure) + ": " + std::string(why));
}

std::string text(const Args& a, std::size_t i) {
    return toText(a[i]);
}
double number(const Args& a, std::size_t i) {
    return toFloat(a[i]);
}
int integer(const Args& a, std::size_t i) {
    return toInt(a[i]);
}
Strings strings(const Args& a, std::size_t i) {
    return convert(a[i], DataType::StringArray).as<Strings>();
}

// A size or an index as an int (bounded where no int can hold it).
int intCount(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, 2147483647));
}

Datum size(Args& a) {
    if (isArray(a[0].type())) return Datum(intCount(a[0].arraySize()));
    return Datum(intCount(text(a, 0).size()));
}

Datum clear(Args& a) {
    if (!isArray(a[0].type())) refuse("clear", "the argument is not an array");
    a[0] = Datum::defaultOf(a[0].type());
    return Datum();
}

Datum substring(Args& a) {
    const std::string s = text(a, 0);
    const int start = integer(a, 1), end = integer(a, 2);
    if (start < 1) refuse("substring", "the start index must be at least 1");
    if (end < start) return Datum(std::string());
    const std::size_t first = static_cast<std::size_t>(start) - 1;
    if (first >= s.size()) return Datum(std::string());
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(end), s.size());
    return Datum(s.substr(first, last - first));
}

// The pieces of s between runs of any of the separator characters (tokenize's rule).
Strings split(const std::string& s, const std::string& separators) {
    Strings parts;
    if (separators.empty()) {
        if (!s.empty()) parts.push_back(s);
        return parts;
    }
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = s.find_first_not_of(separators, i);
        if (start == std::string::npos) break;
        std::size_t end = s.find_first_of(separators, start);
        if (end == std::string::npos) end = s.size();
        parts.push_back(s.substr(start, end - start));
        i = end;
    }
    return parts;
}

Datum tokenize(Args& a) {
    Strings parts = split(text(a, 0), a.size() == 3 ? text(a, 1) : std::string(" \t\n\r"));
    const int count = static_cast<int>(parts.size());
    a.back() = Datum(std::move(parts));
    return Datum(count);
}

Datum substitute(Args& a) {
    const Regex regex(text(a, 0));
    std::string s = text(a, 1);
    if (const auto m = regex.find(s)) s.replace(m->start, m->length, text(a, 2));
    return Datum(std::move(s));
}

Datum substituteAllString(Args& a) {
    const std::string s = text(a, 0), from = text(a, 1), to = text(a, 2);
    if (from.empty()) return Datum(s);
    std::string out;
    std::size_t i = 0;
    while (true) {
        const std::size_t k = s.find(from, i);
        if (k == std::string::npos) break;
        out.append(s, i, k - i);
        out += to;
        i = k + from.size();
    }
    out.append(s, i, std::string::npos);
    return Datum(std::move(out));
}

Datum match(Args& a) {
    const Regex regex(text(a, 0));
    const std::string s = text(a, 1);
    const auto m = regex.find(s);
    return Datum(m ? s.substr(m->start, m->length) : std::string());
}

Datum gmatch(Args& a) {
    return Datum(globMatch(text(a, 0), text(a, 1)) ? 1 : 0);
}

Datum strcmpProcedure(Args& a) {
    const int c = text(a, 0).compare(text(a, 1));
    return Datum(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

template <bool Upper> Datum changeCase(Args& a) {
    std::string s = text(a, 0);
    for (char& c : s) {
        if (Upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!Upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return Datum(std::move(s));
}

Datum startsWith(Args& a) {
    const std::string s = text(a, 0), p = text(a, 1);
    return Datum(s.compare(0, p.size(), p) == 0 && s.size() >= p.size() ? 1 : 0);
}

Datum endsWith(Args& a) {
    const std::string s = text(a, 0), p = text(a, 1);
    return Datum(s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0 ? 1 : 0);
}

Datum stringArrayContains(Args& a) {
    const std::string item = text(a, 0);
    const Strings list = strings(a, 1);
    return Datum(std::find(list.begin(), list.end(), item) != list.end() ? 1 : 0);
}

Datum stringArrayRemoveDuplicates(Args& a) {
    Strings out;
    std::set<std::string, std::less<>> seen;
    for (std::string& s : strings(a, 0))
        if (seen.insert(s).second) out.push_back(std::move(s));
    return Datum(std::move(out));
}

Datum stringArrayToString(Args& a) {
    const Strings list = strings(a, 0);
    const std::string separator = text(a, 1);
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += separator;
        out += list[i];
    }
    return Datum(std::move(out));
}

Datum sort(Args& a) {
    Datum d = a[0];
    switch (d.type()) {
    case DataType::IntArray:
        std::sort(d.as<std::vector<int>>().begin(), d.as<std::vector<int>>().end());
        return d;
    case DataType::FloatArray: {
        auto& v = d.as<std::vector<double>>();
        // NaN last, so the order is strict.
        std::sort(v.begin(), v.end(), [](double x, double y) {
            if (std::isnan(x)) return false;
            if (std::isnan(y)) return true;
            return x < y;
        });
        return d;
    }
    case DataType::StringArray:
        std::sort(d.as<Strings>().begin(), d.as<Strings>().end());
        return d;
    default:
        refuse("sort", "the argument is not an int, float or string array");
    }
}

Datum absProcedure(Args& a) {
    switch (a[0].type()) {
    case DataType::Int: {
        const int v = a[0].as<int>();
        // abs of the smallest int stays as it is (32-bit wrapping), never overflows.
        return Datum(v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v);
    }
    case DataType::Vector: {
        const Vector3& v = a[0].as<Vector3>();
        return Datum(Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    }
    default:
        return Datum(std::fabs(number(a, 0)));
    }
}

template <bool Smaller> Datum pick(Args& a) {
    if (a[0].type() == DataType::Int && a[1].type() == DataType::Int) {
        const int x = a[0].as<int>(), y = a[1].as<int>();
        return Datum(Smaller ? std::min(x, y) : std::max(x, y));
    }
    const double x = number(a, 0), y = number(a, 1);
    return Datum(Smaller ? std::min(x, y) : std::max(x, y));
}

Datum powProcedure(Args& a) {
    return Datum(std::pow(number(a, 0), number(a, 1)));
}
Datum sqrtProcedure(Args& a) {
    return Datum(std::sqrt(number(a, 0)));
}
Datum floorProcedure(Args& a) {
    return Datum(std::floor(number(a, 0)));
}
Datum ceilProcedure(Args& a) {
    return Datum(std::ceil(number(a, 0)));
}
Datum truncProcedure(Args& a) {
    return Datum(std::trunc(number(a, 0)));
}
Datum fmodProcedure(Args& a) {
    return Datum(std::fmod(number(a, 0), number(a, 1)));
}
Datum clampProcedure(Args& a) {
    const double low = number(a, 0), high = number(a, 1), v = number(a, 2);
    return Datum(v < low ? low : (v > high ? high : v));
}

template <double (*F)(double)> Datum unaryMath(Args& a) {
    return Datum(F(number(a, 0)));
}
Datum atan2Procedure(Args& a) {
    return Datum(std::atan2(number(a, 0), number(a, 1)));
}
Datum hypotProcedure(Args& a) {
    return Datum(std::hypot(number(a, 0), number(a, 1)));
}
Datum signProcedure(Args& a) {
    const double v = number(a, 0);
    return Datum(v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0));
}
Datum degreesToRadians(Args& a) {
    return Datum(number(a, 0) * (3.14159265358979323846 / 180.0));
}
Datum radiansToDegrees(Args& a) {
    return Datum(number(a, 0) * (180.0 / 3.14159265358979323846));
}
double logOf(double v) {
    return std::log(v);
}
double log10Of(double v) {
    return std::log10(v);
}
double expOf(double v) {
    return std::exp(v);
}
double sinOf(double v) {
    return std::sin(v);
}
double cosOf(double v) {
    return std::cos(v);
}
double tanOf(double v) {
    return std::tan(v);
}
double asinOf(double v) {
    return std::asin(v);
}
double acosOf(double v) {
    return std::acos(v);
}
double atanOf(double v) {
    return std::atan(v);
}

Datum stringArrayCatenate(Args& a) {
    Strings out = strings(a, 0);
    for (std::string& s : strings(a, 1))
        out.push_back(std::move(s));
    return Datum(std::move(out));
}

// --- the host's standard script procedures on strings, string arrays and path texts ------

// stringArrayFind(item, start, list): the first index at or after start, or -1.
Datum stringArrayFind(Args& a) {
    const std::string item = text(a, 0);
    const Strings list = strings(a, 2);
    const std::size_t start = static_cast<std::size_t>(std::max(integer(a, 1), 0));
    for (std::size_t i = start; i < list.size(); ++i)
        if (list[i] == item) return Datum(intCount(i));
    return Datum(-1);
}

Datum stringArrayCount(Args& a) {
    const std::string item = text(a, 0);
    const Strings list = strings(a, 1);
    return Datum(intCount(static_cast<std::size_t>(std::count(list.begin(), list.end(), item))));
}

// stringArrayRemove(items, list): a new list without any occurrence of the items.
Datum stringArrayRemove(Args& a) {
    const Strings items = strings(a, 0);
    const std::set<std::string, std::less<>> drop(items.begin(), items.end());
    Strings out;
    for (std::string& s : strings(a, 1))
        if (drop.count(s) == 0) out.push_back(std::move(s));
    return Datum(std::move(out));
}

// stringArrayRemoveExact(items, list): each item given takes away one occurrence, the first
// still left.
Datum stringArrayRemoveExact(Args& a) {
    std::map<std::string, std::size_t, std::less<>> drop;
    for (std::string& s : strings(a, 0))
        ++drop[std::move(s)];
    Strings out;
    for (std::string& s : strings(a, 1)) {
        const auto it = drop.find(s);
        if (it != drop.end() && it->second > 0) {
            --it->second;
            continue;
        }
        out.push_back(std::move(s));
    }
    return Datum(std::move(out));
}

// stringArrayRemoveAtIndex(index, list): 1 when index was in the list, else 0 and no change.
Datum stringArrayRemoveAtIndex(Args& a) {
    const int index = integer(a, 0);
    Strings list = strings(a, 1);
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < list.size();
    if (inside) list.erase(list.begin() + index);
    a[1] = Datum(std::move(list));
    return Datum(inside ? 1 : 0);
}

// stringArrayInsertAtIndex(index, list, item): past the end appends; a negative index
// inserts nothing and returns 0.
Datum stringArrayInsertAtIndex(Args& a) {
    const int index = integer(a, 0);
    Strings list = strings(a, 1);
    if (index >= 0) {
        const std::size_t at = std::min(static_cast<std::size_t>(index), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), text(a, 2));
    }
    a[1] = Datum(std::move(list));
    return Datum(index >= 0 ? 1 : 0);
}

Datum stringToStringArray(Args& a) {
    return Datum(split(text(a, 0), text(a, 1)));
}

std::size_t countArgument(const Args& a, std::size_t i) {
    return static_cast<std::size_t>(std::max(integer(a, i), 0));
}

Datum startString(Args& a) {
    const std::string s = text(a, 0);
    return Datum(s.substr(0, std::min(countArgument(a, 1), s.size())));
}

Datum endString(Args& a) {
    const std::string s = text(a, 0);
    return Datum(s.substr(s.size() - std::min(countArgument(a, 1), s.size())));
}

Datum capitalizeString(Args& a) {
    std::string s = text(a, 0);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return Datum(std::move(s));
}

Datum strip(Args& a) {
    const std::string s = text(a, 0);
    const char* space = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return Datum(std::string());
    return Datum(s.substr(first, s.find_last_not_of(space) - first + 1));
}

// The whole text must match, as if the expression were written between ^ and $.
Datum isValidString(Args& a) {
    const std::string s = text(a, 0);
    const Regex regex(text(a, 1));
    const auto m = regex.find(s);
    return Datum(m && m->start == 0 && m->length == s.size() ? 1 : 0);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isNameCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// A letter, then letters, digits and underscores.
Datum isValidObjectName(Args& a) {
    const std::string s = text(a, 0);
    const bool valid = !s.empty() && isLetter(s[0]) &&
                       std::all_of(s.begin(), s.end(), [](char c) { return isNameCharacter(c); });
    return Datum(valid ? 1 : 0);
}

// Each character that may not be in a name becomes one '_' (a multi-byte UTF-8 character
// too); a name that does not start with a letter gets an 'a' in front.
Datum formValidObjectName(Args& a) {
    const std::string s = text(a, 0);
    if (s.empty()) return Datum(std::string("defaultObject"));
    std::string out;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue; // inside a character
        out += isNameCharacter(c) ? c : '_';
    }
    if (!isLetter(out[0])) out.insert(out.begin(), 'a');
    return Datum(std::move(out));
}

// Paths: on this host '/' alone separates the levels (the host turns '\' into '/' only on
// Windows), and the native form is the same text.
std::string withoutDirectory(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Datum basename(Args& a) {
    std::string name = withoutDirectory(text(a, 0));
    const std::string suffix = text(a, 1);
    if (!suffix.empty() && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return Datum(std::move(name));
}

// What comes before the last '/': joining it, '/' and a name gives that name's path again.
Datum dirname(Args& a) {
    const std::string path = text(a, 0);
    const std::size_t slash = path.rfind('/');
    return Datum(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

// The text after the last '.' of the last level; "" without one.
Datum fileExtension(Args& a) {
    const std::string name = withoutDirectory(text(a, 0));
    const std::size_t dot = name.rfind('.');
    return Datum(dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

// The last level without its extension (and its '.').
Datum basenameEx(Args& a) {
    std::string name = withoutDirectory(text(a, 0));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return Datum(std::move(name));
}

Datum nativePath(Args& a) {
    return Datum(text(a, 0));
}

struct Entry {
    std::string_view name;
    Builtin builtin;
};

const Entry kBuiltins[] = {
    {"abs", {1, 1, 0, absProcedure}},
    {"acos", {1, 1, 0, unaryMath<acosOf>}},
    {"asin", {1, 1, 0, unaryMath<asinOf>}},
    {"atan", {1, 1, 0, unaryMath<atanOf>}},
    {"atan2", {2, 2, 0, atan2Procedure}},
    {"cos", {1, 1, 0, unaryMath<cosOf>}},
    {"deg_to_rad", {1, 1, 0, degreesToRadians}},
    {"exp", {1, 1, 0, unaryMath<expOf>}},
    {"hypot", {2, 2, 0, hypotProcedure}},
    {"log", {1, 1, 0, unaryMath<logOf>}},
    {"log10", {1, 1, 0, unaryMath<log10Of>}},
    {"rad_to_deg", {1, 1, 0, radiansToDegrees}},
    {"sign", {1, 1, 0, signProcedure}},
    {"sin", {1, 1, 0, unaryMath<sinOf>}},
    {"stringArrayCatenate", {2, 2, 0, stringArrayCatenate}},
    {"tan", {1, 1, 0, unaryMath<tanOf>}},
    {"ceil", {1, 1, 0, ceilProcedure}},
    {"clamp", {3, 3, 0, clampProcedure}},
    {"clear", {1, 1, 1, clear}},
    {"endsWith", {2, 2, 0, endsWith, true}},
    {"floor", {1, 1, 0, floorProcedure}},
    {"fmod", {2, 2, 0, fmodProcedure}},
    {"gmatch", {2, 2, 0, gmatch}},
    {"match", {2, 2, 0, match}},
    {"max", {2, 2, 0, pick<false>}},
    {"min", {2, 2, 0, pick<true>}},
    {"pow", {2, 2, 0, powProcedure}},
    {"size", {1, 1, 0, size}},
    {"sort", {1, 1, 0, sort}},
    {"sqrt", {1, 1, 0, sqrtProcedure}},
    {"startsWith", {2, 2, 0, startsWith, true}},
    {"strcmp", {2, 2, 0, strcmpProcedure}},
    {"stringArrayContains", {2, 2, 0, stringArrayContains, true}},
    {"stringArrayRemoveDuplicates", {1, 1, 0, stringArrayRemoveDuplicates}},
    {"stringArrayToString", {2, 2, 0, stringArrayToString}},
    {"substitute", {3, 3, 0, substitute}},
    {"substituteAllString", {3, 3, 0, substituteAllString}},
    {"substring", {3, 3, 0, substring}},
    {"tokenize", {2, 3, 1, tokenize}},
    {"tolower", {1, 1, 0, changeCase<false>}},
    {"toupper", {1, 1, 0, changeCase<true>}},
    {"trunc", {1, 1, 0, truncProcedure}},
    {"stringArrayRemove", {2, 2, 0, stringArrayRemove}},
    // The host's standard script procedures.
    {"basename", {2, 2, 0, basename, true}},
    {"basenameEx", {1, 1, 0, basenameEx, true}},
    {"capitalizeString", {1, 1, 0, capitalizeString, true}},
    {"dirname", {1, 1, 0, dirname, true}},
    {"endString", {2, 2, 0, endString, true}},
    {"fileExtension", {1, 1, 0, fileExtension, true}},
    {"formValidObjectName", {1, 1, 0, formValidObjectName, true}},
    {"fromNativePath", {1, 1, 0, nativePath, true}},
    {"isValidObjectName", {1, 1, 0, isValidObjectName, true}},
    {"isValidString", {2, 2, 0, isValidString, true}},
    {"startString", {2, 2, 0, startString, true}},
    {"stringArrayCount", {2, 2, 0, stringArrayCount, true}},
    {"stringArrayFind", {3, 3, 0, stringArrayFind, true}},
    {"stringArrayInsertAtIndex", {3, 3, 2, stringArrayInsertAtIndex, true}},
    {"stringArrayRemoveAtIndex", {2, 2, 1, stringArrayRemoveAtIndex, true}},
    {"stringArrayRemoveExact", {2, 2, 0, stringArrayRemoveExact, true}},
    {"stringToStringArray", {2, 2, 0, stringToStringArray, true}},
    {"strip", {1, 1, 0, strip, true}},
    {"toNativePath", {1, 1, 0, nativePath, true}},
};

} // namespace

const Builtin* findBuiltin(std::string_view name) {
    for (const Entry& e : kBuiltins)
        if (e.name == name) return &e.builtin;
    return nullptr;
}

} // namespace qel::mel
