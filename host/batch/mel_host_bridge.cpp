#include "mel_host_bridge.h"

#include <qelhost/strings.h>

#include <ostream>

namespace qel::batch {

qelhost::CommandValue toCommandValue(const mel::Value& value) {
    using Kind = qelhost::CommandValue::Kind;
    qelhost::CommandValue r;
    switch (value.kind()) {
    case mel::Value::Kind::None:
        break;
    case mel::Value::Kind::Int:
        r.kind = Kind::Int;
        r.intValue = value.intValue();
        break;
    case mel::Value::Kind::Bool:
        r.kind = Kind::Int;
        r.intValue = value.boolValue() ? 1 : 0;
        break;
    case mel::Value::Kind::Float:
        r.kind = Kind::Double;
        r.doubleValue = value.floatValue();
        break;
    case mel::Value::Kind::Double:
        r.kind = Kind::Double;
        r.doubleValue = value.doubleValue();
        break;
    case mel::Value::Kind::String:
        r.kind = Kind::String;
        r.stringValue = value.stringValue();
        break;
    case mel::Value::Kind::Array: {
        // Numbers only: an int array, or a float array once any is not an int.
        bool numbers = !value.items().empty(), floats = false;
        for (const mel::Value& item : value.items()) {
            r.arrayValue.push_back(item.format());
            switch (item.kind()) {
            case mel::Value::Kind::Int:
                r.numberArray.push_back(item.intValue());
                break;
            case mel::Value::Kind::Bool:
                r.numberArray.push_back(item.boolValue() ? 1.0 : 0.0);
                break;
            case mel::Value::Kind::Float:
                floats = true;
                r.numberArray.push_back(item.floatValue());
                break;
            case mel::Value::Kind::Double:
                floats = true;
                r.numberArray.push_back(item.doubleValue());
                break;
            default:
                numbers = false;
                break;
            }
        }
        if (!numbers) r.numberArray.clear();
        r.kind = !numbers ? Kind::StringArray : floats ? Kind::DoubleArray : Kind::IntArray;
        break;
    }
    }
    return r;
}

mel::Value toMelValue(const qelhost::CommandValue& value) {
    using Kind = qelhost::CommandValue::Kind;
    std::vector<mel::Value> items;
    switch (value.kind) {
    case Kind::None:
        return mel::Value();
    case Kind::Int:
        return mel::Value::ofInt(value.intValue);
    case Kind::Double:
        return mel::Value::ofDouble(value.doubleValue);
    case Kind::String:
        return mel::Value::ofString(value.stringValue);
    case Kind::StringArray:
        return mel::Value::ofStrings(value.arrayValue);
    case Kind::IntArray:
        for (double n : value.numberArray)
            items.push_back(mel::Value::ofInt(static_cast<int>(n)));
        break;
    case Kind::DoubleArray:
        for (double n : value.numberArray)
            items.push_back(mel::Value::ofDouble(n));
        break;
    }
    return mel::Value::ofArray(std::move(items));
}

bool MelHostBridge::hasCommand(const std::string& name) const {
    return interpreter_.isLanguageName(name);
}

void MelHostBridge::pluginCommandAdded(const std::string& name) {
    if (interpreter_.hasCommand(name)) return;
    pluginCommands_.insert(name);
    mel::CommandSpec spec;
    spec.ownFlags = true;
    interpreter_.registerCommand(
        name, std::move(spec), [this, name](const mel::CommandArgs& args, mel::Interpreter&) {
            std::vector<std::string> texts;
            for (const mel::Argument& a : args.positional())
                texts.push_back(a.text());
            const std::size_t shownBefore = errorMessages_;
            qelhost::CommandValue result;
            const MStatus status = qelhost::runPluginCommand(name, texts, result);
            if (status) return mel::CommandResult::ok(toMelValue(result));
            // The command said why, or a command it ran did: that is the statement's error.
            if (errorMessages_ != shownBefore) return mel::CommandResult::reported();
            return mel::CommandResult::error(name +
                                             " failed: " + qelhost::toStd(status.errorString()));
        });
}

void MelHostBridge::pluginCommandRemoved(const std::string& name) {
    if (pluginCommands_.erase(name) != 0) interpreter_.unregisterCommand(name);
}

MStatus MelHostBridge::execute(const std::string& command, qelhost::CommandValue& result,
                               bool displayEnabled) {
    const mel::Evaluation evaluation = interpreter_.evaluateForHost(command, displayEnabled);
    if (!evaluation.ok) ++errorMessages_;
    if (!evaluation.ok && !interpreter_.catching()) ++errors_;
    result = toCommandValue(evaluation.value);
    return evaluation.ok ? MStatus::kSuccess : MStatus::kFailure;
}

void MelHostBridge::display(Message kind, const std::string& text) {
    switch (kind) {
    case Message::Info:
        interpreter_.output() << text << '\n';
        break;
    case Message::Warning:
        interpreter_.warning(text);
        break;
    case Message::Error:
        ++errorMessages_;
        if (!interpreter_.catching()) ++errors_;
        interpreter_.error(text);
        break;
    }
}

} // namespace qel::batch
