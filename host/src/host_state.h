// Process-wide state of the stand-in host.
#pragma once

#include "object_model.h"

#include <qelhost/scene.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qelhost {

struct HostState {
    std::vector<std::unique_ptr<NodeTypeImpl>> types;
    std::vector<Ref<NodeImpl>> nodes; // creation order
    std::unordered_map<std::string, NodeImpl*> nodesByName;
    std::vector<std::pair<PlugEnd, PlugEnd>> connections; // (source, destination)
    NodeTypeImpl* initializing = nullptr;                 // the type whose initializer is running
    DirtyObserver dirtyObserver;
    unsigned int epoch = 0;

    NodeTypeImpl* findType(const std::string& name) const;
    NodeTypeImpl* findType(const MTypeId& id) const;
};

HostState& state();

// Evaluation (evaluation.cpp).
void evaluateAttribute(NodeImpl& node, AttributeImpl* attribute);
void propagateDirty(NodeImpl& node, AttributeImpl* attribute);
// A new value was stored: it is clean, and what it affects is dirty.
void valueChanged(NodeImpl& node, AttributeImpl* attribute);

MPlug makePlug(NodeImpl* node, AttributeImpl* attribute);
PlugEnd plugEnd(const MPlug& plug);

// Registers a node type; runs its initializer (node_types.cpp).
MStatus registerNodeType(PluginImpl* plugin, const std::string& name, const MTypeId& id,
                         MCreatorFunction creator, MInitializeFunction initializer,
                         const std::string& classification);
MStatus deregisterNodeType(PluginImpl* plugin, const MTypeId& id);

} // namespace qelhost
