#include "upstream_search.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MObjectHandle.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace qel {

namespace {

// Nodes entered by one search, hashed by the host's object hash.
class EnteredNodes {
public:
    // True when the node was not entered before; it is entered from now on.
    bool enter(const MObject& node) {
        const MObjectHandle handle(node);
        const auto range = entered_.equal_range(handle.hashCode());
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == node) return false;
        entered_.emplace(handle.hashCode(), node);
        return true;
    }

private:
    std::unordered_multimap<unsigned int, MObject> entered_;
};

// One level of the walk: the sources feeding a plug, or the connected plugs of a node.
struct Frame {
    MPlugArray plugs;
    unsigned int next = 0;
    bool sources = true;
};

} // namespace

MObject findUpstreamNode(MPlug plug, const char* typeName, bool asSrc, bool asDst) {
    EnteredNodes entered;
    // An explicit stack: long chains upstream must not exhaust the thread's stack.
    std::vector<Frame> stack(1);
    plug.connectedTo(stack.back().plugs, asDst, asSrc, nullptr);

    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.plugs.length()) {
            stack.pop_back();
            continue;
        }
        const MPlug current = top.plugs[top.next++];
        if (top.sources) {
            const MObject node = current.node(nullptr);
            MFnDependencyNode fn(node, nullptr);
            if (std::strcmp(fn.typeName(nullptr).asChar(), typeName) == 0) return node;
            if (!entered.enter(node)) continue;
            Frame above;
            above.sources = false;
            fn.getConnections(above.plugs);
            stack.push_back(std::move(above));
        } else {
            Frame feeding;
            current.connectedTo(feeding.plugs, true, false, nullptr);
            stack.push_back(std::move(feeding));
        }
    }
    return MObject::kNullObj;
}

} // namespace qel
