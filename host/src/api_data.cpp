// MDataBlock and MDataHandle: a node's values as its compute reads and writes them.
// Look-ups go by the attribute's index in its type, never by name: this is the hot path.
#include "host_state.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFloatVector.h>
#include <maya/MMatrix.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>
#include <maya/MVector.h>

using qelhost::AttributeImpl;
using qelhost::NodeImpl;

namespace {

NodeImpl* nodeAt(void* node) {
    return static_cast<NodeImpl*>(static_cast<MPtrBase*>(node));
}

// Inline: every data-block read starts here.
[[gnu::always_inline]] inline AttributeImpl* ownAttribute(NodeImpl* node,
                                                          const MObject& attribute) {
    AttributeImpl* a = qelhost::attributeOf(attribute);
    if (!node || !a) return nullptr;
    // The node's own type first: inherited attributes are the rarer read.
    return a->owner == node->type() || node->type()->owns(a) ? a : nullptr;
}

// A handle on the value: where the attribute's read plan says it lies, so the handle's
// accessors read it without asking again.
MDataHandle handleFor(NodeImpl* node, AttributeImpl* a, MStatus* status,
                      unsigned int index = qelhost::kNoIndex) {
    if (status) *status = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    if (!a) return MDataHandle();
    qelhost::StoredAs as;
    void* value = node->storedValue(a, as, index);
    return QelHostAccess::dataHandle(node, a, value, as, index);
}

// A plug's element index, when it names an element of an array of the node.
unsigned int plugIndex(const MPlug& plug, const AttributeImpl* a) {
    return a && a->arrayRoot ? QelHostAccess::index(plug) : qelhost::kNoIndex;
}

// The array attribute itself; anything else is refused.
AttributeImpl* ownArray(NodeImpl* node, const MObject& attribute) {
    AttributeImpl* a = ownAttribute(node, attribute);
    return a && a->array ? a : nullptr;
}

// A handle that names nothing still gives out references, as reads of a refused attribute
// must not crash the node that asks.
struct Scratch {
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    short sh = 0;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    short shorts[3] = {0, 0, 0};
    int ints[3] = {0, 0, 0};
    float floats[3] = {0, 0, 0};
    double doubles[3] = {0, 0, 0};
    MFloatVector vec;
    MString str;
};

Scratch& scratch() {
    static Scratch s;
    s = Scratch();
    return s;
}

} // namespace

// ---- MDataBlock ----

MDataBlock::MDataBlock(void* node) : node_(node) {}
MDataBlock::~MDataBlock() = default;

const char* MDataBlock::className() const {
    return "MDataBlock";
}

namespace {

// A read of anything but a clean attribute of the node's own type (an inherited one, one
// that must be brought up to date first, or one refused); apart, so that the common read
// calls nothing and saves nothing.
[[gnu::noinline]] MDataHandle otherRead(NodeImpl* node, const MObject& attribute, MStatus* status) {
    AttributeImpl* a = ownAttribute(node, attribute);
    if (!a) return handleFor(node, a, status);
    // A failed evaluation leaves the value out of date, and says so.
    const MStatus evaluated =
        node->topIsDirty(a) ? qelhost::evaluateAttribute(*node, a) : MStatus(MStatus::kSuccess);
    if (status) *status = evaluated;
    qelhost::StoredAs as;
    void* value = node->storedValue(a, as);
    return QelHostAccess::dataHandle(node, a, value, as);
}

} // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = qelhost::attributeOf(attribute);
    if (!node || !a || a->owner != node->type() || node->topIsDirty(a)) [[unlikely]]
        return otherRead(node, attribute, ReturnStatus);
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return QelHostAccess::storedHandle(node, a, node->topValue(a), a->topStoredAs);
}

MDataHandle MDataBlock::inputValue(const MPlug& plug, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, QelHostAccess::attribute(plug));
    const unsigned int index = plugIndex(plug, a);
    if (index == qelhost::kNoIndex) return inputValue(QelHostAccess::attribute(plug), ReturnStatus);
    const MStatus evaluated = qelhost::evaluateAttribute(*node, a, index);
    MDataHandle handle = handleFor(node, a, ReturnStatus, index);
    if (ReturnStatus && !evaluated) *ReturnStatus = evaluated;
    return handle;
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, attribute);
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    if (!a) return MDataHandle();
    return QelHostAccess::storedHandle(node, a, node->topValue(a), a->topStoredAs);
}

MDataHandle MDataBlock::outputValue(const MPlug& plug, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, QelHostAccess::attribute(plug));
    return handleFor(node, a, ReturnStatus, plugIndex(plug, a));
}

MArrayDataHandle MDataBlock::inputArrayValue(const MObject& attribute, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownArray(node, attribute);
    MStatus status = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    // Every element brought up to date, as an input array is read whole.
    if (a && node->isDirty(a)) status = qelhost::evaluateAttribute(*node, a);
    if (ReturnStatus) *ReturnStatus = status;
    return a ? QelHostAccess::arrayHandle(node, a) : MArrayDataHandle(nullptr);
}

MArrayDataHandle MDataBlock::inputArrayValue(const MPlug& plug, MStatus* ReturnStatus) {
    return inputArrayValue(QelHostAccess::attribute(plug), ReturnStatus);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MObject& attribute, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownArray(node, attribute);
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return a ? QelHostAccess::arrayHandle(node, a) : MArrayDataHandle(nullptr);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MPlug& plug, MStatus* ReturnStatus) {
    return outputArrayValue(QelHostAccess::attribute(plug), ReturnStatus);
}

MStatus MDataBlock::setClean(const MObject& attribute) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, attribute);
    if (!a) return MStatus::kInvalidParameter;
    node->setClean(a);
    return MStatus::kSuccess;
}

MStatus MDataBlock::setClean(const MPlug& plug) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, QelHostAccess::attribute(plug));
    if (!a) return MStatus::kInvalidParameter;
    node->setClean(a, plugIndex(plug, a));
    return MStatus::kSuccess;
}

bool MDataBlock::isClean(const MObject& attribute, MStatus* ReturnStatus) {
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(node, attribute);
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return a && !node->isDirty(a);
}

bool MDataBlock::isClean(const MPlug& plug) {
    const NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = ownAttribute(nodeAt(node_), QelHostAccess::attribute(plug));
    return a && !node->isDirty(a, plugIndex(plug, a));
}

MDGContext MDataBlock::context(MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return MDGContext::fsNormal;
}

MStatus MDataBlock::setContext(const MDGContext& context) {
    return context.isNormal() ? MStatus::kSuccess : MStatus::kNotImplemented;
}

// ---- MDataHandle ----

namespace {

NodeImpl* nodeOfHandle(MPtrBase* p) {
    return static_cast<NodeImpl*>(p);
}

AttributeImpl* attributeOfHandle(MPtrBase* p) {
    return static_cast<AttributeImpl*>(p);
}

} // namespace

const char* MDataHandle::className() const {
    return "MDataHandle";
}

#define QEL_NODE nodeOfHandle(node_)
#define QEL_ATTRIBUTE attributeOfHandle(attribute_)
#define QEL_AT QEL_ATTRIBUTE, index_

bool MDataHandle::isNumeric() const {
    return node_ && QEL_ATTRIBUTE->attributeKind != qelhost::AttributeKind::Typed;
}

MFnNumericData::Type MDataHandle::numericType() const {
    return isNumeric() ? QEL_ATTRIBUTE->numericType : MFnNumericData::kInvalid;
}

MFnData::Type MDataHandle::type() const {
    if (!node_) return MFnData::kInvalid;
    return QEL_ATTRIBUTE->attributeKind == qelhost::AttributeKind::Typed ? QEL_ATTRIBUTE->dataType
                                                                         : MFnData::kNumeric;
}

// Only plug-in data has a type id; the stand-in has none.
MTypeId MDataHandle::typeId() const {
    return MTypeId();
}

MObject MDataHandle::data() {
    if (!node_ || QEL_ATTRIBUTE->attributeKind != qelhost::AttributeKind::Typed) return MObject();
    if (QEL_ATTRIBUTE->holdsData()) return QEL_NODE->dataRef(QEL_AT).handle();
    const qelhost::Ref<qelhost::DataImpl> value = QEL_NODE->dataValue(QEL_AT);
    return value ? value->handle() : MObject();
}

MStatus MDataHandle::set(const MObject& data) {
    const qelhost::DataImpl* value = qelhost::dataOf(data);
    if (!node_ || !value || !QEL_NODE->setDataValue(QEL_AT, *value))
        return MStatus::kInvalidParameter;
    return MStatus::kSuccess;
}

MStatus MDataHandle::copy(const MDataHandle& source) {
    if (!node_ || !source.node_) return MStatus::kInvalidParameter;
    AttributeImpl* dst = QEL_ATTRIBUTE;
    AttributeImpl* src = attributeOfHandle(source.attribute_);
    if ((dst->attributeKind == qelhost::AttributeKind::Typed) !=
            (src->attributeKind == qelhost::AttributeKind::Typed) ||
        dst->children.size() != src->children.size())
        return MStatus::kInvalidParameter;
    QEL_NODE->copyValueFrom(dst, index_, *nodeOfHandle(source.node_), src, source.index_);
    return MStatus::kSuccess;
}

void MDataHandle::setClean() {
    if (node_) QEL_NODE->setClean(QEL_AT);
}

bool& MDataHandle::lookUpBool() const {
    return node_ ? QEL_NODE->boolRef(QEL_AT) : scratch().b;
}
char& MDataHandle::asChar() const {
    return node_ ? QEL_NODE->charRef(QEL_AT) : scratch().c;
}
unsigned char& MDataHandle::asUChar() const {
    return node_ ? QEL_NODE->ucharRef(QEL_AT) : scratch().uc;
}
short& MDataHandle::asShort() const {
    return node_ ? QEL_NODE->shortRef(QEL_AT) : scratch().sh;
}
int& MDataHandle::lookUpInt() const {
    return node_ ? QEL_NODE->intRef(QEL_AT) : scratch().i;
}
float& MDataHandle::lookUpFloat() const {
    return node_ ? QEL_NODE->floatRef(QEL_AT) : scratch().f;
}
double& MDataHandle::lookUpDouble() const {
    return node_ ? QEL_NODE->doubleRef(QEL_AT) : scratch().d;
}

// The compound accessors give arrays that live in the node's slot (or the scratch).
short2& MDataHandle::asShort2() const {
    return *reinterpret_cast<short2*>(node_ ? QEL_NODE->shortsRef(QEL_AT) : scratch().shorts);
}
long2& MDataHandle::asLong2() const {
    return asInt2();
}
int2& MDataHandle::asInt2() const {
    return *reinterpret_cast<int2*>(node_ ? QEL_NODE->intsRef(QEL_AT) : scratch().ints);
}
float2& MDataHandle::asFloat2() const {
    return *reinterpret_cast<float2*>(node_ ? QEL_NODE->floatsRef(QEL_AT) : scratch().floats);
}
double2& MDataHandle::asDouble2() const {
    return *reinterpret_cast<double2*>(node_ ? QEL_NODE->doublesRef(QEL_AT) : scratch().doubles);
}
short3& MDataHandle::asShort3() const {
    return *reinterpret_cast<short3*>(node_ ? QEL_NODE->shortsRef(QEL_AT) : scratch().shorts);
}
long3& MDataHandle::asLong3() const {
    return asInt3();
}
int3& MDataHandle::asInt3() const {
    return *reinterpret_cast<int3*>(node_ ? QEL_NODE->intsRef(QEL_AT) : scratch().ints);
}
float3& MDataHandle::asFloat3() const {
    return *reinterpret_cast<float3*>(node_ ? QEL_NODE->floatsRef(QEL_AT) : scratch().floats);
}
double3& MDataHandle::asDouble3() const {
    return *reinterpret_cast<double3*>(node_ ? QEL_NODE->doublesRef(QEL_AT) : scratch().doubles);
}
MFloatVector& MDataHandle::lookUpFloatVector() const {
    return node_ ? QEL_NODE->vectorRef(QEL_AT) : scratch().vec;
}
MString& MDataHandle::asString() const {
    return node_ ? QEL_NODE->stringRef(QEL_AT) : scratch().str;
}

void MDataHandle::set(bool value) {
    asBool() = value;
}
void MDataHandle::set(char value) {
    asChar() = value;
}
void MDataHandle::set(short value) {
    asShort() = value;
}
void MDataHandle::set(int value) {
    asInt() = value;
}
void MDataHandle::set(float value) {
    asFloat() = value;
}
void MDataHandle::set(double value) {
    asDouble() = value;
}
void MDataHandle::set(const MFloatVector& value) {
    asFloatVector() = value;
}
void MDataHandle::set(const MString& value) {
    asString() = value;
}

namespace {

// What a handle that names nothing, or an attribute of another kind, gives out.
struct ValueScratch {
    MVector vector;
    MMatrix matrix;
    MFloatMatrix floatMatrix;
};

ValueScratch& valueScratch() {
    static ValueScratch s;
    s = ValueScratch();
    return s;
}

} // namespace

MVector& MDataHandle::asVector() const {
    if (!node_) return valueScratch().vector;
    return *reinterpret_cast<MVector*>(QEL_NODE->doublesRef(QEL_ATTRIBUTE));
}

MMatrix& MDataHandle::asMatrix() const {
    if (!node_ || !QEL_ATTRIBUTE->isMatrix()) return valueScratch().matrix;
    return QEL_NODE->matrixRef(QEL_ATTRIBUTE, index_);
}

MFloatMatrix& MDataHandle::asFloatMatrix() const {
    MFloatMatrix& copy = valueScratch().floatMatrix;
    if (node_ && QEL_ATTRIBUTE->isMatrix())
        copy = MFloatMatrix(QEL_NODE->matrixRef(QEL_ATTRIBUTE, index_).matrix);
    return copy;
}

MTime MDataHandle::asTime() const {
    MTime t(node_ ? QEL_NODE->numeric(QEL_ATTRIBUTE) : 0.0, MTime::kSeconds);
    (void)t.setUnit(MTime::uiUnit());
    return t;
}

void MDataHandle::set(const MVector& value) {
    set(value.x, value.y, value.z);
}

void MDataHandle::set(const MMatrix& value) {
    if (node_ && QEL_ATTRIBUTE->isMatrix()) QEL_NODE->setMatrix(QEL_ATTRIBUTE, value, index_);
}

void MDataHandle::set(const MFloatMatrix& value) {
    set(MMatrix(value.matrix));
}

void MDataHandle::set(const MTime& value) {
    if (node_) QEL_NODE->setNumeric(QEL_ATTRIBUTE, value.as(MTime::kSeconds));
}

namespace {

// Writes a compound's children one by one (the three-float vector keeps its own).
void setChildren(MPtrBase* node, MPtrBase* attribute, unsigned int index,
                 std::initializer_list<double> values) {
    if (!node) return;
    NodeImpl* n = nodeOfHandle(node);
    AttributeImpl* a = attributeOfHandle(attribute);
    std::size_t k = 0;
    for (double v : values) {
        if (k < a->children.size() && a->children[k]->index >= 0)
            n->setNumeric(a->children[k].get(), v, index);
        ++k;
    }
}

} // namespace

void MDataHandle::set(short a, short b) {
    setChildren(node_, attribute_, index_, {double(a), double(b)});
}
void MDataHandle::set(int a, int b) {
    setChildren(node_, attribute_, index_, {double(a), double(b)});
}
void MDataHandle::set(float a, float b) {
    setChildren(node_, attribute_, index_, {double(a), double(b)});
}
void MDataHandle::set(double a, double b) {
    setChildren(node_, attribute_, index_, {a, b});
}
void MDataHandle::set(short a, short b, short c) {
    setChildren(node_, attribute_, index_, {double(a), double(b), double(c)});
}
void MDataHandle::set(int a, int b, int c) {
    setChildren(node_, attribute_, index_, {double(a), double(b), double(c)});
}
void MDataHandle::set(float a, float b, float c) {
    if (node_ && QEL_ATTRIBUTE->isFloat3Compound()) {
        asFloatVector() = MFloatVector(a, b, c);
        return;
    }
    setChildren(node_, attribute_, index_, {double(a), double(b), double(c)});
}
void MDataHandle::set(double a, double b, double c) {
    setChildren(node_, attribute_, index_, {a, b, c});
}

MDataHandle MDataHandle::child(const MObject& attribute) {
    AttributeImpl* c = qelhost::attributeOf(attribute);
    if (!node_ || !c || c->parent != QEL_ATTRIBUTE || c->index < 0) return MDataHandle();
    qelhost::StoredAs as = qelhost::StoredAs::None;
    void* value = QEL_NODE->storedValue(c, as, index_);
    return QelHostAccess::dataHandle(node_, c, value, as, index_);
}

MDataHandle MDataHandle::child(const MPlug& plug) {
    return child(QelHostAccess::attribute(plug));
}

#undef QEL_NODE
#undef QEL_ATTRIBUTE
#undef QEL_AT
