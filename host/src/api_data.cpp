// MDataBlock and MDataHandle: a node's values as its compute reads and writes them.
// Look-ups go by the attribute's index in its type, never by name: this is the hot path.
#include "host_state.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>

namespace {

qelhost::AttributeImpl* ownAttribute(qelhost::NodeImpl* node, const MObject& attribute) {
    qelhost::AttributeImpl* a = qelhost::attributeOf(attribute);
    return node && a && a->owner == node->type() ? a : nullptr;
}

MDataHandle handleFor(qelhost::NodeImpl* node, qelhost::AttributeImpl* a, MStatus* status) {
    if (status) *status = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return a ? MDataHandle(node, a) : MDataHandle();
}

// A handle that names nothing still gives out references, as reads of a refused attribute
// must not crash the node that asks.
struct Scratch {
    bool b = false;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    MFloatVector vec;
    MString str;
};

Scratch& scratch() {
    static Scratch s;
    s = Scratch();
    return s;
}

} // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* ReturnStatus) {
    qelhost::AttributeImpl* a = ownAttribute(node_, attribute);
    MStatus evaluated; // clean reads stay cheap
    if (a && node_->isDirty(a)) evaluated = qelhost::evaluateAttribute(*node_, a);
    MDataHandle handle = handleFor(node_, a, ReturnStatus);
    if (ReturnStatus && !evaluated) *ReturnStatus = evaluated; // the value is out of date
    return handle;
}

MDataHandle MDataBlock::inputValue(const MPlug& plug, MStatus* ReturnStatus) {
    return inputValue(plug.attribute(), ReturnStatus);
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* ReturnStatus) {
    return handleFor(node_, ownAttribute(node_, attribute), ReturnStatus);
}

MDataHandle MDataBlock::outputValue(const MPlug& plug, MStatus* ReturnStatus) {
    return outputValue(plug.attribute(), ReturnStatus);
}

MStatus MDataBlock::setClean(const MObject& attribute) {
    qelhost::AttributeImpl* a = ownAttribute(node_, attribute);
    if (!a) return MStatus::kInvalidParameter;
    node_->setClean(a);
    return MStatus::kSuccess;
}

MStatus MDataBlock::setClean(const MPlug& plug) {
    return setClean(plug.attribute());
}

bool MDataBlock::isClean(const MObject& attribute, MStatus* ReturnStatus) {
    qelhost::AttributeImpl* a = ownAttribute(node_, attribute);
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return a && !node_->isDirty(a);
}

bool& MDataHandle::asBool() const {
    return node_ ? node_->boolRef(attribute_) : scratch().b;
}
int& MDataHandle::asInt() const {
    return node_ ? node_->intRef(attribute_) : scratch().i;
}
float& MDataHandle::asFloat() const {
    return node_ ? node_->floatRef(attribute_) : scratch().f;
}
double& MDataHandle::asDouble() const {
    return node_ ? node_->doubleRef(attribute_) : scratch().d;
}
MFloatVector& MDataHandle::asFloatVector() const {
    return node_ ? node_->vectorRef(attribute_) : scratch().vec;
}
MString& MDataHandle::asString() const {
    return node_ ? node_->stringRef(attribute_) : scratch().str;
}

void MDataHandle::setClean() const {
    if (node_) node_->setClean(attribute_);
}
