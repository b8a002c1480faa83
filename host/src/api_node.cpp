// MObject, MFnBase, MPxNode and MFnDependencyNode.
#include "host_state.h"
#include "refusals.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxNode.h>

MObject MObject::kNullObj;
// Filled with the host's dependNode (node_types.cpp) before any initializer runs.
MObject MPxNode::message;
MObject MPxNode::isHistoricallyInteresting;
MObject MPxNode::caching;
MObject MPxNode::state;

MPtrBase::~MPtrBase() = default;

void MObject::destroy(MPtrBase* ptr) {
    delete ptr;
}

MFn::Type MObject::apiType() const {
    const auto* impl = static_cast<const qelhost::ObjectImpl*>(ptr_);
    if (!impl) return MFn::kInvalid;
    switch (impl->kind) {
    case qelhost::ObjectKind::Node:
        return MFn::kPluginDependNode;
    case qelhost::ObjectKind::Plugin:
        return MFn::kPlugin;
    case qelhost::ObjectKind::Data:
        return qelhost::DataImpl::apiTypeOf(static_cast<const qelhost::DataImpl*>(impl)->type);
    case qelhost::ObjectKind::Attribute: {
        const auto* a = static_cast<const qelhost::AttributeImpl*>(impl);
        if (a->fnType != MFn::kInvalid) return a->fnType;
        switch (a->attributeKind) {
        case qelhost::AttributeKind::Numeric:
        case qelhost::AttributeKind::NumericCompound:
            return MFn::kNumericAttribute;
        case qelhost::AttributeKind::Compound:
            return MFn::kCompoundAttribute;
        case qelhost::AttributeKind::Typed:
            return MFn::kTypedAttribute;
        }
    }
    }
    return MFn::kInvalid;
}

const char* MObject::apiTypeStr() const {
    switch (apiType()) {
    case MFn::kPluginDependNode:
        return "kPluginDependNode";
    case MFn::kPlugin:
        return "kPlugin";
    case MFn::kNumericAttribute:
        return "kNumericAttribute";
    case MFn::kCompoundAttribute:
        return "kCompoundAttribute";
    case MFn::kTypedAttribute:
        return "kTypedAttribute";
    case MFn::kEnumAttribute:
        return "kEnumAttribute";
    case MFn::kMessageAttribute:
        return "kMessageAttribute";
    case MFn::kMatrixAttribute:
        return "kMatrixAttribute";
    case MFn::kFloatMatrixAttribute:
        return "kFloatMatrixAttribute";
    case MFn::kUnitAttribute:
        return "kUnitAttribute";
    case MFn::kLightDataAttribute:
        return "kLightDataAttribute";
    case MFn::kStringData:
        return "kStringData";
    case MFn::kMatrixData:
        return "kMatrixData";
    case MFn::kStringArrayData:
        return "kStringArrayData";
    case MFn::kDoubleArrayData:
        return "kDoubleArrayData";
    case MFn::kIntArrayData:
        return "kIntArrayData";
    case MFn::kPointArrayData:
        return "kPointArrayData";
    case MFn::kVectorArrayData:
        return "kVectorArrayData";
    default:
        return "kInvalid";
    }
}

bool MObject::hasFn(MFn::Type type) const {
    const MFn::Type t = apiType();
    switch (type) {
    case MFn::kBase:
        return ptr_ != nullptr;
    case MFn::kNamedObject:
    case MFn::kDependencyNode:
    case MFn::kPluginDependNode:
        return t == MFn::kPluginDependNode;
    case MFn::kAttribute:
        return qelhost::attributeOf(*this) != nullptr;
    case MFn::kData:
        return qelhost::dataOf(*this) != nullptr;
    case MFn::kCompoundAttribute: {
        const auto* a = qelhost::attributeOf(*this);
        return a && a->isCompound();
    }
    default:
        return t == type;
    }
}

// ---- MFnBase ----

MFnBase::MFnBase() : ptr_(nullptr), count_(nullptr) {}

MFnBase::MFnBase(const MFnBase& other) : ptr_(other.ptr_), count_(other.count_) {
    if (count_) ++*count_;
}

MFnBase::~MFnBase() {
    if (count_ && --*count_ == 0) delete ptr_;
}

MFn::Type MFnBase::type() const {
    return MFn::kBase;
}

const char* MFnBase::className() const {
    return "MFnBase";
}

bool MFnBase::hasObj(MFn::Type type) const {
    return fnObject(*this).hasFn(type);
}

bool MFnBase::hasObj(const MObject& object) const {
    return object.hasFn(type());
}

MObject MFnBase::object(MStatus* ReturnStatus) const {
    if (ReturnStatus)
        *ReturnStatus = fnObject(*this).isNull() ? MStatus::kFailure : MStatus::kSuccess;
    return fnObject(*this);
}

MStatus MFnBase::setObject(MObject& object) {
    return setObject(static_cast<const MObject&>(object));
}

MStatus MFnBase::setObject(const MObject& object) {
    setFnObject(*this, object);
    return MStatus::kSuccess;
}

void MFnBase::setPtr(MPtrBase* ptr) {
    setFnObject(*this, QelHostAccess::object(ptr));
}

void MFnBase::setPtr(const MPtrBase* ptr) {
    setFnObject(*this, QelHostAccess::object(const_cast<MPtrBase*>(ptr)));
}

void MFnBase::setPtrNull() {
    setFnObject(*this, MObject());
}

bool MFnBase::objectChanged(MFn::Type, MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return true;
}

// ---- MPxNode ----

void qelhost::NodeImpl::attach(MPxNode& user, NodeImpl* node) {
    QelHostAccess::attach(user, node);
}

namespace {

qelhost::NodeImpl* hostNodeOf(const MPxNode& user) {
    return static_cast<qelhost::NodeImpl*>(QelHostAccess::hostNode(user));
}

} // namespace

MPxNode::MPxNode() : hostNode_(nullptr), existWithoutIn_(true), existWithoutOut_(true) {}
MPxNode::~MPxNode() = default;
void MPxNode::postConstructor() {}
MStatus MPxNode::compute(const MPlug&, MDataBlock&) {
    return MStatus::kUnknownParameter;
}
bool MPxNode::getInternalValue(const MPlug&, MDataHandle&) {
    return false;
}
bool MPxNode::setInternalValue(const MPlug&, const MDataHandle&) {
    return false;
}
void MPxNode::copyInternalData(MPxNode*) {}
MStatus MPxNode::legalConnection(const MPlug&, const MPlug&, bool, bool&) const {
    return MStatus::kUnknownParameter;
}
MStatus MPxNode::legalDisconnection(const MPlug&, const MPlug&, bool, bool&) const {
    return MStatus::kUnknownParameter;
}
MStatus MPxNode::connectionMade(const MPlug&, const MPlug&, bool) {
    return MStatus::kUnknownParameter;
}
MStatus MPxNode::connectionBroken(const MPlug&, const MPlug&, bool) {
    return MStatus::kUnknownParameter;
}
MStatus MPxNode::shouldSave(const MPlug&, bool&) {
    return MStatus::kUnknownParameter;
}
MPxNode::Type MPxNode::type() const {
    return kDependNode;
}
bool MPxNode::isAbstractClass() const {
    return false;
}

MObject MPxNode::thisMObject() const {
    qelhost::NodeImpl* n = hostNodeOf(*this);
    return n ? n->handle() : MObject();
}
MTypeId MPxNode::typeId() const {
    qelhost::NodeImpl* n = hostNodeOf(*this);
    return n ? n->type()->id : MTypeId();
}
MString MPxNode::typeName() const {
    qelhost::NodeImpl* n = hostNodeOf(*this);
    return QelHostAccess::string(n ? std::string_view(n->type()->name) : std::string_view());
}
MString MPxNode::name() const {
    qelhost::NodeImpl* n = hostNodeOf(*this);
    return QelHostAccess::string(n ? std::string_view(n->name()) : std::string_view());
}

MStatus MPxNode::setExistWithoutInConnections(bool flag) {
    existWithoutIn_ = flag;
    return MStatus::kSuccess;
}
bool MPxNode::existWithoutInConnections(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return existWithoutIn_;
}
MStatus MPxNode::setExistWithoutOutConnections(bool flag) {
    existWithoutOut_ = flag;
    return MStatus::kSuccess;
}
bool MPxNode::existWithoutOutConnections(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return existWithoutOut_;
}

MDataBlock MPxNode::forceCache(MDGContext&) {
    return MDataBlock(hostNode_);
}

// Every call reaches the stand-in from one thread at a time: nothing to record.
void MPxNode::setMPSafe(bool) {}

// ---- MFnDependencyNode ----

namespace {

qelhost::NodeImpl* liveNode(MPtrBase* ptr, MStatus* status) {
    auto* impl = static_cast<qelhost::ObjectImpl*>(ptr);
    qelhost::NodeImpl* n = impl && impl->kind == qelhost::ObjectKind::Node
                               ? static_cast<qelhost::NodeImpl*>(impl)
                               : nullptr;
    if (n && !n->alive()) n = nullptr;
    if (status) *status = n ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return n;
}

qelhost::NodeImpl* liveNode(const MObject& o, MStatus* status) {
    return liveNode(QelHostAccess::ptr(o), status);
}

// The function set's node, read without taking a handle to it: computes ask for names and
// plugs on every call.
qelhost::NodeImpl* liveNode(const MFnDependencyNode& fn, MStatus* status) {
    return liveNode(QelHostAccess::fnPtr(fn), status);
}

} // namespace

MFnDependencyNode::MFnDependencyNode() = default;
MFnDependencyNode::~MFnDependencyNode() = default;

MFnDependencyNode::MFnDependencyNode(MObject& object, MStatus* ReturnStatus)
    : MFnDependencyNode(static_cast<const MObject&>(object), ReturnStatus) {}

MFnDependencyNode::MFnDependencyNode(const MObject& object, MStatus* ReturnStatus) {
    setFnObject(*this, object);
    (void)liveNode(object, ReturnStatus);
}

MFn::Type MFnDependencyNode::type() const {
    return MFn::kDependencyNode;
}

const char* MFnDependencyNode::className() const {
    return "MFnDependencyNode";
}

namespace {

MObject createOf(MFnBase& fn, const std::string& type, const MString& name, MStatus* ReturnStatus) {
    std::string error;
    MObject made = qelhost::createNode(type, qelhost::toStd(name), &error);
    if (ReturnStatus) *ReturnStatus = made.isNull() ? MStatus::kFailure : MStatus::kSuccess;
    if (!made.isNull()) setFnObject(fn, made);
    return made;
}

std::string typeNameOf(const MTypeId& id) {
    const qelhost::NodeTypeImpl* t = qelhost::state().findType(id);
    return t ? t->name : std::string();
}

} // namespace

MObject MFnDependencyNode::create(const MTypeId& typeId, MStatus* ReturnStatus) {
    return createOf(*this, typeNameOf(typeId), MString(), ReturnStatus);
}

MObject MFnDependencyNode::create(const MTypeId& typeId, const MString& name,
                                  MStatus* ReturnStatus) {
    return createOf(*this, typeNameOf(typeId), name, ReturnStatus);
}

MObject MFnDependencyNode::create(const MString& type, MStatus* ReturnStatus) {
    return createOf(*this, qelhost::toStd(type), MString(), ReturnStatus);
}

MObject MFnDependencyNode::create(const MString& type, const MString& name, MStatus* ReturnStatus) {
    return createOf(*this, qelhost::toStd(type), name, ReturnStatus);
}

MString MFnDependencyNode::name(MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    return QelHostAccess::string(n ? std::string_view(n->name()) : std::string_view());
}

MString MFnDependencyNode::setName(const MString& name, MStatus* ReturnStatus) {
    auto* n = liveNode(*this, ReturnStatus);
    if (!n) return MString();
    std::string error;
    if (!qelhost::renameNode(fnObject(*this), qelhost::toStd(name), &error) && ReturnStatus)
        *ReturnStatus = MStatus::kInvalidParameter;
    return qelhost::toMString(n->name());
}

MString MFnDependencyNode::typeName(MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    return QelHostAccess::string(n ? std::string_view(n->type()->name) : std::string_view());
}

MTypeId MFnDependencyNode::typeId(MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    return n ? n->type()->id : MTypeId();
}

MPxNode* MFnDependencyNode::userNode(MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    return n ? n->user() : nullptr;
}

unsigned int MFnDependencyNode::attributeCount(MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    return n ? static_cast<unsigned int>(n->type()->attributes.size()) : 0u;
}

MObject MFnDependencyNode::attribute(unsigned int index, MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    if (!n || index >= n->type()->attributes.size()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MObject();
    }
    return n->type()->attributes[index]->handle();
}

MObject MFnDependencyNode::reorderedAttribute(unsigned int index, MStatus* ReturnStatus) const {
    return attribute(index, ReturnStatus);
}

MObject MFnDependencyNode::attribute(const MString& attrName, MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    qelhost::AttributeImpl* a = n ? n->type()->find(QelHostAccess::text(attrName)) : nullptr;
    if (!a) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MObject();
    }
    return a->handle();
}

MFnDependencyNode::MAttrClass MFnDependencyNode::attributeClass(const MObject& attribute,
                                                                MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    qelhost::AttributeImpl* a = qelhost::attributeOf(attribute);
    if (!n || !a || !n->type()->owns(a)) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return kInvalidAttr;
    }
    return kNormalAttr;
}

namespace {

// An attribute's neighbours by attributeAffects, one way or the other (`forward`: those it
// affects), when it belongs to the function set's node.
MStatus affectNeighbours(const MObject& node, const MObject& attribute, bool forward,
                         MObjectArray& out) {
    MStatus status;
    auto* n = liveNode(node, &status);
    qelhost::AttributeImpl* a = qelhost::attributeOf(attribute);
    if (!n) return status;
    if (!a || !n->type()->owns(a)) return MStatus::kInvalidParameter;
    out.clear();
    for (const MObject& o : forward ? qelhost::affects(attribute) : qelhost::affectedBy(attribute))
        out.append(o);
    return MStatus::kSuccess;
}

} // namespace

MStatus MFnDependencyNode::getAffectedAttributes(const MObject& attribute,
                                                 MObjectArray& affectedAttributes) const {
    return affectNeighbours(fnObject(*this), attribute, true, affectedAttributes);
}

MStatus MFnDependencyNode::getAffectedByAttributes(const MObject& attribute,
                                                   MObjectArray& affectedByAttributes) const {
    return affectNeighbours(fnObject(*this), attribute, false, affectedByAttributes);
}

MPlug MFnDependencyNode::findPlug(const MString& attrName, MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    // One hash of the name, read in place: plug-ins look plugs up by name on every compute.
    qelhost::AttributeImpl* a = n ? n->type()->find(QelHostAccess::text(attrName)) : nullptr;
    if (!a || qelhost::shouldRefuse("findPlug")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return qelhost::makePlug(n, a);
}

MPlug MFnDependencyNode::findPlug(const MObject& attr, MStatus* ReturnStatus) const {
    auto* n = liveNode(*this, ReturnStatus);
    qelhost::AttributeImpl* a = qelhost::attributeOf(attr);
    if (!n || !a || !n->type()->owns(a) || qelhost::shouldRefuse("findPlug")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return qelhost::makePlug(n, a);
}

MStatus MFnDependencyNode::getConnections(MPlugArray& array) const {
    array.clear();
    auto* n = liveNode(*this, nullptr);
    if (!n || qelhost::shouldRefuse("getConnections")) return MStatus::kFailure;
    // The node keeps its connected plugs in a list: the shader walks upstream on every
    // evaluation, and a node's other attributes are no business of that walk.
    const auto& attributes = n->type()->attributes;
    for (int i = n->firstConnected(); i >= 0; i = n->nextConnected(i))
        QelHostAccess::appendPlug(array, n, attributes[static_cast<std::size_t>(i)].get(),
                                  qelhost::kNoIndex);
    return array.length() ? MStatus::kSuccess : MStatus::kFailure;
}

// The stand-in has no file references, shared nodes, namespaces, default nodes or dynamic
// attributes; every node is written with the scene.
#define QEL_NODE_FACT(Query, value)                                                                \
    bool MFnDependencyNode::Query(MStatus* ReturnStatus) const {                                   \
        return liveNode(*this, ReturnStatus) != nullptr && (value);                                \
    }
QEL_NODE_FACT(isFromReferencedFile, false)
QEL_NODE_FACT(isShared, false)
QEL_NODE_FACT(hasUniqueName, true)
QEL_NODE_FACT(isDefaultNode, false)
QEL_NODE_FACT(canBeWritten, true)
#undef QEL_NODE_FACT

MString MFnDependencyNode::parentNamespace(MStatus* ReturnStatus) const {
    (void)liveNode(*this, ReturnStatus);
    return MString();
}

bool MFnDependencyNode::isNewAttribute(const MObject& attribute, MStatus* ReturnStatus) const {
    (void)attributeClass(attribute, ReturnStatus);
    return false;
}

MString MFnDependencyNode::classification(const MString& nodeTypeName) {
    return qelhost::toMString(qelhost::nodeTypeClassification(qelhost::toStd(nodeTypeName)));
}
