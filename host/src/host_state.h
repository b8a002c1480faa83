// Process-wide state of the stand-in host.
#pragma once

#include "object_model.h"

#include <qelhost/scene.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace qelhost {

class CommandInterpreter;

// One pending step of a dirty-propagation pass (evaluation.cpp).
struct DirtyTask {
    enum class Kind : unsigned char { Mark, MarkParent, From };
    NodeImpl* node;
    AttributeImpl* attribute;
    unsigned int index; // the element's logical index, or kNoIndex
    Kind kind;
};

// What one dirty pass marked, kept so that the same change on an unchanged graph marks the
// same plugs without walking it again (evaluation.cpp). A pass marks dirty and nothing else
// when no observer watches, and where it goes depends only on the changed plug, whether that
// plug was out of date, and the graph's shape (topologyGeneration).
struct DirtyPlan {
    NodeImpl* node = nullptr;
    AttributeImpl* attribute = nullptr;
    unsigned int index = kNoIndex;
    bool startDirty = false;
    unsigned long long generation = 0; // never current: a plan not yet recorded
    std::vector<char*> marks;          // the dirty flags the pass set
};

// One plug of an evaluation in progress (evaluation.cpp).
struct EvaluationStep {
    NodeImpl* node;
    AttributeImpl* attribute;
    unsigned int index;    // the element's logical index, or kNoIndex
    std::size_t dependent; // the step that waits for this one; npos for the plug asked for
    bool expanded;         // its dependencies are pushed above it
    bool dependencyFailed;
    // Brought up to date ahead of a deep compute that may not read it: its failure is not the
    // compute's (a read of it fails the compute then).
    bool ahead;
    unsigned long failedBefore; // failed computes counted when it was expanded
};

// The numbers a default name stem has given out: all below `next` are taken or in `freed`.
struct NameNumbers {
    unsigned long next = 1;
    std::priority_queue<unsigned long, std::vector<unsigned long>, std::greater<>> freed;
};

struct HostState {
    std::vector<std::unique_ptr<NodeTypeImpl>> types;
    // Nodes in creation order; the scene holds one reference to each.
    NodeImpl* firstNode = nullptr;
    NodeImpl* lastNode = nullptr;
    std::unordered_map<std::string, NodeImpl*> nodesByName;
    std::unordered_map<std::string, NameNumbers> nameNumbers; // by stem
    // Connections in the order they were made; the scene owns them.
    Connection* firstConnection = nullptr;
    Connection* lastConnection = nullptr;
    NodeTypeImpl* initializing = nullptr; // the type whose initializer is running
    DirtyObserver dirtyObserver;
    unsigned int epoch = 0;
    // Work lists of dirty passes and evaluations, shared by nested runs (each works above the
    // entries it found) and kept between runs, so a change allocates nothing once they grew.
    std::vector<DirtyTask> dirtyWork;
    std::vector<EvaluationStep> evaluationWork;
    // The latest dirty passes, replaced in turn.
    std::array<DirtyPlan, 4> dirtyPlans;
    std::size_t nextDirtyPlan = 0;
    int computeDepth = 0; // computes running, nested through the data block's pulls
    // Other host calls into plug-ins' code running now: entry points, creators, callbacks,
    // post-constructors, destructors. While any of them or a compute runs, that code and the
    // host call around it hold nodes and the plug-in's library (insidePluginCall).
    int pluginCalls = 0;
    // Creators, post-constructors and destructors running, nested through the nodes their
    // commands create: bounded (createNode).
    int creationContexts = 0;
    bool clearing = false; // clearScene runs: every node goes, none is made
    // Plugs brought up to date ahead of a deep compute that could not be, while the outermost
    // evaluation runs: a read of one fails at once instead of trying again.
    std::vector<PlugEnd> failedAhead;
    // The latest compute that failed, and how many have.
    unsigned long failedComputes = 0;
    Ref<NodeImpl> failedNode;
    AttributeImpl* failedAttribute = nullptr;
    unsigned int failedIndex = kNoIndex;
    MStatus failedStatus;

    NodeTypeImpl* findType(const std::string& name) const;
    NodeTypeImpl* findType(const MTypeId& id) const;
};

HostState& state();

// Counts a call in progress for its length.
class ScopedCount {
public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& count_;
};

// Evaluation (evaluation.cpp). Brings the value up to date; a failure is the status of the
// compute that failed on the way (recorded in HostState), and the value stays out of date.
// A dirty plug whose own evaluation is under way (NodeImpl::isEvaluating) fails with
// kFailure, no compute failed.
// `index` names the element of the array the attribute is or lies inside.
MStatus evaluateAttribute(NodeImpl& node, AttributeImpl* attribute, unsigned int index = kNoIndex);
void propagateDirty(NodeImpl& node, AttributeImpl* attribute, unsigned int index = kNoIndex);
// A new value was stored: it is clean, and what it affects is dirty.
void valueChanged(NodeImpl& node, AttributeImpl* attribute, unsigned int index = kNoIndex);

MPlug makePlug(NodeImpl* node, AttributeImpl* attribute, unsigned int index = kNoIndex);
// The plug's node, attribute and element; a null attribute when the plug names nothing the
// node has (or an index on an attribute in no array).
PlugEnd plugEnd(const MPlug& plug);
// The same, inline: plug-ins ask plugs for values and connections inside every compute.
inline PlugEnd plugEndInline(const MPlug& plug) {
    PlugEnd end;
    end.node = nodeOf(QelHostAccess::node(plug));
    end.attribute = attributeOf(QelHostAccess::attribute(plug));
    end.index = QelHostAccess::index(plug);
    if (end.node && (!end.attribute || !end.node->type()->owns(end.attribute)))
        end.attribute = nullptr;
    if (end.attribute && end.index != kNoIndex && !end.attribute->arrayRoot)
        end.attribute = nullptr;
    return end;
}
// The plug a plug belongs to: an element's array, or the compound holding it (at the same
// element). False at the top.
bool parentPlug(const AttributeImpl* a, unsigned int index, AttributeImpl** parent,
                unsigned int* parentIndex);

// Registers a node type; runs its initializer (node_types.cpp).
MStatus registerNodeType(PluginImpl* plugin, const std::string& name, const MTypeId& id,
                         MCreatorFunction creator, MInitializeFunction initializer,
                         const std::string& classification);
MStatus deregisterNodeType(PluginImpl* plugin, const MTypeId& id);

// Plug-ins' commands (api_command.cpp). Registration is refused for a name the registry or
// the installed interpreter has.
// A syntax function runs once, here.
MStatus registerPluginCommand(PluginImpl* plugin, const std::string& name, MCreatorFunction creator,
                              MCreateSyntaxFunction syntax);
MStatus deregisterPluginCommand(PluginImpl* plugin, const std::string& name);
// The plug-in's commands go, and so do its commands kept for undo and redo.
void dropPluginCommands(PluginImpl& plugin);
// Whether a command of the plug-in (its doIt, undoIt or redoIt) runs; *command names it.
bool pluginCommandRunning(const PluginImpl& plugin, std::string* command);
// Whether `undo` (`redo`) runs a command's undoIt (redoIt) now: MGlobal::isUndoing and
// isRedoing.
bool undoRunning();
bool redoRunning();
// The innermost plug-in command running (its doIt, undoIt or redoIt), or empty.
const std::string& runningCommandName();
// A command's argument that is a flag: a dash and a name, not a negative number
// (api_arg_list.cpp).
bool looksLikeFlag(const std::string& text);
// Tells a newly installed interpreter of the commands registered already.
void announcePluginCommands(CommandInterpreter& interpreter);

} // namespace qelhost
