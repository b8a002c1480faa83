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
#include <maya/MPlugArray.h>
#include <maya/MPoint.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

#include "name_index.h"
#include "string_layout.h"
#include <qelhost/strings.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class MArgList;
class MCommandResult;
class MPxCommand;
class MPxNode;

namespace qelhost {
// The type an attribute's value is stored as, where a data handle may read it directly.
enum class StoredAs : unsigned char { None, Bool, Int, Float, Double, Vector };
// The logical index of a plug that is no element of an array (the array itself, or a plug
// outside any array).
constexpr unsigned int kNoIndex = 0xffffffffu;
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
    // A command's arguments: `count` texts (api_arg_list.cpp).
    static MArgList argList(const std::string* texts, unsigned int count);
    // A syntax's declarations (api_syntax.cpp); the copy a command's syntax() gives
    // (api_command.cpp).
    static const void* syntaxData(const MSyntax& syntax);
    static void setSyntax(MPxCommand& command, const MSyntax& syntax);
    // The CommandValue an MCommandResult holds (commands.cpp).
    static void* commandValue(const MCommandResult& result);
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
                                  qelhost::StoredAs stored = qelhost::StoredAs::None,
                                  unsigned int index = qelhost::kNoIndex) {
        MDataHandle h;
        h.node_ = node;
        h.attribute_ = attribute;
        h.index_ = index;
        h.value_ = value;
        // The handle's kinds are ours in the same order: a read plan maps over directly.
        static_assert(MDataHandle::kNotStored == int(qelhost::StoredAs::None) &&
                      MDataHandle::kStoredBool == int(qelhost::StoredAs::Bool) &&
                      MDataHandle::kStoredInt == int(qelhost::StoredAs::Int) &&
                      MDataHandle::kStoredFloat == int(qelhost::StoredAs::Float) &&
                      MDataHandle::kStoredDouble == int(qelhost::StoredAs::Double) &&
                      MDataHandle::kStoredVector == int(qelhost::StoredAs::Vector));
        h.stored_ = value ? static_cast<unsigned char>(stored)
                          : static_cast<unsigned char>(MDataHandle::kNotStored);
        return h;
    }
    static MArrayDataHandle arrayHandle(MPtrBase* node, MPtrBase* attribute) {
        MArrayDataHandle h;
        h.node_ = node;
        h.attribute_ = attribute;
        h.position_ = 0;
        return h;
    }
    static MPtrBase* handleNode(const MDataHandle& h) { return h.node_; }
    static MPtrBase* handleAttribute(const MDataHandle& h) { return h.attribute_; }
    static unsigned int handleIndex(const MDataHandle& h) { return h.index_; }
    static unsigned int index(const MPlug& plug) { return plug.index_; }
    static MPlug plug(const MObject& node, const MObject& attribute, unsigned int index) {
        MPlug p(node, attribute);
        p.index_ = index;
        return p;
    }
    // A plug made in place from the host's objects: one count per handle and no temporary
    // handles, as graph queries make plugs on every evaluation.
    static MPlug plug(MPtrBase* node, MPtrBase* attribute, unsigned int index) {
        MPlug p;
        fill(p, node, attribute, index);
        return p;
    }
    // Makes a plug holding no handles name (node, attribute, index).
    static void fill(MPlug& plug, MPtrBase* node, MPtrBase* attribute, unsigned int index) {
        adopt(plug.node_, node);
        adopt(plug.attribute_, attribute);
        plug.index_ = index;
    }
    // Appends such a plug to an array, made in its storage.
    static void appendPlug(MPlugArray& array, MPtrBase* node, MPtrBase* attribute,
                           unsigned int index) {
        if (array.length_ == array.capacity_) growPlugs(array);
        fill(*new (array.plugs_ + array.length_) MPlug(), node, attribute, index);
        ++array.length_;
    }
    // Room for one more plug in the array (api_plug.cpp).
    static void growPlugs(MPlugArray& array);
    static MPtrBase* ptr(const MPlug& plug, bool attribute) {
        return attribute ? plug.attribute_.ptr_ : plug.node_.ptr_;
    }
    static MPtrBase* hostNode(const MPxNode& user) { return user.hostNode_; }
    static void attach(MPxNode& user, MPtrBase* node) { user.hostNode_ = node; }
    // The object a function set works on.
    static MObject fnObject(const MFnBase& fn) { return object(fn.ptr_); }
    static MPtrBase* fnPtr(const MFnBase& fn) { return fn.ptr_; }
    // A string's text without a call into its library: look-ups by name are on hot paths.
    static std::string_view text(const MString& s) {
        return qelhost::string_layout::textOf(s.text_);
    }
    // A handle on a value kept as its own type at `value` (anywhere, when `stored` is None:
    // the handle then looks its value up on every read). The clean data-block read's.
    static MDataHandle storedHandle(MPtrBase* node, MPtrBase* attribute, void* value,
                                    qelhost::StoredAs stored) {
        MDataHandle h;
        h.node_ = node;
        h.attribute_ = attribute;
        h.value_ = value;
        h.stored_ = static_cast<unsigned char>(stored);
        return h;
    }
    // A string holding `text`, made without a call into its library when the text fits in
    // place: plug-ins ask for type names on every graph walk.
    static MString string(std::string_view text) {
        const bool fits = text.size() <= qelhost::string_layout::kInline;
        MString s{MString::Unfilled{}}; // the one object returned, so nothing copies it
        qelhost::string_layout::setInline(s.text_, text.data(), fits ? text.size() : 0);
        if (!fits) s = MString(text.data(), static_cast<int>(text.size()));
        return s;
    }
    static void setFnObject(MFnBase& fn, const MObject& object) {
        if (object.count_) ++*object.count_;
        if (fn.count_ && --*fn.count_ == 0) delete fn.ptr_;
        fn.ptr_ = object.ptr_;
        fn.count_ = object.count_;
    }

private:
    // Points an empty handle at a live object.
    static void adopt(MObject& handle, MPtrBase* object) {
        object->retain();
        handle.ptr_ = object;
        handle.count_ = object->handleCount();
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

enum class ObjectKind { Attribute, Node, Plugin, Data };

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

// A data object (MFnStringData, MFnMatrixData, the array data sets): one value of its data
// type, made by a function set's create or handed out by a data handle or a plug. Only the
// member of its type is used.
// The child type and count of a two- or three-value numeric type; count 0 for any other.
inline std::pair<MFnNumericData::Type, int> splitMultiValue(MFnNumericData::Type type) {
    switch (type) {
    case MFnNumericData::k2Short:
        return {MFnNumericData::kShort, 2};
    case MFnNumericData::k3Short:
        return {MFnNumericData::kShort, 3};
    case MFnNumericData::k2Long:
        return {MFnNumericData::kLong, 2};
    case MFnNumericData::k3Long:
        return {MFnNumericData::kLong, 3};
    case MFnNumericData::k2Float:
        return {MFnNumericData::kFloat, 2};
    case MFnNumericData::k3Float:
        return {MFnNumericData::kFloat, 3};
    case MFnNumericData::k2Double:
        return {MFnNumericData::kDouble, 2};
    case MFnNumericData::k3Double:
        return {MFnNumericData::kDouble, 3};
    default:
        return {type, 0};
    }
}

struct DataImpl : ObjectImpl {
    explicit DataImpl(MFnData::Type t) : ObjectImpl(ObjectKind::Data), type(t) {}
    MFnData::Type type;
    MString string;
    MMatrix matrix;
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<MPoint> points;
    std::vector<MVector> vectors;
    std::vector<MString> strings;
    // Numeric data: a two- or three-value kind and its values, each held as that kind holds it.
    MFnNumericData::Type numericType = MFnNumericData::kInvalid;
    double numbers[3] = {0.0, 0.0, 0.0};

    // Takes the other's value (of the same type).
    void assign(const DataImpl& other) {
        numericType = other.numericType;
        std::copy(other.numbers, other.numbers + 3, numbers);
        string = other.string;
        matrix = other.matrix;
        ints = other.ints;
        doubles = other.doubles;
        points = other.points;
        vectors = other.vectors;
        strings = other.strings;
    }
    // A new object holding a copy of this one's value.
    Ref<DataImpl> copy() const {
        auto made = makeRef<DataImpl>(type);
        made->assign(*this);
        return made;
    }
    // The kinds of typed data kept as data objects in a node (strings and matrices have
    // stores of their own).
    static MFn::Type apiTypeOf(MFnData::Type t) {
        switch (t) {
        case MFnData::kString:
            return MFn::kStringData;
        case MFnData::kMatrix:
            return MFn::kMatrixData;
        case MFnData::kNumeric:
            return MFn::kNumericData;
        case MFnData::kStringArray:
            return MFn::kStringArrayData;
        case MFnData::kDoubleArray:
            return MFn::kDoubleArrayData;
        case MFnData::kIntArray:
            return MFn::kIntArrayData;
        case MFnData::kPointArray:
            return MFn::kPointArrayData;
        case MFnData::kVectorArray:
            return MFn::kVectorArrayData;
        default:
            return MFn::kData;
        }
    }
    static bool isArrayKind(MFnData::Type t) {
        return t == MFnData::kStringArray || t == MFnData::kDoubleArray ||
               t == MFnData::kIntArray || t == MFnData::kPointArray || t == MFnData::kVectorArray;
    }
};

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
    // Children of a two- or three-value compound of one numeric type keep their value in the
    // parent's slot (a three-float compound's vector, else its array of that type), so the
    // parent's data-handle arrays are the values themselves and writes through them are kept.
    bool storedInParent = false;
    // How a data-block read finds the value, decided once when the type is complete
    // (NodeImpl::planStorage): kept as its own type at byte `valueOffset` of the plug state of
    // attribute `valuePlug` (itself, or its parent when storedInParent). `topStoredAs` is for
    // the plug outside any element (None on an array, which holds no value itself).
    StoredAs storedAs = StoredAs::None;
    StoredAs topStoredAs = StoredAs::None;
    unsigned short valueOffset = 0;
    int valuePlug = -1;
    // Both as one byte offset into the node's own plug states (the plug outside any element),
    // where topStoredAs is not None: a clean data-block read adds it and is done.
    std::size_t topValueAt = 0;
    // Where the node's own plug state keeps this attribute's dirty flag, as a byte offset.
    std::size_t dirtyAt = 0;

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
    Ref<DataImpl> dataDefault; // typed attributes' default data; null: the empty value
    bool floatMatrix = false;
    bool isMatrix() const {
        return attributeKind == AttributeKind::Typed && dataType == MFnData::kMatrix;
    }
    // Typed data kept as a data object per plug (the array kinds).
    bool holdsData() const {
        return attributeKind == AttributeKind::Typed && DataImpl::isArrayKind(dataType);
    }
    // A multi: a sparse array of elements by logical index. Arrays do not nest.
    bool array = false;
    // Filled when the attribute is added to a node type: the array it is or lies inside, and
    // its place in each element's block of plugs (the array attribute's own element first).
    AttributeImpl* arrayRoot = nullptr;
    unsigned int elementIndex = 0;
    // On an array attribute: itself and every attribute inside it, in element-block order,
    // and which of its node's arrays it is.
    std::vector<AttributeImpl*> elementAttributes;
    int arraySlot = -1;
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
    std::vector<AttributeImpl*> arrays;         // array attributes by their arraySlot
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

    [[gnu::always_inline]] AttributeImpl* find(std::string_view attrName) const {
        return byName.find(attrName);
    }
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

// Bumped by whatever changes where a dirty pass can reach: connections made or broken,
// elements made or taken away, nodes gone. A recorded pass (evaluation.cpp) holds while the
// count it was made at stands.
inline unsigned long long topologyGeneration = 1;
inline void topologyChanged() {
    ++topologyGeneration;
}

struct PlugEnd {
    class NodeImpl* node = nullptr;
    AttributeImpl* attribute = nullptr;
    unsigned int index = kNoIndex; // the element's logical index inside its array
    bool operator==(const PlugEnd& o) const {
        return node == o.node && attribute == o.attribute && index == o.index;
    }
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
    char locked = 0;     // setAttr -l: commands may not change its value
    // The node's own plugs that take part in a connection, as a list in attribute order
    // (NodeImpl::firstConnected): the neighbours' attribute indices, -1 past either end.
    int previousConnected = -1;
    int nextConnected = -1;
};

// One element of an array attribute on one node: the plugs of the element and of every
// attribute inside it. Elements exist only where used, so a sparse array costs what it holds.
struct Element {
    unsigned int logical = 0;
    std::unique_ptr<PlugState[]> plugs;    // by AttributeImpl::elementIndex
    std::unique_ptr<MString[]> strings;    // made on the first string read
    std::unique_ptr<Ref<DataImpl>[]> data; // made on the first data read
    std::unique_ptr<MMatrix[]> matrices;   // made on the first matrix read, at the defaults
};

// The elements of one array attribute on one node, by logical index (physical order).
// Elements live apart from the list, so adding one moves none.
struct ArrayElements {
    std::vector<std::unique_ptr<Element>> items;
    std::size_t lowerBound(unsigned int logical) const;
    Element* find(unsigned int logical) const;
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

    // Typed references to the stored value, as MDataHandle gives them out. `index` names
    // the element of the array the attribute is or lies inside (made when missing).
    bool& boolRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    char& charRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    unsigned char& ucharRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    short& shortRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    int& intRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    float& floatRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    double& doubleRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    MFloatVector& vectorRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    MString& stringRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    // The data object of a typed attribute of an array kind (holdsData), made from its
    // default on first use; the node keeps it, so writes through it are kept.
    DataImpl& dataRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    // A typed attribute's value as a new data object (null for a kind with none), and a data
    // object's value stored (false when its type is not the attribute's).
    Ref<DataImpl> dataValue(const AttributeImpl* a, unsigned int index = kNoIndex);
    bool setDataValue(const AttributeImpl* a, unsigned int index, const DataImpl& value);
    // A matrix attribute's value, its default until set; one per element in an array.
    MMatrix& matrixRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    // Stores a matrix, at single precision on a float matrix attribute (what it holds).
    void setMatrix(const AttributeImpl* a, const MMatrix& value, unsigned int index = kNoIndex);
    // A two- or three-value compound's children, copied into the compound's slot.
    short* shortsRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    int* intsRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    float* floatsRef(const AttributeImpl* a, unsigned int index = kNoIndex);
    double* doublesRef(const AttributeImpl* a, unsigned int index = kNoIndex);

    // The stored value of a numeric leaf as a double, whatever its numeric type.
    double numeric(const AttributeImpl* a, unsigned int index = kNoIndex);
    void setNumeric(const AttributeImpl* a, double value, unsigned int index = kNoIndex);
    // Copies a value from another node's attribute of the same shape.
    void copyValueFrom(const AttributeImpl* dst, unsigned int dstIndex, NodeImpl& srcNode,
                       const AttributeImpl* src, unsigned int srcIndex);
    void copyValueFrom(const AttributeImpl* dst, NodeImpl& srcNode, const AttributeImpl* src) {
        copyValueFrom(dst, kNoIndex, srcNode, src, kNoIndex);
    }
    // The same for a value arriving over a connection: held within the destination's hard
    // limits, as a value set by a command is (and so saved as it reads back).
    void takeConnectedValue(const AttributeImpl* dst, unsigned int dstIndex, NodeImpl& srcNode,
                            const AttributeImpl* src, unsigned int srcIndex);

    bool isDirty(const AttributeImpl* a, unsigned int index = kNoIndex) const {
        if (index == kNoIndex || !a->arrayRoot)
            return plugs_[static_cast<std::size_t>(a->index)].dirty != 0;
        return elementIsDirty(a, index);
    }
    // isDirty of the node's own plug (outside any element) by the planned offset: clean
    // data-block reads ask it first.
    bool topIsDirty(const AttributeImpl* a) const {
        return *(reinterpret_cast<const char*>(plugs_.get()) + a->dirtyAt) != 0;
    }
    void setDirtyFlag(const AttributeImpl* a, bool state, unsigned int index = kNoIndex);
    // Cleans an attribute together with its children (an array with its elements).
    void setClean(const AttributeImpl* a, unsigned int index = kNoIndex);

    // Connections: at most one source per plug, any number of destinations. The scene
    // links and unlinks them (scene.cpp).
    PlugEnd source(const AttributeImpl* a, unsigned int index = kNoIndex) const {
        const Connection* c = incoming(a, index);
        return c ? c->source : PlugEnd{};
    }
    Destinations destinations(const AttributeImpl* a, unsigned int index = kNoIndex) const {
        return Destinations(outgoing(a, index));
    }
    Connection*& incoming(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index).incoming;
    }
    const Connection* incoming(const AttributeImpl* a, unsigned int index = kNoIndex) const {
        const PlugState* p = existingPlug(a, index);
        return p ? p->incoming : nullptr;
    }
    ConnectionList& outgoing(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index).outgoing;
    }
    const ConnectionList& outgoing(const AttributeImpl* a, unsigned int index = kNoIndex) const {
        static const ConnectionList none;
        const PlugState* p = existingPlug(a, index);
        return p ? p->outgoing : none;
    }

    // The node's connected plugs outside arrays, in attribute order, as getConnections lists
    // them: the first attribute index and the next after one (-1 at the end). The scene
    // keeps the list as it links and unlinks (connectionsChanged), so listing them looks at
    // nothing else of the node.
    int firstConnected() const { return firstConnected_; }
    int nextConnected(int attributeIndex) const {
        return plugs_[static_cast<std::size_t>(attributeIndex)].nextConnected;
    }
    // Called by the scene after a connection at the plug was linked or unlinked.
    void connectionsChanged(const AttributeImpl* a, unsigned int index);

    // Bookkeeping for one dirty-propagation pass and for re-entrant evaluation.
    unsigned int& visitEpoch(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index).visitEpoch;
    }
    char& evaluating(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index).evaluating;
    }
    // The plug's lock (a missing element has none), and locking it (its element made).
    bool isLocked(const AttributeImpl* a, unsigned int index) const {
        const PlugState* p = existingPlug(a, index);
        return p && p->locked;
    }
    void setLocked(const AttributeImpl* a, unsigned int index, bool locked) {
        plug(a, index).locked = locked ? 1 : 0;
    }
    // Whether the plug's evaluation is under way (without making its element).
    bool isEvaluating(const AttributeImpl* a, unsigned int index) const {
        const PlugState* p = existingPlug(a, index);
        return p && p->evaluating;
    }
    void endEvaluating(const AttributeImpl* a, unsigned int index) {
        if (const PlugState* p = existingPlug(a, index)) const_cast<PlugState*>(p)->evaluating = 0;
    }

    // The elements of an array attribute (the array the attribute lies inside); null when
    // the attribute is in no array.
    ArrayElements* elements(const AttributeImpl* a) const {
        const AttributeImpl* root = a->arrayRoot;
        return root && arrays_ ? &arrays_[static_cast<std::size_t>(root->arraySlot)] : nullptr;
    }
    Element* element(const AttributeImpl* a, unsigned int index) const {
        const ArrayElements* e = elements(a);
        return e ? e->find(index) : nullptr;
    }
    // The element, made (with its defaults, outputs out of date) when missing.
    Element& ensureElement(const AttributeImpl* a, unsigned int index);
    // Takes an element away; false when it is connected (or missing).
    bool removeElement(const AttributeImpl* a, unsigned int index);
    // Copies the values of one element, and of everything inside it, from another node of
    // the type (its element made here when missing).
    void copyElement(const AttributeImpl* root, unsigned int index, const NodeImpl& from);

    // The scene's list of nodes, in creation order (scene.cpp).
    NodeImpl* previousInScene = nullptr;
    NodeImpl* nextInScene = nullptr;
    // Being deleted: its connections are breaking, and no new one may reach it.
    bool removing = false;

    // Called by the scene when the node is deleted: runs the user node's destructor.
    void destroyUser();
    // Ties a plug-in's node object to the host node that owns it.
    static void attach(MPxNode& user, NodeImpl* node);

    // Where the value is kept when it is kept as its own type, the same storage the *Ref
    // accessors above hand out without converting; null (None) where they convert or copy.
    void* storedValue(const AttributeImpl* a, StoredAs& as, unsigned int index = kNoIndex) {
        if (index == kNoIndex || !a->arrayRoot) {
            as = a->topStoredAs;
            if (as == StoredAs::None) return nullptr;
            return topValue(a);
        }
        as = a->storedAs;
        if (as == StoredAs::None) return nullptr;
        return reinterpret_cast<char*>(&plug(a->storedInParent ? a->parent : a, index)) +
               a->valueOffset;
    }
    // The same outside any element, where topStoredAs is not None.
    void* topValue(const AttributeImpl* a) {
        return reinterpret_cast<char*>(plugs_.get()) + a->topValueAt;
    }
    // Fills the attribute's read plan (storedAs and where) from its kind; called once its
    // type is complete.
    static void planStorage(AttributeImpl& a);

    // A plug's state: the element's when the attribute lies in an array and an index is given
    // (the element made when missing); otherwise the node's own.
    PlugState& plugState(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index);
    }

private:
    // An element's plug when the attribute lies in an array and an index is given (the
    // element made when missing); otherwise the node's own.
    PlugState& plug(const AttributeImpl* a, unsigned int index = kNoIndex) {
        if (index == kNoIndex || !a->arrayRoot) return plugs_[static_cast<std::size_t>(a->index)];
        return elementPlug(a, index);
    }
    PlugState& elementPlug(const AttributeImpl* a, unsigned int index);
    bool elementIsDirty(const AttributeImpl* a, unsigned int index) const;
    const PlugState* existingPlug(const AttributeImpl* a, unsigned int index) const {
        if (index == kNoIndex || !a->arrayRoot) return &plugs_[static_cast<std::size_t>(a->index)];
        const Element* e = element(a, index);
        return e ? &e->plugs[a->elementIndex] : nullptr;
    }
    Slot& slot(const AttributeImpl* a, unsigned int index = kNoIndex) {
        return plug(a, index).slot;
    }
    // A child's place in its parent's slot (storedInParent).
    template <typename T> T& inParent(const AttributeImpl* a, unsigned int index) {
        Slot& p = slot(a->parent, index);
        const unsigned int k = a->childIndex;
        if constexpr (std::is_same_v<T, float>)
            return a->parent->isFloat3Compound() ? p.vec[k] : p.floats[k];
        else if constexpr (std::is_same_v<T, double>)
            return p.doubles[k];
        else if constexpr (std::is_same_v<T, short>)
            return p.shorts[k];
        else
            return p.ints[k];
    }
    // Whether a compound's children live in its slot as values of type `type`.
    static bool keepsChildrenAs(const AttributeImpl* a, MFnNumericData::Type type) {
        return !a->children.empty() && a->children[0]->storedInParent &&
               a->children[0]->numericType == type;
    }

    NodeTypeImpl* type_;
    std::string name_;
    MPxNode* user_;
    std::size_t plugCount_;
    std::unique_ptr<PlugState[]> plugs_;
    std::unique_ptr<MString[]> strings_;    // one per attribute, made on the first string read
    std::unique_ptr<Ref<DataImpl>[]> data_; // one per attribute, made on the first data read
    std::unique_ptr<std::unordered_map<int, MMatrix>> matrices_; // by index, made on first use
    std::unique_ptr<ArrayElements[]>
        arrays_;              // one per array attribute; null when the type has none
    int firstConnected_ = -1; // the list of connected plugs (PlugState::nextConnected)
    int lastConnected_ = -1;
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
    // registerUI's script procedures: run after initializePlugin, and before uninitializePlugin.
    std::string uiCreation;
    std::string uiDeletion;
    bool unloading = false; // its deletion procedure or uninitializePlugin is under way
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
inline DataImpl* dataOf(const MObject& o) {
    return objectAs<DataImpl>(o, ObjectKind::Data);
}

} // namespace qelhost
