// Nodes, their names and the connections between them.
#include "host_state.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

#include <algorithm>
#include <cctype>

namespace qelhost {

namespace {

bool validName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The name itself when free, else its stem with the next free number, as the host does.
std::string uniqueName(const std::string& wanted) {
    HostState& s = state();
    if (!s.nodesByName.count(wanted)) return wanted;
    std::string stem = wanted;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    for (unsigned long n = 1;; ++n) {
        std::string candidate = stem + std::to_string(n);
        if (!s.nodesByName.count(candidate)) return candidate;
    }
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool shareFamily(const AttributeImpl* a, const AttributeImpl* b) {
    return a == b || a->parent == b || b->parent == a;
}

} // namespace

MObject createNode(const std::string& typeName, const std::string& name, std::string* error) {
    HostState& s = state();
    NodeTypeImpl* type = s.findType(typeName);
    if (!type) {
        setError(error, "Unknown object type: " + typeName);
        return MObject();
    }
    if (!name.empty() && !validName(name)) {
        setError(error, "Invalid node name: \"" + name + "\"");
        return MObject();
    }
    void* made = type->creator();
    // The creator may have run commands that unloaded or changed things; look again.
    if (!made) {
        setError(error, "The creator of " + typeName + " made no node.");
        return MObject();
    }
    auto* user = static_cast<MPxNode*>(made);
    auto node = makeRef<NodeImpl>(type, uniqueName(name.empty() ? typeName + "1" : name), user);
    NodeImpl::attach(*user, node.get());
    ++type->liveNodes;
    s.nodes.push_back(node);
    s.nodesByName[node->name()] = node.get();
    user->postConstructor();
    return node->handle();
}

bool deleteNode(const MObject& object, std::string* error) {
    HostState& s = state();
    NodeImpl* node = nodeOf(object);
    if (!node || !node->alive()) {
        setError(error, "No such node.");
        return false;
    }
    // Break every connection first, so what this node fed is marked dirty.
    std::vector<std::pair<PlugEnd, PlugEnd>> mine;
    for (const auto& c : s.connections)
        if (c.first.node == node || c.second.node == node) mine.push_back(c);
    for (const auto& c : mine)
        (void)disconnect(makePlug(c.first.node, c.first.attribute),
                         makePlug(c.second.node, c.second.attribute), nullptr);
    s.nodesByName.erase(node->name());
    auto it = std::find_if(s.nodes.begin(), s.nodes.end(),
                           [node](const auto& n) { return n.get() == node; });
    Ref<NodeImpl> keep = *it;
    s.nodes.erase(it);
    --keep->type()->liveNodes;
    keep->destroyUser();
    return true;
}

MObject findNode(const std::string& name) {
    auto it = state().nodesByName.find(name);
    return it == state().nodesByName.end() ? MObject() : it->second->handle();
}

std::vector<MObject> nodes() {
    std::vector<MObject> out;
    for (const auto& n : state().nodes)
        out.push_back(n->handle());
    return out;
}

bool renameNode(const MObject& object, const std::string& name, std::string* error) {
    HostState& s = state();
    NodeImpl* node = nodeOf(object);
    if (!node || !node->alive()) {
        setError(error, "No such node.");
        return false;
    }
    if (!validName(name)) {
        setError(error, "Invalid node name: \"" + name + "\"");
        return false;
    }
    if (name == node->name()) return true;
    s.nodesByName.erase(node->name());
    node->rename(uniqueName(name));
    s.nodesByName[node->name()] = node;
    return true;
}

void clearScene() {
    while (!state().nodes.empty())
        (void)deleteNode(state().nodes.back()->handle(), nullptr);
}

MPlug findPlug(const std::string& plugName, std::string* error) {
    const auto dot = plugName.find('.');
    if (dot == std::string::npos) {
        setError(error, "Not a plug name: " + plugName);
        return MPlug();
    }
    MObject node = findNode(plugName.substr(0, dot));
    if (node.isNull()) {
        setError(error, "No object matches name: " + plugName);
        return MPlug();
    }
    NodeImpl* n = nodeOf(node);
    AttributeImpl* a = n->type()->find(plugName.substr(dot + 1));
    if (!a) {
        setError(error, "No object matches name: " + plugName);
        return MPlug();
    }
    return makePlug(n, a);
}

bool connect(const MPlug& source, const MPlug& destination, bool force, std::string* error) {
    HostState& s = state();
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    if (!src.attribute || !dst.attribute || !src.node->alive() || !dst.node->alive()) {
        setError(error, "No such plug.");
        return false;
    }
    const std::string names = toStd(source.name()) + " -> " + toStd(destination.name());
    if (!src.attribute->flags.readable || !src.attribute->flags.connectable) {
        setError(error, "The source attribute '" + toStd(source.name()) + "' cannot be connected.");
        return false;
    }
    if (!dst.attribute->flags.writable || !dst.attribute->flags.connectable) {
        setError(error, "The destination attribute '" + toStd(destination.name()) +
                            "' cannot be connected.");
        return false;
    }
    if (src.node == dst.node && shareFamily(src.attribute, dst.attribute)) {
        setError(error, "Cannot connect a plug to itself: " + names);
        return false;
    }
    const bool sameShape = src.attribute->attributeKind == dst.attribute->attributeKind &&
                           src.attribute->children.size() == dst.attribute->children.size() &&
                           (src.attribute->attributeKind != AttributeKind::Typed ||
                            src.attribute->dataType == dst.attribute->dataType);
    if (!sameShape) {
        setError(error, "The attributes are not compatible: " + names);
        return false;
    }
    // A destination, its parent and its children take one source between them.
    std::vector<AttributeImpl*> family{dst.attribute};
    if (dst.attribute->parent && dst.attribute->parent->index >= 0)
        family.push_back(dst.attribute->parent);
    for (const auto& c : dst.attribute->children)
        if (c->index >= 0) family.push_back(c.get());
    for (AttributeImpl* f : family) {
        PlugEnd existing = dst.node->source(f);
        if (!existing.node) continue;
        if (existing == src && f == dst.attribute) {
            setError(error, names + " are already connected.");
            return false;
        }
        if (!force) {
            setError(error, toStd(destination.name()) +
                                " already has an incoming connection from " +
                                toStd(makePlug(existing.node, existing.attribute).name()) + ".");
            return false;
        }
        (void)disconnect(makePlug(existing.node, existing.attribute), makePlug(dst.node, f),
                         nullptr);
    }
    dst.node->source(dst.attribute) = src;
    src.node->destinations(src.attribute).push_back(dst);
    s.connections.emplace_back(src, dst);
    // The destination now follows its source: out of date, and so is what it affects.
    dst.node->setDirtyFlag(dst.attribute, true);
    for (const auto& c : dst.attribute->children)
        if (c->index >= 0) dst.node->setDirtyFlag(c.get(), true);
    propagateDirty(*dst.node, dst.attribute);
    if (dst.node->user()) (void)dst.node->user()->connectionMade(destination, source, false);
    if (src.node->user()) (void)src.node->user()->connectionMade(source, destination, true);
    return true;
}

bool disconnect(const MPlug& source, const MPlug& destination, std::string* error) {
    HostState& s = state();
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    auto it = std::find_if(s.connections.begin(), s.connections.end(),
                           [&](const auto& c) { return c.first == src && c.second == dst; });
    if (!src.attribute || !dst.attribute || it == s.connections.end()) {
        setError(error, "There is no connection from " + toStd(source.name()) + " to " +
                            toStd(destination.name()) + " to disconnect.");
        return false;
    }
    s.connections.erase(it);
    dst.node->source(dst.attribute) = PlugEnd{};
    auto& outs = src.node->destinations(src.attribute);
    outs.erase(std::remove(outs.begin(), outs.end(), dst), outs.end());
    // The destination keeps the last value it received; what it affects is out of date.
    propagateDirty(*dst.node, dst.attribute);
    if (dst.node->user()) (void)dst.node->user()->connectionBroken(destination, source, false);
    if (src.node->user()) (void)src.node->user()->connectionBroken(source, destination, true);
    return true;
}

std::vector<std::pair<MPlug, MPlug>> connections() {
    std::vector<std::pair<MPlug, MPlug>> out;
    for (const auto& c : state().connections)
        out.emplace_back(makePlug(c.first.node, c.first.attribute),
                         makePlug(c.second.node, c.second.attribute));
    return out;
}

bool setFloat3(const MPlug& compound, float x, float y, float z) {
    PlugEnd end = plugEnd(compound);
    if (!end.attribute || !end.node->alive() || !end.attribute->isFloat3Compound()) return false;
    end.node->vectorRef(end.attribute) = MFloatVector(x, y, z);
    valueChanged(*end.node, end.attribute);
    return true;
}

bool getFloat3(const MPlug& compound, float xyz[3]) {
    PlugEnd end = plugEnd(compound);
    if (!end.attribute || !end.node->alive() || !end.attribute->isFloat3Compound()) return false;
    const MFloatVector& v = end.node->vectorRef(end.attribute);
    for (unsigned int i = 0; i < 3; ++i)
        xyz[i] = v[i];
    return true;
}

bool isDirty(const MPlug& plug) {
    PlugEnd end = plugEnd(plug);
    return end.attribute && end.node->isDirty(end.attribute);
}

void evaluate(const MPlug& plug) {
    PlugEnd end = plugEnd(plug);
    if (end.attribute) evaluateAttribute(*end.node, end.attribute);
}

MStatus compute(const MPlug& plug) {
    PlugEnd end = plugEnd(plug);
    if (!end.attribute || !end.node->alive()) return MStatus::kInvalidParameter;
    MDataBlock block = QelHostAccess::dataBlock(end.node);
    return end.node->user()->compute(plug, block);
}

std::vector<std::string> nodeTypeNames() {
    std::vector<std::string> out;
    for (const auto& t : state().types)
        out.push_back(t->name);
    return out;
}

bool nodeTypeExists(const std::string& typeName) {
    return state().findType(typeName) != nullptr;
}

std::string nodeTypeClassification(const std::string& typeName) {
    NodeTypeImpl* t = state().findType(typeName);
    return t ? t->classification : std::string();
}

unsigned int nodeTypeId(const std::string& typeName) {
    NodeTypeImpl* t = state().findType(typeName);
    return t ? t->id.id() : 0;
}

std::vector<MObject> nodeTypeAttributes(const std::string& typeName) {
    std::vector<MObject> out;
    if (NodeTypeImpl* t = state().findType(typeName))
        for (const auto& a : t->attributes)
            out.push_back(a->handle());
    return out;
}

std::vector<MObject> affects(const MObject& attribute) {
    std::vector<MObject> out;
    AttributeImpl* a = attributeOf(attribute);
    if (a && a->owner)
        for (int i : a->owner->affects[static_cast<std::size_t>(a->index)])
            out.push_back(a->owner->attributes[static_cast<std::size_t>(i)]->handle());
    return out;
}

std::vector<MObject> affectedBy(const MObject& attribute) {
    std::vector<MObject> out;
    AttributeImpl* a = attributeOf(attribute);
    if (a && a->owner)
        for (int i : a->owner->affectedBy[static_cast<std::size_t>(a->index)])
            out.push_back(a->owner->attributes[static_cast<std::size_t>(i)]->handle());
    return out;
}

void setDirtyObserver(DirtyObserver observer) {
    state().dirtyObserver = std::move(observer);
}

} // namespace qelhost
