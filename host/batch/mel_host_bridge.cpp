#include "mel_host_bridge.h"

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

MStatus MelHostBridge::execute(const std::string& command, qelhost::CommandValue& result,
                               bool displayEnabled) {
    const mel::Evaluation evaluation = interpreter_.evaluateForHost(command, displayEnabled);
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
        if (!interpreter_.catching()) ++errors_;
        interpreter_.error(text);
        break;
    }
}

} // namespace qel::batch
