// listAttr, attributeQuery, affects and isDirty.
#include "attribute_values.h"
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MString.h>

namespace qel::batch {

using mel::FlagSpec;
using mel::MelError;

namespace {

// The node type a query is about: the type of -node, or -type itself.
std::string queriedType(const CommandArgs& args, const char* nodeFlag) {
    if (args.has(nodeFlag)) return nodeTypeName(requireNode(args.value(nodeFlag).text()));
    if (args.has("type")) {
        const std::string type = args.value("type").text();
        if (std::string error; !qelhost::checkNodeType(type, &error)) throw MelError(error);
        return type;
    }
    throw MelError(args.command() + " needs -" + nodeFlag + " NODE or -type TYPE.");
}

MObject requireAttribute(const std::string& type, const std::string& name) {
    MObject attribute = qelhost::findAttribute(type, name);
    if (attribute.isNull())
        throw MelError("The node type " + type + " has no attribute '" + name + "'.");
    return attribute;
}

// ---- listAttr ----

// The flags listAttr filters by and attributeQuery asks about, each with its one test.
struct FlagTest {
    const char* longFlag;
    const char* shortFlag;
    bool (*test)(const MObject&);
};

// Each reports the attribute's own flag, as MFnAttribute does: whether setAttr may change a
// child of a read-only compound is setAttr's rule (qelhost::isWritable), not the flag.
const FlagTest kFlagTests[] = {
    {"readable", "r", [](const MObject& a) { return MFnAttribute(a).isReadable(); }},
    {"writable", "w", [](const MObject& a) { return MFnAttribute(a).isWritable(); }},
    {"connectable", "c", [](const MObject& a) { return MFnAttribute(a).isConnectable(); }},
    {"storable", "s", [](const MObject& a) { return MFnAttribute(a).isStorable(); }},
    {"keyable", "k", [](const MObject& a) { return MFnAttribute(a).isKeyable(); }},
    {"hidden", "h", [](const MObject& a) { return MFnAttribute(a).isHidden(); }},
    {"usedAsColor", "uac", [](const MObject& a) { return MFnAttribute(a).isUsedAsColor(); }},
    {"renderSource", "rs", [](const MObject& a) { return MFnAttribute(a).isRenderSource(); }},
};

CommandResult listAttrCommand(const CommandArgs& args, Interpreter&) {
    const std::string type = nodeTypeName(requireNode(args.at(0).text()));
    std::vector<std::string> names;
    for (const MObject& a : qelhost::nodeTypeAttributes(type)) {
        MFnAttribute fn(a);
        bool keep = true;
        for (const FlagTest& f : kFlagTests)
            if (args.has(f.longFlag)) keep = keep && f.test(a);
        if (keep)
            names.push_back(args.has("shortNames") ? qelhost::toStd(fn.shortName())
                                                   : qelhost::toStd(fn.name()));
    }
    return CommandResult::ok(Value::ofStrings(names));
}

// ---- attributeQuery ----

enum class Limit { Min, Max, SoftMin, SoftMax };

bool hasLimit(const MObject& attribute, Limit which) {
    MStatus status;
    MFnNumericAttribute fn(attribute, &status);
    if (!status) return false;
    switch (which) {
    case Limit::Min:
        return fn.hasMin();
    case Limit::Max:
        return fn.hasMax();
    case Limit::SoftMin:
        return fn.hasSoftMin();
    case Limit::SoftMax:
        return fn.hasSoftMax();
    }
    return false;
}

Value limitValue(const MObject& attribute, Limit which, const std::string& what) {
    if (!hasLimit(attribute, which))
        throw MelError("The attribute '" + longName(attribute) + "' has no " + what + ".");
    MFnNumericAttribute fn(attribute);
    double v = 0.0;
    switch (which) {
    case Limit::Min:
        (void)fn.getMin(v);
        break;
    case Limit::Max:
        (void)fn.getMax(v);
        break;
    case Limit::SoftMin:
        (void)fn.getSoftMin(v);
        break;
    case Limit::SoftMax:
        (void)fn.getSoftMax(v);
        break;
    }
    return Value::ofDouble(v);
}

struct BooleanQuery {
    const char* longFlag;
    const char* shortFlag;
    bool (*test)(const MObject&);
};

const BooleanQuery kBooleanQueries[] = {
    {"minExists", "mne", [](const MObject& a) { return hasLimit(a, Limit::Min); }},
    {"maxExists", "mxe", [](const MObject& a) { return hasLimit(a, Limit::Max); }},
    {"softMinExists", "smne", [](const MObject& a) { return hasLimit(a, Limit::SoftMin); }},
    {"softMaxExists", "smxe", [](const MObject& a) { return hasLimit(a, Limit::SoftMax); }},
};

struct ValueQuery {
    const char* longFlag;
    const char* shortFlag;
    Value (*answer)(const MObject&);
};

const ValueQuery kValueQueries[] = {
    {"longName", "ln", [](const MObject& a) { return Value::ofString(longName(a)); }},
    {"shortName", "sn", [](const MObject& a) { return Value::ofString(shortName(a)); }},
    {"listChildren", "lc",
     [](const MObject& a) {
         std::vector<std::string> names;
         for (const MObject& c : childrenOf(a))
             names.push_back(longName(c));
         return Value::ofStrings(names);
     }},
    {"listDefault", "ld", [](const MObject& a) { return defaultValue(a); }},
    {"minimum", "min", [](const MObject& a) { return limitValue(a, Limit::Min, "minimum"); }},
    {"maximum", "max", [](const MObject& a) { return limitValue(a, Limit::Max, "maximum"); }},
    {"softMin", "smn",
     [](const MObject& a) { return limitValue(a, Limit::SoftMin, "soft minimum"); }},
    {"softMax", "smx",
     [](const MObject& a) { return limitValue(a, Limit::SoftMax, "soft maximum"); }},
};

CommandSpec attributeQuerySpec() {
    CommandSpec spec{{{"node", "n", 1}, {"type", "typ", 1}, {"exists", "ex", 0}}, 1, 1};
    for (const BooleanQuery& q : kBooleanQueries)
        spec.flags.push_back(FlagSpec{q.longFlag, q.shortFlag, 0});
    for (const FlagTest& f : kFlagTests)
        spec.flags.push_back(FlagSpec{f.longFlag, f.shortFlag, 0});
    for (const ValueQuery& q : kValueQueries)
        spec.flags.push_back(FlagSpec{q.longFlag, q.shortFlag, 0});
    return spec;
}

// Boolean flags together answer whether all hold; a value flag stands alone.
CommandResult attributeQueryCommand(const CommandArgs& args, Interpreter&) {
    const std::string type = queriedType(args, "node");
    const std::string name = args.at(0).text();
    const ValueQuery* valueQuery = nullptr;
    std::size_t booleanCount = args.has("exists") ? 1 : 0;
    for (const BooleanQuery& q : kBooleanQueries)
        if (args.has(q.longFlag)) ++booleanCount;
    for (const FlagTest& f : kFlagTests)
        if (args.has(f.longFlag)) ++booleanCount;
    for (const ValueQuery& q : kValueQueries) {
        if (!args.has(q.longFlag)) continue;
        if (valueQuery)
            throw MelError(std::string("attributeQuery: -") + valueQuery->longFlag + " and -" +
                           q.longFlag + " cannot be asked together.");
        valueQuery = &q;
    }
    if (valueQuery && booleanCount > 0)
        throw MelError(std::string("attributeQuery: -") + valueQuery->longFlag +
                       " cannot be combined with a true/false query.");
    if (!valueQuery && booleanCount == 0)
        throw MelError("attributeQuery needs a query flag, e.g. -exists.");

    const MObject attribute = qelhost::findAttribute(type, name);
    if (args.has("exists") && (attribute.isNull() || booleanCount == 1))
        return CommandResult::ok(Value::ofBool(!attribute.isNull()));
    if (attribute.isNull()) (void)requireAttribute(type, name);
    if (valueQuery) return CommandResult::ok(valueQuery->answer(attribute));
    bool all = true;
    for (const BooleanQuery& q : kBooleanQueries)
        if (args.has(q.longFlag)) all = all && q.test(attribute);
    for (const FlagTest& f : kFlagTests)
        if (args.has(f.longFlag)) all = all && f.test(attribute);
    return CommandResult::ok(Value::ofBool(all));
}

// ---- affects, isDirty ----

// `affects ATTR NODE` lists the attributes that affect ATTR; with -by, those ATTR affects.
CommandResult affectsCommand(const CommandArgs& args, Interpreter&) {
    std::string type;
    if (args.size() >= 2) {
        type = nodeTypeName(requireNode(args.at(1).text()));
    } else {
        type = queriedType(args, "node");
    }
    const MObject attribute = requireAttribute(type, args.at(0).text());
    const std::vector<MObject> related =
        args.has("by") ? qelhost::affects(attribute) : qelhost::affectedBy(attribute);
    std::vector<std::string> names;
    for (const MObject& a : related)
        names.push_back(longName(a));
    return CommandResult::ok(Value::ofStrings(names));
}

CommandResult isDirtyCommand(const CommandArgs& args, Interpreter&) {
    return CommandResult::ok(Value::ofBool(qelhost::isDirty(requirePlug(args.at(0).text()))));
}

} // namespace

void registerQueryCommands(Session& session) {
    Interpreter& in = session.interpreter();
    CommandSpec listSpec{{{"shortNames", "sn", 0}}, 1, 1};
    for (const FlagTest& f : kFlagTests)
        listSpec.flags.push_back(FlagSpec{f.longFlag, f.shortFlag, 0});
    in.registerCommand("listAttr", listSpec, listAttrCommand);
    in.registerCommand("attributeQuery", attributeQuerySpec(), attributeQueryCommand);
    in.registerCommand("affects",
                       CommandSpec{{{"by", "by", 0}, {"type", "t", 1}, {"node", "n", 1}}, 1, 2},
                       affectsCommand);
    in.registerCommand("isDirty", CommandSpec{{}, 1, 1}, isDirtyCommand);
}

} // namespace qel::batch
