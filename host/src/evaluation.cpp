// Dirty propagation and pull-based evaluation.
//
// A changed value marks what it affects on its node, and every plug fed by those, dirty.
// Reading a dirty plug pulls: a connected destination copies its source's (evaluated)
// value, a computed output asks the node's compute, anything else is simply clean.
#include "host_state.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

namespace qelhost {

MPlug makePlug(NodeImpl* node, AttributeImpl* attribute) {
    return MPlug(node->handle(), attribute->handle());
}

PlugEnd plugEnd(const MPlug& plug) {
    PlugEnd end;
    end.node = nodeOf(plug.node());
    end.attribute = attributeOf(plug.attribute());
    if (end.node && (!end.attribute || !end.node->type()->owns(end.attribute)))
        end.attribute = nullptr;
    return end;
}

namespace {

void markDirty(NodeImpl& node, AttributeImpl* a, unsigned int epoch);

void markDownstream(NodeImpl& node, AttributeImpl* a, unsigned int epoch) {
    for (const PlugEnd& d : node.destinations(a))
        markDirty(*d.node, d.attribute, epoch);
}

void markDirty(NodeImpl& node, AttributeImpl* a, unsigned int epoch) {
    auto& seen = node.visitEpoch[static_cast<std::size_t>(a->index)];
    if (seen == epoch) return;
    seen = epoch;
    node.setDirtyFlag(a, true);
    if (state().dirtyObserver) state().dirtyObserver(makePlug(&node, a));
    for (const auto& c : a->children)
        if (c->index >= 0) markDirty(node, c.get(), epoch);
    if (a->parent && a->parent->index >= 0) {
        // A parent is out of date when a child is; its own dependents follow.
        auto& parentSeen = node.visitEpoch[static_cast<std::size_t>(a->parent->index)];
        if (parentSeen != epoch) {
            parentSeen = epoch;
            node.setDirtyFlag(a->parent, true);
            if (state().dirtyObserver) state().dirtyObserver(makePlug(&node, a->parent));
            for (int i : node.type()->affects[static_cast<std::size_t>(a->parent->index)])
                markDirty(node, node.type()->attributes[static_cast<std::size_t>(i)].get(), epoch);
            markDownstream(node, a->parent, epoch);
        }
    }
    for (int i : node.type()->affects[static_cast<std::size_t>(a->index)])
        markDirty(node, node.type()->attributes[static_cast<std::size_t>(i)].get(), epoch);
    markDownstream(node, a, epoch);
}

void propagateFrom(NodeImpl& node, AttributeImpl* a, unsigned int epoch) {
    node.visitEpoch[static_cast<std::size_t>(a->index)] = epoch;
    for (int i : node.type()->affects[static_cast<std::size_t>(a->index)])
        markDirty(node, node.type()->attributes[static_cast<std::size_t>(i)].get(), epoch);
    markDownstream(node, a, epoch);
}

} // namespace

void propagateDirty(NodeImpl& node, AttributeImpl* a) {
    const unsigned int epoch = ++state().epoch;
    propagateFrom(node, a, epoch);
    // A changed child changes its parent, and a changed parent all its children.
    if (a->parent && a->parent->index >= 0) propagateFrom(node, a->parent, epoch);
    for (const auto& c : a->children)
        if (c->index >= 0) propagateFrom(node, c.get(), epoch);
}

void valueChanged(NodeImpl& node, AttributeImpl* a) {
    node.setClean(a);
    propagateDirty(node, a);
}

namespace {

MStatus runCompute(NodeImpl& node, AttributeImpl* a) {
    MPxNode* user = node.user();
    if (!user) return MStatus::kFailure;
    MDataBlock block = QelHostAccess::dataBlock(&node);
    MStatus status = user->compute(makePlug(&node, a), block);
    // A node that does not answer for a child is asked for the parent, as the host does.
    if (status == MStatus::kUnknownParameter && a->parent && a->parent->index >= 0)
        status = user->compute(makePlug(&node, a->parent), block);
    return status;
}

} // namespace

void evaluateAttribute(NodeImpl& node, AttributeImpl* a) {
    if (!node.alive() || !node.isDirty(a)) return;
    auto& busy = node.evaluating[static_cast<std::size_t>(a->index)];
    if (busy) return; // a cycle: use the value as it stands
    busy = 1;
    const PlugEnd& src = node.source(a);
    if (src.node) {
        evaluateAttribute(*src.node, src.attribute);
        node.copyValueFrom(a, *src.node, src.attribute);
        node.setClean(a);
    } else if (a->parent && a->parent->index >= 0 && node.source(a->parent).node) {
        evaluateAttribute(node, a->parent);
        node.setDirtyFlag(a, false);
    } else if (a->isCompound() && [&] {
                   for (const auto& c : a->children)
                       if (c->index >= 0 && node.source(c.get()).node) return true;
                   return false;
               }()) {
        for (const auto& c : a->children)
            if (c->index >= 0) evaluateAttribute(node, c.get());
        node.setDirtyFlag(a, false);
    } else if (node.type()->computed[static_cast<std::size_t>(a->index)]) {
        // The value stays dirty unless compute marks it clean.
        (void)runCompute(node, a);
    } else {
        node.setClean(a);
    }
    busy = 0;
}

} // namespace qelhost
