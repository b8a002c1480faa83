#include "upstream_search.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

namespace {

// Nodes entered by one search. Typical graphs above a shader hold a handful of nodes: those
// are kept in a short list; past that, they are hashed by name (node names are unique in a
// scene) and identity is confirmed with MObject's comparison.
class EnteredNodes {
public:
    void clear() {
        few_.clear();
        if (!hashed_.empty()) hashed_.clear();
    }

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
                hashed_.emplace(nameHash(n), n);
        }
        const std::size_t code = nameHash(node);
        const auto range = hashed_.equal_range(code);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == node) return false;
        hashed_.emplace(code, node);
        return true;
    }

private:
    static std::size_t nameHash(const MObject& node) {
        const MFnDependencyNode fn(node, nullptr);
        const MString name = fn.name(nullptr);
        return std::hash<std::string_view>()(std::string_view(name.asChar(), name.length()));
    }

    static constexpr std::size_t kFew = 16;
    std::vector<MObject> few_;
    std::unordered_multimap<std::size_t, MObject> hashed_;
};

// One level of the walk: the sources feeding a plug, or the connected plugs of a node.
struct Frame {
    MPlugArray plugs;
    unsigned int next = 0;
    bool sources = true;
};

// The working memory of a search. The shader searches two or three times per evaluation:
// the memory is kept between searches (emptied, its capacity kept), so a search on a
// familiar graph allocates nothing.
struct Walk {
    EnteredNodes entered;
    // An explicit stack, frames[0, depth): long chains upstream must not exhaust the
    // thread's stack.
    std::vector<Frame> frames;
    std::size_t depth = 0;
    bool busy = false;

    Frame& push(bool sources) {
        if (depth == frames.size()) frames.emplace_back();
        Frame& f = frames[depth++];
        f.plugs.clear();
        f.next = 0;
        f.sources = sources;
        return f;
    }

    // Lets go of the handles the search held.
    void reset() {
        for (std::size_t i = 0; i < depth; ++i)
            frames[i].plugs.clear();
        depth = 0;
        entered.clear();
    }
};

MObject search(Walk& walk, const MPlug& plug, const char* typeName, bool asSrc, bool asDst) {
    plug.connectedTo(walk.push(true).plugs, asDst, asSrc, nullptr);
    while (walk.depth > 0) {
        Frame& top = walk.frames[walk.depth - 1];
        if (top.next >= top.plugs.length()) {
            --walk.depth;
            continue;
        }
        const MPlug& current = top.plugs[top.next++];
        if (top.sources) {
            MObject node = current.node(nullptr);
            MFnDependencyNode fn(node, nullptr);
            if (std::strcmp(fn.typeName(nullptr).asChar(), typeName) == 0) return node;
            if (!walk.entered.enter(node)) continue;
            fn.getConnections(walk.push(false).plugs);
        } else {
            // `current` lives in a frame below the one pushed here; frames move when the
            // stack grows, so take what is needed first.
            const MPlug feeding = current;
            feeding.connectedTo(walk.push(true).plugs, true, false, nullptr);
        }
    }
    return MObject::kNullObj;
}

} // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as callers have always passed it
MObject findUpstreamNode(MPlug plug, const char* typeName, bool asSrc, bool asDst) {
    static Walk shared;
    // The host calls one node at a time; a search started while another runs gets its own.
    Walk local;
    Walk& walk = shared.busy ? local : shared;
    walk.busy = true;
    MObject found = search(walk, plug, typeName, asSrc, asDst);
    walk.reset();
    walk.busy = false;
    return found;
}

} // namespace qel
