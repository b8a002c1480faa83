// MPlug: reading, writing and connections of one attribute of one node.
#include "host_state.h"
#include "refusals.h"

#include <maya/MDataHandle.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

#include <vector>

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
    if (r.node && r.attribute && !r.node->type()->owns(r.attribute)) r.attribute = nullptr;
    if (status) *status = r ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return r;
}

bool isNumericLeaf(const qelhost::AttributeImpl* a) {
    return a->attributeKind == qelhost::AttributeKind::Numeric;
}

} // namespace

MPlug::MPlug(const MObject& node, const MObject& attribute) : node_(node), attribute_(attribute) {}

const char* MPlug::className() const {
    return "MPlug";
}

MStatus MPlug::setAttribute(MObject& attribute) {
    qelhost::AttributeImpl* a = qelhost::attributeOf(attribute);
    qelhost::NodeImpl* n = qelhost::nodeOf(node_);
    if (!a || (n && !n->type()->owns(a))) return MStatus::kInvalidParameter;
    attribute_ = attribute;
    return MStatus::kSuccess;
}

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
    return qelhost::toMString(r.node->name() + "." + r.attribute->longName);
}

MString MPlug::partialName(bool includeNodeName, bool, bool, bool, bool, bool useLongNames,
                           MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    const std::string& attr = useLongNames ? r.attribute->longName : r.attribute->shortName;
    return qelhost::toMString(includeNodeName ? r.node->name() + "." + attr : attr);
}

bool MPlug::isCompound(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute && r.attribute->isCompound();
}

bool MPlug::isChild(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute && r.attribute->parent != nullptr;
}

MString MPlug::info(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    return qelhost::toMString(r.node->name() + "." + r.attribute->shortName);
}

// Plugs are not networked objects of their own here, nor procedural, nor from references.
bool MPlug::isNetworked(MStatus* ReturnStatus) const {
    (void)resolve(node_, attribute_, ReturnStatus);
    return false;
}

bool MPlug::isProcedural(MStatus* ReturnStatus) const {
    (void)resolve(node_, attribute_, ReturnStatus);
    return false;
}

bool MPlug::isFromReferencedFile(MStatus* ReturnStatus) const {
    (void)resolve(node_, attribute_, ReturnStatus);
    return false;
}

// No array attributes: what is asked of arrays and their elements is refused or empty.
bool MPlug::isArray(MStatus* ReturnStatus) const {
    (void)resolve(node_, attribute_, ReturnStatus);
    return false;
}

bool MPlug::isElement(MStatus* ReturnStatus) const {
    (void)resolve(node_, attribute_, ReturnStatus);
    return false;
}

unsigned int MPlug::logicalIndex(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
    return 0;
}

MStatus MPlug::selectAncestorLogicalIndex(unsigned int, const MObject&) {
    return MStatus::kFailure;
}

unsigned int MPlug::numElements(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
    return 0;
}

unsigned int MPlug::evaluateNumElements(MStatus* ReturnStatus) {
    return numElements(ReturnStatus);
}

unsigned int MPlug::numConnectedElements(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
    return 0;
}

MPlug MPlug::array(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
    return MPlug();
}

MPlug MPlug::elementByLogicalIndex(unsigned int, MStatus* ReturnStatus) const {
    return array(ReturnStatus);
}

MPlug MPlug::elementByPhysicalIndex(unsigned int, MStatus* ReturnStatus) const {
    return array(ReturnStatus);
}

MPlug MPlug::connectionByPhysicalIndex(unsigned int, MStatus* ReturnStatus) const {
    return array(ReturnStatus);
}

MPlug MPlug::operator[](unsigned int index) const {
    return elementByLogicalIndex(index, nullptr);
}

unsigned int MPlug::numConnectedChildren(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r) return 0;
    unsigned int n = 0;
    for (const auto& c : r.attribute->children)
        if (c->index >= 0 &&
            (r.node->source(c.get()).node || !r.node->destinations(c.get()).empty()))
            ++n;
    return n;
}

bool MPlug::isKeyable(MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    return r.attribute && r.attribute->flags.keyable;
}

// Keyable is a flag of the attribute, so every node of the type sees the change.
MStatus MPlug::setKeyable(bool keyable) {
    Resolved r = resolve(node_, attribute_);
    if (!r) return MStatus::kFailure;
    r.attribute->flags.keyable = keyable;
    return MStatus::kSuccess;
}

MPlug::FreeToChangeState MPlug::isFreeToChange(bool checkParents, bool checkChildren,
                                               MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    if (!r) return kNotFreeToChange;
    auto fed = [&r](const qelhost::AttributeImpl* a) { return r.node->source(a).node != nullptr; };
    if (fed(r.attribute)) return kNotFreeToChange;
    if (checkParents)
        for (const qelhost::AttributeImpl* p = r.attribute->parent; p; p = p->parent)
            if (fed(p)) return kNotFreeToChange;
    if (checkChildren)
        for (const auto& c : r.attribute->children)
            if (c->index >= 0 && fed(c.get())) return kChildrenNotFreeToChange;
    return kFreeToChange;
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

MPlug MPlug::child(MObject& attribute, MStatus* ReturnStatus) const {
    Resolved r = resolve(node_, attribute_, ReturnStatus);
    qelhost::AttributeImpl* c = qelhost::attributeOf(attribute);
    if (!r.attribute || !c || c->parent != r.attribute) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    return MPlug(node_, attribute);
}

MPlug MPlug::operator[](MObject& attribute) const {
    return child(attribute, nullptr);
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
    // A compute that failed on the way leaves the value out of date: no value to give.
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute); !evaluated)
        return evaluated;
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

MStatus MPlug::getValue(short& value, MDGContext&) const {
    double d = 0.0;
    MStatus s = readNumeric(node_, attribute_, d);
    if (s) value = static_cast<short>(d);
    return s;
}

MStatus MPlug::getValue(char& value, MDGContext&) const {
    double d = 0.0;
    MStatus s = readNumeric(node_, attribute_, d);
    if (s) value = static_cast<char>(d);
    return s;
}

MStatus MPlug::getValue(MString& value, MDGContext&) const {
    Resolved r = resolve(node_, attribute_);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed) return MStatus::kFailure;
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute); !evaluated)
        return evaluated;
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

MStatus MPlug::setValue(short value) {
    return writeNumeric(node_, attribute_, value);
}
MStatus MPlug::setValue(char value) {
    return writeNumeric(node_, attribute_, value);
}

MStatus MPlug::setValue(MDataHandle& value) {
    Resolved r = resolve(node_, attribute_);
    qelhost::NodeImpl* srcNode = static_cast<qelhost::NodeImpl*>(QelHostAccess::handleNode(value));
    auto* src = static_cast<qelhost::AttributeImpl*>(QelHostAccess::handleAttribute(value));
    if (!r || !srcNode ||
        (r.attribute->attributeKind == qelhost::AttributeKind::Typed) !=
            (src->attributeKind == qelhost::AttributeKind::Typed))
        return MStatus::kFailure;
    r.node->copyValueFrom(r.attribute, *srcNode, src);
    qelhost::valueChanged(*r.node, r.attribute);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(MString& value) {
    Resolved r = resolve(node_, attribute_);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed) return MStatus::kFailure;
    r.node->stringRef(r.attribute) = value;
    qelhost::valueChanged(*r.node, r.attribute);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(const char* value) {
    MString text(value);
    return setValue(text);
}

bool MPlug::operator==(const MPlug& other) const {
    return node_ == other.node_ && attribute_ == other.attribute_;
}

bool MPlug::operator!=(const MPlug& other) const {
    return !(*this == other);
}

bool MPlug::operator==(const MObject& attribute) const {
    return attribute_ == attribute;
}

bool MPlug::operator!=(const MObject& attribute) const {
    return attribute_ != attribute;
}

bool MPlug::operator!() const {
    return isNull();
}

MPlug::operator MObject() const {
    return attribute_;
}

// ---- MDGContext ----

MDGContext MDGContext::fsNormal;

bool MDGContext::isNormal(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return normal_;
}

const char* MDGContext::className() const {
    return "MDGContext";
}

// ---- MPlugArray ----

struct MPlugArray::Items {
    std::vector<MPlug> items;
};

namespace {

// A template, as the storage type is private to its class.
template <typename Items> std::vector<MPlug>& plugsOf(Items*& items) {
    if (!items) items = new Items();
    return items->items;
}

} // namespace

MPlugArray::MPlugArray() : items_(nullptr), increment_(0) {}

MPlugArray::MPlugArray(const MPlugArray& other)
    : items_(other.items_ ? new Items(*other.items_) : nullptr), increment_(other.increment_) {}

MPlugArray::MPlugArray(const MPlug* plugs, unsigned int count) : MPlugArray() {
    for (unsigned int i = 0; plugs && i < count; ++i)
        plugsOf(items_).push_back(plugs[i]);
}

MPlugArray::~MPlugArray() {
    delete items_;
}

MPlugArray& MPlugArray::operator=(const MPlugArray& other) {
    if (this == &other) return *this;
    if (other.items_)
        plugsOf(items_) = other.items_->items;
    else if (items_)
        items_->items.clear();
    increment_ = other.increment_;
    return *this;
}

MPlug MPlugArray::operator[](unsigned int index) const {
    return items_->items[index];
}

MPlug MPlugArray::operator[](unsigned int index) {
    return items_->items[index];
}

MStatus MPlugArray::set(const MPlug& plug, unsigned int index) {
    if (index >= length()) return MStatus::kFailure;
    items_->items[index] = plug;
    return MStatus::kSuccess;
}

MStatus MPlugArray::setLength(unsigned int newLength) {
    plugsOf(items_).resize(newLength);
    return MStatus::kSuccess;
}

unsigned int MPlugArray::length() const {
    return items_ ? static_cast<unsigned int>(items_->items.size()) : 0u;
}

MStatus MPlugArray::remove(unsigned int index) {
    if (index >= length()) return MStatus::kFailure;
    items_->items.erase(items_->items.begin() + index);
    return MStatus::kSuccess;
}

MStatus MPlugArray::insert(const MPlug& plug, unsigned int index) {
    if (index > length()) return MStatus::kFailure;
    auto& items = plugsOf(items_);
    items.insert(items.begin() + index, plug);
    return MStatus::kSuccess;
}

MStatus MPlugArray::append(const MPlug& plug) {
    plugsOf(items_).push_back(plug);
    return MStatus::kSuccess;
}

MStatus MPlugArray::clear() {
    if (items_) items_->items.clear();
    return MStatus::kSuccess;
}

MStatus MPlugArray::get(MPlug* array) const {
    if (!array) return MStatus::kInvalidParameter;
    for (unsigned int i = 0; i < length(); ++i)
        array[i] = items_->items[i];
    return MStatus::kSuccess;
}

void MPlugArray::setSizeIncrement(unsigned int increment) {
    increment_ = increment;
}

unsigned int MPlugArray::sizeIncrement() const {
    return increment_;
}
