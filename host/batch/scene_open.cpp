#include "scene_open.h"

#include "batch_session.h"
#include "plugin_loading.h"
#include "scene_file_reader.h"
#include "scene_file_writer.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>

namespace qel::batch {

namespace {

std::string located(const std::string& fileName, const SceneMessage& m) {
    return "Scene file \"" + fileName + "\" line " + std::to_string(m.line) + ": " + m.message;
}

bool rebuild(std::string_view text, bool snapshot, ScenePlan* plan, SceneMessage* problem) {
    if (auto e = parseScene(text, plan)) {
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

bool openScene(Session& session, std::string_view text, const std::string& fileName,
               std::string* error) {
    mel::Interpreter& in = session.interpreter();
    const Session::OpeningScene opening(session);
    ScenePlan plan;
    if (auto e = parseScene(text, &plan)) {
        *error = located(fileName, *e);
        return false;
    }
    for (const PlannedRequirement& r : plan.requirements) {
        const LoadOutcome loaded = loadPluginByName(r.plugin);
        if (!loaded.ok) {
            *error = located(fileName, {r.line, loaded.error});
            return false;
        }
        qelhost::PluginInfo info;
        if (qelhost::pluginInfo(loaded.name, &info) && info.version != r.version)
            in.warning(located(fileName,
                               {r.line, "the scene was saved with " + r.plugin + " " + r.version +
                                            "; version " + info.version + " is loaded"}));
    }
    std::vector<SceneMessage> warnings;
    if (auto e = validateScene(plan, /*snapshot=*/false, &warnings)) {
        *error = located(fileName, *e);
        return false;
    }

    const std::string previous = writeScene(session.sceneName, SceneContent::Snapshot);
    qelhost::clearScene();
    if (auto e = buildScene(plan)) {
        *error = located(fileName, *e) + " (the scene open before is restored)";
        qelhost::clearScene();
        ScenePlan restore;
        SceneMessage problem;
        if (!rebuild(previous, /*snapshot=*/true, &restore, &problem))
            *error += "; restoring it failed at line " + std::to_string(problem.line) + ": " +
                      problem.message;
        return false;
    }
    for (const SceneMessage& w : warnings)
        in.warning(located(fileName, w));
    // What tools held of the scene that was open goes with it.
    session.releaseAllHolds();
    session.sceneName = fileName;
    return true;
}

} // namespace qel::batch
