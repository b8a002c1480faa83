// MPlug: reading, writing and connections of one attribute of one node, or of one element of
// an array attribute.
#include "host_state.h"
#include "numeric_cast.h"
#include "refusals.h"

#include <qelhost/plug_values.h>
#include <qelhost/scene.h>

#include <maya/MDataHandle.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

using qelhost::kNoIndex;

namespace {

struct Resolved {
    qelhost::NodeImpl* node = nullptr;
    qelhost::AttributeImpl* attribute = nullptr;
    unsigned int index = kNoIndex;
    explicit operator bool() const { return node && attribute && node->alive(); }
    bool isArray() const { return attribute->array && index == kNoIndex; }
    bool isElement() const { return attribute->array && index != kNoIndex; }
};

// Inline: every plug call starts here, and plug-ins make some on every compute.
[[gnu::always_inline]] inline Resolved resolve(const MPlug& plug, MStatus* status = nullptr) {
    Resolved r;
    const qelhost::PlugEnd end = qelhost::plugEndInline(plug);
    r.node = end.node;
    r.attribute = end.attribute;
    r.index = end.index;
    if (status) *status = r ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return r;
}

bool isNumericLeaf(const qelhost::AttributeImpl* a) {
    return a->attributeKind == qelhost::AttributeKind::Numeric;
}

// The attribute's part of a plug name: inside an array, the array's element first.
std::string attributePath(const Resolved& r, bool longNames) {
    const qelhost::AttributeImpl* a = r.attribute;
    const std::string& own = longNames ? a->longName : a->shortName;
    if (r.index == kNoIndex) return own;
    const qelhost::AttributeImpl* root = a->arrayRoot;
    std::string path =
        (longNames ? root->longName : root->shortName) + "[" + std::to_string(r.index) + "]";
    return a == root ? path : path + "." + own;
}

MPlug plugOf(const Resolved& r, qelhost::AttributeImpl* a, unsigned int index) {
    return qelhost::makePlug(r.node, a, index);
}

// A read of an element the array does not have gives the defaults that element would be made
// with, read from a node of the type that belongs to no scene: a read makes no element, since
// one made unseen would change the array behind what it affects (and be saved). Points `r` at
// that node, which the returned reference keeps; null when the element exists (or `r` names
// none).
[[gnu::noinline]] qelhost::Ref<qelhost::NodeImpl> readMissingElementFromDefaults(Resolved& r) {
    if (r.index == kNoIndex || !r.attribute->arrayRoot || r.node->element(r.attribute, r.index))
        return {};
    auto defaults = qelhost::makeRef<qelhost::NodeImpl>(r.node->type(), std::string(), nullptr);
    (void)defaults->ensureElement(r.attribute, r.index);
    r.node = defaults.get();
    return defaults;
}

// Whether a plug of the element, or anything inside it, is connected.
bool elementConnected(const qelhost::NodeImpl& node, const qelhost::AttributeImpl* root,
                      unsigned int logical) {
    for (const qelhost::AttributeImpl* a : root->elementAttributes)
        if (node.incoming(a, logical) || !node.destinations(a, logical).empty()) return true;
    return false;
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
    if (!a->arrayRoot) index_ = kNoIndex;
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
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    return qelhost::toMString(r.node->name() + "." + attributePath(r, true));
}

MString MPlug::partialName(bool includeNodeName, bool, bool, bool, bool, bool useLongNames,
                           MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    const std::string attr = attributePath(r, useLongNames);
    return qelhost::toMString(includeNodeName ? r.node->name() + "." + attr : attr);
}

bool MPlug::isCompound(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && !r.isArray() && r.attribute->isCompound();
}

bool MPlug::isChild(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && r.attribute->parent != nullptr;
}

MString MPlug::info(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.node || !r.attribute) return MString();
    return qelhost::toMString(r.node->name() + "." + attributePath(r, false));
}

// Plugs are not networked objects of their own here, nor procedural, nor from references.
bool MPlug::isNetworked(MStatus* ReturnStatus) const {
    (void)resolve(*this, ReturnStatus);
    return false;
}

bool MPlug::isProcedural(MStatus* ReturnStatus) const {
    (void)resolve(*this, ReturnStatus);
    return false;
}

bool MPlug::isFromReferencedFile(MStatus* ReturnStatus) const {
    (void)resolve(*this, ReturnStatus);
    return false;
}

// ---- Arrays and their elements ----

bool MPlug::isArray(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && r.isArray();
}

bool MPlug::isElement(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && r.isElement();
}

unsigned int MPlug::logicalIndex(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    const bool ok = r.attribute && r.isElement();
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kFailure;
    return ok ? r.index : 0u;
}

// Chooses the element of the array the plug's attribute is or lies inside.
MStatus MPlug::selectAncestorLogicalIndex(unsigned int index, const MObject& attribute) {
    Resolved r = resolve(*this);
    if (!r.attribute || !r.attribute->arrayRoot || index > 0x7fffffffu) return MStatus::kFailure;
    const qelhost::AttributeImpl* chosen = qelhost::attributeOf(attribute);
    if (chosen && chosen != r.attribute->arrayRoot) return MStatus::kInvalidParameter;
    index_ = index;
    return MStatus::kSuccess;
}

unsigned int MPlug::numElements(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || !r.isArray()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return 0;
    }
    return static_cast<unsigned int>(r.node->elements(r.attribute)->items.size());
}

unsigned int MPlug::evaluateNumElements(MStatus* ReturnStatus) {
    Resolved r = resolve(*this);
    if (r && r.isArray()) (void)qelhost::evaluateAttribute(*r.node, r.attribute);
    return numElements(ReturnStatus);
}

unsigned int MPlug::getExistingArrayAttributeIndices(MIntArray& indices, MStatus* ReturnStatus) {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || !r.isArray()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return 0;
    }
    const auto& items = r.node->elements(r.attribute)->items;
    indices.clear();
    for (const auto& e : items)
        indices.append(static_cast<int>(e->logical));
    return static_cast<unsigned int>(items.size());
}

unsigned int MPlug::numConnectedElements(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || !r.isArray()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return 0;
    }
    unsigned int n = 0;
    for (const auto& e : r.node->elements(r.attribute)->items)
        if (elementConnected(*r.node, r.attribute, e->logical)) ++n;
    return n;
}

MPlug MPlug::array(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.attribute || !r.isElement()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MPlug();
    }
    return MPlug(node_, attribute_);
}

MPlug MPlug::elementByLogicalIndex(unsigned int index, MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || !r.isArray() || index > 0x7fffffffu) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MPlug();
    }
    (void)r.node->ensureElement(r.attribute, index);
    return plugOf(r, r.attribute, index);
}

MPlug MPlug::elementByPhysicalIndex(unsigned int index, MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    const qelhost::ArrayElements* list = r && r.isArray() ? r.node->elements(r.attribute) : nullptr;
    if (!list || index >= list->items.size()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MPlug();
    }
    return plugOf(r, r.attribute, list->items[index]->logical);
}

MPlug MPlug::connectionByPhysicalIndex(unsigned int index, MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (r && r.isArray())
        for (const auto& e : r.node->elements(r.attribute)->items)
            if (elementConnected(*r.node, r.attribute, e->logical) && index-- == 0)
                return plugOf(r, r.attribute, e->logical);
    if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
    return MPlug();
}

MPlug MPlug::operator[](unsigned int index) const {
    return elementByLogicalIndex(index, nullptr);
}

unsigned int MPlug::numConnectedChildren(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || r.isArray()) return 0;
    const qelhost::NodeImpl& node = *r.node;
    unsigned int n = 0;
    for (const auto& c : r.attribute->children)
        if (c->index >= 0 &&
            (node.source(c.get(), r.index).node || !node.destinations(c.get(), r.index).empty()))
            ++n;
    return n;
}

bool MPlug::isKeyable(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && r.attribute->flags.keyable;
}

// Keyable is a flag of the attribute, so every node of the type sees the change.
MStatus MPlug::setKeyable(bool keyable) {
    Resolved r = resolve(*this);
    if (!r) return MStatus::kFailure;
    r.attribute->flags.keyable = keyable;
    return MStatus::kSuccess;
}

namespace {

// Whether `held` holds the plug's value: the plug itself, a plug it lies in (a compound, an
// element's array) when checkParents, or one of its children when checkChildren.
template <typename Held>
MPlug::FreeToChangeState freeToChange(const Resolved& r, bool checkParents, bool checkChildren,
                                      Held held) {
    if (held(r.attribute, r.index)) return MPlug::kNotFreeToChange;
    if (checkParents) {
        qelhost::AttributeImpl* a = r.attribute;
        unsigned int index = r.index;
        while (qelhost::parentPlug(a, index, &a, &index))
            if (held(a, index)) return MPlug::kNotFreeToChange;
    }
    if (checkChildren && !r.isArray())
        for (const auto& c : r.attribute->children)
            if (c->index >= 0 && held(c.get(), r.index)) return MPlug::kChildrenNotFreeToChange;
    return MPlug::kFreeToChange;
}

} // namespace

// A value fed by a connection, or locked, is not free to change.
MPlug::FreeToChangeState MPlug::isFreeToChange(bool checkParents, bool checkChildren,
                                               MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r) return kNotFreeToChange;
    const qelhost::NodeImpl& node = *r.node;
    return freeToChange(r, checkParents, checkChildren,
                        [&node](const qelhost::AttributeImpl* a, unsigned int index) {
                            return node.source(a, index).node != nullptr || node.isLocked(a, index);
                        });
}

bool MPlug::isLocked(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r && r.node->isLocked(r.attribute, r.index);
}

// A lock holds against commands (setAttr, connectAttr); the plug-in's own writes go through.
MStatus MPlug::setLocked(bool locked) {
    return qelhost::setLocked(*this, locked) ? MStatus::kSuccess : MStatus::kFailure;
}

bool qelhost::setLocked(const MPlug& plug, bool locked) {
    Resolved r = resolve(plug);
    if (!r) return false;
    const bool made =
        r.index != kNoIndex && r.attribute->arrayRoot && !r.node->element(r.attribute, r.index);
    r.node->setLocked(r.attribute, r.index, locked);
    // A new element changes its array: what that affects is out of date.
    if (made) qelhost::propagateDirty(*r.node, r.attribute, r.index);
    return true;
}

bool qelhost::lockedAgainstChange(const MPlug& plug) {
    Resolved r = resolve(plug);
    if (!r) return false;
    const qelhost::NodeImpl& node = *r.node;
    return freeToChange(r, true, true,
                        [&node](const qelhost::AttributeImpl* a, unsigned int index) {
                            return node.isLocked(a, index);
                        }) != MPlug::kFreeToChange;
}

unsigned int MPlug::numChildren(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    return r.attribute && !r.isArray() ? static_cast<unsigned int>(r.attribute->children.size())
                                       : 0u;
}

MPlug MPlug::child(unsigned int index, MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.attribute || r.isArray() || index >= r.attribute->children.size()) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    MPlug c(node_, r.attribute->children[index]->handle());
    c.index_ = index_;
    return c;
}

MPlug MPlug::child(MObject& attribute, MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    qelhost::AttributeImpl* c = qelhost::attributeOf(attribute);
    if (!r.attribute || r.isArray() || !c || c->parent != r.attribute) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    MPlug p(node_, attribute);
    p.index_ = index_;
    return p;
}

MPlug MPlug::operator[](MObject& attribute) const {
    return child(attribute, nullptr);
}

MPlug MPlug::parent(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r.attribute || !r.attribute->parent) {
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MPlug();
    }
    qelhost::AttributeImpl* p = r.attribute->parent;
    MPlug up(node_, p->handle());
    up.index_ = p->arrayRoot ? index_ : kNoIndex;
    return up;
}

bool MPlug::connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* ReturnStatus) const {
    array.clear();
    Resolved r = resolve(*this, ReturnStatus);
    if (!r || qelhost::shouldRefuse("connectedTo")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return false;
    }
    const qelhost::NodeImpl& node = *r.node;
    if (asDst)
        if (const qelhost::Connection* in = node.incoming(r.attribute, r.index))
            QelHostAccess::appendPlug(array, in->source.node, in->source.attribute,
                                      in->source.index);
    if (asSrc)
        for (const qelhost::PlugEnd& d : node.destinations(r.attribute, r.index))
            QelHostAccess::appendPlug(array, d.node, d.attribute, d.index);
    return array.length() > 0;
}

bool MPlug::isConnected(MStatus* ReturnStatus) const {
    Resolved r = resolve(*this, ReturnStatus);
    if (!r) return false;
    const qelhost::NodeImpl& node = *r.node;
    return node.source(r.attribute, r.index).node ||
           !node.destinations(r.attribute, r.index).empty();
}

namespace {

// Reads a numeric leaf after bringing it up to date, converted as numericCast converts.
// Inline in each getValue: plug-ins read switches on other nodes on every compute.
template <typename T>
[[gnu::always_inline]] inline MStatus readNumeric(const MPlug& plug, T& value) {
    Resolved r = resolve(plug);
    if (!r || !isNumericLeaf(r.attribute) || r.isArray() || qelhost::shouldRefuse("getValue"))
        return MStatus::kFailure;
    // A clean value is read as it stands; a dirty one is brought up to date, and a compute
    // that failed on the way leaves it out of date: no value to give.
    // Outside any element, the flag and the value lie at offsets planned per attribute.
    const bool top = r.index == kNoIndex || !r.attribute->arrayRoot;
    if (top ? r.node->topIsDirty(r.attribute) : r.node->isDirty(r.attribute, r.index))
        if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute, r.index);
            !evaluated)
            return evaluated;
    qelhost::Ref<qelhost::NodeImpl> defaults;
    if (!top && !r.node->element(r.attribute, r.index)) [[unlikely]]
        defaults = readMissingElementFromDefaults(r);
    // Where the read plan says the value lies as its own type, it is read there.
    qelhost::StoredAs as = r.attribute->topStoredAs;
    const void* stored =
        top ? r.node->topValue(r.attribute) : r.node->storedValue(r.attribute, as, r.index);
    double d;
    switch (as) {
    case qelhost::StoredAs::Bool:
        d = *static_cast<const bool*>(stored) ? 1.0 : 0.0;
        break;
    case qelhost::StoredAs::Int:
        if constexpr (std::is_same_v<T, int>) {
            value = *static_cast<const int*>(stored);
            return MStatus::kSuccess;
        }
        d = *static_cast<const int*>(stored);
        break;
    case qelhost::StoredAs::Float:
        d = *static_cast<const float*>(stored);
        break;
    case qelhost::StoredAs::Double:
        d = *static_cast<const double*>(stored);
        break;
    default:
        d = r.node->numeric(r.attribute, r.index);
        break;
    }
    value = qelhost::numericCast<T>(d);
    return MStatus::kSuccess;
}

MStatus writeNumeric(const MPlug& plug, double value) {
    Resolved r = resolve(plug);
    if (!r || !isNumericLeaf(r.attribute) || r.isArray()) return MStatus::kFailure;
    r.node->setNumeric(r.attribute, value, r.index);
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

} // namespace

MStatus MPlug::getValue(bool& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(int& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(float& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(double& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(short& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(char& value, MDGContext&) const {
    return readNumeric(*this, value);
}

MStatus MPlug::getValue(MString& value, MDGContext&) const {
    Resolved r = resolve(*this);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed || r.isArray())
        return MStatus::kFailure;
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute, r.index); !evaluated)
        return evaluated;
    const qelhost::Ref<qelhost::NodeImpl> defaults = readMissingElementFromDefaults(r);
    value = r.node->stringRef(r.attribute, r.index);
    return MStatus::kSuccess;
}

MStatus qelhost::getMatrix(const MPlug& plug, MMatrix& value) {
    Resolved r = resolve(plug);
    if (!r || !r.attribute->isMatrix() || r.isArray()) return MStatus::kFailure;
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute, r.index); !evaluated)
        return evaluated;
    const qelhost::Ref<qelhost::NodeImpl> defaults = readMissingElementFromDefaults(r);
    value = r.node->matrixRef(r.attribute, r.index);
    return MStatus::kSuccess;
}

MStatus qelhost::setMatrix(const MPlug& plug, const MMatrix& value) {
    Resolved r = resolve(plug);
    if (!r || !r.attribute->isMatrix() || r.isArray()) return MStatus::kFailure;
    r.node->setMatrix(r.attribute, value, r.index);
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(bool value) {
    return writeNumeric(*this, value ? 1.0 : 0.0);
}
MStatus MPlug::setValue(int value) {
    return writeNumeric(*this, value);
}
MStatus MPlug::setValue(float value) {
    return writeNumeric(*this, value);
}
MStatus MPlug::setValue(double value) {
    return writeNumeric(*this, value);
}

MStatus MPlug::setValue(short value) {
    return writeNumeric(*this, value);
}
MStatus MPlug::setValue(char value) {
    return writeNumeric(*this, value);
}

MStatus MPlug::setValue(MDataHandle& value) {
    Resolved r = resolve(*this);
    qelhost::NodeImpl* srcNode = static_cast<qelhost::NodeImpl*>(QelHostAccess::handleNode(value));
    auto* src = static_cast<qelhost::AttributeImpl*>(QelHostAccess::handleAttribute(value));
    if (!r || r.isArray() || !srcNode ||
        (r.attribute->attributeKind == qelhost::AttributeKind::Typed) !=
            (src->attributeKind == qelhost::AttributeKind::Typed))
        return MStatus::kFailure;
    r.node->copyValueFrom(r.attribute, r.index, *srcNode, src, QelHostAccess::handleIndex(value));
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(MString& value) {
    Resolved r = resolve(*this);
    if (!r || r.attribute->attributeKind != qelhost::AttributeKind::Typed || r.isArray())
        return MStatus::kFailure;
    r.node->stringRef(r.attribute, r.index) = value;
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

namespace {

// The values count of a two- or three-value numeric compound (0 for any other attribute).
int numericDataCount(const qelhost::AttributeImpl* a) {
    if (a->attributeKind != qelhost::AttributeKind::NumericCompound) return 0;
    const int count = qelhost::splitMultiValue(a->numericType).second;
    return count == static_cast<int>(a->children.size()) ? count : 0;
}

// A numeric compound's value as numeric data of its kind (MFnNumericData), once up to date.
MStatus readNumericData(Resolved r, MObject& data) {
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute, r.index); !evaluated)
        return evaluated;
    const qelhost::Ref<qelhost::NodeImpl> defaults = readMissingElementFromDefaults(r);
    try {
        auto value = qelhost::makeRef<qelhost::DataImpl>(MFnData::kNumeric);
        value->numericType = r.attribute->numericType;
        for (std::size_t i = 0; i < r.attribute->children.size(); ++i)
            value->numbers[i] = r.node->numeric(r.attribute->children[i].get(), r.index);
        data = value->handle();
    } catch (const std::bad_alloc&) {
        return MStatus::kInsufficientMemory;
    }
    return MStatus::kSuccess;
}

// Numeric data into a compound of as many values: one change, each child converted to its kind.
MStatus writeNumericData(const Resolved& r, const qelhost::DataImpl& value) {
    const int count = numericDataCount(r.attribute);
    if (count == 0 || qelhost::splitMultiValue(value.numericType).second != count)
        return MStatus::kInvalidParameter;
    for (int i = 0; i < count; ++i)
        r.node->setNumeric(r.attribute->children[static_cast<std::size_t>(i)].get(),
                           value.numbers[i], r.index);
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

} // namespace

MStatus MPlug::getValue(MObject& data, MDGContext&) const {
    Resolved r = resolve(*this);
    if (!r || r.isArray() || qelhost::shouldRefuse("getValue")) return MStatus::kFailure;
    if (numericDataCount(r.attribute) > 0) return readNumericData(r, data);
    if (r.attribute->attributeKind != qelhost::AttributeKind::Typed) return MStatus::kFailure;
    if (MStatus evaluated = qelhost::evaluateAttribute(*r.node, r.attribute, r.index); !evaluated)
        return evaluated;
    const qelhost::Ref<qelhost::NodeImpl> defaults = readMissingElementFromDefaults(r);
    const qelhost::Ref<qelhost::DataImpl> value = r.node->dataValue(r.attribute, r.index);
    if (!value) return MStatus::kFailure;
    data = value->handle();
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(MObject& data) {
    Resolved r = resolve(*this);
    const qelhost::DataImpl* value = qelhost::dataOf(data);
    if (!r || r.isArray()) return MStatus::kFailure;
    if (value && value->type == MFnData::kNumeric) return writeNumericData(r, *value);
    if (!value || !r.node->setDataValue(r.attribute, r.index, *value))
        return MStatus::kInvalidParameter;
    qelhost::valueChanged(*r.node, r.attribute, r.index);
    return MStatus::kSuccess;
}

MStatus MPlug::setValue(const char* value) {
    MString text(value);
    return setValue(text);
}

bool MPlug::operator==(const MPlug& other) const {
    return node_ == other.node_ && attribute_ == other.attribute_ && index_ == other.index_;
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

void QelHostAccess::growPlugs(MPlugArray& array) {
    array.reserve(array.length_ + 1);
}

MPlugArray::MPlugArray() : plugs_(nullptr), length_(0), capacity_(0), increment_(0) {}

MPlugArray::MPlugArray(const MPlugArray& other)
    : plugs_(nullptr), length_(0), capacity_(0), increment_(other.increment_) {
    reserve(other.length_);
    for (; length_ < other.length_; ++length_)
        new (plugs_ + length_) MPlug(other.plugs_[length_]);
}

MPlugArray::MPlugArray(const MPlug* plugs, unsigned int count) : MPlugArray() {
    if (!plugs) return;
    reserve(count);
    for (; length_ < count; ++length_)
        new (plugs_ + length_) MPlug(plugs[length_]);
}

MPlugArray::~MPlugArray() {
    dropAll();
    ::operator delete(plugs_);
}

MPlugArray& MPlugArray::operator=(const MPlugArray& other) {
    if (this == &other) return *this;
    reserve(other.length_); // before letting go of anything: a failure leaves this as it was
    dropAll();
    for (; length_ < other.length_; ++length_)
        new (plugs_ + length_) MPlug(other.plugs_[length_]);
    increment_ = other.increment_;
    return *this;
}

MPlug MPlugArray::operator[](unsigned int index) const {
    return plugs_[index];
}

MPlug MPlugArray::operator[](unsigned int index) {
    return plugs_[index];
}

MStatus MPlugArray::set(const MPlug& plug, unsigned int index) {
    if (index >= length_) return MStatus::kFailure;
    plugs_[index] = plug;
    return MStatus::kSuccess;
}

MStatus MPlugArray::setLength(unsigned int newLength) {
    reserve(newLength);
    for (; length_ < newLength; ++length_)
        new (plugs_ + length_) MPlug();
    while (length_ > newLength)
        plugs_[--length_].~MPlug();
    return MStatus::kSuccess;
}

MStatus MPlugArray::remove(unsigned int index) {
    if (index >= length_) return MStatus::kFailure;
    for (unsigned int i = index; i + 1 < length_; ++i)
        plugs_[i] = plugs_[i + 1];
    plugs_[--length_].~MPlug();
    return MStatus::kSuccess;
}

MStatus MPlugArray::insert(const MPlug& plug, unsigned int index) {
    if (index > length_) return MStatus::kFailure;
    // No plug given in can be one of ours (the array hands out copies), so growing moves none.
    reserve(length_ + 1);
    new (plugs_ + length_) MPlug();
    ++length_;
    for (unsigned int i = length_ - 1; i > index; --i)
        plugs_[i] = plugs_[i - 1];
    plugs_[index] = plug;
    return MStatus::kSuccess;
}

MStatus MPlugArray::append(const MPlug& plug) {
    reserve(length_ + 1);
    new (plugs_ + length_) MPlug(plug);
    ++length_;
    return MStatus::kSuccess;
}

void MPlugArray::dropAll() {
    while (length_ > 0)
        plugs_[--length_].~MPlug();
}

void MPlugArray::reserve(unsigned int count) {
    if (count <= capacity_) return;
    // Grown geometrically, so appending one by one stays linear.
    const std::size_t wanted = std::max<std::size_t>({count, 2 * std::size_t{capacity_}, 4});
    const auto room = static_cast<unsigned int>(std::min<std::size_t>(wanted, 0xffffffffu));
    auto* fresh = static_cast<MPlug*>(::operator new(sizeof(MPlug) * room));
    for (unsigned int i = 0; i < length_; ++i) {
        new (fresh + i) MPlug(plugs_[i]);
        plugs_[i].~MPlug();
    }
    ::operator delete(plugs_);
    plugs_ = fresh;
    capacity_ = room;
}

MStatus MPlugArray::get(MPlug* array) const {
    if (!array) return MStatus::kInvalidParameter;
    for (unsigned int i = 0; i < length_; ++i)
        array[i] = plugs_[i];
    return MStatus::kSuccess;
}

void MPlugArray::setSizeIncrement(unsigned int increment) {
    increment_ = increment;
}

unsigned int MPlugArray::sizeIncrement() const {
    return increment_;
}
