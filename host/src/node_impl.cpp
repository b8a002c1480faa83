#include "object_model.h"

#include <maya/MPxNode.h>

namespace qelhost {

NodeImpl::NodeImpl(NodeTypeImpl* type, std::string name, MPxNode* user)
    : ObjectImpl(ObjectKind::Node), type_(type), name_(std::move(name)), user_(user),
      plugCount_(type->attributes.size()), plugs_(std::make_unique<PlugState[]>(plugCount_)) {
    for (const auto& a : type->attributes) {
        if (a->attributeKind == AttributeKind::Numeric) setNumeric(a.get(), a->defaultValue);
        // Outputs start out of date, so their first read computes them.
        if (type->computed[static_cast<std::size_t>(a->index)]) plug(a.get()).dirty = 1;
    }
}

NodeImpl::~NodeImpl() {
    destroyUser();
}

void NodeImpl::destroyUser() {
    MPxNode* user = user_;
    user_ = nullptr;
    delete user;
}

bool& NodeImpl::boolRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kBoolean) s.b = numeric(a) != 0.0;
    return s.b;
}

char& NodeImpl::charRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kChar) s.c = static_cast<char>(numeric(a));
    return s.c;
}

unsigned char& NodeImpl::ucharRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kByte) s.uc = static_cast<unsigned char>(numeric(a));
    return s.uc;
}

short& NodeImpl::shortRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kShort) s.sh = static_cast<short>(numeric(a));
    return s.sh;
}

int& NodeImpl::intRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    switch (a->numericType) {
    case MFnNumericData::kLong:
        return s.i;
    default:
        s.i = static_cast<int>(numeric(a));
        return s.i;
    }
}

namespace {

template <typename T> T* childCopies(NodeImpl& node, const AttributeImpl* a, T* out) {
    for (std::size_t k = 0; k < 3; ++k)
        out[k] = k < a->children.size() && a->children[k]->index >= 0
                     ? static_cast<T>(node.numeric(a->children[k].get()))
                     : T(0);
    return out;
}

} // namespace

short* NodeImpl::shortsRef(const AttributeImpl* a) {
    return childCopies(*this, a, slot(a).shorts);
}

int* NodeImpl::intsRef(const AttributeImpl* a) {
    return childCopies(*this, a, slot(a).ints);
}

float* NodeImpl::floatsRef(const AttributeImpl* a) {
    // A three-float compound's value is its vector: writes through it are kept.
    if (a->isFloat3Compound()) return &slot(a).vec.x;
    return childCopies(*this, a, slot(a).floats);
}

double* NodeImpl::doublesRef(const AttributeImpl* a) {
    return childCopies(*this, a, slot(a).doubles);
}

float& NodeImpl::floatRef(const AttributeImpl* a) {
    if (a->storedInParent) return slot(a->parent).vec[a->childIndex];
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kFloat) s.f = static_cast<float>(numeric(a));
    return s.f;
}

double& NodeImpl::doubleRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->numericType != MFnNumericData::kDouble) s.d = numeric(a);
    return s.d;
}

MFloatVector& NodeImpl::vectorRef(const AttributeImpl* a) {
    Slot& s = slot(a);
    if (a->isCompound() && !a->isFloat3Compound()) {
        // Other compounds keep their children's own slots; give a copy to read.
        for (std::size_t k = 0; k < a->children.size() && k < 3; ++k)
            if (a->children[k]->index >= 0)
                s.vec[static_cast<unsigned int>(k)] =
                    static_cast<float>(numeric(a->children[k].get()));
    }
    return s.vec;
}

MMatrix& NodeImpl::matrixRef(const AttributeImpl* a) {
    if (!matrices_) matrices_ = std::make_unique<std::unordered_map<int, MMatrix>>();
    return matrices_->try_emplace(a->index, a->matrixDefault).first->second;
}

MString& NodeImpl::stringRef(const AttributeImpl* a) {
    if (!strings_) strings_ = std::make_unique<MString[]>(plugCount_);
    return strings_[static_cast<std::size_t>(a->index)];
}

double NodeImpl::numeric(const AttributeImpl* a) {
    if (a->storedInParent) return slot(a->parent).vec[a->childIndex];
    const Slot& s = slot(a);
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

void NodeImpl::setNumeric(const AttributeImpl* a, double value) {
    if (a->storedInParent) {
        slot(a->parent).vec[a->childIndex] = static_cast<float>(value);
        return;
    }
    Slot& s = slot(a);
    switch (a->numericType) {
    case MFnNumericData::kBoolean:
        s.b = value != 0.0;
        break;
    case MFnNumericData::kByte:
        s.uc = static_cast<unsigned char>(value);
        break;
    case MFnNumericData::kChar:
        s.c = static_cast<char>(value);
        break;
    case MFnNumericData::kShort:
        s.sh = static_cast<short>(value);
        break;
    case MFnNumericData::kLong:
        s.i = static_cast<int>(value);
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

void NodeImpl::copyValueFrom(const AttributeImpl* dst, NodeImpl& srcNode,
                             const AttributeImpl* src) {
    if (dst->isMatrix() || src->isMatrix()) {
        if (dst->isMatrix() && src->isMatrix()) matrixRef(dst) = srcNode.matrixRef(src);
        return;
    }
    if (dst->attributeKind == AttributeKind::Typed) {
        stringRef(dst) = srcNode.stringRef(src);
        return;
    }
    if (dst->isFloat3Compound() && src->isFloat3Compound()) {
        slot(dst).vec = srcNode.slot(src).vec; // a colour per pixel: one copy, not three
        return;
    }
    if (dst->isCompound()) {
        const std::size_t n = std::min(dst->children.size(), src->children.size());
        for (std::size_t k = 0; k < n; ++k)
            setNumeric(dst->children[k].get(), srcNode.numeric(src->children[k].get()));
        return;
    }
    setNumeric(dst, srcNode.numeric(src));
}

void NodeImpl::setDirtyFlag(const AttributeImpl* a, bool state) {
    plug(a).dirty = state ? 1 : 0;
}

void NodeImpl::setClean(const AttributeImpl* a) {
    setDirtyFlag(a, false);
    for (const auto& c : a->children)
        if (c->index >= 0) setDirtyFlag(c.get(), false);
}

} // namespace qelhost
