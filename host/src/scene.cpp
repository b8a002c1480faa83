// Nodes, their names and the connections between them.
#include "host_state.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace qelhost {

namespace {

constexpr int kMaxNestedCreations = 8;

bool validName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::string numberedStem(const std::string& name, unsigned long* number) {
    std::string stem = name;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    const std::string digits = name.substr(stem.size());
    *number = 0;
    // Only numbers as the host writes them: no leading zero, and small enough to count.
    if (digits.empty() || digits[0] == '0' || digits.size() > 9) return {};
    *number = std::stoul(digits);
    return stem;
}

// The name itself when free, else its stem with the lowest free number, as the host does.
// Each stem remembers how far its numbers are taken and which were given back, so a default
// name costs about the same with a million nodes of the type as with one.
std::string uniqueName(const std::string& wanted) {
    HostState& s = state();
    if (!s.nodesByName.count(wanted)) return wanted;
    std::string stem = wanted;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    NameNumbers& numbers = s.nameNumbers[stem];
    while (!numbers.freed.empty()) {
        const unsigned long n = numbers.freed.top();
        numbers.freed.pop();
        std::string candidate = stem + std::to_string(n);
        if (!s.nodesByName.count(candidate)) return candidate;
    }
    for (;; ++numbers.next) {
        std::string candidate = stem + std::to_string(numbers.next);
        if (!s.nodesByName.count(candidate)) {
            ++numbers.next;
            return candidate;
        }
    }
}

// A name goes out of use: if it is a numbered one below its stem's count, the number is free.
void releaseName(const std::string& name) {
    HostState& s = state();
    s.nodesByName.erase(name);
    unsigned long number = 0;
    const std::string stem = numberedStem(name, &number);
    if (number == 0) return;
    auto it = s.nameNumbers.find(stem);
    if (it != s.nameNumbers.end() && number < it->second.next) it->second.freed.push(number);
}

void addName(NodeImpl* node) {
    state().nodesByName[node->name()] = node;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool writableInEffect(const AttributeImpl* a) {
    for (; a; a = a->parent)
        if (!a->flags.writable) return false;
    return true;
}

bool shareFamily(const AttributeImpl* a, const AttributeImpl* b) {
    return a == b || a->parent == b || b->parent == a;
}

} // namespace

MObject createNode(const std::string& typeName, const std::string& name, std::string* error) {
    HostState& s = state();
    NodeTypeImpl* type = s.findType(typeName);
    if (!checkNodeType(typeName, error)) return MObject();
    if (!name.empty() && !validName(name)) {
        setError(error, "Invalid node name: \"" + name + "\"");
        return MObject();
    }
    // A creator may run commands that create nodes, whose creators may do the same: bounded.
    static int creatorsRunning = 0;
    if (creatorsRunning >= kMaxNestedCreations) {
        setError(error, "Node creation nested deeper than " + std::to_string(kMaxNestedCreations) +
                            " levels (a creator's commands create nodes whose creators do the "
                            "same).");
        return MObject();
    }
    ++creatorsRunning;
    void* made = type->creator();
    --creatorsRunning;
    // The creator may have run commands that unloaded or changed things; look again.
    if (!made) {
        setError(error, "The creator of " + typeName + " made no node.");
        return MObject();
    }
    auto* user = static_cast<MPxNode*>(made);
    auto* node = new NodeImpl(type, uniqueName(name.empty() ? typeName + "1" : name), user);
    node->retain(); // the scene's reference
    NodeImpl::attach(*user, node);
    ++type->liveNodes;
    node->previousInScene = s.lastNode;
    (s.lastNode ? s.lastNode->nextInScene : s.firstNode) = node;
    s.lastNode = node;
    addName(node);
    MObject handle = node->handle();
    user->postConstructor();
    return handle;
}

namespace {

void linkConnection(Connection* c) {
    HostState& s = state();
    c->previousInScene = s.lastConnection;
    (s.lastConnection ? s.lastConnection->nextInScene : s.firstConnection) = c;
    s.lastConnection = c;
    ConnectionList& outs = c->source.node->outgoing(c->source.attribute);
    c->previousFromSource = outs.last;
    (outs.last ? outs.last->nextFromSource : outs.first) = c;
    outs.last = c;
    c->destination.node->incoming(c->destination.attribute) = c;
}

void unlinkConnection(Connection* c) {
    HostState& s = state();
    (c->previousInScene ? c->previousInScene->nextInScene : s.firstConnection) = c->nextInScene;
    (c->nextInScene ? c->nextInScene->previousInScene : s.lastConnection) = c->previousInScene;
    ConnectionList& outs = c->source.node->outgoing(c->source.attribute);
    (c->previousFromSource ? c->previousFromSource->nextFromSource : outs.first) =
        c->nextFromSource;
    (c->nextFromSource ? c->nextFromSource->previousFromSource : outs.last) = c->previousFromSource;
    c->destination.node->incoming(c->destination.attribute) = nullptr;
}

// Breaks one connection. The destination keeps the last value it received; what it affects
// is out of date (unless the whole scene goes, when nobody is left to read it).
void breakConnection(Connection* c, bool propagate) {
    std::unique_ptr<Connection> owned(c);
    unlinkConnection(c);
    const PlugEnd src = c->source;
    const PlugEnd dst = c->destination;
    if (propagate) propagateDirty(*dst.node, dst.attribute);
    if (dst.node->user())
        (void)dst.node->user()->connectionBroken(makePlug(dst.node, dst.attribute),
                                                 makePlug(src.node, src.attribute), false);
    if (src.node->user())
        (void)src.node->user()->connectionBroken(makePlug(src.node, src.attribute),
                                                 makePlug(dst.node, dst.attribute), true);
}

// The two ends of every connection of the node; one wired to the node itself, once.
std::vector<std::pair<PlugEnd, PlugEnd>> connectionsOf(NodeImpl& node) {
    std::vector<std::pair<PlugEnd, PlugEnd>> mine;
    for (const auto& a : node.type()->attributes) {
        if (const Connection* in = node.incoming(a.get()))
            mine.emplace_back(in->source, in->destination);
        for (const Connection* c = node.outgoing(a.get()).first; c; c = c->nextFromSource)
            if (c->destination.node != &node) mine.emplace_back(c->source, c->destination);
    }
    return mine;
}

// `clearing`: every node goes, so nothing is marked dirty on the way and the numbering of
// default names starts afresh at the end instead of being kept up to date node by node.
bool removeNode(NodeImpl* node, bool clearing, std::string* error) {
    const bool propagate = !clearing;
    HostState& s = state();
    if (!node || !node->alive()) {
        setError(error, "No such node.");
        return false;
    }
    const Ref<NodeImpl> keep(node); // through the callbacks below
    // Break every connection first, so what this node fed is marked dirty. Each is looked up
    // again: a node's callback on an earlier one may have broken it already.
    for (const auto& [src, dst] : connectionsOf(*node)) {
        Connection* c = dst.node->alive() ? dst.node->incoming(dst.attribute) : nullptr;
        if (c && c->source == src) breakConnection(c, propagate);
    }
    if (!node->alive()) return true; // a callback deleted it
    if (clearing)
        s.nodesByName.erase(node->name());
    else
        releaseName(node->name());
    (node->previousInScene ? node->previousInScene->nextInScene : s.firstNode) = node->nextInScene;
    (node->nextInScene ? node->nextInScene->previousInScene : s.lastNode) = node->previousInScene;
    node->previousInScene = node->nextInScene = nullptr;
    --node->type()->liveNodes;
    node->destroyUser();
    node->release(); // the scene's reference; handles may keep the husk a while
    return true;
}

} // namespace

bool deleteNode(const MObject& object, std::string* error) {
    return removeNode(nodeOf(object), /*clearing=*/false, error);
}

MObject findNode(const std::string& name) {
    auto it = state().nodesByName.find(name);
    return it == state().nodesByName.end() ? MObject() : it->second->handle();
}

std::vector<MObject> nodes() {
    std::vector<MObject> out;
    for (NodeImpl* n = state().firstNode; n; n = n->nextInScene)
        out.push_back(n->handle());
    return out;
}

bool renameNode(const MObject& object, const std::string& name, std::string* error) {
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
    const std::string old = node->name();
    node->rename(uniqueName(name));
    releaseName(old);
    addName(node);
    return true;
}

void clearScene() {
    // Newest first, as deleting them one by one would; the whole clear is linear in the
    // scene's size.
    HostState& s = state();
    while (NodeImpl* last = s.lastNode)
        (void)removeNode(last, /*clearing=*/true, nullptr);
    s.nameNumbers.clear();
}

bool isWritable(const MObject& attribute) {
    const AttributeImpl* a = attributeOf(attribute);
    return a && writableInEffect(a);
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
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    if (!src.attribute || !dst.attribute || !src.node->alive() || !dst.node->alive()) {
        setError(error, "No such plug.");
        return false;
    }
    // Named only when refused: a scene file may make millions of connections.
    auto names = [&] { return toStd(source.name()) + " -> " + toStd(destination.name()); };
    if (!src.attribute->flags.readable || !src.attribute->flags.connectable) {
        setError(error, "The source attribute '" + toStd(source.name()) + "' cannot be connected.");
        return false;
    }
    if (!writableInEffect(dst.attribute) || !dst.attribute->flags.connectable) {
        setError(error, "The destination attribute '" + toStd(destination.name()) +
                            "' cannot be connected.");
        return false;
    }
    if (src.node == dst.node && shareFamily(src.attribute, dst.attribute)) {
        setError(error, "Cannot connect a plug to itself: " + names());
        return false;
    }
    const bool sameShape = src.attribute->attributeKind == dst.attribute->attributeKind &&
                           src.attribute->children.size() == dst.attribute->children.size() &&
                           (src.attribute->attributeKind != AttributeKind::Typed ||
                            src.attribute->dataType == dst.attribute->dataType);
    if (!sameShape) {
        setError(error, "The attributes are not compatible: " + names());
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
            setError(error, names() + " are already connected.");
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
    linkConnection(new Connection{src, dst});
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
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    Connection* c = src.attribute && dst.attribute && dst.node->alive()
                        ? dst.node->incoming(dst.attribute)
                        : nullptr;
    if (!c || !(c->source == src)) {
        setError(error, "There is no connection from " + toStd(source.name()) + " to " +
                            toStd(destination.name()) + " to disconnect.");
        return false;
    }
    breakConnection(c, /*propagate=*/true);
    return true;
}

std::vector<std::pair<MPlug, MPlug>> connections() {
    std::vector<std::pair<MPlug, MPlug>> out;
    for (const Connection* c = state().firstConnection; c; c = c->nextInScene)
        out.emplace_back(makePlug(c->source.node, c->source.attribute),
                         makePlug(c->destination.node, c->destination.attribute));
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

MStatus evaluate(const MPlug& plug, MPlug* failed) {
    PlugEnd end = plugEnd(plug);
    if (!end.attribute) return MStatus::kInvalidParameter;
    const MStatus status = evaluateAttribute(*end.node, end.attribute);
    if (!status && failed) {
        const HostState& s = state();
        *failed = makePlug(s.failedNode.get(), s.failedAttribute);
    }
    return status;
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
