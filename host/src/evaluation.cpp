// Dirty propagation and pull-based evaluation.
//
// A changed value marks what it affects on its node, and every plug fed by those, dirty.
// Reading a dirty plug pulls: a connected destination copies its source's (evaluated)
// value, a computed output asks the node's compute, anything else is simply clean.
//
// Neither walk recurses: graph depth is the user's to choose (a chain of a million relays),
// so both keep their pending work on a list of their own instead of the thread's stack.
#include "host_state.h"

#include <algorithm>

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

namespace qelhost {

MPlug makePlug(NodeImpl* node, AttributeImpl* attribute, unsigned int index) {
    return QelHostAccess::plug(node, attribute, index);
}

PlugEnd plugEnd(const MPlug& plug) {
    return plugEndInline(plug);
}

bool parentPlug(const AttributeImpl* a, unsigned int index, AttributeImpl** parent,
                unsigned int* parentIndex) {
    if (a->array && index != kNoIndex) {
        *parent = const_cast<AttributeImpl*>(a);
        *parentIndex = kNoIndex;
        return true;
    }
    AttributeImpl* p = a->parent;
    if (!p || p->index < 0) return false;
    *parent = p;
    *parentIndex = p->arrayRoot ? index : kNoIndex;
    return true;
}

namespace {

AttributeImpl* attributeAt(const NodeImpl& node, int index) {
    return node.type()->attributes[static_cast<std::size_t>(index)].get();
}

bool isArrayPlug(const AttributeImpl* a, unsigned int index) {
    return a->array && index == kNoIndex;
}

bool computedAttribute(const NodeImpl& node, const AttributeImpl* a) {
    return node.type()->computed[static_cast<std::size_t>(a->index)] != 0;
}

// The plugs inside a plug, last first: an array's elements, or a compound's children (at
// the same element).
template <typename F>
void forEachChildLastFirst(const NodeImpl& node, AttributeImpl* a, unsigned int index, F&& f) {
    if (isArrayPlug(a, index)) {
        if (const ArrayElements* list = node.elements(a))
            for (auto it = list->items.rbegin(); it != list->items.rend(); ++it)
                f(a, (*it)->logical);
        return;
    }
    for (auto it = a->children.rbegin(); it != a->children.rend(); ++it)
        if ((*it)->index >= 0) f(it->get(), index);
}

// ---- Dirty propagation ----
//
// A depth-first walk: each plug is marked once per pass (its visit epoch), then its children,
// its parent (with what the parent affects and feeds), what it affects and what it feeds, in
// that order. The work list holds the calls still to make, last first, so the order is the
// one a recursive walk gives.

// A plug already marked in this pass would be passed over when its task came up (marks are
// never taken back within a pass), so it is not queued at all: same order, less work.
bool affectsItself(const NodeTypeImpl& type, const AttributeImpl* a) {
    const auto& affected = type.affects[static_cast<std::size_t>(a->index)];
    return std::find(affected.begin(), affected.end(), a->index) != affected.end();
}

inline void pushMark(std::vector<DirtyTask>& work, NodeImpl& node, AttributeImpl* a,
                     unsigned int index, unsigned int epoch) {
    if (node.plugState(a, index).visitEpoch != epoch)
        work.push_back(DirtyTask{&node, a, index, DirtyTask::Kind::Mark});
}

// What a marked plug passes on: what it affects on its node, then what it feeds. What lies
// in an array is affected at the same element when the change comes from that element, else
// in every element.
inline void pushDependents(std::vector<DirtyTask>& work, NodeImpl& node, AttributeImpl* a,
                           unsigned int index, const PlugState& plug, unsigned int epoch) {
    for (const Connection* c = plug.outgoing.last; c; c = c->previousFromSource)
        pushMark(work, *c->destination.node, c->destination.attribute, c->destination.index, epoch);
    const NodeTypeImpl& type = *node.type();
    const auto& affected = type.affects[static_cast<std::size_t>(a->index)];
    for (auto it = affected.rbegin(); it != affected.rend(); ++it) {
        AttributeImpl* target = type.attributes[static_cast<std::size_t>(*it)].get();
        unsigned int targetIndex = kNoIndex;
        if (target->arrayRoot) {
            if (index != kNoIndex && target->arrayRoot == a->arrayRoot)
                targetIndex = index;
            else
                target = target->arrayRoot;
        }
        pushMark(work, node, target, targetIndex, epoch);
    }
}

// A marked plug's parent is out of date too (an element's array, a child's compound).
inline void pushParent(std::vector<DirtyTask>& work, NodeImpl& node, AttributeImpl* a,
                       unsigned int index, unsigned int epoch) {
    AttributeImpl* parent = nullptr;
    unsigned int parentIndex = kNoIndex;
    if (parentPlug(a, index, &parent, &parentIndex) &&
        node.plugState(parent, parentIndex).visitEpoch != epoch)
        work.push_back(DirtyTask{&node, parent, parentIndex, DirtyTask::Kind::MarkParent});
}

// Past this many marks a pass is not kept: replaying it would save little against its walk,
// and a long chain's plan would hold memory for nothing.
constexpr std::size_t kMaxPlanMarks = 256;

// Each task finds its plug's state once: the mark, the flag and the destinations are there.
// Flattened: the plug look-ups and pushes it makes per plug are inlined, the pass being hot.
// `record`, when given, gets the dirty flag of every plug marked.
[[gnu::flatten]] void runDirtyWork(HostState& s, std::size_t base, unsigned int epoch,
                                   std::vector<char*>* record) {
    std::vector<DirtyTask>& work = s.dirtyWork;
    while (work.size() > base) {
        const DirtyTask task = work.back();
        work.pop_back();
        NodeImpl& node = *task.node;
        AttributeImpl* a = task.attribute;
        const unsigned int index = task.index;
        PlugState* plug = &node.plugState(a, index);
        if (task.kind != DirtyTask::Kind::From && plug->visitEpoch == epoch) continue;
        // A changed plug is marked too when it affects itself: once, as any mark.
        const bool marks = task.kind != DirtyTask::Kind::From ||
                           (plug->visitEpoch != epoch && affectsItself(*node.type(), a));
        if (marks) {
            plug->dirty = 1;
            if (record && record->size() <= kMaxPlanMarks) record->push_back(&plug->dirty);
        }
        plug->visitEpoch = epoch;
        if (marks && s.dirtyObserver) {
            s.dirtyObserver(makePlug(&node, a, index));
            plug = &node.plugState(a, index); // the observer may have made elements
        }
        switch (task.kind) {
        case DirtyTask::Kind::From:
            // The changed plug itself: not marked, but what it affects and feeds is.
            pushDependents(work, node, a, index, *plug, epoch);
            break;
        case DirtyTask::Kind::MarkParent:
            // A parent is out of date when a child is; its own dependents follow, and so does
            // its parent when compounds nest.
            pushDependents(work, node, a, index, *plug, epoch);
            pushParent(work, node, a, index, epoch);
            break;
        case DirtyTask::Kind::Mark:
            pushDependents(work, node, a, index, *plug, epoch);
            pushParent(work, node, a, index, epoch);
            forEachChildLastFirst(node, a, index, [&](AttributeImpl* c, unsigned int ci) {
                pushMark(work, node, c, ci, epoch);
            });
            break;
        }
    }
}

DirtyPlan* recordedPass(HostState& s, const NodeImpl* node, const AttributeImpl* a,
                        unsigned int index, bool startDirty) {
    for (DirtyPlan& p : s.dirtyPlans)
        if (p.generation == topologyGeneration && p.node == node && p.attribute == a &&
            p.index == index && p.startDirty == startDirty)
            return &p;
    return nullptr;
}

} // namespace

void propagateDirty(NodeImpl& node, AttributeImpl* a, unsigned int index) {
    HostState& s = state();
    const NodeImpl& view = node;
    const bool dirty = view.isDirty(a, index);
    // An observer sees every mark (and may change the graph as it does): its passes walk.
    DirtyPlan* plan = nullptr;
    if (!s.dirtyObserver) {
        if (const DirtyPlan* same = recordedPass(s, &node, a, index, dirty)) {
            for (char* flag : same->marks)
                *flag = 1;
            return;
        }
        if (s.dirtyPlans[0].marks.capacity() == 0) // once: passes then allocate nothing
            for (DirtyPlan& p : s.dirtyPlans)
                p.marks.reserve(kMaxPlanMarks + 1);
        plan = &s.dirtyPlans[s.nextDirtyPlan];
        plan->generation = 0; // not valid until the pass is whole
        plan->marks.clear();
    }
    const unsigned long long generation = topologyGeneration;
    const unsigned int epoch = ++s.epoch;
    std::vector<DirtyTask>& work = s.dirtyWork;
    const std::size_t base = work.size(); // an observer may start a pass of its own
    // A changed child changes its parent, and a changed parent all its children: each is
    // passed on after the plug itself. A plug left out of date (a new connection into it)
    // leaves its parents out of date too, so a read of the parent pulls the child.
    forEachChildLastFirst(node, a, index, [&](AttributeImpl* c, unsigned int ci) {
        work.push_back(DirtyTask{&node, c, ci, DirtyTask::Kind::From});
    });
    // Compounds nest (light data inside an array's element): the change reaches each compound
    // it lies in, nearest first, up to its element; a whole array only when the plug is one of
    // its elements.
    const std::size_t parentsAt = work.size();
    AttributeImpl* child = a;
    unsigned int childIndex = index;
    AttributeImpl* parent = nullptr;
    unsigned int parentIndex = kNoIndex;
    while (parentPlug(child, childIndex, &parent, &parentIndex)) {
        if (child != a && isArrayPlug(parent, parentIndex)) break;
        work.push_back(DirtyTask{&node, parent, parentIndex,
                                 dirty ? DirtyTask::Kind::MarkParent : DirtyTask::Kind::From});
        if (dirty) break; // a parent marked out of date passes it up itself
        child = parent;
        childIndex = parentIndex;
    }
    std::reverse(work.begin() + static_cast<std::ptrdiff_t>(parentsAt), work.end());
    work.push_back(DirtyTask{&node, a, index, DirtyTask::Kind::From});
    runDirtyWork(s, base, epoch, plan ? &plan->marks : nullptr);
    // Kept only when whole and when the pass changed no shape (it may make elements).
    if (plan && plan->marks.size() <= kMaxPlanMarks && topologyGeneration == generation) {
        plan->node = &node;
        plan->attribute = a;
        plan->index = index;
        plan->startDirty = dirty;
        plan->generation = generation;
        // Only a kept pass takes the place: passes too long to keep push out no plan.
        s.nextDirtyPlan = (s.nextDirtyPlan + 1) % s.dirtyPlans.size();
    }
}

void valueChanged(NodeImpl& node, AttributeImpl* a, unsigned int index) {
    node.setClean(a, index);
    propagateDirty(node, a, index);
}

// ---- Evaluation ----
//
// Computes nest as plug-ins pull their inputs through the data block. Past kPulledComputes
// nested computes, a compute's dirty inputs (what affects the plug) are brought up to date on
// the work list before it runs, so its own pulls find them clean and the nesting stops there.
// The compute may not read them all: one that cannot be brought up to date fails the compute
// only when the compute reads it (its pull then fails again).

namespace {

constexpr int kPulledComputes = 32;
constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

bool succeeded(const MStatus& status) {
    // A node that does not compute the plug leaves its value as it stands.
    return status == MStatus::kSuccess || status == MStatus::kUnknownParameter;
}

// A plug-in's exception must not unwind through an evaluation (its work list and marks would
// stay behind): it counts as a failed compute.
MStatus callCompute(MPxNode& user, const MPlug& plug, MDataBlock& block) {
    try {
        return user.compute(plug, block);
    } catch (...) {
        return MStatus::kFailure;
    }
}

// Out of date again, with the plugs inside it.
void markOutOfDate(NodeImpl& node, AttributeImpl* a, unsigned int index) {
    node.setDirtyFlag(a, true, index);
    if (isArrayPlug(a, index)) return;
    for (const auto& c : a->children)
        if (c->index >= 0) node.setDirtyFlag(c.get(), true, index);
}

MStatus runCompute(NodeImpl& node, AttributeImpl* a, unsigned int index) {
    MPxNode* user = node.user();
    if (!user) return MStatus::kFailure;
    HostState& s = state();
    const ScopedCount nesting(s.computeDepth);
    const unsigned long failedBefore = s.failedComputes;
    MDataBlock block = QelHostAccess::dataBlock(&node);
    MStatus status = callCompute(*user, makePlug(&node, a, index), block);
    // A node that does not answer for a child (or an element) is asked for the parent (the
    // array), as the host does.
    AttributeImpl* parent = nullptr;
    unsigned int parentIndex = kNoIndex;
    const bool hasParent = parentPlug(a, index, &parent, &parentIndex);
    if (status == MStatus::kUnknownParameter && hasParent)
        status = callCompute(*user, makePlug(&node, parent, parentIndex), block);
    if (!succeeded(status)) {
        ++s.failedComputes;
        s.failedNode = Ref<NodeImpl>(&node);
        s.failedAttribute = a;
        s.failedIndex = index;
        s.failedStatus = status;
        return status;
    }
    if (s.failedComputes != failedBefore) {
        // An input it pulled could not be computed: what it made of the old value is no
        // result. It stays out of date, failed as that input did.
        if (node.alive()) {
            markOutOfDate(node, a, index);
            if (hasParent) markOutOfDate(node, parent, parentIndex);
        }
        return s.failedStatus;
    }
    return status;
}

bool hasConnectedChild(const NodeImpl& node, const AttributeImpl* a, unsigned int index) {
    if (isArrayPlug(a, index)) return false;
    for (const auto& c : a->children)
        if (c->index >= 0 && node.incoming(c.get(), index)) return true;
    return false;
}

bool connectedThroughParent(const NodeImpl& node, const AttributeImpl* a, unsigned int index) {
    AttributeImpl* parent = nullptr;
    unsigned int parentIndex = kNoIndex;
    return parentPlug(a, index, &parent, &parentIndex) && node.incoming(parent, parentIndex);
}

void pushStep(std::vector<EvaluationStep>& work, NodeImpl& node, AttributeImpl* a,
              unsigned int index, std::size_t dependent, bool ahead = false) {
    work.push_back(EvaluationStep{&node, a, index, dependent, false, false, ahead, 0});
}

void pushInputsOf(std::vector<EvaluationStep>& work, NodeImpl& node, const AttributeImpl* a,
                  std::size_t self) {
    const auto& inputs = node.type()->affectedBy[static_cast<std::size_t>(a->index)];
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
        if (*it == a->index) continue; // affects itself: not an input to bring up to date first
        AttributeImpl* input = attributeAt(node, *it);
        // An input inside an array is brought up to date with the whole array.
        if (input->arrayRoot) input = input->arrayRoot;
        if (node.isDirty(input)) pushStep(work, node, input, kNoIndex, self, /*ahead=*/true);
    }
}

// Pushes what the plug's value is made from, to be brought up to date first (in order: the
// first pushed last).
void pushDependencies(std::vector<EvaluationStep>& work, NodeImpl& node, AttributeImpl* a,
                      unsigned int index, std::size_t self) {
    const NodeImpl& view = node; // looks only: makes no element
    AttributeImpl* parent = nullptr;
    unsigned int parentIndex = kNoIndex;
    const bool hasParent = parentPlug(a, index, &parent, &parentIndex);
    if (const Connection* in = view.incoming(a, index)) {
        pushStep(work, *in->source.node, in->source.attribute, in->source.index, self);
    } else if (hasParent && view.incoming(parent, parentIndex)) {
        pushStep(work, node, parent, parentIndex, self);
    } else if (isArrayPlug(a, index) && !computedAttribute(node, a)) {
        // An input array is up to date when each of its elements is.
        forEachChildLastFirst(node, a, index, [&](AttributeImpl* e, unsigned int ei) {
            if (view.isDirty(e, ei)) pushStep(work, node, e, ei, self);
        });
    } else if (a->isCompound() && hasConnectedChild(view, a, index)) {
        for (auto it = a->children.rbegin(); it != a->children.rend(); ++it)
            if ((*it)->index >= 0) pushStep(work, node, it->get(), index, self);
    } else if (computedAttribute(node, a) && state().computeDepth >= kPulledComputes) {
        if (hasParent) pushInputsOf(work, node, parent, self);
        pushInputsOf(work, node, a, self);
    }
}

// Brings the plug up to date once its dependencies are. False when it stays out of date.
bool finish(NodeImpl& node, AttributeImpl* a, unsigned int index, bool dependencyFailed) {
    if (!node.alive()) return true;
    const NodeImpl& view = node;
    if (const Connection* in = view.incoming(a, index)) {
        if (dependencyFailed) return false;
        node.takeConnectedValue(a, index, *in->source.node, in->source.attribute, in->source.index);
        node.setClean(a, index);
    } else if (connectedThroughParent(view, a, index) ||
               (a->isCompound() && hasConnectedChild(view, a, index)) ||
               (isArrayPlug(a, index) && !computedAttribute(node, a))) {
        if (dependencyFailed) return false;
        node.setDirtyFlag(a, false, index);
    } else if (computedAttribute(node, a)) {
        // The value stays dirty unless compute marks it clean.
        if (dependencyFailed) return false;
        return succeeded(runCompute(node, a, index));
    } else {
        node.setClean(a, index);
    }
    return true;
}

bool failedAhead(const HostState& s, const PlugEnd& plug) {
    for (const PlugEnd& f : s.failedAhead)
        if (f == plug) return true;
    return false;
}

// ---- The common shapes, without the work list ----
//
// A plug computed from its own node's inputs, and a plug fed by a connection from a source
// that is current or computed so: the steps the work list would take, in its order, one
// fixed level deep. Any other shape (cycles, arrays, compounds fed through their children,
// deep nesting) goes to the work list.

// The work list would push nothing ahead of the plug, then run its compute.
bool computedAlone(const NodeImpl& node, const AttributeImpl* a, unsigned int index,
                   int computeDepth) {
    return computedAttribute(node, a) && !isArrayPlug(a, index) && computeDepth < kPulledComputes &&
           !node.incoming(a, index) && !connectedThroughParent(node, a, index) &&
           !(a->isCompound() && hasConnectedChild(node, a, index));
}

enum class Quick : unsigned char { NotTaken, Done, Failed };

// The plug is alive and dirty, and no evaluation failed it ahead.
Quick evaluateQuickly(HostState& s, NodeImpl& node, AttributeImpl* a, unsigned int index) {
    char& busy = node.evaluating(a, index); // not under way: evaluateAttribute refused that
    const NodeImpl& view = node;
    const Connection* in = view.incoming(a, index);
    if (!in) {
        if (!computedAlone(view, a, index, s.computeDepth)) return Quick::NotTaken;
        busy = 1;
        const bool ok = succeeded(runCompute(node, a, index));
        node.endEvaluating(a, index); // the element may be gone
        return ok ? Quick::Done : Quick::Failed;
    }
    NodeImpl& source = *in->source.node;
    AttributeImpl* sourceAttribute = in->source.attribute;
    const unsigned int sourceIndex = in->source.index;
    char& sourceBusy = source.evaluating(sourceAttribute, sourceIndex);
    // A source met again (a cycle), dead or clean gives its value as it stands.
    const bool compute =
        !sourceBusy && source.alive() && source.isDirty(sourceAttribute, sourceIndex);
    if (compute && !computedAlone(source, sourceAttribute, sourceIndex, s.computeDepth))
        return Quick::NotTaken;
    busy = 1;
    bool sourceFailed = false;
    if (compute) {
        sourceBusy = 1;
        sourceFailed = !succeeded(runCompute(source, sourceAttribute, sourceIndex));
        source.endEvaluating(sourceAttribute, sourceIndex);
    }
    // Looked at afresh: the compute may have rewired the plug or deleted its node.
    const bool ok = finish(node, a, index, sourceFailed);
    node.endEvaluating(a, index);
    return ok ? Quick::Done : Quick::Failed;
}

// The generic walk, for every shape: true when the plug asked for stays out of date.
// Flattened, as the dirty pass: its per-step look-ups are inlined.
[[gnu::flatten, gnu::noinline]] bool evaluateOnWorkList(HostState& s, NodeImpl& node,
                                                        AttributeImpl* a, unsigned int index) {
    std::vector<EvaluationStep>& work = s.evaluationWork;
    const std::size_t base = work.size(); // computes below pull with work lists of their own
    bool failed = false;
    pushStep(work, node, a, index, kNoStep);
    while (work.size() > base) {
        const std::size_t self = work.size() - 1;
        const EvaluationStep step = work[self];
        auto& busy = step.node->evaluating(step.attribute, step.index);
        if (!step.expanded) {
            // A plug already being evaluated is a cycle: its value is used as it stands.
            if (!step.node->alive() || !step.node->isDirty(step.attribute, step.index) || busy) {
                work.pop_back();
                continue;
            }
            busy = 1;
            work[self].expanded = true;
            work[self].failedBefore = s.failedComputes;
            pushDependencies(work, *step.node, step.attribute, step.index, self);
            continue;
        }
        work.pop_back();
        const bool ok = finish(*step.node, step.attribute, step.index, step.dependencyFailed);
        step.node->endEvaluating(step.attribute, step.index); // the element may be gone
        if (ok) continue;
        if (step.ahead) {
            // Not the compute's failure unless it reads the plug.
            s.failedComputes = step.failedBefore;
            s.failedAhead.push_back(PlugEnd{step.node, step.attribute, step.index});
            continue;
        }
        if (step.dependent == kNoStep)
            failed = true;
        else
            work[step.dependent].dependencyFailed = true;
    }
    return failed;
}

} // namespace

// Every read of a dirty input comes through here. Flattened too, all but the walk.
[[gnu::flatten]] MStatus evaluateAttribute(NodeImpl& node, AttributeImpl* a, unsigned int index) {
    if (!node.alive() || !node.isDirty(a, index)) return MStatus::kSuccess;
    // Asked for while its own evaluation is under way (a compute reading the plug it computes,
    // or one its value waits on): it has no value yet, and its old one would pass for current.
    if (node.isEvaluating(a, index)) [[unlikely]]
        return MStatus::kFailure;
    HostState& s = state();
    if (!s.failedAhead.empty() && failedAhead(s, PlugEnd{&node, a, index})) {
        ++s.failedComputes; // the compute reading it fails as that input did
        return s.failedStatus;
    }
    const Quick quick = evaluateQuickly(s, node, a, index);
    const bool failed =
        quick == Quick::NotTaken ? evaluateOnWorkList(s, node, a, index) : quick == Quick::Failed;
    if (s.computeDepth == 0) s.failedAhead.clear();
    return failed ? s.failedStatus : MStatus(MStatus::kSuccess);
}

} // namespace qelhost
