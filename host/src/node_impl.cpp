#include "host_state.h"
#include "numeric_cast.h"
#include "object_model.h"

#include <maya/MPxNode.h>

#include <cstddef>

namespace qelhost {

NodeImpl::NodeImpl(NodeTypeImpl* type, std::string name, MPxNode* user)
    : ObjectImpl(ObjectKind::Node), type_(type), name_(std::move(name)), user_(user),
      plugCount_(type->attributes.size()), plugs_(std::make_unique<PlugState[]>(plugCount_)) {
    if (!type->arrays.empty()) arrays_ = std::make_unique<ArrayElements[]>(type->arrays.size());
    for (const auto& a : type->attributes) {
        if (a->attributeKind == AttributeKind::Numeric) setNumeric(a.get(), a->defaultValue);
        // Outputs start out of date, so their first read computes them.
        if (type->computed[static_cast<std::size_t>(a->index)]) plug(a.get()).dirty = 1;
    }
}

NodeImpl::~NodeImpl() {
    topologyChanged(); // a node made later may take its place in memory
    destroyUser();
}

void NodeImpl::destroyUser() {
    MPxNode* user = user_;
    if (!user) return;
    user_ = nullptr;
    // A destructor is plug-in code: its commands may create nodes (bounded as a creator's)
    // but not delete any.
    HostState& s = state();
    const ScopedCount creating(s.creationContexts), calling(s.pluginCalls);
    delete user;
}

bool& NodeImpl::boolRef(const AttributeImpl* a, unsigned int index) {
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kBoolean) s.b = numeric(a) != 0.0;
    return s.b;
}

char& NodeImpl::charRef(const AttributeImpl* a, unsigned int index) {
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kChar) s.c = numericCast<char>(numeric(a, index));
    return s.c;
}

unsigned char& NodeImpl::ucharRef(const AttributeImpl* a, unsigned int index) {
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kByte)
        s.uc = numericCast<unsigned char>(numeric(a, index));
    return s.uc;
}

short& NodeImpl::shortRef(const AttributeImpl* a, unsigned int index) {
    if (a->storedInParent && a->numericType == MFnNumericData::kShort)
        return inParent<short>(a, index);
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kShort) s.sh = numericCast<short>(numeric(a, index));
    return s.sh;
}

int& NodeImpl::intRef(const AttributeImpl* a, unsigned int index) {
    if (a->storedInParent && a->numericType == MFnNumericData::kLong)
        return inParent<int>(a, index);
    Slot& s = slot(a, index);
    switch (a->numericType) {
    case MFnNumericData::kLong:
        return s.i;
    default:
        s.i = numericCast<int>(numeric(a, index));
        return s.i;
    }
}

namespace {

template <typename T>
T* childCopies(NodeImpl& node, const AttributeImpl* a, unsigned int index, T* out) {
    for (std::size_t k = 0; k < 3; ++k)
        out[k] = k < a->children.size() && a->children[k]->index >= 0
                     ? numericCast<T>(node.numeric(a->children[k].get(), index))
                     : T(0);
    return out;
}

} // namespace

// A compound whose children live in its slot as the type asked for hands out that array, so
// writes through it are kept; any other gives copies.
short* NodeImpl::shortsRef(const AttributeImpl* a, unsigned int index) {
    if (keepsChildrenAs(a, MFnNumericData::kShort)) return slot(a, index).shorts;
    return childCopies(*this, a, index, slot(a, index).shorts);
}

int* NodeImpl::intsRef(const AttributeImpl* a, unsigned int index) {
    if (keepsChildrenAs(a, MFnNumericData::kLong)) return slot(a, index).ints;
    return childCopies(*this, a, index, slot(a, index).ints);
}

float* NodeImpl::floatsRef(const AttributeImpl* a, unsigned int index) {
    // A three-float compound's value is its vector.
    if (a->isFloat3Compound()) return &slot(a, index).vec.x;
    if (keepsChildrenAs(a, MFnNumericData::kFloat)) return slot(a, index).floats;
    return childCopies(*this, a, index, slot(a, index).floats);
}

double* NodeImpl::doublesRef(const AttributeImpl* a, unsigned int index) {
    if (keepsChildrenAs(a, MFnNumericData::kDouble)) return slot(a, index).doubles;
    return childCopies(*this, a, index, slot(a, index).doubles);
}

float& NodeImpl::floatRef(const AttributeImpl* a, unsigned int index) {
    if (a->storedInParent && a->numericType == MFnNumericData::kFloat)
        return inParent<float>(a, index);
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kFloat) s.f = static_cast<float>(numeric(a, index));
    return s.f;
}

double& NodeImpl::doubleRef(const AttributeImpl* a, unsigned int index) {
    if (a->storedInParent && a->numericType == MFnNumericData::kDouble)
        return inParent<double>(a, index);
    Slot& s = slot(a, index);
    if (a->numericType != MFnNumericData::kDouble) s.d = numeric(a, index);
    return s.d;
}

MFloatVector& NodeImpl::vectorRef(const AttributeImpl* a, unsigned int index) {
    Slot& s = slot(a, index);
    if (a->isCompound() && !a->isFloat3Compound()) {
        // Other compounds keep their children's own slots; give a copy to read.
        for (std::size_t k = 0; k < a->children.size() && k < 3; ++k)
            if (a->children[k]->index >= 0)
                s.vec[static_cast<unsigned int>(k)] =
                    static_cast<float>(numeric(a->children[k].get(), index));
    }
    return s.vec;
}

MMatrix& NodeImpl::matrixRef(const AttributeImpl* a, unsigned int index) {
    if (index != kNoIndex && a->arrayRoot) {
        Element& e = ensureElement(a, index);
        if (!e.matrices) {
            const auto& inside = a->arrayRoot->elementAttributes;
            e.matrices = std::make_unique<MMatrix[]>(inside.size());
            for (std::size_t k = 0; k < inside.size(); ++k)
                if (inside[k]->isMatrix()) e.matrices[k] = inside[k]->matrixDefault;
        }
        return e.matrices[a->elementIndex];
    }
    if (!matrices_) matrices_ = std::make_unique<std::unordered_map<int, MMatrix>>();
    return matrices_->try_emplace(a->index, a->matrixDefault).first->second;
}

namespace {

// A string attribute's default, where setDefault gave one.
void stringDefaults(MString* strings, const std::vector<AttributeImpl*>& attributes) {
    for (std::size_t k = 0; k < attributes.size(); ++k)
        if (const AttributeImpl* x = attributes[k]; x->dataDefault &&
                                                    x->attributeKind == AttributeKind::Typed &&
                                                    x->dataType == MFnData::kString)
            strings[k] = x->dataDefault->string;
}

Ref<DataImpl> defaultData(const AttributeImpl* a) {
    return a->dataDefault ? a->dataDefault->copy() : makeRef<DataImpl>(a->dataType);
}

} // namespace

void NodeImpl::setMatrix(const AttributeImpl* a, const MMatrix& value, unsigned int index) {
    MMatrix& m = matrixRef(a, index);
    m = value;
    if (a->floatMatrix)
        for (auto& row : m.matrix)
            for (double& v : row)
                v = static_cast<float>(v);
}

MString& NodeImpl::stringRef(const AttributeImpl* a, unsigned int index) {
    if (index != kNoIndex && a->arrayRoot) {
        Element& e = ensureElement(a, index);
        if (!e.strings) {
            e.strings = std::make_unique<MString[]>(a->arrayRoot->elementAttributes.size());
            stringDefaults(e.strings.get(), a->arrayRoot->elementAttributes);
        }
        return e.strings[a->elementIndex];
    }
    if (!strings_) {
        strings_ = std::make_unique<MString[]>(plugCount_);
        std::vector<AttributeImpl*> all;
        for (const auto& x : type_->attributes)
            all.push_back(x.get());
        stringDefaults(strings_.get(), all);
    }
    return strings_[static_cast<std::size_t>(a->index)];
}

DataImpl& NodeImpl::dataRef(const AttributeImpl* a, unsigned int index) {
    Ref<DataImpl>* slot = nullptr;
    if (index != kNoIndex && a->arrayRoot) {
        Element& e = ensureElement(a, index);
        if (!e.data)
            e.data = std::make_unique<Ref<DataImpl>[]>(a->arrayRoot->elementAttributes.size());
        slot = &e.data[a->elementIndex];
    } else {
        if (!data_) data_ = std::make_unique<Ref<DataImpl>[]>(plugCount_);
        slot = &data_[static_cast<std::size_t>(a->index)];
    }
    if (!*slot) *slot = defaultData(a);
    return **slot;
}

Ref<DataImpl> NodeImpl::dataValue(const AttributeImpl* a, unsigned int index) {
    if (a->attributeKind != AttributeKind::Typed) return {};
    if (a->holdsData()) return dataRef(a, index).copy();
    auto d = makeRef<DataImpl>(a->dataType);
    if (a->isMatrix())
        d->matrix = matrixRef(a, index);
    else if (a->dataType == MFnData::kString)
        d->string = stringRef(a, index);
    else
        return {};
    return d;
}

bool NodeImpl::setDataValue(const AttributeImpl* a, unsigned int index, const DataImpl& value) {
    if (a->attributeKind != AttributeKind::Typed || value.type != a->dataType) return false;
    if (a->holdsData())
        dataRef(a, index).assign(value);
    else if (a->isMatrix())
        setMatrix(a, value.matrix, index);
    else if (a->dataType == MFnData::kString)
        stringRef(a, index) = value.string;
    else
        return false;
    return true;
}

double NodeImpl::numeric(const AttributeImpl* a, unsigned int index) {
    if (a->storedInParent) {
        switch (a->numericType) {
        case MFnNumericData::kFloat:
            return inParent<float>(a, index);
        case MFnNumericData::kDouble:
            return inParent<double>(a, index);
        case MFnNumericData::kShort:
            return inParent<short>(a, index);
        default:
            return inParent<int>(a, index);
        }
    }
    const Slot& s = slot(a, index);
    switch (a->numericType) {
    case MFnNumericData::kBoolean:
        return s.b ? 1.0 : 0.0;
    case MFnNumericData::kByte:
        return s.uc;
    case MFnNumericData::kChar:
        return s.c;
    case MFnNumericData::kShort:
        return s.sh;
    case MFnNumericData::kLong:
        return s.i;
    case MFnNumericData::kFloat:
        return s.f;
    case MFnNumericData::kDouble:
        return s.d;
    default:
        return 0.0;
    }
}

void NodeImpl::setNumeric(const AttributeImpl* a, double value, unsigned int index) {
    if (a->storedInParent) {
        switch (a->numericType) {
        case MFnNumericData::kFloat:
            inParent<float>(a, index) = static_cast<float>(value);
            break;
        case MFnNumericData::kDouble:
            inParent<double>(a, index) = value;
            break;
        case MFnNumericData::kShort:
            inParent<short>(a, index) = static_cast<short>(value);
            break;
        default:
            inParent<int>(a, index) = static_cast<int>(value);
            break;
        }
        return;
    }
    Slot& s = slot(a, index);
    switch (a->numericType) {
    case MFnNumericData::kBoolean:
        s.b = value != 0.0;
        break;
    case MFnNumericData::kByte:
        s.uc = numericCast<unsigned char>(value);
        break;
    case MFnNumericData::kChar:
        s.c = numericCast<char>(value);
        break;
    case MFnNumericData::kShort:
        s.sh = numericCast<short>(value);
        break;
    case MFnNumericData::kLong:
        s.i = numericCast<int>(value);
        break;
    case MFnNumericData::kFloat:
        s.f = static_cast<float>(value);
        break;
    case MFnNumericData::kDouble:
        s.d = value;
        break;
    default:
        break;
    }
}

void NodeImpl::copyValueFrom(const AttributeImpl* dst, unsigned int dstIndex, NodeImpl& srcNode,
                             const AttributeImpl* src, unsigned int srcIndex) {
    if (dst->isMatrix() || src->isMatrix()) {
        if (dst->isMatrix() && src->isMatrix())
            setMatrix(dst, srcNode.matrixRef(src, srcIndex), dstIndex);
        return;
    }
    if (dst->holdsData() || src->holdsData()) {
        if (dst->dataType == src->dataType)
            dataRef(dst, dstIndex).assign(srcNode.dataRef(src, srcIndex));
        return;
    }
    if (dst->attributeKind == AttributeKind::Typed) {
        stringRef(dst, dstIndex) = srcNode.stringRef(src, srcIndex);
        return;
    }
    if (dst->isFloat3Compound() && src->isFloat3Compound()) {
        // a colour per pixel: one copy, not three
        slot(dst, dstIndex).vec = srcNode.slot(src, srcIndex).vec;
        return;
    }
    if (dst->isCompound()) {
        const std::size_t n = std::min(dst->children.size(), src->children.size());
        for (std::size_t k = 0; k < n; ++k)
            copyValueFrom(dst->children[k].get(), dstIndex, srcNode, src->children[k].get(),
                          srcIndex);
        return;
    }
    setNumeric(dst, srcNode.numeric(src, srcIndex), dstIndex);
}

namespace {

// Holds `value` within the attribute's hard limits; true when that changed it.
bool heldWithinLimits(const AttributeImpl& a, double& value) {
    const double was = value;
    bool changed = false;
    if (a.hasMin && was < a.min) {
        value = a.min;
        changed = true;
    }
    if (a.hasMax && was > a.max) {
        value = a.max;
        changed = true;
    }
    return changed;
}

} // namespace

void NodeImpl::takeConnectedValue(const AttributeImpl* dst, unsigned int dstIndex,
                                  NodeImpl& srcNode, const AttributeImpl* src,
                                  unsigned int srcIndex) {
    // A colour per pixel: one copy of the vector its channels are kept in.
    const bool colour = dst->isFloat3Compound() && src->isFloat3Compound();
    if (colour)
        slot(dst, dstIndex).vec = srcNode.slot(src, srcIndex).vec;
    else
        copyValueFrom(dst, dstIndex, srcNode, src, srcIndex);
    // A whole array has no one value to hold within limits.
    if (dst->arrayRoot && dstIndex == kNoIndex) return;
    if (colour) {
        MFloatVector& v = slot(dst, dstIndex).vec;
        for (unsigned int k = 0; k < 3; ++k) {
            const AttributeImpl& c = *dst->children[k];
            double value = v[k];
            if (c.index >= 0 && heldWithinLimits(c, value)) v[k] = static_cast<float>(value);
        }
        return;
    }
    auto withinLimits = [this, dstIndex](const AttributeImpl* a) {
        if (!a->hasMin && !a->hasMax) return;
        // Read back as stored: an integer kind has already made NaN 0 and infinity its end.
        double value = numeric(a, dstIndex);
        if (heldWithinLimits(*a, value)) setNumeric(a, value, dstIndex);
    };
    if (dst->isCompound()) {
        for (const auto& c : dst->children)
            if (c->index >= 0) withinLimits(c.get());
    } else if (dst->attributeKind == AttributeKind::Numeric) {
        withinLimits(dst);
    }
}

PlugState& NodeImpl::elementPlug(const AttributeImpl* a, unsigned int index) {
    return ensureElement(a, index).plugs[a->elementIndex];
}

void NodeImpl::planStorage(AttributeImpl& a) {
    // Offsets into a plug state, the same in the node's own plugs and in every element's.
    static PlugState probe;
    Slot& s = probe.slot;
    StoredAs as = StoredAs::None;
    const void* at = nullptr;
    if (a.storedInParent) {
        const unsigned int k = a.childIndex;
        switch (a.numericType) {
        case MFnNumericData::kFloat:
            as = StoredAs::Float;
            at = a.parent->isFloat3Compound() ? &s.vec[k] : &s.floats[k];
            break;
        case MFnNumericData::kDouble:
            as = StoredAs::Double;
            at = &s.doubles[k];
            break;
        case MFnNumericData::kShort:
            break; // handed out as copies
        default:
            as = StoredAs::Int;
            at = &s.ints[k];
            break;
        }
    } else if (a.isCompound()) {
        if (a.isFloat3Compound()) {
            as = StoredAs::Vector;
            at = &s.vec;
        }
    } else if (a.attributeKind == AttributeKind::Numeric) {
        switch (a.numericType) {
        case MFnNumericData::kBoolean:
            as = StoredAs::Bool;
            at = &s.b;
            break;
        case MFnNumericData::kLong:
            as = StoredAs::Int;
            at = &s.i;
            break;
        case MFnNumericData::kFloat:
            as = StoredAs::Float;
            at = &s.f;
            break;
        case MFnNumericData::kDouble:
            as = StoredAs::Double;
            at = &s.d;
            break;
        default:
            break;
        }
    }
    a.storedAs = as;
    // An array holds no value itself; a child kept in its parent's slot always has one.
    a.topStoredAs = a.array && !a.storedInParent ? StoredAs::None : as;
    a.valuePlug = a.storedInParent ? a.parent->index : a.index;
    a.valueOffset = at ? static_cast<unsigned short>(static_cast<const char*>(at) -
                                                     reinterpret_cast<const char*>(&probe))
                       : 0;
    a.topValueAt = a.valuePlug >= 0
                       ? static_cast<std::size_t>(a.valuePlug) * sizeof(PlugState) + a.valueOffset
                       : 0;
    a.dirtyAt = a.index >= 0 ? static_cast<std::size_t>(a.index) * sizeof(PlugState) +
                                   offsetof(PlugState, dirty)
                             : 0;
}

bool NodeImpl::elementIsDirty(const AttributeImpl* a, unsigned int index) const {
    if (const PlugState* p = existingPlug(a, index)) return p->dirty != 0;
    // A missing element is made out of date when it is an output.
    return type_->computed[static_cast<std::size_t>(a->index)] != 0;
}

void NodeImpl::setDirtyFlag(const AttributeImpl* a, bool state, unsigned int index) {
    plug(a, index).dirty = state ? 1 : 0;
}

void NodeImpl::setClean(const AttributeImpl* a, unsigned int index) {
    // The children lie where the plug does: among the node's plugs, or in the same element.
    if (index == kNoIndex || !a->arrayRoot) {
        plugs_[static_cast<std::size_t>(a->index)].dirty = 0;
        if (a->array) {
            // The array with every element and everything inside them.
            if (ArrayElements* list = elements(a))
                for (const auto& e : list->items)
                    for (std::size_t k = 0; k < a->elementAttributes.size(); ++k)
                        e->plugs[k].dirty = 0;
            return;
        }
        for (const auto& c : a->children)
            if (c->index >= 0) plugs_[static_cast<std::size_t>(c->index)].dirty = 0;
        return;
    }
    PlugState* plugs = ensureElement(a, index).plugs.get();
    plugs[a->elementIndex].dirty = 0;
    for (const auto& c : a->children)
        if (c->index >= 0) plugs[c->elementIndex].dirty = 0;
}

std::size_t ArrayElements::lowerBound(unsigned int logical) const {
    std::size_t lo = 0, hi = items.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (items[mid]->logical < logical)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

Element* ArrayElements::find(unsigned int logical) const {
    const std::size_t at = lowerBound(logical);
    return at < items.size() && items[at]->logical == logical ? items[at].get() : nullptr;
}

Element& NodeImpl::ensureElement(const AttributeImpl* a, unsigned int index) {
    ArrayElements& list = *elements(a);
    const std::size_t at = list.lowerBound(index);
    if (at < list.items.size() && list.items[at]->logical == index) return *list.items[at];
    const AttributeImpl* root = a->arrayRoot;
    auto made = std::make_unique<Element>();
    topologyChanged();
    made->logical = index;
    made->plugs = std::make_unique<PlugState[]>(root->elementAttributes.size());
    Element& e = *made;
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
    for (const AttributeImpl* x : root->elementAttributes) {
        if (x->attributeKind == AttributeKind::Numeric) setNumeric(x, x->defaultValue, index);
        // Outputs start out of date, so their first read computes them.
        if (type_->computed[static_cast<std::size_t>(x->index)]) e.plugs[x->elementIndex].dirty = 1;
    }
    return e;
}

void NodeImpl::connectionsChanged(const AttributeImpl* a, unsigned int index) {
    topologyChanged();
    if (index != kNoIndex && a->arrayRoot) return; // elements are not listed
    const int at = a->index;
    PlugState& p = plugs_[static_cast<std::size_t>(at)];
    const bool connected = p.incoming || p.outgoing.first;
    const bool listed = p.previousConnected >= 0 || firstConnected_ == at;
    if (connected == listed) return;
    auto linkOf = [this](int i) -> PlugState& { return plugs_[static_cast<std::size_t>(i)]; };
    if (connected) {
        // Looked for from the end: connections mostly come in attribute order.
        int before = lastConnected_;
        while (before > at)
            before = linkOf(before).previousConnected;
        const int after = before >= 0 ? linkOf(before).nextConnected : firstConnected_;
        p.previousConnected = before;
        p.nextConnected = after;
        (before >= 0 ? linkOf(before).nextConnected : firstConnected_) = at;
        (after >= 0 ? linkOf(after).previousConnected : lastConnected_) = at;
    } else {
        (p.previousConnected >= 0 ? linkOf(p.previousConnected).nextConnected : firstConnected_) =
            p.nextConnected;
        (p.nextConnected >= 0 ? linkOf(p.nextConnected).previousConnected : lastConnected_) =
            p.previousConnected;
        p.previousConnected = p.nextConnected = -1;
    }
}

bool NodeImpl::removeElement(const AttributeImpl* a, unsigned int index) {
    ArrayElements* list = elements(a);
    if (!list) return false;
    const std::size_t at = list->lowerBound(index);
    if (at >= list->items.size() || list->items[at]->logical != index) return false;
    const Element& e = *list->items[at];
    for (std::size_t k = 0; k < a->arrayRoot->elementAttributes.size(); ++k)
        if (e.plugs[k].incoming || e.plugs[k].outgoing.first) return false;
    list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(at));
    topologyChanged();
    return true;
}

void NodeImpl::copyElement(const AttributeImpl* root, unsigned int index, const NodeImpl& from) {
    const Element* src = from.element(root, index);
    if (!src) return;
    Element& dst = ensureElement(root, index);
    const std::size_t n = root->elementAttributes.size();
    for (std::size_t k = 0; k < n; ++k)
        dst.plugs[k].slot = src->plugs[k].slot;
    if (src->strings) {
        if (!dst.strings) dst.strings = std::make_unique<MString[]>(n);
        for (std::size_t k = 0; k < n; ++k)
            dst.strings[k] = src->strings[k];
    }
    if (src->data) {
        if (!dst.data) dst.data = std::make_unique<Ref<DataImpl>[]>(n);
        for (std::size_t k = 0; k < n; ++k)
            dst.data[k] = src->data[k] ? src->data[k]->copy() : Ref<DataImpl>();
    }
    if (src->matrices) {
        if (!dst.matrices) dst.matrices = std::make_unique<MMatrix[]>(n);
        for (std::size_t k = 0; k < n; ++k)
            dst.matrices[k] = src->matrices[k];
    }
}

} // namespace qelhost
