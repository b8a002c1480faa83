// MObject, MFnBase, MPxNode and MFnDependencyNode.
#include "host_state.h"

#include <qelhost/faults.h>

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxNode.h>

const MObject MObject::kNullObj;

qelhost::Counted::~Counted() = default;

MObject::MObject(qelhost::ObjectImpl* impl) : impl_(impl), counted_(impl) {
    if (counted_) counted_->retain();
}

MFn::Type MObject::apiType() const {
    if (!impl_) return MFn::kInvalid;
    switch (impl_->kind) {
    case qelhost::ObjectKind::Node:
        return MFn::kPluginDependNode;
    case qelhost::ObjectKind::Plugin:
        return MFn::kPlugin;
    case qelhost::ObjectKind::Attribute: {
        const auto* a = static_cast<const qelhost::AttributeImpl*>(impl_);
        switch (a->attributeKind) {
        case qelhost::AttributeKind::Numeric:
            return MFn::kNumericAttribute;
        case qelhost::AttributeKind::NumericCompound:
            return MFn::kNumericAttribute;
        case qelhost::AttributeKind::Typed:
            return MFn::kTypedAttribute;
        }
    }
    }
    return MFn::kInvalid;
}

bool MObject::hasFn(MFn::Type type) const {
    const MFn::Type t = apiType();
    switch (type) {
    case MFn::kBase:
        return impl_ != nullptr;
    case MFn::kDependencyNode:
    case MFn::kPluginDependNode:
        return t == MFn::kPluginDependNode;
    case MFn::kAttribute:
        return t == MFn::kNumericAttribute || t == MFn::kTypedAttribute;
    case MFn::kCompoundAttribute: {
        const auto* a = qelhost::attributeOf(*this);
        return a && a->isCompound();
    }
    default:
        return t == type;
    }
}

MObject MFnBase::object(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = object_.isNull() ? MStatus::kFailure : MStatus::kSuccess;
    return object_;
}

MStatus MFnBase::setObject(const MObject& object) {
    object_ = object;
    return MStatus::kSuccess;
}

bool MFnBase::hasObj(const MObject& object) const {
    return object.hasFn(type());
}

// ---- MPxNode ----

void qelhost::NodeImpl::attach(MPxNode& user, NodeImpl* node) {
    user.hostNode_ = node;
}

MPxNode::MPxNode() = default;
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
    return hostNode_ ? hostNode_->handle() : MObject();
}
MTypeId MPxNode::typeId() const {
    return hostNode_ ? hostNode_->type()->id : MTypeId();
}
MString MPxNode::typeName() const {
    return hostNode_ ? MString(hostNode_->type()->name) : MString();
}
MString MPxNode::name() const {
    return hostNode_ ? MString(hostNode_->name()) : MString();
}

// ---- MFnDependencyNode ----

namespace {

qelhost::NodeImpl* liveNode(const MObject& o, MStatus* status) {
    qelhost::NodeImpl* n = qelhost::nodeOf(o);
    if (n && !n->alive()) n = nullptr;
    if (status) *status = n ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return n;
}

} // namespace

MFnDependencyNode::MFnDependencyNode(const MObject& object, MStatus* ReturnStatus) {
    object_ = object;
    (void)liveNode(object, ReturnStatus);
}

MString MFnDependencyNode::name(MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n ? MString(n->name()) : MString();
}

MString MFnDependencyNode::typeName(MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n ? MString(n->type()->name) : MString();
}

MTypeId MFnDependencyNode::typeId(MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n ? n->type()->id : MTypeId();
}

MPxNode* MFnDependencyNode::userNode(MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n ? n->user() : nullptr;
}

unsigned int MFnDependencyNode::attributeCount(MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n ? static_cast<unsigned int>(n->type()->attributes.size()) : 0u;
}

MObject MFnDependencyNode::attribute(unsigned int index, MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    if (!n || index >= n->type()->attributes.size()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MObject();
    }
    return n->type()->attributes[index]->handle();
}

MObject MFnDependencyNode::attribute(const MString& attrName, MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    qelhost::AttributeImpl* a = n ? n->type()->find(attrName.str()) : nullptr;
    if (!a) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MObject();
    }
    return a->handle();
}

bool MFnDependencyNode::hasAttribute(const MString& attrName, MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    return n && n->type()->find(attrName.str()) != nullptr;
}

MPlug MFnDependencyNode::findPlug(const MString& attrName, MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    // One hash of the name, no copy of it: plug-ins look plugs up by name on every compute.
    qelhost::AttributeImpl* a =
        n ? n->type()->find(std::string_view(attrName.asChar(), attrName.length())) : nullptr;
    if (!a || qelhost::shouldRefuse("findPlug")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return qelhost::makePlug(n, a);
}

MPlug MFnDependencyNode::findPlug(const MString& attrName, bool, MStatus* ReturnStatus) const {
    return findPlug(attrName, ReturnStatus);
}

MPlug MFnDependencyNode::findPlug(const MObject& attr, MStatus* ReturnStatus) const {
    auto* n = liveNode(object_, ReturnStatus);
    qelhost::AttributeImpl* a = qelhost::attributeOf(attr);
    if (!n || !a || a->owner != n->type() || qelhost::shouldRefuse("findPlug")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return qelhost::makePlug(n, a);
}

MPlug MFnDependencyNode::findPlug(const MObject& attr, bool, MStatus* ReturnStatus) const {
    return findPlug(attr, ReturnStatus);
}

MStatus MFnDependencyNode::getConnections(MPlugArray& array) const {
    array.clear();
    auto* n = liveNode(object_, nullptr);
    if (!n || qelhost::shouldRefuse("getConnections")) return MStatus::kFailure;
    for (const auto& a : n->type()->attributes)
        if (n->source(a.get()).node || !n->destinations(a.get()).empty())
            array.append(qelhost::makePlug(n, a.get()));
    return array.length() ? MStatus::kSuccess : MStatus::kFailure;
}

// ---- MObjectHandle ----

#include <maya/MObjectHandle.h>

#include <functional>

bool MObjectHandle::isValid() const {
    if (object_.isNull()) return false;
    const qelhost::NodeImpl* n = qelhost::nodeOf(object_);
    return !n || n->alive();
}

unsigned int MObjectHandle::hashCode() const {
    const std::size_t h = std::hash<const void*>()(object_.impl());
    return static_cast<unsigned int>(h ^ (h >> 32));
}
