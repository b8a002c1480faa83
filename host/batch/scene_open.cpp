#include "scene_open.h"

#include "batch_session.h"
#include "plugin_loading.h"
#include "scene_file_reader.h"
#include "scene_file_writer.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qel::batch {

namespace {

std::string located(const std::string& fileName, const SceneMessage& m) {
    return "Scene file \"" + fileName + "\" line " + std::to_string(m.line) + ": " + m.message;
}

// Puts a snapshot back, making whatever can be made; returns what could not be.
std::vector<std::string> restore(std::string text) {
    ScenePlan plan;
    std::optional<SceneMessage> problem =
        parseScene(std::make_shared<const std::string>(std::move(text)), &plan);
    if (!problem) problem = validateScene(plan, /*snapshot=*/true, nullptr);
    if (problem) return {"every node of it (" + problem->message + ")"};
    std::vector<SceneMessage> lost;
    (void)buildScene(plan, &lost);
    std::vector<std::string> out;
    for (SceneMessage& m : lost) {
        if (!m.message.empty() && m.message.back() == '.') m.message.pop_back();
        out.push_back(std::move(m.message));
    }
    return out;
}

} // namespace

bool openScene(Session& session, std::shared_ptr<const std::string> text,
               const std::string& fileName, std::string* error) {
    mel::Interpreter& in = session.interpreter();
    const Session::OpeningScene opening(session);
    ScenePlan plan;
    if (auto e = parseScene(std::move(text), &plan)) {
        *error = located(fileName, *e);
        return false;
    }
    std::vector<SceneMessage> warnings = std::move(plan.warnings);
    for (const PlannedRequirement& r : plan.requirements) {
        const LoadOutcome loaded = loadPluginByName(r.plugin);
        if (!loaded.ok) {
            // As the host does: its nodes stay unknown nodes, with their data.
            std::string why = loaded.error;
            if (!why.empty() && why.back() == '.') why.pop_back();
            warnings.push_back({r.line, why + "; its nodes are kept as unknown nodes"});
            plan.document.missingPlugins.push_back(r.plugin);
            continue;
        }
        qelhost::PluginInfo info;
        if (qelhost::pluginInfo(loaded.name, &info) && info.version != r.version)
            warnings.push_back({r.line, "the scene was saved with " + r.plugin + " " + r.version +
                                            "; version " + info.version + " is loaded"});
    }
    if (auto e = validateScene(plan, /*snapshot=*/false, &warnings)) {
        *error = located(fileName, *e);
        return false;
    }

    const std::string previous = writeHostScene(session.sceneName, SceneContent::Snapshot);
    SceneDocument previousDocument = std::move(session.document);
    session.document = SceneDocument();
    qelhost::clearScene();
    if (auto e = buildScene(plan)) {
        *error = located(fileName, *e);
        qelhost::clearScene();
        const std::vector<std::string> lost = restore(previous);
        // The file the scene before came from still describes it: its nodes are the same,
        // made again under the same names (one not made is gone from it too).
        auto& nodes = previousDocument.nodes();
        for (std::uint32_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i].known || nodes[i].deleted) continue;
            nodes[i].object = qelhost::findNode(nodes[i].name);
            if (nodes[i].object.isNull()) previousDocument.deleteNode(i);
        }
        session.document = std::move(previousDocument);
        if (lost.empty()) {
            *error += " (the scene open before is restored)";
            return false;
        }
        // The file's connections may no longer all stand: a save compares them with the scene.
        session.document.connectionsChanged = true;
        if (error->empty() || error->back() != '.') *error += '.';
        *error += " The scene open before could not be put back whole; lost: ";
        for (std::size_t i = 0; i < lost.size(); ++i)
            *error += (i ? "; " : "") + lost[i];
        *error += ".";
        // What is left must not be saved over the file it came from by a plain save: the
        // scene is untitled from now on, and a save asks for a name.
        if (!session.sceneName.empty())
            *error += " The scene is no longer \"" + session.sceneName +
                      "\": it is untitled, so that saving cannot write what is left over that "
                      "file (file -rename NAME, then file -save, saves it elsewhere).";
        session.sceneName.clear();
        return false;
    }
    noteBaselines(plan.document);
    session.document = std::move(plan.document);
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const SceneMessage& a, const SceneMessage& b) { return a.line < b.line; });
    for (const SceneMessage& w : warnings)
        in.warning(located(fileName, w));
    // What tools held of the scene that was open goes with it.
    session.releaseAllHolds();
    session.sceneName = fileName;
    session.sceneTime = SceneTime();
    return true;
}

} // namespace qel::batch
