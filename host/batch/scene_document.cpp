#include "scene_document.h"

#include "scene_file_grammar.h"
#include "scene_file_writer.h"

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>

namespace qel::batch {

SceneDocument::SceneDocument(std::shared_ptr<const std::string> text) : text_(std::move(text)) {
    const std::size_t end = text_->find('\n');
    crlf_ = end != std::string::npos && end > 0 && (*text_)[end - 1] == '\r';
    tailBegin_ = text_->size();
}

std::uint32_t SceneDocument::addStatement(const RawStatement& raw, StatementKind kind,
                                          std::uint32_t owner) {
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() - 1;
    if (raw.spanEnd - raw.spanBegin > kMax || statements_.size() >= kMax)
        throw std::length_error("a statement or the number of statements is too large");
    DocStatement s;
    s.spanBegin = raw.spanBegin;
    s.lead = static_cast<std::uint32_t>(raw.begin - raw.spanBegin);
    s.body = static_cast<std::uint32_t>(raw.end - raw.begin);
    s.tail = static_cast<std::uint32_t>(raw.spanEnd - raw.end);
    s.line = static_cast<std::uint32_t>(std::min<std::size_t>(raw.line, kMax));
    s.kind = kind;
    const auto index = static_cast<std::uint32_t>(statements_.size());
    statements_.push_back(s);
    if (owner != kNone) attach(index, owner);
    return index;
}

void SceneDocument::attach(std::uint32_t statement, std::uint32_t node) {
    DocNode& n = nodes_[node];
    statements_[statement].owner = node;
    if (n.last == kNone)
        n.first = statement;
    else
        statements_[n.last].nextOfOwner = statement;
    n.last = statement;
}

std::uint32_t SceneDocument::addNode(std::string name, std::string_view type, std::uint32_t parent,
                                     bool shared) {
    DocNode n;
    n.name = std::move(name);
    n.parent = parent;
    n.shared = shared;
    const auto made = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(std::move(n));
    if (!type.empty()) setNodeType(made, type);
    index(made);
    return made;
}

void SceneDocument::setNodeType(std::uint32_t node, std::string_view type) {
    auto it = typeIndex_.find(std::string(type));
    if (it == typeIndex_.end()) {
        it = typeIndex_.emplace(std::string(type), static_cast<std::uint32_t>(types_.size())).first;
        types_.emplace_back(type);
    }
    nodes_[node].type = it->second;
}

const std::string& SceneDocument::typeName(const DocNode& node) const {
    static const std::string unknown = "unknown";
    return node.type == kNone ? unknown : types_[node.type];
}

std::string_view SceneDocument::statementText(const DocStatement& s) const {
    if (s.rewritten != kNone) return pool_[s.rewritten];
    return text().substr(s.spanBegin + s.lead, s.body);
}

std::string_view SceneDocument::spanText(const DocStatement& s) const {
    return text().substr(s.spanBegin, std::size_t(s.lead) + s.body + s.tail);
}

void SceneDocument::writeStatement(std::string& out, const DocStatement& s,
                                   const std::string* replacement) const {
    if (!replacement && s.rewritten != kNone) replacement = &pool_[s.rewritten];
    if (s.added) {
        // Its own text holds its indentation.
        out += *replacement;
        out += lineEnd();
        return;
    }
    if (!replacement) {
        out += spanText(s);
        return;
    }
    out += text().substr(s.spanBegin, s.lead);
    out += *replacement;
    const std::string_view tail = text().substr(s.spanBegin + s.lead + s.body, s.tail);
    // A statement that shared its line with the next keeps a line of its own.
    out += tail.empty() ? std::string_view(lineEnd()) : tail;
}

std::string_view SceneDocument::tailText() const {
    return text().substr(tailBegin_);
}

// ---- names ----

void SceneDocument::index(std::uint32_t node) {
    auto [it, inserted] = byName_.emplace(nodes_[node].name, node);
    if (!inserted) {
        nodes_[node].nextSameName = it->second;
        it->second = node;
    }
}

void SceneDocument::unindex(std::uint32_t node) {
    const auto it = byName_.find(nodes_[node].name);
    if (it == byName_.end()) return;
    if (it->second == node) {
        if (nodes_[node].nextSameName == kNone)
            byName_.erase(it);
        else
            it->second = nodes_[node].nextSameName;
    } else {
        for (std::uint32_t i = it->second; i != kNone; i = nodes_[i].nextSameName)
            if (nodes_[i].nextSameName == node) {
                nodes_[i].nextSameName = nodes_[node].nextSameName;
                break;
            }
    }
    nodes_[node].nextSameName = kNone;
}

namespace {

// A namespace path's leading ':' says "from the root namespace", which is where every node
// here lives.
std::string_view withoutRootColon(std::string_view name) {
    return !name.empty() && name[0] == ':' ? name.substr(1) : name;
}

} // namespace

bool SceneDocument::matchesPath(std::uint32_t node, std::string_view path) const {
    // Compare from the end, component by component.
    const bool absolute = !path.empty() && path[0] == '|';
    if (absolute) path.remove_prefix(1);
    std::uint32_t at = node;
    while (!path.empty()) {
        if (at == kNone) return false;
        const std::size_t bar = path.rfind('|');
        const std::string_view component =
            withoutRootColon(bar == std::string_view::npos ? path : path.substr(bar + 1));
        if (component != nodes_[at].name) return false;
        path = bar == std::string_view::npos ? std::string_view() : path.substr(0, bar);
        at = nodes_[at].parent;
    }
    return !absolute || at == kNone;
}

std::uint32_t SceneDocument::find(std::string_view name, bool* ambiguous) const {
    if (ambiguous) *ambiguous = false;
    name = withoutRootColon(name);
    const std::size_t bar = name.rfind('|');
    const std::string_view shortName =
        withoutRootColon(bar == std::string_view::npos ? name : name.substr(bar + 1));
    const auto it = byName_.find(std::string(shortName));
    if (it == byName_.end()) return kNone;
    std::uint32_t found = kNone;
    for (std::uint32_t i = it->second; i != kNone; i = nodes_[i].nextSameName) {
        if (nodes_[i].deleted) continue;
        if (bar != std::string_view::npos && !matchesPath(i, name)) continue;
        if (found != kNone) {
            if (ambiguous) *ambiguous = true;
            return kNone;
        }
        found = i;
    }
    return found;
}

std::string SceneDocument::path(std::uint32_t node) const {
    std::string out;
    for (std::uint32_t at = node; at != kNone; at = nodes_[at].parent)
        out.insert(0, "|" + nodes_[at].name);
    return out;
}

std::string SceneDocument::displayName(std::uint32_t node) const {
    std::string name = nodes_[node].name;
    std::uint32_t at = nodes_[node].parent;
    while (true) {
        bool ambiguous = false;
        if (find(name, &ambiguous) == node || at == kNone) break;
        name = nodes_[at].name + "|" + name;
        at = nodes_[at].parent;
    }
    if (find(name) != node) return path(node);
    return name;
}

namespace {

// A name token's text with the path component that stands for `node` replaced by `name`;
// nullopt when no part of it stands for the node. `find` resolves a name as things are now.
template <typename Find>
std::optional<std::string> renamedToken(const std::string& text, std::uint32_t node,
                                        const std::string& name, const Find& find) {
    const std::size_t dot = text.find('.');
    const std::string nodePart = text.substr(0, dot);
    // Each prefix of the path ends at a '|' or at its end: the one naming the node is the
    // component to replace.
    for (std::size_t end = 1; end <= nodePart.size(); ++end) {
        if (end < nodePart.size() && nodePart[end] != '|') continue;
        if (find(std::string_view(nodePart).substr(0, end)) != node) continue;
        std::size_t begin = nodePart.rfind('|', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        if (begin < end && nodePart[begin] == ':') ++begin;
        return nodePart.substr(0, begin) + name + nodePart.substr(end) +
               (dot == std::string::npos ? std::string() : text.substr(dot));
    }
    return std::nullopt;
}

} // namespace

void SceneDocument::renameNode(std::uint32_t node, const std::string& name) {
    // The node and everything under it: their paths change.
    std::vector<bool> affected(nodes_.size(), false);
    affected[node] = true;
    for (std::size_t i = node + 1; i < nodes_.size(); ++i)
        if (nodes_[i].parent != kNone && affected[nodes_[i].parent]) affected[i] = true;
    auto touches = [&](const DocStatement& s) {
        switch (s.kind) {
        case StatementKind::CreateNode:
        case StatementKind::Select:
        case StatementKind::NodeValue:
            return s.owner != kNone && affected[s.owner];
        case StatementKind::ConnectAttr:
        case StatementKind::Reference:
            for (std::uint32_t r : s.refs)
                if (r != kNone && affected[r]) return true;
            return s.refs[1] != kNone &&
                   moreRefs_.count(static_cast<std::uint32_t>(&s - statements_.data()));
        default:
            return false;
        }
    };
    auto find = [this](std::string_view n) { return this->find(n); };
    std::vector<SceneToken> tokens;
    std::vector<std::pair<std::uint32_t, std::string>> rewrites;
    for (std::uint32_t i = 0; i < statements_.size(); ++i) {
        const DocStatement& s = statements_[i];
        if (!touches(s)) continue;
        const std::string_view text = statementText(s);
        SceneStatementReader reader(text);
        RawStatement raw;
        if (!reader.next(&raw, &tokens)) continue;
        const std::string_view command = rawTokenText(text, tokens[0]);
        std::string out;
        std::size_t copied = 0;
        for (std::size_t t = 1; t < tokens.size(); ++t) {
            const SceneToken& token = tokens[t];
            if (token.kind != SceneToken::Kind::String && token.kind != SceneToken::Kind::Word)
                continue;
            if (s.kind == StatementKind::CreateNode && t == 1) continue; // the type
            // A setAttr's values are no names: only its attribute may be.
            if (command == "setAttr" && token.kind == SceneToken::Kind::Word) continue;
            const std::string word = tokenText(text, token);
            if (token.kind == SceneToken::Kind::Word && isFlagWord(word)) continue;
            // A createNode's -n and -p name its node and its parent as things stood when it was
            // read (a short name may be taken by a later node too).
            std::uint32_t meant = kNone;
            if (s.kind == StatementKind::CreateNode && t >= 2) {
                const std::string flag(rawTokenText(text, tokens[t - 1]));
                if (flag == "-n" || flag == "-name") meant = s.owner;
                if (flag == "-p" || flag == "-parent") meant = nodes_[s.owner].parent;
            }
            const std::string whole = word.substr(0, word.find('.'));
            const auto replaced = renamedToken(word, node, name, [&](std::string_view n) {
                return meant != kNone && n == whole ? meant : find(n);
            });
            if (!replaced) continue;
            out += text.substr(copied, token.offset - copied);
            out += token.kind == SceneToken::Kind::String ? scene_grammar::quoted(*replaced)
                                                          : *replaced;
            copied = token.offset + token.length;
            if (command == "setAttr") break;
        }
        if (copied == 0) continue;
        out += text.substr(copied);
        rewrites.emplace_back(i, std::move(out));
    }
    for (auto& [statement, text] : rewrites)
        rewrite(statement, std::move(text));
    unindex(node);
    nodes_[node].name = name;
    index(node);
}

// ---- changes ----

void SceneDocument::deleteNode(std::uint32_t node) {
    // Children go with their parent: one pass over the nodes made after it (a child is always
    // made after its parent), no recursion.
    std::vector<bool> doomed(nodes_.size(), false);
    doomed[node] = true;
    for (std::size_t i = node + 1; i < nodes_.size(); ++i)
        if (nodes_[i].parent != kNone && doomed[nodes_[i].parent]) doomed[i] = true;
    for (std::size_t i = node; i < nodes_.size(); ++i)
        if (doomed[i] && !nodes_[i].deleted) {
            nodes_[i].deleted = true;
            unindex(static_cast<std::uint32_t>(i));
        }
}

void SceneDocument::rewrite(std::uint32_t statement, std::string text) {
    DocStatement& s = statements_[statement];
    if (s.rewritten == kNone) {
        s.rewritten = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(std::move(text));
    } else {
        pool_[s.rewritten] = std::move(text);
    }
}

std::uint32_t SceneDocument::addText(std::uint32_t node, std::string text, StatementKind kind) {
    DocStatement s;
    s.added = true;
    s.kind = kind;
    s.rewritten = static_cast<std::uint32_t>(pool_.size());
    pool_.push_back(std::move(text));
    const auto index = static_cast<std::uint32_t>(statements_.size());
    statements_.push_back(s);
    if (node != kNone) attach(index, node);
    return index;
}

void SceneDocument::addReference(std::uint32_t statement, std::uint32_t node) {
    DocStatement& s = statements_[statement];
    for (std::uint32_t& r : s.refs) {
        // A connection names its node at each end, a node's connection to itself twice: an
        // end left unset stands for a node outside the file.
        if (r == node && s.kind != StatementKind::ConnectAttr) return;
        if (r == kNone) {
            r = node;
            return;
        }
    }
    moreRefs_[statement].push_back(node);
}

void SceneDocument::indexConnections() const {
    const auto count = static_cast<std::uint32_t>(statements_.size());
    auto isConnection = [this](std::uint32_t s) {
        return statements_[s].kind == StatementKind::ConnectAttr;
    };
    // The nodes a connection is listed under: each once, a connection to itself too.
    auto ends = [this](std::uint32_t s) {
        const std::uint32_t* r = statements_[s].refs;
        return std::array<std::uint32_t, 2>{r[0], r[1] == r[0] ? kNone : r[1]};
    };
    if (byNodeStart_.empty()) {
        // Counted, then placed: two passes, one array.
        byNodeStart_.assign(nodes_.size() + 1, 0);
        for (std::uint32_t s = 0; s < count; ++s)
            if (isConnection(s))
                for (std::uint32_t r : ends(s))
                    if (r != kNone) ++byNodeStart_[r + 1];
        for (std::size_t n = 1; n < byNodeStart_.size(); ++n)
            byNodeStart_[n] += byNodeStart_[n - 1];
        byNode_.assign(byNodeStart_.back(), kNone);
        std::vector<std::uint32_t> next(byNodeStart_.begin(), byNodeStart_.end() - 1);
        for (std::uint32_t s = 0; s < count; ++s) {
            if (!isConnection(s)) continue;
            for (std::uint32_t r : ends(s))
                if (r != kNone) byNode_[next[r]++] = s;
            if (statements_[s].refs[1] == kNone) loose_.push_back(s);
        }
        connectionsIndexed_ = count;
        return;
    }
    for (std::uint32_t s = connectionsIndexed_; s < count; ++s) {
        if (!isConnection(s)) continue;
        for (std::uint32_t r : ends(s))
            if (r != kNone) laterByNode_[r].push_back(s);
        if (statements_[s].refs[1] == kNone) loose_.push_back(s);
    }
    connectionsIndexed_ = count;
}

std::vector<std::uint32_t> SceneDocument::connectionsOf(std::uint32_t node) const {
    indexConnections();
    std::vector<std::uint32_t> out;
    if (node + 1 < byNodeStart_.size())
        out.assign(byNode_.begin() + byNodeStart_[node], byNode_.begin() + byNodeStart_[node + 1]);
    const auto later = laterByNode_.find(node);
    if (later != laterByNode_.end())
        out.insert(out.end(), later->second.begin(), later->second.end());
    return out;
}

std::vector<std::uint32_t> SceneDocument::looseConnections() const {
    indexConnections();
    return loose_;
}

bool SceneDocument::namesDeletedNode(std::uint32_t statement) const {
    const DocStatement& s = statements_[statement];
    for (std::uint32_t r : s.refs)
        if (r != kNone && nodes_[r].deleted) return true;
    if (s.refs[1] == kNone) return false;
    const auto it = moreRefs_.find(statement);
    if (it == moreRefs_.end()) return false;
    for (std::uint32_t n : it->second)
        if (nodes_[n].deleted) return true;
    return false;
}

} // namespace qel::batch
