// Node type registry: registration runs the type's attribute initializer, which adds
// attributes and declares dependencies through MPxNode's static calls.
#include "host_state.h"
#include "refusals.h"

#include <maya/MPxNode.h>

#include <algorithm>

namespace qelhost {

HostState& state() {
    static HostState s;
    return s;
}

NodeTypeImpl* HostState::findType(const std::string& name) const {
    for (const auto& t : types)
        if (t->name == name) return t.get();
    return nullptr;
}

NodeTypeImpl* HostState::findType(const MTypeId& id) const {
    for (const auto& t : types)
        if (t->id == id) return t.get();
    return nullptr;
}

namespace {

// The attribute and everything inside it, itself first (parents before children).
std::vector<AttributeImpl*> familyOf(AttributeImpl* top) {
    std::vector<AttributeImpl*> out{top};
    for (std::size_t k = 0; k < out.size(); ++k)
        for (const auto& c : out[k]->children)
            out.push_back(c.get());
    return out;
}

// An array's elements are blocks of the plugs inside it; arrays inside arrays are not stood in.
bool nestsArrays(AttributeImpl* attr) {
    if (!attr->array) return false;
    const std::vector<AttributeImpl*> family = familyOf(attr);
    return std::any_of(family.begin() + 1, family.end(), [](AttributeImpl* a) { return a->array; });
}

MStatus addAttributeTo(NodeTypeImpl& type, const Ref<AttributeImpl>& attr) {
    if (attr->owner) return MStatus::kFailure; // already added, here or elsewhere
    for (const char* n : {attr->longName.c_str(), attr->shortName.c_str()})
        if (type.find(n)) return MStatus::kFailure;
    if (nestsArrays(attr.get())) return MStatus::kFailure;
    // Adding a compound adds the children it still lacks, just before it.
    for (const auto& c : attr->children)
        if (!c->owner) (void)addAttributeTo(type, c);
    attr->owner = &type;
    attr->index = static_cast<int>(type.attributes.size());
    type.attributes.push_back(attr);
    type.byName[attr->longName] = attr.get();
    type.byName[attr->shortName] = attr.get();
    type.affects.emplace_back();
    type.affectedBy.emplace_back();
    if (attr->array) {
        // Everything inside the array lives in its elements, one block of plugs each.
        attr->arraySlot = static_cast<int>(type.arrays.size());
        type.arrays.push_back(attr.get());
        attr->elementAttributes = familyOf(attr.get());
        for (std::size_t k = 0; k < attr->elementAttributes.size(); ++k) {
            attr->elementAttributes[k]->arrayRoot = attr.get();
            attr->elementAttributes[k]->elementIndex = static_cast<unsigned int>(k);
        }
    }
    return MStatus::kSuccess;
}

// The one rule of what is computed: an attribute some other attribute affects, or what lies
// inside a compound that is affected (compounds nest in light data). Its value comes from compute,
// not from the user. An attribute affecting itself stays the user's.
bool computedIn(const NodeTypeImpl& type, const AttributeImpl& a) {
    const auto affected = [&type](const AttributeImpl* x) {
        if (x->index < 0 || static_cast<std::size_t>(x->index) >= type.affectedBy.size())
            return false;
        const auto& from = type.affectedBy[static_cast<std::size_t>(x->index)];
        return std::any_of(from.begin(), from.end(), [x](int i) { return i != x->index; });
    };
    for (const AttributeImpl* x = &a; x; x = x->parent)
        if (affected(x)) return true;
    return false;
}

AttributeImpl* nodeAttribute(const char* longName, const char* shortName, AttributeKind kind,
                             MFnNumericData::Type numericType, double defaultValue) {
    auto* a = new AttributeImpl();
    a->attributeKind = kind;
    a->longName = longName;
    a->shortName = shortName;
    a->numericType = numericType;
    a->defaultValue = defaultValue;
    return a;
}

// The host's dependNode: the attributes every node has, first in every type, in the host's
// order, made as the function sets make them (message and enum kinds included). Made once,
// on the first registration, and kept for the process.
const NodeTypeImpl& dependNode() {
    static const NodeTypeImpl* const base = [] {
        auto* type = new NodeTypeImpl();
        type->name = "dependNode";
        AttributeImpl* message =
            nodeAttribute("message", "msg", AttributeKind::Typed, MFnNumericData::kInvalid, 0.0);
        message->fnType = MFn::kMessageAttribute;
        message->flags.storable = false;
        AttributeImpl* caching =
            nodeAttribute("caching", "cch", AttributeKind::Numeric, MFnNumericData::kBoolean, 0.0);
        AttributeImpl* historical = nodeAttribute(
            "isHistoricallyInteresting", "ihi", AttributeKind::Numeric, MFnNumericData::kByte, 2.0);
        AttributeImpl* nodeState =
            nodeAttribute("nodeState", "nds", AttributeKind::Numeric, MFnNumericData::kShort, 0.0);
        nodeState->fnType = MFn::kEnumAttribute;
        nodeState->enumFields = {{0, "normal"}, {1, "hasNoEffect"}, {2, "blocking"}};
        for (AttributeImpl* a : {message, caching, historical, nodeState})
            (void)addAttributeTo(*type, Ref<AttributeImpl>(a));
        type->computed.assign(type->attributes.size(), 0);
        MPxNode::message = message->handle();
        MPxNode::caching = caching->handle();
        MPxNode::isHistoricallyInteresting = historical->handle();
        MPxNode::state = nodeState->handle();
        return type;
    }();
    return *base;
}

void startFromDependNode(NodeTypeImpl& type) {
    const NodeTypeImpl& base = dependNode();
    type.attributes = base.attributes;
    type.byName = base.byName;
    type.affects = base.affects;
    type.affectedBy = base.affectedBy;
    type.ancestors.assign(1, &base);
}

// A two- or three-value compound of one numeric type (short, long, float or double) keeps its
// children's values in its own slot.
bool keepsValuesInParent(const AttributeImpl& a) {
    if (a.attributeKind != AttributeKind::NumericCompound || a.children.size() < 2 ||
        a.children.size() > 3)
        return false;
    const MFnNumericData::Type t = a.children[0]->numericType;
    const bool storable = t == MFnNumericData::kShort || t == MFnNumericData::kLong ||
                          t == MFnNumericData::kFloat || t == MFnNumericData::kDouble;
    return storable && std::all_of(a.children.begin(), a.children.end(),
                                   [t](const auto& c) { return c->numericType == t; });
}

void finalize(NodeTypeImpl& type) {
    type.computed.assign(type.attributes.size(), 0);
    for (std::size_t i = 0; i < type.attributes.size(); ++i)
        type.computed[i] = computedIn(type, *type.attributes[i]) ? 1 : 0;
    for (const auto& a : type.attributes)
        if (keepsValuesInParent(*a))
            for (const auto& c : a->children)
                c->storedInParent = c->index >= 0;
    for (const auto& a : type.attributes)
        NodeImpl::planStorage(*a);
}

void releaseAttributes(NodeTypeImpl& type) {
    // The plug-in may still hold handles; detach them from the type that goes away.
    for (const auto& a : type.attributes) {
        if (a->owner != &type) continue; // inherited: the parent type's still
        a->owner = nullptr;
        a->index = -1;
        a->storedInParent = false;
        a->storedAs = a->topStoredAs = StoredAs::None;
        a->valuePlug = -1;
        a->arrayRoot = nullptr;
        a->elementIndex = 0;
        a->elementAttributes.clear();
        a->arraySlot = -1;
    }
}

} // namespace

MStatus registerNodeType(PluginImpl* plugin, const std::string& name, const MTypeId& id,
                         MCreatorFunction creator, MInitializeFunction initializer,
                         const std::string& classification) {
    HostState& s = state();
    if (shouldRefuse("registerNode")) return MStatus::kFailure;
    if (name.empty() || !creator || s.findType(name) || s.findType(id) || s.initializing)
        return MStatus::kFailure;
    auto type = std::make_unique<NodeTypeImpl>();
    type->name = name;
    type->id = id;
    type->classification = classification;
    type->creator = creator;
    type->initializer = initializer;
    type->plugin = plugin;
    startFromDependNode(*type);
    s.initializing = type.get();
    MStatus status = initializer ? initializer() : MStatus(MStatus::kSuccess);
    s.initializing = nullptr;
    if (!status) {
        releaseAttributes(*type);
        return status;
    }
    finalize(*type);
    if (plugin) plugin->nodeTypes.push_back(name);
    s.types.push_back(std::move(type));
    return MStatus::kSuccess;
}

MStatus deregisterNodeType(PluginImpl* plugin, const MTypeId& id) {
    HostState& s = state();
    if (shouldRefuse("deregisterNode")) return MStatus::kFailure;
    NodeTypeImpl* type = s.findType(id);
    if (!type || type->plugin != plugin || type->liveNodes > 0) return MStatus::kFailure;
    // A type others inherited from goes after them.
    for (const auto& t : s.types)
        for (const NodeTypeImpl* ancestor : t->ancestors)
            if (ancestor == type) return MStatus::kFailure;
    if (plugin) {
        auto& names = plugin->nodeTypes;
        names.erase(std::remove(names.begin(), names.end(), type->name), names.end());
    }
    releaseAttributes(*type);
    s.types.erase(std::find_if(s.types.begin(), s.types.end(),
                               [type](const auto& t) { return t.get() == type; }));
    return MStatus::kSuccess;
}

bool isComputed(const MObject& attribute) {
    const AttributeImpl* a = attributeOf(attribute);
    return a && a->owner && computedIn(*a->owner, *a);
}

MObject findAttribute(const std::string& typeName, const std::string& attributeName) {
    const NodeTypeImpl* type = state().findType(typeName);
    AttributeImpl* a = type ? type->find(attributeName) : nullptr;
    return a ? a->handle() : MObject();
}

bool checkNodeType(const std::string& typeName, std::string* error) {
    if (state().findType(typeName)) return true;
    if (error) *error = "Unknown object type: " + typeName;
    return false;
}

} // namespace qelhost

MStatus MPxNode::addAttribute(const MObject& attr) {
    qelhost::HostState& s = qelhost::state();
    if (qelhost::shouldRefuse("addAttribute")) return MStatus::kFailure;
    qelhost::AttributeImpl* a = qelhost::attributeOf(attr);
    if (!s.initializing || !a) return MStatus::kFailure;
    return qelhost::addAttributeTo(*s.initializing, qelhost::Ref<qelhost::AttributeImpl>(a));
}

MStatus MPxNode::attributeAffects(const MObject& whenChanges, const MObject& isAffected) {
    qelhost::HostState& s = qelhost::state();
    if (qelhost::shouldRefuse("attributeAffects")) return MStatus::kFailure;
    qelhost::AttributeImpl* from = qelhost::attributeOf(whenChanges);
    qelhost::AttributeImpl* to = qelhost::attributeOf(isAffected);
    qelhost::NodeTypeImpl* type = s.initializing;
    // An attribute may affect itself, as the host allows: a change to it leaves it out of
    // date, so what reads it pulls it again.
    if (!type || !from || !to || !type->owns(from) || !type->owns(to)) return MStatus::kFailure;
    auto& out = type->affects[static_cast<std::size_t>(from->index)];
    if (std::find(out.begin(), out.end(), to->index) != out.end()) return MStatus::kSuccess;
    out.push_back(to->index);
    type->affectedBy[static_cast<std::size_t>(to->index)].push_back(from->index);
    return MStatus::kSuccess;
}

MStatus MPxNode::inheritAttributesFrom(const MString& parentClassName) {
    qelhost::HostState& s = qelhost::state();
    qelhost::NodeTypeImpl* type = s.initializing;
    // Every node is a dependNode: its attributes are every type's first already.
    if (type && parentClassName == "dependNode") return MStatus::kSuccess;
    const qelhost::NodeTypeImpl* parent = s.findType(qelhost::toStd(parentClassName));
    // Once, first: inherited attributes keep their indices in the new type.
    if (!type || !parent || parent == type || type->ancestors.size() != 1 ||
        type->attributes.size() != type->ancestors.front()->attributes.size())
        return MStatus::kFailure;
    type->attributes = parent->attributes;
    type->byName = parent->byName;
    type->affects = parent->affects;
    type->affectedBy = parent->affectedBy;
    type->arrays = parent->arrays;
    type->ancestors.assign(1, parent); // the parent's own ancestors end with dependNode
    type->ancestors.insert(type->ancestors.end(), parent->ancestors.begin(),
                           parent->ancestors.end());
    return MStatus::kSuccess;
}
