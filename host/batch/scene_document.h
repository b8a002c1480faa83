// The scene file a scene was opened from, kept so that saving writes every statement back in
// its order and verbatim, except where a command changed what it says; and the nodes the
// host has no type for (unknown nodes), which live only here.
//
// The file's text is held once; each statement is a place in it (no copy per statement),
// attached to the node it is about. Nodes of registered types are the host's nodes: the
// document links to them and notes their values at open, so a save can tell which values a
// command changed and regenerate only those statements. Unknown nodes keep their type name,
// parent and statements; commands read and change them here (getAttr of a value the file
// stored, setAttr, delete, rename, connections by name).
#pragma once

#include "scene_file_syntax.h"

#include <maya/MObject.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qel::batch {

enum class StatementKind : std::uint8_t {
    Requires,    // requires …
    CreateNode,  // starts its node's statements
    Select,      // select -ne NODE: the statements after it are about NODE
    NodeValue,   // setAttr on the current node, addAttr, lockNode … (owned by the node)
    ConnectAttr, // a connection, between any two nodes, kept by name
    Reference,   // a statement naming nodes elsewhere (relationship, parent, absolute setAttr)
    Other,       // currentUnit, fileInfo, file, dataStructure …: kept as written
};

constexpr std::uint32_t kNone = 0xffffffffu;

struct DocStatement {
    std::size_t spanBegin = 0;
    std::uint32_t lead = 0; // span start to statement start (indentation, comments)
    std::uint32_t body = 0; // the statement itself, ';' included
    std::uint32_t tail = 0; // the line end after it
    std::uint32_t line = 0;
    std::uint32_t owner = kNone;       // the node it belongs to
    std::uint32_t nextOfOwner = kNone; // the owner's next statement
    std::uint32_t rewritten = kNone;   // index of its new text in the document's pool
    StatementKind kind = StatementKind::Other;
    std::uint32_t refs[2] = {kNone, kNone}; // nodes a connection or reference names
    bool dropped = false;                   // taken out by a command (e.g. disconnectAttr)
    bool added = false;                     // made by a command: its text is in the pool, no span
};

struct DocNode {
    std::string name;           // short name, as it is now
    std::uint32_t type = kNone; // into the document's type names; kNone: a shared node the
                                // file refers to but never creates
    std::uint32_t parent = kNone;
    std::uint32_t first = kNone, last = kNone; // its statements
    std::uint32_t nextSameName = kNone;
    std::uint32_t baseline = kNone; // known nodes: first of their value hashes at open
    MObject object;                 // known nodes: the host's node
    bool known = false;
    bool shared = false; // `:name` or createNode -s: the host's own node
    bool deleted = false;
};

class SceneDocument {
public:
    SceneDocument() = default;
    explicit SceneDocument(std::shared_ptr<const std::string> text);

    bool empty() const { return !text_; }
    std::string_view text() const { return text_ ? std::string_view(*text_) : std::string_view(); }

    // ---- building (the reader) ----
    std::uint32_t addStatement(const RawStatement& raw, StatementKind kind, std::uint32_t owner);
    // A node by its file name; `shared` for `:name`. Returns its index.
    std::uint32_t addNode(std::string name, std::string_view type, std::uint32_t parent,
                          bool shared);
    void attach(std::uint32_t statement, std::uint32_t node);
    void setNodeType(std::uint32_t node, std::string_view type);
    void setTail(std::size_t tailBegin) { tailBegin_ = tailBegin; }
    std::vector<DocNode>& nodes() { return nodes_; }
    const std::vector<DocNode>& nodes() const { return nodes_; }
    std::vector<DocStatement>& statements() { return statements_; }
    const std::vector<DocStatement>& statements() const { return statements_; }
    const std::string& typeName(const DocNode& node) const;

    // The statement's text as it stands (as written, or as a command rewrote it), and its
    // span as written.
    std::string_view statementText(const DocStatement& s) const;
    std::string_view spanText(const DocStatement& s) const;
    // What a save writes for it now: the span, with the statement's text replaced by
    // `replacement` or else by what a command rewrote it to. An added statement's own text
    // holds its indentation.
    void writeStatement(std::string& out, const DocStatement& s,
                        const std::string* replacement = nullptr) const;
    std::string_view tailText() const;
    // "\r\n" when the file's lines end so, else "\n".
    const char* lineEnd() const { return crlf_ ? "\r\n" : "\n"; }

    // ---- names ----
    // A node by name: `name`, `:name`, `ns:name`, `|a|b` or `a|b`. kNone when none (or
    // deleted); *ambiguous set when several match.
    std::uint32_t find(std::string_view name, bool* ambiguous = nullptr) const;
    // The name ls shows: the short name, or the shortest path that tells it apart.
    std::string displayName(std::uint32_t node) const;
    std::string path(std::uint32_t node) const;
    // Renames the node, and writes anew every statement that names it or a node under it
    // (createNode -n/-p, select, connections, references, a setAttr's attribute).
    void renameNode(std::uint32_t node, const std::string& name);

    // ---- changes ----
    // Deletes the node, its children and every connection or reference statement naming it.
    void deleteNode(std::uint32_t node);
    // Replaces a statement's text (without its indentation and line end).
    void rewrite(std::uint32_t statement, std::string text);
    // A new statement about `node`, written after its last one; kNone: at the file's end.
    std::uint32_t addText(std::uint32_t node, std::string text, StatementKind kind);
    const std::string& pooled(std::uint32_t index) const { return pool_[index]; }

    // Nodes named by a connection or reference statement; noted by the reader.
    void addReference(std::uint32_t statement, std::uint32_t node);
    bool namesDeletedNode(std::uint32_t statement) const;
    // The connectAttr statements naming the node at either end, in their order (dropped ones
    // included), found through an index rather than by reading every statement; and those
    // with an end on no node of the document (a referenced file's node, or one a command made
    // since).
    std::vector<std::uint32_t> connectionsOf(std::uint32_t node) const;
    std::vector<std::uint32_t> looseConnections() const;

    // Connections between nodes of registered types were changed by a command since the file
    // opened: a save compares the file's with the host's.
    bool connectionsChanged = false;
    // Some connection runs from an unknown node (or one not in the scene) into a plug-in's
    // node: reading what it feeds needs a check (see refuseUnknownInputs).
    bool unknownFeedsKnown = false;
    // Known nodes' values at open (hashes), see DocNode::baseline.
    std::vector<std::uint64_t> baselines;
    // Where nodes made by commands go: after this statement (the last about a node).
    std::uint32_t lastNodeStatement = kNone;
    // Plug-ins a requires line names that were not found.
    std::vector<std::string> missingPlugins;

private:
    void index(std::uint32_t node);
    void unindex(std::uint32_t node);
    bool matchesPath(std::uint32_t node, std::string_view path) const;

    std::shared_ptr<const std::string> text_;
    std::vector<DocStatement> statements_;
    std::vector<DocNode> nodes_;
    std::vector<std::string> types_;
    std::unordered_map<std::string, std::uint32_t> typeIndex_;
    // Short name to the first node of that name (others chained by nextSameName).
    std::unordered_map<std::string, std::uint32_t> byName_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> moreRefs_; // past two
    std::vector<std::string> pool_;
    // The connection index, built when first asked and brought up to date with the
    // statements added since: the file's as one array per node (offsets into `byNode_`), later
    // ones by node.
    void indexConnections() const;
    mutable std::uint32_t connectionsIndexed_ = 0;
    mutable std::vector<std::uint32_t> byNodeStart_, byNode_, loose_;
    mutable std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> laterByNode_;
    std::size_t tailBegin_ = 0;
    bool crlf_ = false;
};

} // namespace qel::batch
