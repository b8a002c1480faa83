// Dirty propagation and pull-based evaluation.
//
// A changed value marks what it affects on its node, and every plug fed by those, dirty.
// Reading a dirty plug pulls: a connected destination copies its source's (evaluated)
// value, a computed output asks the node's compute, anything else is simply clean.
//
// Neither walk recurses: graph depth is the user's to choose (a chain of a million relays),
// so both keep their pending work on a list of their own instead of the thread's stack.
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

AttributeImpl* attributeAt(const NodeImpl& node, int index) {
    return node.type()->attributes[static_cast<std::size_t>(index)].get();
}

// ---- Dirty propagation ----
//
// A depth-first walk: each plug is marked once per pass (its visit epoch), then its children,
// its parent (with what the parent affects and feeds), what it affects and what it feeds, in
// that order. The work list holds the calls still to make, last first, so the order is the
// one a recursive walk gives.

// A plug already marked in this pass would be passed over when its task came up (marks are
// never taken back within a pass), so it is not queued at all: same order, less work.
void pushMark(std::vector<DirtyTask>& work, NodeImpl& node, AttributeImpl* a, unsigned int epoch) {
    if (node.visitEpoch(a) != epoch) work.push_back(DirtyTask{&node, a, DirtyTask::Kind::Mark});
}

// What a marked plug passes on: what it affects on its node, then what it feeds.
void pushDependents(std::vector<DirtyTask>& work, NodeImpl& node, AttributeImpl* a,
                    unsigned int epoch) {
    for (const Connection* c = node.outgoing(a).last; c; c = c->previousFromSource)
        pushMark(work, *c->destination.node, c->destination.attribute, epoch);
    const auto& affected = node.type()->affects[static_cast<std::size_t>(a->index)];
    for (auto it = affected.rbegin(); it != affected.rend(); ++it)
        pushMark(work, node, attributeAt(node, *it), epoch);
}

void markOne(NodeImpl& node, AttributeImpl* a, unsigned int epoch) {
    node.visitEpoch(a) = epoch;
    node.setDirtyFlag(a, true);
    if (state().dirtyObserver) state().dirtyObserver(makePlug(&node, a));
}

void runDirtyWork(std::size_t base, unsigned int epoch) {
    std::vector<DirtyTask>& work = state().dirtyWork;
    while (work.size() > base) {
        const DirtyTask task = work.back();
        work.pop_back();
        NodeImpl& node = *task.node;
        AttributeImpl* a = task.attribute;
        auto& seen = node.visitEpoch(a);
        switch (task.kind) {
        case DirtyTask::Kind::From:
            // The changed plug itself: not marked, but what it affects and feeds is.
            seen = epoch;
            pushDependents(work, node, a, epoch);
            break;
        case DirtyTask::Kind::MarkParent:
            // A parent is out of date when a child is; its own dependents follow, and so does
            // its parent when compounds nest.
            if (seen == epoch) break;
            markOne(node, a, epoch);
            pushDependents(work, node, a, epoch);
            if (a->parent && a->parent->index >= 0 && node.visitEpoch(a->parent) != epoch)
                work.push_back(DirtyTask{&node, a->parent, DirtyTask::Kind::MarkParent});
            break;
        case DirtyTask::Kind::Mark:
            if (seen == epoch) break;
            markOne(node, a, epoch);
            pushDependents(work, node, a, epoch);
            if (a->parent && a->parent->index >= 0 && node.visitEpoch(a->parent) != epoch)
                work.push_back(DirtyTask{&node, a->parent, DirtyTask::Kind::MarkParent});
            for (auto it = a->children.rbegin(); it != a->children.rend(); ++it)
                if ((*it)->index >= 0) pushMark(work, node, it->get(), epoch);
            break;
        }
    }
}

} // namespace

void propagateDirty(NodeImpl& node, AttributeImpl* a) {
    HostState& s = state();
    const unsigned int epoch = ++s.epoch;
    std::vector<DirtyTask>& work = s.dirtyWork;
    const std::size_t base = work.size(); // an observer may start a pass of its own
    // A changed child changes its parent, and a changed parent all its children: each is
    // passed on after the plug itself. A plug left out of date (a new connection into it)
    // leaves its parents out of date too, so a read of the parent pulls the child.
    for (auto it = a->children.rbegin(); it != a->children.rend(); ++it)
        if ((*it)->index >= 0) work.push_back(DirtyTask{&node, it->get(), DirtyTask::Kind::From});
    if (a->parent && a->parent->index >= 0)
        work.push_back(
            DirtyTask{&node, a->parent,
                      node.isDirty(a) ? DirtyTask::Kind::MarkParent : DirtyTask::Kind::From});
    work.push_back(DirtyTask{&node, a, DirtyTask::Kind::From});
    runDirtyWork(base, epoch);
}

void valueChanged(NodeImpl& node, AttributeImpl* a) {
    node.setClean(a);
    propagateDirty(node, a);
}

// ---- Evaluation ----
//
// Computes nest as plug-ins pull their inputs through the data block. Past kPulledComputes
// nested computes, a compute's dirty inputs (what affects the plug) are brought up to date on
// the work list before it runs, so its own pulls find them clean and the nesting stops there.

namespace {

constexpr int kPulledComputes = 32;
constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

bool succeeded(const MStatus& status) {
    // A node that does not compute the plug leaves its value as it stands.
    return status == MStatus::kSuccess || status == MStatus::kUnknownParameter;
}

MStatus runCompute(NodeImpl& node, AttributeImpl* a) {
    MPxNode* user = node.user();
    if (!user) return MStatus::kFailure;
    HostState& s = state();
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    } nesting(s.computeDepth);
    const unsigned long failedBefore = s.failedComputes;
    MDataBlock block = QelHostAccess::dataBlock(&node);
    MStatus status = user->compute(makePlug(&node, a), block);
    // A node that does not answer for a child is asked for the parent, as the host does.
    if (status == MStatus::kUnknownParameter && a->parent && a->parent->index >= 0)
        status = user->compute(makePlug(&node, a->parent), block);
    if (!succeeded(status)) {
        ++s.failedComputes;
        s.failedNode = Ref<NodeImpl>(&node);
        s.failedAttribute = a;
        s.failedStatus = status;
        return status;
    }
    if (s.failedComputes != failedBefore) {
        // An input it pulled could not be computed: what it made of the old value is no
        // result. It stays out of date, failed as that input did.
        for (AttributeImpl* made : {a, a->parent})
            if (made && made->index >= 0) {
                node.setDirtyFlag(made, true);
                for (const auto& c : made->children)
                    if (c->index >= 0) node.setDirtyFlag(c.get(), true);
            }
        return s.failedStatus;
    }
    return status;
}

bool hasConnectedChild(NodeImpl& node, const AttributeImpl* a) {
    for (const auto& c : a->children)
        if (c->index >= 0 && node.incoming(c.get())) return true;
    return false;
}

bool connectedThroughParent(NodeImpl& node, const AttributeImpl* a) {
    return a->parent && a->parent->index >= 0 && node.incoming(a->parent);
}

void pushStep(std::vector<EvaluationStep>& work, NodeImpl& node, AttributeImpl* a,
              std::size_t dependent) {
    work.push_back(EvaluationStep{&node, a, dependent, false, false});
}

void pushInputsOf(std::vector<EvaluationStep>& work, NodeImpl& node, const AttributeImpl* a,
                  std::size_t self) {
    const auto& inputs = node.type()->affectedBy[static_cast<std::size_t>(a->index)];
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
        AttributeImpl* input = attributeAt(node, *it);
        if (node.isDirty(input)) pushStep(work, node, input, self);
    }
}

// Pushes what the plug's value is made from, to be brought up to date first (in order: the
// first pushed last).
void pushDependencies(std::vector<EvaluationStep>& work, NodeImpl& node, AttributeImpl* a,
                      std::size_t self) {
    if (const Connection* in = node.incoming(a)) {
        pushStep(work, *in->source.node, in->source.attribute, self);
    } else if (connectedThroughParent(node, a)) {
        pushStep(work, node, a->parent, self);
    } else if (a->isCompound() && hasConnectedChild(node, a)) {
        for (auto it = a->children.rbegin(); it != a->children.rend(); ++it)
            if ((*it)->index >= 0) pushStep(work, node, it->get(), self);
    } else if (node.type()->computed[static_cast<std::size_t>(a->index)] &&
               state().computeDepth >= kPulledComputes) {
        if (a->parent && a->parent->index >= 0) pushInputsOf(work, node, a->parent, self);
        pushInputsOf(work, node, a, self);
    }
}

// Brings the plug up to date once its dependencies are. False when it stays out of date.
bool finish(NodeImpl& node, AttributeImpl* a, bool dependencyFailed) {
    if (!node.alive()) return true;
    if (const Connection* in = node.incoming(a)) {
        if (dependencyFailed) return false;
        node.copyValueFrom(a, *in->source.node, in->source.attribute);
        node.setClean(a);
    } else if (connectedThroughParent(node, a) || (a->isCompound() && hasConnectedChild(node, a))) {
        if (dependencyFailed) return false;
        node.setDirtyFlag(a, false);
    } else if (node.type()->computed[static_cast<std::size_t>(a->index)]) {
        // The value stays dirty unless compute marks it clean.
        if (dependencyFailed) return false;
        return succeeded(runCompute(node, a));
    } else {
        node.setClean(a);
    }
    return true;
}

} // namespace

MStatus evaluateAttribute(NodeImpl& node, AttributeImpl* a) {
    if (!node.alive() || !node.isDirty(a)) return MStatus::kSuccess;
    HostState& s = state();
    std::vector<EvaluationStep>& work = s.evaluationWork;
    const std::size_t base = work.size(); // computes below pull with work lists of their own
    bool failed = false;
    pushStep(work, node, a, kNoStep);
    while (work.size() > base) {
        const std::size_t self = work.size() - 1;
        const EvaluationStep step = work[self];
        auto& busy = step.node->evaluating(step.attribute);
        if (!step.expanded) {
            // A plug already being evaluated is a cycle: its value is used as it stands.
            if (!step.node->alive() || !step.node->isDirty(step.attribute) || busy) {
                work.pop_back();
                continue;
            }
            busy = 1;
            work[self].expanded = true;
            pushDependencies(work, *step.node, step.attribute, self);
            continue;
        }
        work.pop_back();
        const bool ok = finish(*step.node, step.attribute, step.dependencyFailed);
        busy = 0;
        if (ok) continue;
        if (step.dependent == kNoStep)
            failed = true;
        else
            work[step.dependent].dependencyFailed = true;
    }
    return failed ? s.failedStatus : MStatus(MStatus::kSuccess);
}

} // namespace qelhost
