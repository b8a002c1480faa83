// MSyntax, and MArgParser and MArgDatabase reading a call by it.
#include "host_state.h"

#include <maya/MAngle.h>
#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MArgParser.h>
#include <maya/MDistance.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MTime.h>

#include <climits>
#include <string>
#include <vector>

namespace qelhost {

// What a syntax declares.
struct SyntaxData {
    struct Flag {
        std::string shortName;
        std::string longName;
        std::vector<MSyntax::MArgType> types;
        bool multiUse = false;
    };
    std::vector<Flag> flags;
    std::vector<MSyntax::MArgType> args;
    MSyntax::MObjectFormat objectFormat = MSyntax::kNone;
    unsigned int minObjects = 0;
    unsigned int maxObjects = UINT_MAX;
    bool query = false;
    bool edit = false;
    bool useSelection = false;

    const Flag* find(const std::string& name) const {
        for (const Flag& f : flags)
            if (f.shortName == name || f.longName == name) return &f;
        return nullptr;
    }
};

} // namespace qelhost

struct MSyntax::Data : qelhost::SyntaxData {};

namespace {

bool usableType(MSyntax::MArgType type) {
    return type > MSyntax::kNoArg && type < MSyntax::kLastArgType &&
           type != MSyntax::kSelectionItem;
}

} // namespace

MSyntax::MSyntax() : data_(new Data) {}
MSyntax::MSyntax(const MSyntax& other) : data_(new Data(*other.data_)) {}
MSyntax::MSyntax(void*) : data_(new Data) {}
MSyntax::MSyntax(const void*) : data_(new Data) {}
MSyntax::~MSyntax() {
    delete data_;
}
MSyntax& MSyntax::operator=(const MSyntax& other) {
    if (this != &other) *data_ = *other.data_;
    return *this;
}
const char* MSyntax::className() const {
    return "MSyntax";
}

MStatus MSyntax::addFlag(const char* shortName, const char* longName, MArgType argType1,
                         MArgType argType2, MArgType argType3, MArgType argType4, MArgType argType5,
                         MArgType argType6) {
    if (!shortName || !longName || !*shortName || !*longName) return MStatus::kInvalidParameter;
    if (data_->find(shortName) || data_->find(longName)) return MStatus::kFailure;
    qelhost::SyntaxData::Flag flag{shortName, longName, {}, false};
    for (MArgType t : {argType1, argType2, argType3, argType4, argType5, argType6}) {
        if (t == kNoArg) break;
        if (!usableType(t))
            return t == kSelectionItem ? MStatus::kNotImplemented : MStatus::kInvalidParameter;
        flag.types.push_back(t);
    }
    data_->flags.push_back(flag);
    return MStatus::kSuccess;
}

MStatus MSyntax::makeFlagMultiUse(const char* flagName) {
    for (qelhost::SyntaxData::Flag& f : data_->flags)
        if (flagName && (f.shortName == flagName || f.longName == flagName)) {
            f.multiUse = true;
            return MStatus::kSuccess;
        }
    return MStatus::kInvalidParameter;
}

MStatus MSyntax::addArg(MArgType argType) {
    if (!usableType(argType))
        return argType == kSelectionItem ? MStatus::kNotImplemented : MStatus::kInvalidParameter;
    data_->args.push_back(argType);
    return MStatus::kSuccess;
}

void MSyntax::useSelectionAsDefault(bool useSelection) {
    data_->useSelection = useSelection;
}

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects) {
    return setObjectType(objectFormat, minimumObjects, UINT_MAX);
}

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects,
                               unsigned int maximumObjects) {
    if (objectFormat == kSelectionList) return MStatus::kNotImplemented;
    if (objectFormat != kNone && objectFormat != kStringObjects) return MStatus::kInvalidParameter;
    if (minimumObjects > maximumObjects) return MStatus::kInvalidParameter;
    data_->objectFormat = objectFormat;
    data_->minObjects = minimumObjects;
    data_->maxObjects = maximumObjects;
    return MStatus::kSuccess;
}

void MSyntax::setMinObjects(unsigned int minimumObjects) {
    data_->minObjects = minimumObjects;
}
void MSyntax::setMaxObjects(unsigned int maximumObjects) {
    data_->maxObjects = maximumObjects;
}
void MSyntax::enableQuery(bool supportsQuery) {
    data_->query = supportsQuery;
}
void MSyntax::enableEdit(bool supportsEdit) {
    data_->edit = supportsEdit;
}
unsigned int MSyntax::minObjects() const {
    return data_->minObjects;
}
unsigned int MSyntax::maxObjects() const {
    return data_->maxObjects;
}
bool MSyntax::canQuery() const {
    return data_->query;
}
bool MSyntax::canEdit() const {
    return data_->edit;
}

const void* QelHostAccess::syntaxData(const MSyntax& syntax) {
    // As its base: the parser reads the declarations only.
    return static_cast<const qelhost::SyntaxData*>(syntax.data_);
}

// ---- MArgParser

namespace {

struct FlagUse {
    const qelhost::SyntaxData::Flag* flag;
    unsigned int position; // of the flag in the argument list
    std::vector<std::string> values;
};

struct ParsedCall {
    qelhost::SyntaxData syntax;
    std::vector<FlagUse> uses;
    std::vector<std::string> commandArgs;
    std::vector<std::string> objects;
    bool query = false;
    bool edit = false;

    const FlagUse* use(const char* name, unsigned int index) const {
        const qelhost::SyntaxData::Flag* flag = name ? syntax.find(name) : nullptr;
        for (const FlagUse& u : uses)
            if (flag && u.flag == flag && index-- == 0) return &u;
        return nullptr;
    }
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Empty when the text reads as the type, else why not (in the script language's words).
std::string typeError(MSyntax::MArgType type, const std::string& text) {
    MArgList one;
    (void)one.addArg(qelhost::toMString(text));
    int i = 0;
    double d = 0.0;
    bool b = false;
    switch (type) {
    case MSyntax::kLong:
        return one.get(0, i) ? "" : "Invalid argument " + quoted(text) + ": expected an integer";
    case MSyntax::kUnsigned:
        return one.get(0, i) && i >= 0
                   ? ""
                   : "Invalid argument " + quoted(text) + ": expected an unsigned integer";
    case MSyntax::kBoolean:
        return one.get(0, b) ? "" : "Invalid argument " + quoted(text) + ": expected a boolean";
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime:
        return one.get(0, d) ? "" : "Invalid argument " + quoted(text) + ": expected a number";
    default:
        return "";
    }
}

// Reads the call; on failure *why says what does not fit.
bool parse(ParsedCall& call, const std::vector<std::string>& texts, std::string* why) {
    const qelhost::SyntaxData& s = call.syntax;
    const auto isMode = [&](const std::string& name, bool& mode) {
        if (s.query && (name == "q" || name == "query")) return mode = call.query = true;
        if (s.edit && (name == "e" || name == "edit")) return mode = call.edit = true;
        return false;
    };
    // Query and edit change what every flag takes, wherever they are given.
    bool mode = false;
    for (const std::string& t : texts)
        if (qelhost::looksLikeFlag(t)) (void)isMode(t.substr(1), mode);
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        if (!qelhost::looksLikeFlag(t)) {
            positional.push_back(t);
            continue;
        }
        if (isMode(t.substr(1), mode)) continue;
        const qelhost::SyntaxData::Flag* flag = s.find(t.substr(1));
        if (!flag) return *why = "Invalid flag: " + t, false;
        FlagUse use{flag, static_cast<unsigned int>(i), {}};
        for (const FlagUse& earlier : call.uses)
            if (earlier.flag == flag && !flag->multiUse)
                return *why = "Flag " + t + " can be used only once", false;
        const std::size_t needed = call.query ? 0 : flag->types.size();
        for (std::size_t k = 0; k < needed; ++k) {
            if (i + 1 >= texts.size() || qelhost::looksLikeFlag(texts[i + 1]))
                return *why = "Flag " + t + " needs " +
                              (needed == 1 ? std::string("a value")
                                           : std::to_string(needed) + " values"),
                       false;
            const std::string& value = texts[++i];
            if (std::string e = typeError(flag->types[k], value); !e.empty())
                return *why = e, false;
            use.values.push_back(value);
        }
        call.uses.push_back(std::move(use));
    }
    const std::string& name = qelhost::runningCommandName();
    const std::string wrongCount =
        "Wrong number of arguments on call to " + (name.empty() ? std::string("command") : name);
    if (positional.size() < s.args.size()) return *why = wrongCount, false;
    for (std::size_t k = 0; k < positional.size(); ++k) {
        if (k < s.args.size()) {
            if (std::string e = typeError(s.args[k], positional[k]); !e.empty())
                return *why = e, false;
            call.commandArgs.push_back(positional[k]);
        } else {
            call.objects.push_back(positional[k]);
        }
    }
    const std::size_t objects = call.objects.size();
    if ((s.objectFormat == MSyntax::kNone && objects > 0) ||
        (s.objectFormat == MSyntax::kStringObjects &&
         (objects < s.minObjects || objects > s.maxObjects)))
        return *why = wrongCount, false;
    return true;
}

ParsedCall* parsed(void* data) {
    return static_cast<ParsedCall*>(data);
}

void setStatus(MStatus* status, MStatus value) {
    if (status) *status = value;
}

// The value at `index` of a flag use or the command's arguments, read as T.
template <typename T>
MStatus readValue(const std::vector<std::string>& values, unsigned int index, T& result) {
    if (index >= values.size()) return MStatus::kInvalidParameter;
    return QelHostAccess::argList(&values[index], 1).get(0, result);
}

} // namespace

MArgParser::MArgParser() : data_(new ParsedCall) {}
MArgParser::MArgParser(void*) : data_(new ParsedCall) {}

MArgParser::MArgParser(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus)
    : data_(new ParsedCall) {
    ParsedCall& call = *parsed(data_);
    call.syntax = *static_cast<const qelhost::SyntaxData*>(QelHostAccess::syntaxData(syntax));
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < argList.length(); ++i)
        texts.push_back(qelhost::toStd(argList.asString(i)));
    std::string why;
    if (parse(call, texts, &why)) {
        setStatus(ReturnStatus, MStatus::kSuccess);
        return;
    }
    *parsed(data_) = ParsedCall();
    MGlobal::displayError(qelhost::toMString(why));
    setStatus(ReturnStatus, MStatus::kInvalidParameter);
}

MArgParser::~MArgParser() {
    delete parsed(data_);
}

const char* MArgParser::className() const {
    return "MArgParser";
}

bool MArgParser::isFlagSet(const char* flag, MStatus* ReturnStatus) const {
    const ParsedCall& call = *parsed(data_);
    const bool known = flag && call.syntax.find(flag);
    setStatus(ReturnStatus, known ? MStatus::kSuccess : MStatus::kInvalidParameter);
    return known && call.use(flag, 0);
}

bool MArgParser::isEdit(MStatus* ReturnStatus) const {
    setStatus(ReturnStatus, MStatus::kSuccess);
    return parsed(data_)->edit;
}

bool MArgParser::isQuery(MStatus* ReturnStatus) const {
    setStatus(ReturnStatus, MStatus::kSuccess);
    return parsed(data_)->query;
}

unsigned int MArgParser::numberOfFlagsUsed() const {
    return static_cast<unsigned int>(parsed(data_)->uses.size());
}

unsigned int MArgParser::numberOfFlagUses(const char* flag) const {
    unsigned int n = 0;
    while (parsed(data_)->use(flag, n))
        ++n;
    return n;
}

#define QEL_FLAG_ARGUMENT(T)                                                                       \
    MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, T& result) const {   \
        const FlagUse* use = parsed(data_)->use(flag, 0);                                          \
        return use ? readValue(use->values, index, result) : MStatus(MStatus::kFailure);           \
    }                                                                                              \
    MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, T& result) const { \
        return MArgParser::getFlagArgument(flag, index, result);                                   \
    }
#define QEL_COMMAND_ARGUMENT(T)                                                                    \
    MStatus MArgParser::getCommandArgument(unsigned int index, T& result) const {                  \
        return readValue(parsed(data_)->commandArgs, index, result);                               \
    }                                                                                              \
    MStatus MArgDatabase::getCommandArgument(unsigned int index, T& result) const {                \
        return MArgParser::getCommandArgument(index, result);                                      \
    }

QEL_FLAG_ARGUMENT(bool)
QEL_FLAG_ARGUMENT(int)
QEL_FLAG_ARGUMENT(double)
QEL_FLAG_ARGUMENT(MString)
QEL_FLAG_ARGUMENT(MDistance)
QEL_FLAG_ARGUMENT(MAngle)
QEL_FLAG_ARGUMENT(MTime)
QEL_COMMAND_ARGUMENT(bool)
QEL_COMMAND_ARGUMENT(int)
QEL_COMMAND_ARGUMENT(double)
QEL_COMMAND_ARGUMENT(MString)
QEL_COMMAND_ARGUMENT(MDistance)
QEL_COMMAND_ARGUMENT(MAngle)
QEL_COMMAND_ARGUMENT(MTime)

MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index,
                                    unsigned int& result) const {
    int value = 0;
    const MStatus s = getFlagArgument(flag, index, value);
    if (!s) return s;
    if (value < 0) return MStatus::kInvalidParameter;
    result = static_cast<unsigned int>(value);
    return MStatus::kSuccess;
}
MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index,
                                      unsigned int& result) const {
    return MArgParser::getFlagArgument(flag, index, result);
}

MStatus MArgParser::getFlagArgumentPosition(const char* flag, unsigned int index,
                                            unsigned int& position) const {
    const FlagUse* use = parsed(data_)->use(flag, index);
    if (!use) return MStatus::kFailure;
    position = use->position;
    return MStatus::kSuccess;
}

MStatus MArgParser::getFlagArgumentList(const char* flag, unsigned int index,
                                        MArgList& args) const {
    const FlagUse* use = parsed(data_)->use(flag, index);
    if (!use) return MStatus::kFailure;
    args =
        QelHostAccess::argList(use->values.data(), static_cast<unsigned int>(use->values.size()));
    return MStatus::kSuccess;
}

MStatus MArgParser::getObjects(MStringArray& result) const {
    MStringArray out;
    for (const std::string& o : parsed(data_)->objects)
        out.append(qelhost::toMString(o));
    result = out;
    return MStatus::kSuccess;
}

// ---- MArgDatabase

MArgDatabase::MArgDatabase() = default;
MArgDatabase::MArgDatabase(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus)
    : MArgParser(syntax, argList, ReturnStatus) {}
MArgDatabase::~MArgDatabase() = default;

const char* MArgDatabase::className() const {
    return "MArgDatabase";
}

MStatus MArgDatabase::getObjects(MStringArray& result) const {
    return MArgParser::getObjects(result);
}
