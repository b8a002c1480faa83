#include "mel_command.h"

#include "mel_messages.h"

#include <charconv>

namespace qel::mel {
namespace {

bool isIntegerText(std::string_view t) {
    return t.find_first_of(".eE") == std::string_view::npos;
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
    const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), v);
    // Out of range (e.g. 1e999) is not a number this command can take either.
    if (ec != std::errc() || end != text_.data() + text_.size())
        throw MelError(text::expectedNumber(text_), line_);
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
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec == std::errc() && end == last) return Value::ofDouble(d);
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
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Flag) {
            args.positional_.emplace_back(t.kind, t.text, t.line);
            continue;
        }
        const std::string_view name = std::string_view(t.text).substr(1);
        std::size_t index = 0;
        while (index < spec.flags.size() && spec.flags[index].longName != name &&
               spec.flags[index].shortName != name)
            ++index;
        if (index == spec.flags.size()) throw MelError(text::invalidFlag(t.text), t.line);
        CommandArgs::FlagUse use;
        use.spec = index;
        const int needed = spec.flags[index].valueCount;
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
