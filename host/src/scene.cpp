// Nodes, their names and the connections between them.
#include "host_state.h"

#include <qelhost/commands.h>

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

bool isParentOf(const PlugEnd& parent, const PlugEnd& child) {
    AttributeImpl* p = nullptr;
    unsigned int pi = kNoIndex;
    return parentPlug(child.attribute, child.index, &p, &pi) && p == parent.attribute &&
           pi == parent.index;
}

ConnectRule connectRule(const AttributeImpl* src, const AttributeImpl* dst) {
    if (!src->flags.readable || !src->flags.connectable) return ConnectRule::SourceNotConnectable;
    if (!writableInEffect(dst) || !dst->flags.connectable)
        return ConnectRule::DestinationNotConnectable;
    // A message carries no value: it connects to message attributes only.
    const bool message = src->fnType == MFn::kMessageAttribute;
    if (message != (dst->fnType == MFn::kMessageAttribute)) return ConnectRule::Incompatible;
    const bool sameShape =
        src->attributeKind == dst->attributeKind && src->children.size() == dst->children.size() &&
        (src->attributeKind != AttributeKind::Typed || src->dataType == dst->dataType);
    return sameShape ? ConnectRule::Allowed : ConnectRule::Incompatible;
}

bool shareFamily(const PlugEnd& a, const PlugEnd& b) {
    return (a.attribute == b.attribute && a.index == b.index) || isParentOf(a, b) ||
           isParentOf(b, a);
}

// An array is connected element by element; a plug inside an array names its element.
bool connectableAsPlug(const PlugEnd& end) {
    if (end.attribute->array) return end.index != kNoIndex;
    return !end.attribute->arrayRoot || end.index != kNoIndex;
}

} // namespace

ConnectRule connectRule(const MObject& source, const MObject& destination) {
    const AttributeImpl* src = attributeOf(source);
    const AttributeImpl* dst = attributeOf(destination);
    if (!src) return ConnectRule::SourceNotConnectable;
    if (!dst) return ConnectRule::DestinationNotConnectable;
    return connectRule(src, dst);
}

MObject createNode(const std::string& typeName, const std::string& name, std::string* error) {
    HostState& s = state();
    NodeTypeImpl* type = s.findType(typeName);
    if (!checkNodeType(typeName, error)) return MObject();
    if (!name.empty() && !validName(name)) {
        setError(error, "Invalid node name: \"" + name + "\"");
        return MObject();
    }
    // Every node a destructor made while the scene is cleared would be cleared in turn, and its
    // destructor could make another: the clear would never end.
    if (s.clearing) {
        setError(error, "No node can be created while the scene is cleared (a destructor's "
                        "commands create nodes).");
        return MObject();
    }
    // A creator, post-constructor or destructor may run commands that create nodes, whose own
    // may do the same: bounded.
    if (s.creationContexts >= kMaxNestedCreations) {
        setError(error, "Node creation nested deeper than " + std::to_string(kMaxNestedCreations) +
                            " levels (a creator's commands create nodes whose creators do the "
                            "same).");
        return MObject();
    }
    void* made = nullptr;
    {
        const ScopedCount creating(s.creationContexts), calling(s.pluginCalls);
        made = type->creator();
    }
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
    {
        const ScopedCount creating(s.creationContexts), calling(s.pluginCalls);
        user->postConstructor();
    }
    return handle;
}

namespace {

void linkConnection(Connection* c) {
    HostState& s = state();
    c->previousInScene = s.lastConnection;
    (s.lastConnection ? s.lastConnection->nextInScene : s.firstConnection) = c;
    s.lastConnection = c;
    ConnectionList& outs = c->source.node->outgoing(c->source.attribute, c->source.index);
    c->previousFromSource = outs.last;
    (outs.last ? outs.last->nextFromSource : outs.first) = c;
    outs.last = c;
    c->destination.node->incoming(c->destination.attribute, c->destination.index) = c;
    c->source.node->connectionsChanged(c->source.attribute, c->source.index);
    c->destination.node->connectionsChanged(c->destination.attribute, c->destination.index);
}

void unlinkConnection(Connection* c) {
    HostState& s = state();
    (c->previousInScene ? c->previousInScene->nextInScene : s.firstConnection) = c->nextInScene;
    (c->nextInScene ? c->nextInScene->previousInScene : s.lastConnection) = c->previousInScene;
    ConnectionList& outs = c->source.node->outgoing(c->source.attribute, c->source.index);
    (c->previousFromSource ? c->previousFromSource->nextFromSource : outs.first) =
        c->nextFromSource;
    (c->nextFromSource ? c->nextFromSource->previousFromSource : outs.last) = c->previousFromSource;
    c->destination.node->incoming(c->destination.attribute, c->destination.index) = nullptr;
    c->source.node->connectionsChanged(c->source.attribute, c->source.index);
    c->destination.node->connectionsChanged(c->destination.attribute, c->destination.index);
}

// Breaks one connection. The destination keeps the last value it received; what it affects
// is out of date (unless the whole scene goes, when nobody is left to read it).
void breakConnection(Connection* c, bool propagate) {
    std::unique_ptr<Connection> owned(c);
    unlinkConnection(c);
    const PlugEnd src = c->source;
    const PlugEnd dst = c->destination;
    if (propagate) propagateDirty(*dst.node, dst.attribute, dst.index);
    const ScopedCount calling(state().pluginCalls);
    if (dst.node->user())
        (void)dst.node->user()->connectionBroken(makePlug(dst.node, dst.attribute, dst.index),
                                                 makePlug(src.node, src.attribute, src.index),
                                                 false);
    if (src.node->user())
        (void)src.node->user()->connectionBroken(makePlug(src.node, src.attribute, src.index),
                                                 makePlug(dst.node, dst.attribute, dst.index),
                                                 true);
}

// The two ends of every connection of the node; one wired to the node itself, once.
std::vector<std::pair<PlugEnd, PlugEnd>> connectionsOf(const NodeImpl& node) {
    std::vector<std::pair<PlugEnd, PlugEnd>> mine;
    auto collect = [&](const AttributeImpl* a, unsigned int index) {
        if (const Connection* in = node.incoming(a, index))
            mine.emplace_back(in->source, in->destination);
        for (const Connection* c = node.outgoing(a, index).first; c; c = c->nextFromSource)
            if (c->destination.node != &node) mine.emplace_back(c->source, c->destination);
    };
    for (const auto& a : node.type()->attributes)
        collect(a.get(), kNoIndex);
    for (const AttributeImpl* root : node.type()->arrays)
        for (const auto& e : node.elements(root)->items)
            for (const AttributeImpl* a : root->elementAttributes)
                collect(a, e->logical);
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
    if (!clearing && refusedInsidePluginCall(HeldChange::DeleteNode, error)) return false;
    const Ref<NodeImpl> keep(node); // through the callbacks below
    node->removing = true;          // its callbacks may not wire it again
    // Break every connection first, so what this node fed is marked dirty. Each is looked up
    // again: a node's callback on an earlier one may have broken it already.
    for (const auto& [src, dst] : connectionsOf(*node)) {
        Connection* c = dst.node->alive() ? dst.node->incoming(dst.attribute, dst.index) : nullptr;
        if (c && c->source == src) breakConnection(c, propagate);
    }
    if (!node->alive()) return true; // gone already: a clear its callbacks led to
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
    // What the commands kept for undo would undo is gone with the scene.
    flushUndoQueue();
    // Newest first, as deleting them one by one would; the whole clear is linear in the
    // scene's size.
    HostState& s = state();
    const bool wasClearing = s.clearing;
    s.clearing = true;
    while (NodeImpl* last = s.lastNode)
        (void)removeNode(last, /*clearing=*/true, nullptr);
    s.nameNumbers.clear();
    s.clearing = wasClearing;
}

bool insidePluginCall() {
    const HostState& s = state();
    return s.pluginCalls > 0 || s.computeDepth > 0;
}

bool refusedInsidePluginCall(HeldChange change, std::string* why) {
    if (!insidePluginCall()) return false;
    switch (change) {
    case HeldChange::DeleteNode:
        setError(why, "A node cannot be deleted from a command that a plug-in runs.");
        break;
    case HeldChange::ReplaceScene:
        setError(why, "The scene cannot be replaced from a command that a plug-in runs.");
        break;
    case HeldChange::UnloadPlugin:
        setError(why, "A plug-in cannot be unloaded from a command that a plug-in runs.");
        break;
    }
    return true;
}

bool isWritable(const MObject& attribute) {
    const AttributeImpl* a = attributeOf(attribute);
    return a && writableInEffect(a);
}

namespace {

// "a", "a[3]", "a[3].b", "c.a[3].b": an attribute with the chain of compounds above it, and
// the logical index of the array on the way.
// `shown`: the name messages give (the plug's, with its node).
bool resolvePlugPath(const NodeTypeImpl& type, const std::string& path, const std::string& shown,
                     AttributeImpl** attribute, unsigned int* index, std::string* error) {
    *attribute = nullptr;
    *index = kNoIndex;
    AttributeImpl* previous = nullptr;
    AttributeImpl* indexed = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('.', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        unsigned int partIndex = kNoIndex;
        const std::size_t open = part.find('[');
        if (open != std::string::npos) {
            // NAME[N]: a logical index, digits only, below 2^31 as the host's.
            const std::string digits = part.substr(open + 1, part.size() - open - 2);
            if (part.back() != ']' || digits.empty() || digits.size() > 10 ||
                digits.find_first_not_of("0123456789") != std::string::npos ||
                std::stoull(digits) > 0x7fffffffULL) {
                setError(error, "Not a valid element index in " + shown);
                return false;
            }
            partIndex = static_cast<unsigned int>(std::stoull(digits));
            part.resize(open);
        }
        AttributeImpl* a = part.empty() ? nullptr : type.find(part);
        bool inside = !previous;
        for (const AttributeImpl* up = a ? a->parent : nullptr; up && !inside; up = up->parent)
            inside = up == previous;
        if (!a || !inside) {
            setError(error, "No object matches name: " + shown);
            return false;
        }
        if (partIndex != kNoIndex) {
            if (!a->array) {
                setError(error, "The attribute '" + part + "' is not an array: " + shown);
                return false;
            }
            indexed = a;
            *index = partIndex;
        }
        previous = a;
        start = end + 1;
    }
    if (indexed && previous->arrayRoot != indexed) {
        setError(error, "No object matches name: " + shown);
        return false;
    }
    *attribute = previous;
    return true;
}

} // namespace

MObject findAttributePath(const std::string& typeName, const std::string& path, unsigned int* index,
                          std::string* error) {
    const NodeTypeImpl* type = state().findType(typeName);
    AttributeImpl* a = nullptr;
    unsigned int i = kNoIndex;
    if (!type || !resolvePlugPath(*type, path, path, &a, &i, error)) return MObject();
    if (index) *index = i;
    return a->handle();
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
    AttributeImpl* a = nullptr;
    unsigned int index = kNoIndex;
    if (!resolvePlugPath(*n->type(), plugName.substr(dot + 1), plugName, &a, &index, error))
        return MPlug();
    return makePlug(n, a, index);
}

bool connect(const MPlug& source, const MPlug& destination, bool force, std::string* error) {
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    if (!src.attribute || !dst.attribute || !src.node->alive() || !dst.node->alive()) {
        setError(error, "No such plug.");
        return false;
    }
    // A connection to a node on its way out would outlive it.
    for (const NodeImpl* n : {src.node, dst.node})
        if (n->removing) {
            setError(error, "Cannot connect to node '" + n->name() + "': it is being deleted.");
            return false;
        }
    // Named only when refused: a scene file may make millions of connections.
    auto names = [&] { return toStd(source.name()) + " -> " + toStd(destination.name()); };
    const ConnectRule rule = connectRule(src.attribute, dst.attribute);
    if (rule == ConnectRule::SourceNotConnectable) {
        setError(error, "The source attribute '" + toStd(source.name()) + "' cannot be connected.");
        return false;
    }
    if (rule == ConnectRule::DestinationNotConnectable) {
        setError(error, "The destination attribute '" + toStd(destination.name()) +
                            "' cannot be connected.");
        return false;
    }
    if (!connectableAsPlug(src) || !connectableAsPlug(dst)) {
        setError(error, "An array is connected element by element (NAME[N]): " + names());
        return false;
    }
    if (src.node == dst.node && shareFamily(src, dst)) {
        setError(error, "Cannot connect a plug to itself: " + names());
        return false;
    }
    if (rule == ConnectRule::Incompatible) {
        setError(error, "The attributes are not compatible: " + names());
        return false;
    }
    // A destination, its parent and its children take one source between them.
    std::vector<PlugEnd> family{dst};
    PlugEnd up{dst.node, nullptr, kNoIndex};
    if (parentPlug(dst.attribute, dst.index, &up.attribute, &up.index)) family.push_back(up);
    for (const auto& c : dst.attribute->children)
        if (c->index >= 0) family.push_back(PlugEnd{dst.node, c.get(), dst.index});
    for (const PlugEnd& f : family) {
        const NodeImpl& view = *dst.node;
        PlugEnd existing = view.source(f.attribute, f.index);
        if (!existing.node) continue;
        if (existing == src && f == dst) {
            setError(error, names() + " are already connected.");
            return false;
        }
        if (!force) {
            setError(error,
                     toStd(destination.name()) + " already has an incoming connection from " +
                         toStd(makePlug(existing.node, existing.attribute, existing.index).name()) +
                         ".");
            return false;
        }
        (void)disconnect(makePlug(existing.node, existing.attribute, existing.index),
                         makePlug(f.node, f.attribute, f.index), nullptr);
    }
    linkConnection(new Connection{src, dst});
    // The destination now follows its source: out of date, and so is what it affects.
    dst.node->setDirtyFlag(dst.attribute, true, dst.index);
    for (const auto& c : dst.attribute->children)
        if (c->index >= 0) dst.node->setDirtyFlag(c.get(), true, dst.index);
    propagateDirty(*dst.node, dst.attribute, dst.index);
    const ScopedCount calling(state().pluginCalls);
    if (dst.node->user()) (void)dst.node->user()->connectionMade(destination, source, false);
    if (src.node->user()) (void)src.node->user()->connectionMade(source, destination, true);
    return true;
}

bool disconnect(const MPlug& source, const MPlug& destination, std::string* error) {
    PlugEnd src = plugEnd(source);
    PlugEnd dst = plugEnd(destination);
    const NodeImpl* view = dst.node;
    const Connection* found = src.attribute && dst.attribute && view->alive()
                                  ? view->incoming(dst.attribute, dst.index)
                                  : nullptr;
    Connection* c = const_cast<Connection*>(found);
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
        out.emplace_back(
            makePlug(c->source.node, c->source.attribute, c->source.index),
            makePlug(c->destination.node, c->destination.attribute, c->destination.index));
    return out;
}

bool setFloat3(const MPlug& compound, float x, float y, float z) {
    PlugEnd end = plugEndInline(compound);
    if (!end.attribute || !end.node->alive() || !end.attribute->isFloat3Compound()) return false;
    end.node->vectorRef(end.attribute, end.index) = MFloatVector(x, y, z);
    valueChanged(*end.node, end.attribute, end.index);
    return true;
}

bool getFloat3(const MPlug& compound, float xyz[3]) {
    PlugEnd end = plugEndInline(compound);
    if (!end.attribute || !end.node->alive() || !end.attribute->isFloat3Compound()) return false;
    const MFloatVector& v = end.node->vectorRef(end.attribute, end.index);
    for (unsigned int i = 0; i < 3; ++i)
        xyz[i] = v[i];
    return true;
}

bool isDirty(const MPlug& plug) {
    PlugEnd end = plugEnd(plug);
    const NodeImpl* view = end.node;
    return end.attribute && view->isDirty(end.attribute, end.index);
}

MStatus evaluate(const MPlug& plug, MPlug* failed) {
    PlugEnd end = plugEndInline(plug);
    if (!end.attribute) return MStatus::kInvalidParameter;
    const MStatus status = evaluateAttribute(*end.node, end.attribute, end.index);
    if (!status && failed) {
        const HostState& s = state();
        *failed = isBeingEvaluated(plug)
                      ? plug
                      : makePlug(s.failedNode.get(), s.failedAttribute, s.failedIndex);
    }
    return status;
}

bool isBeingEvaluated(const MPlug& plug) {
    const PlugEnd end = plugEndInline(plug);
    return end.attribute && end.node->alive() && end.node->isEvaluating(end.attribute, end.index);
}

MStatus compute(const MPlug& plug) {
    PlugEnd end = plugEnd(plug);
    if (!end.attribute || !end.node->alive()) return MStatus::kInvalidParameter;
    MDataBlock block = QelHostAccess::dataBlock(end.node);
    const ScopedCount nesting(state().computeDepth);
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

std::vector<MObject> nodeTypeOwnAttributes(const std::string& typeName) {
    std::vector<MObject> out;
    if (NodeTypeImpl* t = state().findType(typeName)) {
        const std::size_t common =
            t->ancestors.empty() ? 0 : t->ancestors.back()->attributes.size();
        for (std::size_t i = common; i < t->attributes.size(); ++i)
            out.push_back(t->attributes[i]->handle());
    }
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
