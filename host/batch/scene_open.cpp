#include "scene_open.h"

#include "batch_session.h"
#include "plugin_loading.h"
#include "scene_file_reader.h"
#include "scene_file_writer.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <algorithm>
#include <memory>

namespace qel::batch {

namespace {

std::string located(const std::string& fileName, const SceneMessage& m) {
    return "Scene file \"" + fileName + "\" line " + std::to_string(m.line) + ": " + m.message;
}

bool rebuild(std::string text, bool snapshot, ScenePlan* plan, SceneMessage* problem) {
    if (auto e = parseScene(std::make_shared<const std::string>(std::move(text)), plan)) {
        *problem = *e;
        return false;
    }
    if (auto e = validateScene(*plan, snapshot, nullptr)) {
        *problem = *e;
        return false;
    }
    if (auto e = buildScene(*plan)) {
        *problem = *e;
        return false;
    }
    return true;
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
        *error = located(fileName, *e) + " (the scene open before is restored)";
        qelhost::clearScene();
        ScenePlan restore;
        SceneMessage problem;
        if (!rebuild(previous, /*snapshot=*/true, &restore, &problem))
            *error += "; restoring it failed at line " + std::to_string(problem.line) + ": " +
                      problem.message;
        // The file the scene before came from still describes it: its nodes are the same,
        // made again under the same names.
        for (DocNode& n : previousDocument.nodes())
            if (n.known && !n.deleted) n.object = qelhost::findNode(n.name);
        session.document = std::move(previousDocument);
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
    return true;
}

} // namespace qel::batch
