// A plug-in's own function sets, declared with MFnBase.h's macros as API 500's headers declare
// theirs, and defined by the plug-in. What each macro gives is checked from outside the class.
#include <maya/MFnBase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <type_traits>
#include <utility>

class MFnProbeNode : public MFnDependencyNode {
    declareMFn(MFnProbeNode, MFnDependencyNode);
    MString label(MStatus* ReturnStatus = NULL) const;
};

class MFnProbeEmpty : public MFnDependencyNode {
    declareMFnNoConstructor(MFnProbeEmpty, MFnDependencyNode);
};

class MFnProbeMinimal : public MFnBase {
    declareMinimalMFn(MFnProbeMinimal);
    MFnProbeMinimal(const MObject& object, int flags);
};

MFn::Type MFnProbeNode::type() const {
    return MFn::kDependencyNode;
}
MFnProbeNode::~MFnProbeNode() {}
const char* MFnProbeNode::className() const {
    return "MFnProbeNode";
}
MFnProbeNode::MFnProbeNode() {}
MFnProbeNode::MFnProbeNode(MObject& object, MStatus* ReturnStatus)
    : MFnDependencyNode(object, ReturnStatus) {}
MFnProbeNode::MFnProbeNode(const MObject& object, MStatus* ReturnStatus)
    : MFnDependencyNode(object, ReturnStatus) {}
MString MFnProbeNode::label(MStatus* ReturnStatus) const {
    return name(ReturnStatus);
}

MFn::Type MFnProbeEmpty::type() const {
    return MFn::kDependencyNode;
}
MFnProbeEmpty::~MFnProbeEmpty() {}
const char* MFnProbeEmpty::className() const {
    return "MFnProbeEmpty";
}
MFnProbeEmpty::MFnProbeEmpty() {}

MFn::Type MFnProbeMinimal::type() const {
    return MFn::kBase;
}
MFnProbeMinimal::~MFnProbeMinimal() {}
const char* MFnProbeMinimal::className() const {
    return "MFnProbeMinimal";
}
MFnProbeMinimal::MFnProbeMinimal(const MObject& object, int) {
    setObject(object);
}

// Each macro leaves the class public: what the plug-in declares after it is callable.
MString use(const MObject& node, MObject& other) {
    MFnProbeNode fn = node; // the constructors from an object are implicit
    MFnProbeNode byReference(other);
    MFnProbeEmpty empty;
    empty.setObject(node);
    MFnProbeMinimal minimal(node, 0);
    (void)byReference.type();
    (void)empty.type();
    (void)minimal.type();
    return fn.label();
}

// Can code outside the class take the address, or call className()?
template <class T, class = void> struct Addressable : std::false_type {};
template <class T>
struct Addressable<T, std::void_t<decltype(&std::declval<T&>())>> : std::true_type {};
template <class T, class = void> struct ClassNameVisible : std::false_type {};
template <class T>
struct ClassNameVisible<T, std::void_t<decltype(std::declval<const T&>().className())>>
    : std::true_type {};

// What every function set is, as MFnBase and the host's own: copied but never assigned, its
// address refused, its class name for itself, destroyed through the base.
template <class T> constexpr bool likeTheHostsFunctionSets() {
    return std::is_base_of_v<MFnBase, T> && std::has_virtual_destructor_v<T> &&
           std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> &&
           !Addressable<T>::value && !ClassNameVisible<T>::value;
}
static_assert(likeTheHostsFunctionSets<MFnProbeNode>());
static_assert(likeTheHostsFunctionSets<MFnProbeEmpty>());
static_assert(likeTheHostsFunctionSets<MFnProbeMinimal>());

// The constructors each macro declares: declareMFn the empty set and both from an object
// (implicit), declareMFnNoConstructor the empty set only, declareMinimalMFn none.
static_assert(std::is_default_constructible_v<MFnProbeNode>);
static_assert(std::is_convertible_v<MObject&, MFnProbeNode>);
static_assert(std::is_convertible_v<const MObject&, MFnProbeNode>);
static_assert(std::is_default_constructible_v<MFnProbeEmpty>);
static_assert(!std::is_constructible_v<MFnProbeEmpty, const MObject&>);
static_assert(!std::is_default_constructible_v<MFnProbeMinimal>);
