// One run of the batch host: the MEL interpreter with the host's commands, wired to the
// stand-in host so that plug-ins' own MEL runs through it too, and the state the commands
// share (the scene's file name, the tone-curve tables held).
//
// The host's scene and plug-ins are process-wide: one Session at a time. Ending a session
// releases the tables it holds, deletes every node and unloads every plug-in.
#pragma once

#include "mel_host_bridge.h"
#include "mel_interpreter.h"
#include "tone_curve_holds.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace qel::batch {

class Session {
public:
    Session(std::ostream& out, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    mel::Interpreter& interpreter() { return interpreter_; }

    // A -c argument: text given directly. Returns success.
    bool runCommands(std::string_view text) { return interpreter_.runScript(text); }
    // A script file named on the command line.
    bool runScriptFile(const std::string& path) { return interpreter_.runFile(path); }

    // The scene's file name ("" until named by file -rename or -open).
    std::string sceneName;
    ToneCurveHolds toneCurves;

    // Empties the scene as file -new does: the held tables go, then every node.
    void newScene();

    // See MelHostBridge::insidePluginCall.
    bool insidePluginCall() const { return bridge_.insidePluginCall(); }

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
    mel::Interpreter interpreter_;
    MelHostBridge bridge_;
    int opening_ = 0;
};

} // namespace qel::batch
