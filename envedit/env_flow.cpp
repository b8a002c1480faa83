#include "env_flow.h"

#include "command_line.h"
#include "message_text.h"
#include "toggle_rule.h"
#include "utf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <ostream>
#include <utility>

namespace envedit {

namespace {

constexpr std::array<const char16_t*, 5> kEnvironmentPath = {
    u"SYSTEM", u"CurrentControlSet", u"Control", u"Session Manager", u"Environment"};

// Every failure line has this one shape, which the README describes; the name is escaped,
// so the line stays one line whatever the name holds.
void report(std::ostream& errors, const std::u16string& name, const std::string& what) {
    errors << ("envedit: " + messageText(name) + ": " + what + "\n");
}

std::string typeName(std::uint32_t type) {
    static constexpr std::array<const char*, 12> kNames = {"REG_NONE",
                                                           "REG_SZ",
                                                           "REG_EXPAND_SZ",
                                                           "REG_BINARY",
                                                           "REG_DWORD",
                                                           "REG_DWORD_BIG_ENDIAN",
                                                           "REG_LINK",
                                                           "REG_MULTI_SZ",
                                                           "REG_RESOURCE_LIST",
                                                           "REG_FULL_RESOURCE_DESCRIPTOR",
                                                           "REG_RESOURCE_REQUIREMENTS_LIST",
                                                           "REG_QWORD"};
    if (type < kNames.size()) return kNames[type];
    return "type " + std::to_string(type);
}

// Returns false, after reporting why, when the variable had to be left as it was.
bool togglePair(EnvStore& store, KeyHandle key, const std::u16string& name,
                const std::u16string& value, std::ostream& errors) {
    // Another program may change the variable between measuring and reading it: measure and
    // read again, a few times, before giving up.
    bool present = false;
    std::uint32_t type = kTypeSz;
    std::u16string text;
    for (int attempt = 1;; ++attempt) {
        const ValueSize size = store.queryValueSize(key, name);
        // Only a missing variable counts as empty: taking any other failure for empty would
        // overwrite the variable with the value alone.
        if (size.outcome == SizeOutcome::Failed) {
            report(errors, name, "cannot query the variable: " + store.describeError(size.error));
            return false;
        }
        present = size.outcome == SizeOutcome::Found;
        type = present ? size.type : kTypeSz;
        if (type != kTypeSz && type != kTypeExpandSz) {
            report(errors, name,
                   "left unchanged: its registry type " + typeName(type) + " does not hold text");
            return false;
        }
        if (!present || size.byteCount == 0) break;

        std::vector<unsigned char> buffer(size.byteCount);
        const ValueRead read = store.readValue(key, name, buffer.data(), buffer.size());
        if (read.outcome == ReadOutcome::Changed && attempt < kReadAttempts) continue;
        if (read.outcome != ReadOutcome::Read) {
            report(errors, name, "cannot read the variable: " + store.describeError(read.error));
            return false;
        }
        const std::size_t stored = std::min(read.byteCount, buffer.size());
        // The registry keeps UTF-16 little-endian.
        std::u16string units(stored / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8);
        // The text ends at its first NUL, or after the stored units when they hold none.
        const std::size_t nul = units.find(u'\0');
        // Half a unit after the text makes no character, and dropping it would lose data.
        if (nul == std::u16string::npos && stored % 2 != 0) {
            report(errors, name,
                   "left unchanged: its " + std::to_string(stored) +
                       " stored bytes end in half a UTF-16 character");
            return false;
        }
        // Data after the terminating NUL other than more NULs would be lost on rewriting.
        if (nul != std::u16string::npos &&
            std::any_of(buffer.begin() + static_cast<std::ptrdiff_t>(2 * nul),
                        buffer.begin() + static_cast<std::ptrdiff_t>(stored),
                        [](unsigned char byte) { return byte != 0; })) {
            report(errors, name,
                   "left unchanged: its text holds a NUL after " + std::to_string(nul) +
                       " characters with more of its " + std::to_string(stored) +
                       " stored bytes after it, which a rewrite would lose");
            return false;
        }
        if (nul != std::u16string::npos) units.resize(nul);
        text = std::move(units);
        break;
    }

    const ToggleResult toggled = toggleValue(text, value);
    // valueProblem() has refused every value the rule leaves unchanged already.
    if (toggled.action == ToggleAction::Unchanged) {
        report(errors, name, "left unchanged: the value is not one entry");
        return false;
    }
    if (toggled.action == ToggleAction::Appended && toggled.text.size() > kMaxVariableLength) {
        // The value itself may be the long part: its length, not its text, goes in the line.
        report(errors, name,
               "left unchanged: appending the " + std::to_string(value.size()) +
                   "-character value would make the text " + std::to_string(toggled.text.size()) +
                   " characters long, more than the " + std::to_string(kMaxVariableLength) +
                   " a variable can hold");
        return false;
    }

    if (!toggled.text.empty()) {
        const SystemError error = store.setValue(key, name, type, toggled.text);
        if (error != 0) {
            report(errors, name, "cannot store the new text: " + store.describeError(error));
            return false;
        }
    } else if (present) {
        const SystemError error = store.deleteValue(key, name);
        if (error != 0) {
            report(errors, name,
                   "cannot delete the emptied variable: " + store.describeError(error));
            return false;
        }
    }
    return true;
}

} // namespace

int runEnvedit(EnvStore& store, const std::vector<std::u16string>& args, std::ostream& out,
               std::ostream& errors) {
    // Nothing is touched, nor broadcast, for a command line that is not pairs: an argument
    // without its partner may have shifted every pair after it.
    switch (commandKind(args)) {
    case CommandKind::Help:
        out << kHelpText;
        return kExitSuccess;
    case CommandKind::Usage:
        errors << kUsageLine;
        return kExitUsage;
    case CommandKind::Pairs:
        break;
    }

    // The turn is held from the first key open to the last close: no other run reads a
    // variable between this run's read and its write.
    const Turn turn = store.beginTurn(kTurnTimeoutMs);
    std::string turnFailure;
    if (turn.outcome == TurnOutcome::TimedOut) {
        turnFailure = "left unchanged: another program still held " + store.turnObjectName() +
                      " after " + std::to_string(kTurnTimeoutMs / 1000) + " s of waiting";
    } else if (turn.outcome == TurnOutcome::Failed) {
        turnFailure =
            "cannot take " + store.turnObjectName() + ": " + store.describeError(turn.error);
    }

    std::vector<KeyHandle> opened;
    opened.reserve(kEnvironmentPath.size());
    std::string path = "HKEY_LOCAL_MACHINE";
    SystemError openError = 0;
    KeyHandle parent = store.machineRoot();
    for (const char16_t* level : kEnvironmentPath) {
        if (!turnFailure.empty()) break;
        path += '\\';
        path += utf8FromUtf16(level);
        const OpenedKey key = store.openKey(parent, level);
        if (key.error != 0) {
            openError = key.error;
            break;
        }
        opened.push_back(key.key);
        parent = key.key;
    }
    if (turnFailure.empty() && openError != 0)
        turnFailure = "cannot open " + path + ": " + store.describeError(openError);

    bool allDone = true;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::u16string& name = args[i];
        const std::u16string& value = args[i + 1];
        std::string refusal = nameProblem(name);
        if (refusal.empty()) refusal = valueProblem(value);
        if (!refusal.empty()) {
            report(errors, name, "left unchanged: " + refusal);
            allDone = false;
            continue;
        }
        if (!turnFailure.empty()) {
            report(errors, name, turnFailure);
            allDone = false;
            continue;
        }
        try {
            if (!togglePair(store, parent, name, value, errors)) allDone = false;
        } catch (const std::bad_alloc&) {
            report(errors, name, "left unchanged: not enough memory");
            allDone = false;
        }
    }

    std::for_each(opened.rbegin(), opened.rend(), [&store](KeyHandle key) { store.closeKey(key); });
    if (turn.outcome == TurnOutcome::Taken) store.endTurn();
    // Outside the turn: the broadcast may wait seconds for slow windows.
    store.broadcastEnvironmentChange();
    return allDone ? kExitSuccess : kExitFailure;
}

} // namespace envedit
