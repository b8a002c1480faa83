#include "mel_command.h"

#include "mel_messages.h"

#include <algorithm>
#include <charconv>

namespace qel::mel {
namespace {

bool isIntegerText(std::string_view t) {
    return t.find_first_of(".eE") == std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// For number text too large or too small for a double: whether it is too small, its first
// significant digit standing below the units (1e-400, 0.000...1).
bool belowTheSmallest(std::string_view t) {
    std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
    bool found = false;
    long long position = 0; // of the first significant digit: 0 units, -1 tenths, ...
    for (; i < t.size() && isDigit(t[i]); ++i)
        if (found || t[i] != '0') {
            if (found) ++position;
            found = true;
        }
    if (i < t.size() && t[i] == '.')
        for (long long place = -1; ++i < t.size() && isDigit(t[i]); --place)
            if (!found && t[i] != '0') {
                found = true;
                position = place;
            }
    if (!found) return true;
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        const bool negative = i + 1 < t.size() && t[i + 1] == '-';
        for (++i; i < t.size(); ++i)
            if (isDigit(t[i])) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    return position + exponent < 0;
}

// Number text as a double, as the host reads it: a value too small to hold is a zero of its
// sign (as the C library reads it); one too large is false, or when `tooLargeThrows` an error
// saying so.
bool numberValue(const std::string& text, std::size_t line, bool tooLargeThrows, double* value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, *value);
    if (end != last) return false;
    if (ec == std::errc()) return true;
    if (ec != std::errc::result_out_of_range) return false;
    if (belowTheSmallest(text)) {
        *value = text[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    if (tooLargeThrows) throw MelError(text::numberTooLarge(text), line);
    return false;
}

} // namespace

int Argument::asInt() const {
    if (kind_ != TokenKind::Number || !isIntegerText(text_))
        throw MelError(text::expectedInteger(text_), line_);
    int v = 0;
    const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), v);
    if (ec != std::errc() || end != text_.data() + text_.size())
        throw MelError(text::integerOutOfRange(text_), line_);
    return v;
}

double Argument::asDouble() const {
    if (kind_ != TokenKind::Number) throw MelError(text::expectedNumber(text_), line_);
    double v = 0.0;
    if (!numberValue(text_, line_, true, &v)) throw MelError(text::expectedNumber(text_), line_);
    return v;
}

float Argument::asFloat() const {
    return static_cast<float>(asDouble());
}

bool Argument::asBool() const {
    if (kind_ == TokenKind::Number) return asDouble() != 0.0;
    if (text_ == "true" || text_ == "on" || text_ == "yes") return true;
    if (text_ == "false" || text_ == "off" || text_ == "no") return false;
    throw MelError(text::expectedBoolean(text_), line_);
}

Value Argument::toValue() const {
    if (kind_ != TokenKind::Number) return Value::ofString(text_);
    const char* first = text_.data();
    const char* last = first + text_.size();
    if (isIntegerText(text_)) {
        int i = 0;
        const auto [end, ec] = std::from_chars(first, last, i);
        if (ec == std::errc() && end == last) return Value::ofInt(i);
    }
    double d = 0.0;
    if (numberValue(text_, line_, false, &d)) return Value::ofDouble(d);
    return Value::ofString(text_);
}

const Argument& CommandArgs::at(std::size_t index) const {
    if (index >= positional_.size()) throw MelError(text::wrongArgumentCount(command_));
    return positional_[index];
}

const CommandArgs::FlagUse* CommandArgs::lastUse(std::string_view name) const {
    for (auto it = flags_.rbegin(); it != flags_.rend(); ++it) {
        const FlagSpec& f = spec_->flags[it->spec];
        if (f.longName == name || f.shortName == name) return &*it;
    }
    return nullptr;
}

bool CommandArgs::has(std::string_view name) const {
    return lastUse(name) != nullptr;
}

std::size_t CommandArgs::occurrences(std::string_view name) const {
    std::size_t count = 0;
    for (const FlagUse& use : flags_) {
        const FlagSpec& f = spec_->flags[use.spec];
        if (f.longName == name || f.shortName == name) ++count;
    }
    return count;
}

const std::vector<Argument>& CommandArgs::values(std::string_view name) const {
    static const std::vector<Argument> none;
    const FlagUse* use = lastUse(name);
    return use ? use->values : none;
}

const Argument& CommandArgs::value(std::string_view name) const {
    const FlagUse* use = lastUse(name);
    if (!use || use->values.empty())
        throw MelError(text::flagNeedsValues("-" + std::string(name), 1), line_);
    return use->values.front();
}

CommandArgs bindArguments(const Invocation& call, const CommandSpec& spec) {
    CommandArgs args;
    args.command_ = call.name;
    args.line_ = call.line;
    args.spec_ = &spec;
    const std::vector<Token>& tokens = call.arguments;
    const bool querying =
        spec.queryable && std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
            return t.kind == TokenKind::Flag && (t.text == "-query" || t.text == "-q");
        });
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Flag || spec.ownFlags) {
            args.positional_.emplace_back(t.kind, t.text, t.line);
            continue;
        }
        const std::string_view name = std::string_view(t.text).substr(1);
        std::size_t index = 0;
        while (index < spec.flags.size() && spec.flags[index].longName != name &&
               spec.flags[index].shortName != name)
            ++index;
        if (index == spec.flags.size()) {
            if (spec.anyFlags) continue;
            throw MelError(text::invalidFlag(t.text), t.line);
        }
        CommandArgs::FlagUse use;
        use.spec = index;
        const int needed = querying ? 0 : spec.flags[index].valueCount;
        for (int v = 0; v < needed; ++v) {
            if (i + 1 >= tokens.size() || tokens[i + 1].kind == TokenKind::Flag)
                throw MelError(text::flagNeedsValues(t.text, needed), t.line);
            const Token& valueToken = tokens[++i];
            use.values.emplace_back(valueToken.kind, valueToken.text, valueToken.line);
        }
        args.flags_.push_back(std::move(use));
    }
    if (args.positional_.size() < spec.minArguments || args.positional_.size() > spec.maxArguments)
        throw MelError(text::wrongArgumentCount(call.name));
    return args;
}

} // namespace qel::mel
