// listAttr, attributeQuery, affects and isDirty.
#include "attribute_values.h"
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MString.h>

namespace qel::batch {

using mel::FlagSpec;
using mel::MelError;

namespace {

// The node type a query is about: the type of -node, or -type (-typeExact) itself.
std::string queriedType(const CommandArgs& args, const char* nodeFlag) {
    if (args.has(nodeFlag)) return nodeTypeName(requireNode(args.value(nodeFlag).text()));
    for (const char* flag : {"type", "typeExact"}) {
        if (!args.has(flag)) continue;
        const std::string type = args.value(flag).text();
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

bool isMessage(const MObject& a) {
    return a.hasFn(MFn::kMessageAttribute);
}

MObject parentOf(const MObject& attribute) {
    MStatus status;
    const MObject parent = MFnAttribute(attribute).parent(&status);
    return status ? parent : MObject();
}

// ---- listAttr ----

// The filters listAttr takes, as the host names them, each with its one test; several
// together list what passes all. (-usedAsColor and -renderSource are this host's own.)
struct ListFilter {
    const char* longFlag;
    const char* shortFlag;
    bool (*test)(const MPlug&);
    // A test of the plug rather than of its attribute: with -multi, each element is tested.
    bool ofElements = false;
};

MFnAttribute fnOf(const MPlug& p) {
    return MFnAttribute(p.attribute());
}

const ListFilter kListFilters[] = {
    {"read", "r", [](const MPlug& p) { return fnOf(p).isReadable(); }},
    {"write", "w", [](const MPlug& p) { return qelhost::isWritable(p.attribute()); }},
    {"readOnly", "ro",
     [](const MPlug& p) { return fnOf(p).isReadable() && !qelhost::isWritable(p.attribute()); }},
    {"connectable", "c", [](const MPlug& p) { return fnOf(p).isConnectable(); }},
    {"keyable", "k", [](const MPlug& p) { return fnOf(p).isKeyable(); }},
    {"visible", "v", [](const MPlug& p) { return !fnOf(p).isHidden(); }},
    {"scalar", "s", [](const MPlug& p) { return isNumericLeaf(shapeOf(p.attribute())); }},
    {"array", "a", [](const MPlug& p) { return fnOf(p).isArray(); }},
    {"caching", "ca", [](const MPlug& p) { return fnOf(p).isCached(); }},
    {"hasData", "hd", [](const MPlug& p) { return !isMessage(p.attribute()); }},
    {"settable", "se",
     [](const MPlug& p) {
         return qelhost::isWritable(p.attribute()) && !hasIncomingConnection(p);
     }},
    {"userDefined", "ud", [](const MPlug& p) { return fnOf(p).isDynamic(); }},
    {"scalarAndArray", "sa",
     [](const MPlug& p) { return isNumericLeaf(shapeOf(p.attribute())) || fnOf(p).isArray(); }},
    // Numbers and compounds of numbers, as the host's documentation words it.
    {"output", "o",
     [](const MPlug& p) {
         const Shape shape = shapeOf(p.attribute());
         return isNumericLeaf(shape) || (shape == Shape::Compound && hasValueForm(p.attribute()));
     }},
    {"locked", "l", [](const MPlug& p) { return p.isLocked(); }, true},
    {"unlocked", "u", [](const MPlug& p) { return !p.isLocked(); }, true},
    {"usedAsColor", "uac", [](const MPlug& p) { return fnOf(p).isUsedAsColor(); }},
    {"renderSource", "rs", [](const MPlug& p) { return fnOf(p).isRenderSource(); }},
};

// '*' any run of characters, '?' any one: listAttr -string's patterns.
bool globMatches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The attributes listAttr lists for one object: a node's in the order its type added them,
// or a plug's attribute and the children below it.
std::vector<MObject> listedAttributes(const std::string& object) {
    std::vector<MObject> out;
    if (object.find('.') != std::string::npos && qelhost::findNode(object).isNull()) {
        // Breadth first over a compound's children: attributes nest only a few levels.
        out.push_back(requirePlug(object).attribute());
        for (std::size_t i = 0; i < out.size(); ++i)
            for (const MObject& child : childrenOf(out[i]))
                out.push_back(child);
        return out;
    }
    const MFnDependencyNode node(requireNode(object));
    for (unsigned int i = 0; i < node.attributeCount(); ++i)
        out.push_back(node.attribute(i));
    return out;
}

struct ElementPath {
    std::string name;
    MPlug plug;
};

// The names listAttr -multi gives an attribute, with their plugs: one per existing element of
// every multi on the way down from its outermost parent (`w[0]`, `w[1]`, `list[2].w`); an
// attribute below no multi keeps its own name.
std::vector<ElementPath> elementPaths(const MObject& node, const MObject& attribute,
                                      bool shortNames) {
    std::vector<MObject> chain{attribute};
    while (true) {
        const MObject parent = parentOf(chain.back());
        if (parent.isNull()) break;
        chain.push_back(parent);
    }
    using Path = ElementPath;
    std::vector<Path> paths;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        MObject a = *it;
        const std::string name = shortNames ? shortName(a) : longName(a);
        if (paths.empty()) {
            paths.push_back(Path{name, MPlug(node, a)});
        } else {
            for (Path& p : paths) {
                p.name += "." + name;
                p.plug = p.plug.child(a);
            }
        }
        if (!MFnAttribute(a).isArray()) continue;
        std::vector<Path> elements;
        for (const Path& p : paths) {
            const unsigned int n = p.plug.numElements();
            for (unsigned int i = 0; i < n; ++i) {
                const MPlug element = p.plug.elementByPhysicalIndex(i);
                elements.push_back(
                    Path{p.name + "[" + std::to_string(element.logicalIndex()) + "]", element});
            }
        }
        paths = std::move(elements);
    }
    return paths;
}

CommandResult listAttrCommand(const CommandArgs& args, Interpreter&) {
    const bool shortNames = args.has("shortNames");
    const bool elements = args.has("multi");
    const std::string pattern = args.has("string") ? args.value("string").text() : std::string();
    std::vector<std::string> names;
    for (const mel::Argument& object : args.positional()) {
        const MObject node = object.text().find('.') != std::string::npos &&
                                     qelhost::findNode(object.text()).isNull()
                                 ? requirePlug(object.text()).node()
                                 : requireNode(object.text());
        for (const MObject& a : listedAttributes(object.text())) {
            const MPlug plug(node, a);
            auto passes = [&args, elements](const MPlug& p, bool ofElements) {
                for (const ListFilter& f : kListFilters)
                    if (args.has(f.longFlag) && (f.ofElements && elements) == ofElements &&
                        !f.test(p))
                        return false;
                return true;
            };
            if (!passes(plug, false)) continue;
            const std::string name = shortNames ? shortName(a) : longName(a);
            if (!pattern.empty() && !globMatches(pattern, name)) continue;
            if (!elements) {
                names.push_back(name);
                continue;
            }
            for (ElementPath& element : elementPaths(node, a, shortNames))
                if (passes(element.plug, true)) names.push_back(std::move(element.name));
        }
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

const char* limitName(Limit which) {
    switch (which) {
    case Limit::Min:
        return "minimum";
    case Limit::Max:
        return "maximum";
    case Limit::SoftMin:
        return "soft minimum";
    case Limit::SoftMax:
        return "soft maximum";
    }
    return "";
}

double limitOf(const MObject& attribute, Limit which) {
    if (!hasLimit(attribute, which))
        throw MelError("The attribute '" + longName(attribute) + "' has no " + limitName(which) +
                       ".");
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
    return v;
}

// attributeQuery answers limits and defaults as float arrays, as the host does, so a script
// stores them in a float[] (`float $min[] = `attributeQuery -min ...``).
Value limitValue(const MObject& attribute, Limit which) {
    return Value::ofArray({Value::ofDouble(limitOf(attribute, which))});
}

void addNumbers(const Value& v, std::vector<Value>& out, const MObject& attribute) {
    switch (v.kind()) {
    case Value::Kind::Int:
        out.push_back(Value::ofDouble(v.intValue()));
        return;
    case Value::Kind::Bool:
        out.push_back(Value::ofDouble(v.boolValue() ? 1.0 : 0.0));
        return;
    case Value::Kind::Float:
    case Value::Kind::Double:
        out.push_back(v);
        return;
    case Value::Kind::Array:
        for (const Value& item : v.items())
            addNumbers(item, out, attribute);
        return;
    default:
        throw MelError("attributeQuery: -listDefault gives the defaults of numeric attributes; '" +
                       longName(attribute) + "' is not one.");
    }
}

Value defaultNumbers(const MObject& attribute) {
    std::vector<Value> numbers;
    addNumbers(defaultValue(attribute), numbers, attribute);
    return Value::ofArray(std::move(numbers));
}

Value rangeValue(const MObject& attribute, Limit low, Limit high) {
    return Value::ofArray(
        {Value::ofDouble(limitOf(attribute, low)), Value::ofDouble(limitOf(attribute, high))});
}

// The name the host's editors show: words of the long name split at their capitals, the
// first capitalised ("useHDRShopToneCurve" is "Use HDR Shop Tone Curve").
std::string niceName(const std::string& name) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool startsWord = i > 0 && upper(c) &&
                                (lower(name[i - 1]) ||
                                 (i + 1 < name.size() && upper(name[i - 1]) && lower(name[i + 1])));
        if (startsWord) out += ' ';
        out += i == 0 && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

std::vector<std::string> longNames(const std::vector<MObject>& attributes) {
    std::vector<std::string> names;
    for (const MObject& a : attributes)
        names.push_back(longName(a));
    return names;
}

struct BooleanQuery {
    const char* longFlag;
    const char* shortFlag;
    bool (*test)(const MObject&);
};

// True/false questions, as the host names them; several together answer whether all hold.
const BooleanQuery kBooleanQueries[] = {
    {"minExists", "mne", [](const MObject& a) { return hasLimit(a, Limit::Min); }},
    {"maxExists", "mxe", [](const MObject& a) { return hasLimit(a, Limit::Max); }},
    {"softMinExists", "sme", [](const MObject& a) { return hasLimit(a, Limit::SoftMin); }},
    {"softMaxExists", "sxe", [](const MObject& a) { return hasLimit(a, Limit::SoftMax); }},
    {"rangeExists", "re",
     [](const MObject& a) { return hasLimit(a, Limit::Min) && hasLimit(a, Limit::Max); }},
    {"softRangeExists", "se",
     [](const MObject& a) { return hasLimit(a, Limit::SoftMin) && hasLimit(a, Limit::SoftMax); }},
    {"readable", "rd", [](const MObject& a) { return MFnAttribute(a).isReadable(); }},
    // The attribute's own flag, as MFnAttribute reports it: whether setAttr may change a
    // child of a read-only compound is setAttr's rule (qelhost::isWritable), not the flag.
    {"writable", "w", [](const MObject& a) { return MFnAttribute(a).isWritable(); }},
    {"connectable", "c", [](const MObject& a) { return MFnAttribute(a).isConnectable(); }},
    {"storable", "st", [](const MObject& a) { return MFnAttribute(a).isStorable(); }},
    {"keyable", "k", [](const MObject& a) { return MFnAttribute(a).isKeyable(); }},
    {"hidden", "h", [](const MObject& a) { return MFnAttribute(a).isHidden(); }},
    {"usedAsColor", "uac", [](const MObject& a) { return MFnAttribute(a).isUsedAsColor(); }},
    {"renderSource", "rs", [](const MObject& a) { return MFnAttribute(a).isRenderSource(); }},
    {"cachedInternally", "ci", [](const MObject& a) { return MFnAttribute(a).isCached(); }},
    {"multi", "m", [](const MObject& a) { return MFnAttribute(a).isArray(); }},
    {"indexMatters", "im", [](const MObject& a) { return MFnAttribute(a).indexMatters(); }},
    {"indeterminant", "idt", [](const MObject& a) { return MFnAttribute(a).isIndeterminant(); }},
    {"usesMultiBuilder", "umb",
     [](const MObject& a) { return MFnAttribute(a).usesArrayDataBuilder(); }},
    {"message", "msg", [](const MObject& a) { return isMessage(a); }},
    {"enum", "e", [](const MObject& a) { return a.hasFn(MFn::kEnumAttribute); }},
};

struct ValueQuery {
    const char* longFlag;
    const char* shortFlag;
    Value (*answer)(const MObject&);
};

// Questions with another answer; one at a time.
const ValueQuery kValueQueries[] = {
    {"longName", "ln", [](const MObject& a) { return Value::ofString(longName(a)); }},
    {"shortName", "sn", [](const MObject& a) { return Value::ofString(shortName(a)); }},
    {"niceName", "nn", [](const MObject& a) { return Value::ofString(niceName(longName(a))); }},
    {"attributeType", "at", [](const MObject& a) { return Value::ofString(attributeTypeName(a)); }},
    {"listChildren", "lc",
     [](const MObject& a) { return Value::ofStrings(longNames(childrenOf(a))); }},
    {"numberOfChildren", "nc",
     [](const MObject& a) { return Value::ofInt(static_cast<int>(childrenOf(a).size())); }},
    {"listParent", "lp",
     [](const MObject& a) {
         const MObject parent = parentOf(a);
         return Value::ofStrings(parent.isNull() ? std::vector<std::string>()
                                                 : std::vector<std::string>{longName(parent)});
     }},
    {"listSiblings", "ls",
     [](const MObject& a) {
         std::vector<std::string> names;
         const MObject parent = parentOf(a);
         if (!parent.isNull())
             for (const MObject& sibling : childrenOf(parent))
                 if (!(sibling == a)) names.push_back(longName(sibling));
         return Value::ofStrings(names);
     }},
    {"listDefault", "ld", [](const MObject& a) { return defaultNumbers(a); }},
    {"minimum", "min", [](const MObject& a) { return limitValue(a, Limit::Min); }},
    {"maximum", "max", [](const MObject& a) { return limitValue(a, Limit::Max); }},
    {"softMin", "smn", [](const MObject& a) { return limitValue(a, Limit::SoftMin); }},
    {"softMax", "smx", [](const MObject& a) { return limitValue(a, Limit::SoftMax); }},
    {"range", "r", [](const MObject& a) { return rangeValue(a, Limit::Min, Limit::Max); }},
    {"softRange", "s",
     [](const MObject& a) { return rangeValue(a, Limit::SoftMin, Limit::SoftMax); }},
};

CommandSpec attributeQuerySpec() {
    CommandSpec spec{
        {{"node", "n", 1}, {"type", "typ", 1}, {"typeExact", "tex", 1}, {"exists", "ex", 0}}, 1, 1};
    for (const BooleanQuery& q : kBooleanQueries)
        spec.flags.push_back(FlagSpec{q.longFlag, q.shortFlag, 0});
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
    CommandSpec listSpec{
        {{"shortNames", "sn", 0}, {"string", "st", 1}, {"leaf", "lf", 0}, {"multi", "m", 0}}, 1};
    for (const ListFilter& f : kListFilters)
        listSpec.flags.push_back(FlagSpec{f.longFlag, f.shortFlag, 0});
    in.registerCommand("listAttr", listSpec, listAttrCommand);
    in.registerCommand("attributeQuery", attributeQuerySpec(), attributeQueryCommand);
    in.registerCommand("affects",
                       CommandSpec{{{"by", "by", 0}, {"type", "t", 1}, {"node", "n", 1}}, 1, 2},
                       affectsCommand);
    in.registerCommand("isDirty", CommandSpec{{}, 1, 1}, isDirtyCommand);
}

} // namespace qel::batch
