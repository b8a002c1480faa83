// MPlug: reading, writing and connections of one attribute of one node.
#include "host_state.h"

#include <qelhost/faults.h>

#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

namespace {

struct Resolved {
    qelhost::NodeImpl* node = nullptr;
    qelhost::AttributeImpl* attribute = nullptr;
    explicit operator bool() const { return node && attribute && node->alive(); }
};

Resolved resolve(const MObject& node, const MObject& attribute, MStatus* status = nullptr) {
    Resolved r;
    r.node = qelhost::nodeOf(node);
    r.attribute = qelhost::attributeOf(attribute);
    if (r.node && r.attribute && r.attribute->owner != r.node->type()) r.attribute = nullptr;
    if (status) *status = r ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return r;
}

bool isNumericLeaf(const qelhost::AttributeImpl* a) {
    return a->attributeKind == qelhost::AttributeKind::Numeric;
}

} // namespace

MPlug::MPlug(const MObject& node, const MObject& attribute) : node_(node), attribute_(attribute) {}

MObject MPlug::node(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = node_.isNull() ? MStatus::kFailure : MStatus::kSuccess;
    return node_;
}

MObject MPlug::attribute(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = attribute_.isNull() ? MStatus::kFailure : MStatus::kSuccess;
    return attribute_;
}

bool MPlug::isNull(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return node_.isNull() || attribute_.isNull();
}

MString MPlug::name(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    return MString(r.node->name() + "." + r.attribute->longName);
}

MString MPlug::partialName(bool includeNodeName, bool, bool, bool, bool, bool useLongNames,
                           MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    const std::string& attr = useLongNames ? r.attribute->longName : r.attribute->shortName;
    return MString(includeNodeName ? r.node->name() + "." + attr : attr);
}

bool MPlug::isCompound(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute && r.attribute->isCompound();
}

bool MPlug::isChild(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute && r.attribute->parent != nullptr;
}

unsigned int MPlug::numChildren(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute ? static_cast<unsigned int>(r.attribute->children.size()) : 0u;
}

MPlug MPlug::child(unsigned int index, MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.attribute || index >= r.attribute->children.size()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return MPlug(node_, r.attribute->children[index]->handle());
}

MPlug MPlug::parent(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.attribute || !r.attribute->parent) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return MPlug(node_, r.attribute->parent->handle());
}

bool MPlug::connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* ReturnStatus) const {
    array.clear();
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r || qelhost::shouldRefuse("connectedTo")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return false;
    }
    if (asDst) {
        const qelhost::PlugEnd& src = r.node->source(r.attribute);
        if (src.node) array.append(qelhost::makePlug(src.node, src.attribute));
    }
    if (asSrc)
        for (const qelhost::PlugEnd& d : r.node->destinations(r.attribute))
            array.append(qelhost::makePlug(d.node, d.attribute));
    return array.length() > 0;
}

bool MPlug::isConnected(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r && (r.node->source(r.attribute).node || !r.node->destinations(r.attribute).empty());
}

namespace {

// Reads a numeric leaf after bringing it up to date.
MStatus readNumeric(const MObject& node, const MObject& attribute, double& out) {
    Resolved r = resolve(node, attribute);
    if (!r || !isNumericLeaf(r.attribute) || qelhost::shouldRefuse("getValue"))
        return MStatus::kFailure;
    qelhost::evaluateAttribute(*r.node, r.attribute);
    out = r.node->numeric(r.attribute);
    return MStatus::kSuccess;
}

MStatus writeNumeric(const MObject& node, const MObject& attribute, double value) {
    Resolved r = resolve(node, attribute);
    if (!r || !isNumericLeaf(r.attribute)) return MStatus::kFailure;
    r.node->setNumeric(r.attribute, value);
    qelhost::valueChanged(*r.node, r.attribute);
    return MStatus::kSuccess;
}

} // namespace

MStatus MPlug::getValue(bool& value, MDGContext&) const {
    double d = 0.0;
    MStatus s = readNumeric(node_, attribute_, d);
    if (s) value = d != 0.0;
    return s;
}

MStatus MPlug::getValue(int& value, MDGContext&) const {
    double d = 0.0;
    MStatus s = readNumeric(node_, attribute_, d);
    if (s) value = static_cast<int>(d);
    return s;
}

MStatus MPlug::getValue(float& value, MDGContext&) const {
    double d = 0.0;
    MStatus s = readNumeric(node_, attribute_, d);
    if (s) value = static_cast<float>(d);
    return s;
}

MStatus MPlug::getValue(double& value, MDGContext&) const {
    return readNumeric(node_, attribute_, value);
}

MStatus MPlug::getValue(MString& value, MDGContext&) const {
    Resolved r = resolve(node_, attribute_);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed) return MStatus::kFailure;
    qelhost::evaluateAttribute(*r.node, r.attribute);
    value = r.node->stringRef(r.attribute);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(bool value) {
    return writeNumeric(node_, attribute_, value ? 1.0 : 0.0);
}
MStatus MPlug::setValue(int value) {
    return writeNumeric(node_, attribute_, value);
}
MStatus MPlug::setValue(float value) {
    return writeNumeric(node_, attribute_, value);
}
MStatus MPlug::setValue(double value) {
    return writeNumeric(node_, attribute_, value);
}

MStatus MPlug::setValue(const MString& value) {
    Resolved r = resolve(node_, attribute_);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed) return MStatus::kFailure;
    r.node->stringRef(r.attribute) = value;
    qelhost::valueChanged(*r.node, r.attribute);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(const char* value) {
    return setValue(MString(value));
}

bool MPlug::asBool(MStatus* ReturnStatus) const {
    bool v = false;
    MStatus s = getValue(v);
    if (ReturnStatus) *ReturnStatus = s;
    return v;
}

int MPlug::asInt(MStatus* ReturnStatus) const {
    int v = 0;
    MStatus s = getValue(v);
    if (ReturnStatus) *ReturnStatus = s;
    return v;
}

float MPlug::asFloat(MStatus* ReturnStatus) const {
    float v = 0.0f;
    MStatus s = getValue(v);
    if (ReturnStatus) *ReturnStatus = s;
    return v;
}

double MPlug::asDouble(MStatus* ReturnStatus) const {
    double v = 0.0;
    MStatus s = getValue(v);
    if (ReturnStatus) *ReturnStatus = s;
    return v;
}

MString MPlug::asString(MStatus* ReturnStatus) const {
    MString v;
    MStatus s = getValue(v);
    if (ReturnStatus) *ReturnStatus = s;
    return v;
}

bool MPlug::operator==(const MPlug& other) const {
    return node_ == other.node_ && attribute_ == other.attribute_;
}
MDGContext MDGContext::fsNormal;
