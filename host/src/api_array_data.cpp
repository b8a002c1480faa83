// MArrayDataHandle and MArrayDataBuilder: the elements of an array attribute as a compute
// reads and writes them.
#include "host_state.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataHandle.h>

using qelhost::AttributeImpl;
using qelhost::kNoIndex;
using qelhost::NodeImpl;

namespace qelhost {

// What a builder holds: its elements, kept in a node of the array's type that belongs to no
// scene (so the elements have the same plugs and defaults as a real node's).
struct BuilderData : MPtrBase {
    Ref<NodeImpl> scratch;
    AttributeImpl* attribute = nullptr;
};

} // namespace qelhost

namespace {

NodeImpl* nodeAt(void* node) {
    return static_cast<NodeImpl*>(static_cast<MPtrBase*>(node));
}

AttributeImpl* attributeAt(void* attribute) {
    return static_cast<AttributeImpl*>(static_cast<MPtrBase*>(attribute));
}

qelhost::BuilderData* builderAt(void* data) {
    return static_cast<qelhost::BuilderData*>(static_cast<MPtrBase*>(data));
}

MDataHandle elementHandle(NodeImpl* node, AttributeImpl* a, unsigned int index) {
    qelhost::StoredAs as = qelhost::StoredAs::None;
    void* value = node->storedValue(a, as, index);
    return QelHostAccess::dataHandle(node, a, value, as, index);
}

void setStatus(MStatus* status, MStatus::MStatusCode code) {
    if (status) *status = code;
}

qelhost::BuilderData* newBuilder(AttributeImpl* a) {
    auto* data = new qelhost::BuilderData();
    data->attribute = a;
    data->scratch = qelhost::makeRef<NodeImpl>(a->owner, std::string(), nullptr);
    data->retain();
    return data;
}

} // namespace

// ---- MArrayDataHandle ----

MArrayDataHandle::MArrayDataHandle() : node_(nullptr), attribute_(nullptr), position_(0) {}

MArrayDataHandle::MArrayDataHandle(void* node) : node_(node), attribute_(nullptr), position_(0) {}

MArrayDataHandle::MArrayDataHandle(const MDataHandle& array, MStatus* ReturnStatus)
    : MArrayDataHandle() {
    MPtrBase* node = QelHostAccess::handleNode(array);
    auto* a = static_cast<AttributeImpl*>(QelHostAccess::handleAttribute(array));
    const bool ok = node && a && a->array && QelHostAccess::handleIndex(array) == kNoIndex;
    if (ok) {
        node_ = node;
        attribute_ = a;
    }
    setStatus(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
}

MArrayDataHandle::MArrayDataHandle(const MArrayDataHandle& other) = default;
MArrayDataHandle& MArrayDataHandle::operator=(const MArrayDataHandle& other) = default;

const char* MArrayDataHandle::className() const {
    return "MArrayDataHandle";
}

namespace {

// The elements the handle walks; null for a handle on nothing.
const qelhost::ArrayElements* listOf(void* node, void* attribute) {
    return node && attribute ? nodeAt(node)->elements(attributeAt(attribute)) : nullptr;
}

} // namespace

MDataHandle MArrayDataHandle::inputValue(MStatus* ReturnStatus) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    if (!list || position_ >= list->items.size()) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return MDataHandle();
    }
    NodeImpl* node = nodeAt(node_);
    AttributeImpl* a = attributeAt(attribute_);
    const unsigned int index = list->items[position_]->logical;
    const MStatus evaluated = qelhost::evaluateAttribute(*node, a, index);
    setStatus(ReturnStatus, evaluated ? MStatus::kSuccess : evaluated.statusCode());
    return elementHandle(node, a, index);
}

MDataHandle MArrayDataHandle::outputValue(MStatus* ReturnStatus) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    if (!list || position_ >= list->items.size()) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return MDataHandle();
    }
    setStatus(ReturnStatus, MStatus::kSuccess);
    return elementHandle(nodeAt(node_), attributeAt(attribute_), list->items[position_]->logical);
}

MArrayDataHandle MArrayDataHandle::inputArrayValue(MStatus* ReturnStatus) {
    setStatus(ReturnStatus, MStatus::kFailure);
    return MArrayDataHandle();
}

MArrayDataHandle MArrayDataHandle::outputArrayValue(MStatus* ReturnStatus) {
    setStatus(ReturnStatus, MStatus::kFailure);
    return MArrayDataHandle();
}

MStatus MArrayDataHandle::next() {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    if (!list || position_ + 1 >= list->items.size()) {
        if (list) position_ = static_cast<unsigned int>(list->items.size());
        return MStatus::kFailure;
    }
    ++position_;
    return MStatus::kSuccess;
}

unsigned int MArrayDataHandle::elementCount(MStatus* ReturnStatus) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    setStatus(ReturnStatus, list ? MStatus::kSuccess : MStatus::kInvalidParameter);
    return list ? static_cast<unsigned int>(list->items.size()) : 0u;
}

unsigned int MArrayDataHandle::elementIndex(MStatus* ReturnStatus) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    const bool ok = list && position_ < list->items.size();
    setStatus(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kFailure);
    return ok ? list->items[position_]->logical : 0u;
}

MStatus MArrayDataHandle::jumpToElement(unsigned int index) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    if (!list) return MStatus::kInvalidParameter;
    const std::size_t at = list->lowerBound(index);
    if (at >= list->items.size() || list->items[at]->logical != index)
        return MStatus::kInvalidParameter;
    position_ = static_cast<unsigned int>(at);
    return MStatus::kSuccess;
}

MStatus MArrayDataHandle::setClean() {
    if (!listOf(node_, attribute_)) return MStatus::kInvalidParameter;
    nodeAt(node_)->setDirtyFlag(attributeAt(attribute_), false);
    return MStatus::kSuccess;
}

MStatus MArrayDataHandle::setAllClean() {
    if (!listOf(node_, attribute_)) return MStatus::kInvalidParameter;
    nodeAt(node_)->setClean(attributeAt(attribute_));
    return MStatus::kSuccess;
}

MArrayDataBuilder MArrayDataHandle::builder(MStatus* ReturnStatus) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    if (!list) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return MArrayDataBuilder();
    }
    AttributeImpl* a = attributeAt(attribute_);
    qelhost::BuilderData* data = newBuilder(a);
    for (const auto& e : list->items)
        data->scratch->copyElement(a, e->logical, *nodeAt(node_));
    MArrayDataBuilder built(data);
    data->release(); // the builder holds its own reference
    setStatus(ReturnStatus, MStatus::kSuccess);
    return built;
}

MStatus MArrayDataHandle::set(MArrayDataBuilder& builder) {
    const qelhost::ArrayElements* list = listOf(node_, attribute_);
    qelhost::BuilderData* data = builderAt(builder.data_);
    AttributeImpl* a = attributeAt(attribute_);
    if (!list || !data || data->attribute != a) return MStatus::kInvalidParameter;
    NodeImpl* node = nodeAt(node_);
    const NodeImpl& from = *data->scratch;
    std::vector<unsigned int> gone;
    for (const auto& e : list->items)
        if (!from.element(a, e->logical)) gone.push_back(e->logical);
    // A connected element stays: its connection is the user's, not the compute's.
    for (unsigned int index : gone)
        (void)node->removeElement(a, index);
    for (const auto& e : from.elements(a)->items)
        node->copyElement(a, e->logical, from);
    position_ = 0;
    return MStatus::kSuccess;
}

// ---- MArrayDataBuilder ----

MArrayDataBuilder::MArrayDataBuilder() : data_(nullptr) {}

MArrayDataBuilder::MArrayDataBuilder(void* data) : data_(data) {
    if (data_) builderAt(data_)->retain();
}

MArrayDataBuilder::MArrayDataBuilder(const MObject& attribute, unsigned int, MStatus* ReturnStatus)
    : data_(nullptr) {
    AttributeImpl* a = qelhost::attributeOf(attribute);
    if (!a || !a->array || !a->owner) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return;
    }
    data_ = newBuilder(a);
    setStatus(ReturnStatus, MStatus::kSuccess);
}

MArrayDataBuilder::MArrayDataBuilder(const MArrayDataBuilder& other) : data_(other.data_) {
    if (data_) builderAt(data_)->retain();
}

MArrayDataBuilder& MArrayDataBuilder::operator=(const MArrayDataBuilder& other) {
    if (other.data_) builderAt(other.data_)->retain();
    if (data_) builderAt(data_)->release();
    data_ = other.data_;
    return *this;
}

MArrayDataBuilder::~MArrayDataBuilder() {
    if (data_) builderAt(data_)->release();
}

const char* MArrayDataBuilder::className() const {
    return "MArrayDataBuilder";
}

MDataHandle MArrayDataBuilder::addElement(unsigned int index, MStatus* ReturnStatus) {
    qelhost::BuilderData* data = builderAt(data_);
    if (!data || index > 0x7fffffffu) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return MDataHandle();
    }
    (void)data->scratch->ensureElement(data->attribute, index);
    setStatus(ReturnStatus, MStatus::kSuccess);
    return elementHandle(data->scratch.get(), data->attribute, index);
}

MDataHandle MArrayDataBuilder::addLast(MStatus* ReturnStatus) {
    qelhost::BuilderData* data = builderAt(data_);
    if (!data) {
        setStatus(ReturnStatus, MStatus::kInvalidParameter);
        return MDataHandle();
    }
    const auto& items = data->scratch->elements(data->attribute)->items;
    const unsigned int next = items.empty() ? 0u : items.back()->logical + 1;
    return addElement(next, ReturnStatus);
}

MArrayDataHandle MArrayDataBuilder::addLastArray(MStatus* ReturnStatus) {
    setStatus(ReturnStatus, MStatus::kFailure);
    return MArrayDataHandle();
}

MArrayDataHandle MArrayDataBuilder::addElementArray(unsigned int, MStatus* ReturnStatus) {
    setStatus(ReturnStatus, MStatus::kFailure);
    return MArrayDataHandle();
}

MStatus MArrayDataBuilder::removeElement(unsigned int index) {
    qelhost::BuilderData* data = builderAt(data_);
    if (!data) return MStatus::kInvalidParameter;
    return data->scratch->removeElement(data->attribute, index) ? MStatus::kSuccess
                                                                : MStatus::kInvalidParameter;
}

unsigned int MArrayDataBuilder::elementCount(MStatus* ReturnStatus) const {
    qelhost::BuilderData* data = builderAt(data_);
    setStatus(ReturnStatus, data ? MStatus::kSuccess : MStatus::kInvalidParameter);
    return data ? static_cast<unsigned int>(data->scratch->elements(data->attribute)->items.size())
                : 0u;
}

MStatus MArrayDataBuilder::growArray(unsigned int) {
    return data_ ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

MStatus MArrayDataBuilder::setGrowSize(unsigned int) {
    return data_ ? MStatus::kSuccess : MStatus::kInvalidParameter;
}
