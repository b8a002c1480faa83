// One run of the batch host: the MEL interpreter with the host's commands, wired to the
// stand-in host so that plug-ins' own MEL runs through it too, and the state the commands
// share (the scene's file name, what tools hold of the scene). Tools add their own commands
// to the interpreter's command table.
//
// The host's scene and plug-ins are process-wide: one Session at a time. Ending a session
// gives back what tools hold, deletes every node, unloads every plug-in and puts back the
// host's interpreter from before.
#pragma once

#include "attribute_values.h"
#include "mel_host_bridge.h"
#include "mel_interpreter.h"
#include "scene_document.h"

#include <qelhost/scene.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel::batch {

// The scene's current time and playback range, as a new scene of the host's API-500 era
// starts them. Nothing here is animated: scripts read and set them, and nothing else changes.
struct SceneTime {
    double current = 1;
    double minTime = 1; // the playback range
    double maxTime = 24;
    double animationStart = 1; // the animation range, which holds the playback range
    double animationEnd = 48;
    double by = 1; // the playback step
    std::string loop = "continuous";
};
class OpenFiles;

class Session {
public:
    Session(std::ostream& out, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    mel::Interpreter& interpreter() { return interpreter_; }

    // A -c argument: text given directly. Returns success: no error ended it, and none was
    // shown for a command a plug-in ran on the way.
    bool runCommands(std::string_view text);
    // A script file named on the command line; success as for runCommands.
    bool runScriptFile(const std::string& path);

    // The files its scripts opened (fopen), closed as the session ends.
    OpenFiles& openFiles() { return *openFiles_; }

    // The scene's file name ("" until named by file -rename or -open).
    std::string sceneName;
    // The file the scene was opened from, and its unknown nodes (empty for a new scene).
    SceneDocument document;
    // Back to a new scene's as the scene is replaced (file -new, file -open).
    SceneTime sceneTime;

    // What a tool keeps of the scene or of a plug-in beyond the host's nodes (a hold on a
    // table a plug-in made, say): given back when the scene goes and before the plug-in does.
    class Holds {
    public:
        virtual ~Holds() = default;
        // Before file -new empties the scene, after file -open replaced it, and as the
        // session ends.
        virtual void releaseAll() = 0;
        // Before unloadPlugin unloads `plugin`.
        virtual void releaseFor(const std::string& plugin) = 0;
    };
    // The session keeps them for its length.
    template <typename H> H& addHolds(std::unique_ptr<H> holds) {
        H& added = *holds;
        holds_.push_back(std::move(holds));
        return added;
    }
    void releaseAllHolds();
    void releaseHoldsFor(const std::string& plugin);

    // A tool's command that changes the scene: refused as the host's own are while a scene
    // file opens (see OpeningScene).
    void addSceneChangingCommand(const std::string& command) { sceneChanging_.insert(command); }

    // A tool's word on failed computes of the nodes it knows, added to getAttr's error.
    void addComputeFailureHint(ComputeFailureHint hint) { hints_.push_back(std::move(hint)); }
    // Every hint's sentence for the failed plug, joined.
    std::string computeFailureHint(const MPlug& failed) const;

    // Empties the scene as file -new does: the holds go, then every node.
    void newScene();

    // See qelhost::insidePluginCall.
    bool insidePluginCall() const { return qelhost::insidePluginCall(); }

    // While a scene file opens (and while the scene before is put back), commands that plug-ins
    // run may look at the scene but not change it or its file: what opens is what the file
    // says, and the scene before comes back whole.
    class OpeningScene {
    public:
        explicit OpeningScene(Session& session) : session_(session) { ++session_.opening_; }
        ~OpeningScene() { --session_.opening_; }
        OpeningScene(const OpeningScene&) = delete;
        OpeningScene& operator=(const OpeningScene&) = delete;

    private:
        Session& session_;
    };

private:
    bool changesTheScene(std::string_view command) const;

    std::vector<std::unique_ptr<Holds>> holds_;
    std::unique_ptr<OpenFiles> openFiles_;
    std::vector<ComputeFailureHint> hints_;
    std::set<std::string, std::less<>> sceneChanging_;
    mel::Interpreter interpreter_;
    MelHostBridge bridge_;
    // The host's interpreter before this session's, put back as the session ends.
    qelhost::CommandInterpreter* before_ = nullptr;
    int opening_ = 0;
};

} // namespace qel::batch
