// The stand-in host's own objects behind MObject handles: attributes, node types,
// nodes and plug-ins. Host-internal; plug-ins never see these types.
#pragma once

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MFnBase.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

#include "name_index.h"
#include <qelhost/strings.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class MPxNode;

namespace qelhost {
// The type an attribute's value is stored as, where a data handle may read it directly.
enum class StoredAs : unsigned char { None, Bool, Int, Float, Double, Vector };
} // namespace qelhost

// What every host object behind an MObject shares: a count of the handles that keep it. The
// host is used from one thread at a time, so the count is a plain one.
class MPtrBase {
public:
    MPtrBase() = default;
    virtual ~MPtrBase();
    MPtrBase(const MPtrBase&) = delete;
    MPtrBase& operator=(const MPtrBase&) = delete;

    // MObject handles count themselves here (inline, as handles are copied on hot paths).
    long* handleCount() noexcept { return &handles_; }
    void retain() noexcept { ++handles_; }
    void release() noexcept {
        if (--handles_ == 0) delete this;
    }

private:
    long handles_ = 0;
};

// The host library's view of the private parts of the API classes.
class QelHostAccess {
public:
    static MPtrBase* ptr(const MObject& object) { return object.ptr_; }
    static MObject object(MPtrBase* ptr) {
        MObject o;
        if (ptr) {
            ptr->retain();
            o.ptr_ = ptr;
            o.count_ = ptr->handleCount();
        }
        return o;
    }
    static const MObject& node(const MPlug& plug) { return plug.node_; }
    static const MObject& attribute(const MPlug& plug) { return plug.attribute_; }
    static MDataBlock dataBlock(MPtrBase* node) { return MDataBlock(node); }
    // value: where the attribute's value is stored as its own type (see NodeImpl::stored), so
    // the handle's matching accessor reads it directly; null for a look-up on every read.
    static MDataHandle dataHandle(MPtrBase* node, MPtrBase* attribute, void* value = nullptr,
                                  qelhost::StoredAs stored = qelhost::StoredAs::None) {
        MDataHandle h;
        h.node_ = node;
        h.attribute_ = attribute;
        h.value_ = value;
        switch (value ? stored : qelhost::StoredAs::None) {
        case qelhost::StoredAs::None:
            h.stored_ = MDataHandle::kNotStored;
            break;
        case qelhost::StoredAs::Bool:
            h.stored_ = MDataHandle::kStoredBool;
            break;
        case qelhost::StoredAs::Int:
            h.stored_ = MDataHandle::kStoredInt;
            break;
        case qelhost::StoredAs::Float:
            h.stored_ = MDataHandle::kStoredFloat;
            break;
        case qelhost::StoredAs::Double:
            h.stored_ = MDataHandle::kStoredDouble;
            break;
        case qelhost::StoredAs::Vector:
            h.stored_ = MDataHandle::kStoredVector;
            break;
        }
        return h;
    }
    static MPtrBase* handleNode(const MDataHandle& h) { return h.node_; }
    static MPtrBase* handleAttribute(const MDataHandle& h) { return h.attribute_; }
    static MPtrBase* hostNode(const MPxNode& user) { return user.hostNode_; }
    static void attach(MPxNode& user, MPtrBase* node) { user.hostNode_ = node; }
    // The object a function set works on.
    static MObject fnObject(const MFnBase& fn) { return object(fn.ptr_); }
    static void setFnObject(MFnBase& fn, const MObject& object) {
        if (object.count_) ++*object.count_;
        if (fn.count_ && --*fn.count_ == 0) delete fn.ptr_;
        fn.ptr_ = object.ptr_;
        fn.count_ = object.count_;
    }
};

// In the function sets' own members: the object they work on.
inline MObject fnObject(const MFnBase& fn) {
    return QelHostAccess::fnObject(fn);
}
inline void setFnObject(MFnBase& fn, const MObject& object) {
    QelHostAccess::setFnObject(fn, object);
}

namespace qelhost {

enum class ObjectKind { Attribute, Node, Plugin };

struct ObjectImpl : MPtrBase {
    explicit ObjectImpl(ObjectKind k) : kind(k) {}
    ObjectKind kind;
    MObject handle() { return QelHostAccess::object(this); }
};

// An owning reference to a host object, counted like its MObject handles.
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_) object_->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <typename T, typename... Args> Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

struct NodeTypeImpl;
struct PluginImpl;

// NumericCompound: made by MFnNumericAttribute from two or three numeric children;
// Compound: made by MFnCompoundAttribute, children added one by one.
enum class AttributeKind { Numeric, NumericCompound, Compound, Typed };

struct AttributeFlags {
    bool readable = true;
    bool writable = true;
    bool connectable = true;
    bool storable = true;
    bool keyable = false;
    bool hidden = false;
    bool renderSource = false;
    bool usedAsColor = false;
    bool cached = true;
    bool indexMatters = true;
    bool indeterminant = false;
    bool usesArrayDataBuilder = false;
    int disconnectBehavior = 2; // MFnAttribute::kNothing
};

struct AttributeImpl : ObjectImpl {
    AttributeImpl() : ObjectImpl(ObjectKind::Attribute) {}

    AttributeKind attributeKind = AttributeKind::Numeric;
    std::string longName;
    std::string shortName;
    MFnNumericData::Type numericType = MFnNumericData::kInvalid;
    MFnData::Type dataType = MFnData::kInvalid;
    double defaultValue = 0.0; // numeric leaves; a compound's default lives in its children
    bool hasMin = false, hasMax = false, hasSoftMin = false, hasSoftMax = false;
    double min = 0.0, max = 0.0, softMin = 0.0, softMax = 0.0;
    AttributeFlags flags;
    std::vector<Ref<AttributeImpl>> children;
    AttributeImpl* parent = nullptr;
    unsigned int childIndex = 0;

    // Filled when the attribute is added to a node type.
    NodeTypeImpl* owner = nullptr;
    int index = -1;
    // Children of a three-float compound keep their value inside the parent's vector.
    bool storedInParent = false;

    bool isCompound() const {
        return attributeKind == AttributeKind::NumericCompound ||
               attributeKind == AttributeKind::Compound;
    }
    // Three float children: the value is one vector. Fixed when the compound is created.
    bool isFloat3Compound() const { return float3; }
    bool float3 = false;

    // The function set that made it where its kind alone does not say: enum and unit
    // attributes are numeric (a short, a double), message and matrix attributes typed.
    // kInvalid for the plain kinds.
    MFn::Type fnType = MFn::kInvalid;
    std::vector<std::pair<short, std::string>> enumFields; // value and name, in the order added
    int unitType = 0;                                      // MFnUnitAttribute::Type
    MMatrix matrixDefault;                                 // matrix attributes
    bool floatMatrix = false;
    bool isMatrix() const {
        return attributeKind == AttributeKind::Typed && dataType == MFnData::kMatrix;
    }
};

struct NodeTypeImpl {
    std::string name;
    MTypeId id;
    std::string classification;
    MCreatorFunction creator = nullptr;
    MInitializeFunction initializer = nullptr;
    PluginImpl* plugin = nullptr;
    std::vector<Ref<AttributeImpl>> attributes; // add order
    NameIndex<AttributeImpl> byName;            // long and short names
    std::vector<std::vector<int>> affects;      // index -> affected indices
    std::vector<std::vector<int>> affectedBy;   // index -> affecting indices
    std::vector<char> computed;                 // target of some dependency
    int liveNodes = 0;
    // The types this one inherited its first attributes from, nearest first. Inherited
    // attributes keep their index, so a node reads them in its own slots.
    std::vector<const NodeTypeImpl*> ancestors;

    bool owns(const AttributeImpl* a) const {
        if (a->owner == this) return true;
        for (const NodeTypeImpl* t : ancestors)
            if (a->owner == t) return true;
        return false;
    }

    AttributeImpl* find(std::string_view attrName) const { return byName.find(attrName); }
};

// One value slot per attribute of a node. Strings live apart (NodeImpl::stringRef): most
// nodes have none, and a graph may hold millions of nodes.
struct Slot {
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    short sh = 0;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    MFloatVector vec;
    // Copies of a two- or three-value compound's children, as MDataHandle gives them out.
    short shorts[3] = {0, 0, 0};
    int ints[3] = {0, 0, 0};
    float floats[3] = {0, 0, 0};
    double doubles[3] = {0, 0, 0};
};

struct PlugEnd {
    class NodeImpl* node = nullptr;
    AttributeImpl* attribute = nullptr;
    bool operator==(const PlugEnd& o) const { return node == o.node && attribute == o.attribute; }
};

// One connection, linked into two lists in the order connections were made: the scene's, and
// its source plug's destinations. Unlinking is constant time, so deleting a node or breaking
// a connection never scans the scene.
struct Connection {
    PlugEnd source;
    PlugEnd destination;
    Connection* previousInScene = nullptr;
    Connection* nextInScene = nullptr;
    Connection* previousFromSource = nullptr;
    Connection* nextFromSource = nullptr;
};

struct ConnectionList {
    Connection* first = nullptr;
    Connection* last = nullptr;
};

// A plug's destinations, oldest connection first.
class Destinations {
public:
    class iterator {
    public:
        explicit iterator(const Connection* c) : c_(c) {}
        const PlugEnd& operator*() const { return c_->destination; }
        iterator& operator++() {
            c_ = c_->nextFromSource;
            return *this;
        }
        bool operator!=(const iterator& o) const { return c_ != o.c_; }

    private:
        const Connection* c_;
    };
    explicit Destinations(const ConnectionList& list) : first_(list.first) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return first_ == nullptr; }

private:
    const Connection* first_;
};

// Everything a node keeps per attribute, in one block per node: a graph may hold millions of
// nodes, so each costs one allocation for its plugs, not one per kind of bookkeeping.
struct PlugState {
    Slot slot;
    Connection* incoming = nullptr; // at most one source
    ConnectionList outgoing;        // destinations, in the order connected
    unsigned int visitEpoch = 0;    // the dirty pass that saw it last
    char dirty = 0;
    char evaluating = 0; // on an evaluation's work list: a cycle if met again
};

class NodeImpl : public ObjectImpl {
public:
    NodeImpl(NodeTypeImpl* type, std::string name, MPxNode* user);
    ~NodeImpl() override;

    NodeTypeImpl* type() const { return type_; }
    const std::string& name() const { return name_; }
    void rename(std::string name) { name_ = std::move(name); }
    MPxNode* user() const { return user_; }
    bool alive() const { return user_ != nullptr; }

    // Typed references to the stored value, as MDataHandle gives them out.
    bool& boolRef(const AttributeImpl* a);
    char& charRef(const AttributeImpl* a);
    unsigned char& ucharRef(const AttributeImpl* a);
    short& shortRef(const AttributeImpl* a);
    int& intRef(const AttributeImpl* a);
    float& floatRef(const AttributeImpl* a);
    double& doubleRef(const AttributeImpl* a);
    MFloatVector& vectorRef(const AttributeImpl* a);
    MString& stringRef(const AttributeImpl* a);
    // A matrix attribute's value, its default until set.
    MMatrix& matrixRef(const AttributeImpl* a);
    // A two- or three-value compound's children, copied into the compound's slot.
    short* shortsRef(const AttributeImpl* a);
    int* intsRef(const AttributeImpl* a);
    float* floatsRef(const AttributeImpl* a);
    double* doublesRef(const AttributeImpl* a);

    // The stored value of a numeric leaf as a double, whatever its numeric type.
    double numeric(const AttributeImpl* a);
    void setNumeric(const AttributeImpl* a, double value);
    // Copies a value from another node's attribute of the same shape.
    void copyValueFrom(const AttributeImpl* dst, NodeImpl& srcNode, const AttributeImpl* src);

    bool isDirty(const AttributeImpl* a) const { return plug(a).dirty != 0; }
    void setDirtyFlag(const AttributeImpl* a, bool state);
    // Cleans an attribute together with its children.
    void setClean(const AttributeImpl* a);

    // Connections: at most one source per attribute, any number of destinations. The scene
    // links and unlinks them (scene.cpp).
    PlugEnd source(const AttributeImpl* a) const {
        const Connection* c = incoming(a);
        return c ? c->source : PlugEnd{};
    }
    Destinations destinations(const AttributeImpl* a) const { return Destinations(outgoing(a)); }
    Connection*& incoming(const AttributeImpl* a) { return plug(a).incoming; }
    const Connection* incoming(const AttributeImpl* a) const { return plug(a).incoming; }
    ConnectionList& outgoing(const AttributeImpl* a) { return plug(a).outgoing; }
    const ConnectionList& outgoing(const AttributeImpl* a) const { return plug(a).outgoing; }

    // Bookkeeping for one dirty-propagation pass and for re-entrant evaluation.
    unsigned int& visitEpoch(const AttributeImpl* a) { return plug(a).visitEpoch; }
    char& evaluating(const AttributeImpl* a) { return plug(a).evaluating; }

    // The scene's list of nodes, in creation order (scene.cpp).
    NodeImpl* previousInScene = nullptr;
    NodeImpl* nextInScene = nullptr;

    // Called by the scene when the node is deleted: runs the user node's destructor.
    void destroyUser();
    // Ties a plug-in's node object to the host node that owns it.
    static void attach(MPxNode& user, NodeImpl* node);

    // Where the value is kept when it is kept as its own type, the same storage the *Ref
    // accessors above hand out without converting; null (None) where they convert or copy.
    void* storedValue(const AttributeImpl* a, StoredAs& as) {
        as = StoredAs::None;
        if (a->storedInParent) {
            as = StoredAs::Float;
            return &slot(a->parent).vec[a->childIndex];
        }
        Slot& s = slot(a);
        if (a->isCompound()) {
            if (!a->isFloat3Compound()) return nullptr;
            as = StoredAs::Vector;
            return &s.vec;
        }
        if (a->attributeKind != AttributeKind::Numeric) return nullptr;
        switch (a->numericType) {
        case MFnNumericData::kBoolean:
            as = StoredAs::Bool;
            return &s.b;
        case MFnNumericData::kLong:
            as = StoredAs::Int;
            return &s.i;
        case MFnNumericData::kFloat:
            as = StoredAs::Float;
            return &s.f;
        case MFnNumericData::kDouble:
            as = StoredAs::Double;
            return &s.d;
        default:
            return nullptr;
        }
    }

private:
    PlugState& plug(const AttributeImpl* a) { return plugs_[static_cast<std::size_t>(a->index)]; }
    const PlugState& plug(const AttributeImpl* a) const {
        return plugs_[static_cast<std::size_t>(a->index)];
    }
    Slot& slot(const AttributeImpl* a) { return plug(a).slot; }

    NodeTypeImpl* type_;
    std::string name_;
    MPxNode* user_;
    std::size_t plugCount_;
    std::unique_ptr<PlugState[]> plugs_;
    std::unique_ptr<MString[]> strings_; // one per attribute, made on the first string read
    std::unique_ptr<std::unordered_map<int, MMatrix>> matrices_; // by index, made on first use
};

struct PluginIdentity {
    std::string vendor;
    std::string version;
    std::string requiredApiVersion;
};

struct PluginImpl : ObjectImpl {
    PluginImpl() : ObjectImpl(ObjectKind::Plugin) {}
    std::string name;
    std::string path;
    std::string apiVersion;                  // the library's MApiVersion export
    PluginIdentity identity;                 // as given by the last function set made during load
    std::vector<PluginIdentity> identityLog; // every function set made on the plug-in
    std::vector<std::string> nodeTypes;
};

template <typename T> T* objectAs(const MObject& object, ObjectKind kind) {
    auto* impl = static_cast<ObjectImpl*>(QelHostAccess::ptr(object));
    if (!impl || impl->kind != kind) return nullptr;
    return static_cast<T*>(impl);
}

inline AttributeImpl* attributeOf(const MObject& o) {
    return objectAs<AttributeImpl>(o, ObjectKind::Attribute);
}
inline NodeImpl* nodeOf(const MObject& o) {
    return objectAs<NodeImpl>(o, ObjectKind::Node);
}
inline PluginImpl* pluginOf(const MObject& o) {
    return objectAs<PluginImpl>(o, ObjectKind::Plugin);
}

} // namespace qelhost
