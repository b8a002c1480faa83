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

// Nodes entered by one search. Typical graphs above a shader hold a handful of nodes: those
// are kept in a short list; past that, they are hashed by the host's object hash.
class EnteredNodes {
public:
    // True when the node was not entered before; it is entered from now on.
    bool enter(const MObject& node) {
        if (hashed_.empty()) {
            for (const MObject& n : few_)
                if (n == node) return false;
            if (few_.size() < kFew) {
                few_.push_back(node);
                return true;
            }
            for (const MObject& n : few_)
                hashed_.emplace(MObjectHandle(n).hashCode(), n);
        }
        const unsigned int code = MObjectHandle(node).hashCode();
        const auto range = hashed_.equal_range(code);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == node) return false;
        hashed_.emplace(code, node);
        return true;
    }

private:
    static constexpr std::size_t kFew = 16;
    std::vector<MObject> few_;
    std::unordered_multimap<unsigned int, MObject> hashed_;
};

// One level of the walk: the sources feeding a plug, or the connected plugs of a node.
struct Frame {
    MPlugArray plugs;
    unsigned int next = 0;
    bool sources = true;
};

} // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as callers have always passed it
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
            MObject node = current.node(nullptr);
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
