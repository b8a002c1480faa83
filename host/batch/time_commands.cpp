// currentTime and playbackOptions: the scene's time and playback range (Session::sceneTime).
// This host animates nothing, so setting them changes only what they answer.
#include "batch_commands.h"
#include "batch_session.h"

#include <algorithm>
#include <string>

namespace qel::batch {

using mel::MelError;

namespace {

// currentTime TIME sets the time and gives it back; -query (or no time) gives it.
CommandResult currentTimeCommand(SceneTime& time, const CommandArgs& args) {
    if (args.has("query") && args.size() > 0) throw MelError("currentTime -query takes no time.");
    if (args.has("update") && !args.has("query")) (void)args.value("update").asBool();
    if (args.size() == 1) time.current = args.at(0).asDouble();
    return CommandResult::ok(Value::ofDouble(time.current));
}

struct PlaybackField {
    const char* longName;
    const char* shortName;
    double SceneTime::*field;
};

const PlaybackField kPlaybackTimes[] = {
    {"minTime", "min", &SceneTime::minTime},
    {"maxTime", "max", &SceneTime::maxTime},
    {"animationStartTime", "ast", &SceneTime::animationStart},
    {"animationEndTime", "aet", &SceneTime::animationEnd},
    {"by", "by", &SceneTime::by},
};

CommandResult playbackQuery(const SceneTime& time, const CommandArgs& args) {
    const PlaybackField* asked = nullptr;
    int count = args.has("loop") ? 1 : 0;
    for (const PlaybackField& f : kPlaybackTimes)
        if (args.has(f.longName)) {
            asked = &f;
            ++count;
        }
    if (count != 1)
        throw MelError("playbackOptions -query takes one of -minTime, -maxTime, "
                       "-animationStartTime, -animationEndTime, -by or -loop.");
    if (args.has("loop")) return CommandResult::ok(Value::ofString(time.loop));
    return CommandResult::ok(Value::ofDouble(time.*(asked->field)));
}

// Sets what the flags give, all or nothing. The animation range always holds the playback
// range, as the host keeps them: a playback range set beyond it widens it, and an animation
// range set narrower pulls the playback range in.
CommandResult playbackEdit(SceneTime& time, const CommandArgs& args) {
    SceneTime next = time;
    for (const PlaybackField& f : kPlaybackTimes)
        if (args.has(f.longName)) next.*(f.field) = args.value(f.longName).asDouble();
    if (args.has("loop")) {
        next.loop = args.value("loop").text();
        if (next.loop != "once" && next.loop != "continuous" && next.loop != "oscillate")
            throw MelError("playbackOptions -loop takes \"once\", \"continuous\" or \"oscillate\", "
                           "not \"" +
                           next.loop + "\".");
    }
    if (next.by <= 0) throw MelError("playbackOptions -by takes a step above 0.");
    if (next.minTime > next.maxTime)
        throw MelError("playbackOptions: the playback range starts after it ends.");
    if (next.animationStart > next.animationEnd)
        throw MelError("playbackOptions: the animation range starts after it ends.");
    if (args.has("minTime") || args.has("maxTime")) {
        next.animationStart = std::min(next.animationStart, next.minTime);
        next.animationEnd = std::max(next.animationEnd, next.maxTime);
    }
    next.minTime = std::clamp(next.minTime, next.animationStart, next.animationEnd);
    next.maxTime = std::clamp(next.maxTime, next.animationStart, next.animationEnd);
    time = next;
    return CommandResult::ok();
}

} // namespace

void registerTimeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("currentTime",
                       CommandSpec{{{"query", "q", 0}, {"edit", "e", 0}, {"update", "u", 1}},
                                   0,
                                   1,
                                   /*queryable=*/true},
                       [&session](const CommandArgs& args, Interpreter&) {
                           return currentTimeCommand(session.sceneTime, args);
                       });
    std::vector<mel::FlagSpec> flags = {{"query", "q", 0}, {"edit", "e", 0}, {"loop", "l", 1}};
    for (const PlaybackField& f : kPlaybackTimes)
        flags.push_back({f.longName, f.shortName, 1});
    in.registerCommand("playbackOptions", CommandSpec{std::move(flags), 0, 0, /*queryable=*/true},
                       [&session](const CommandArgs& args, Interpreter&) {
                           return args.has("query") ? playbackQuery(session.sceneTime, args)
                                                    : playbackEdit(session.sceneTime, args);
                       });
}

} // namespace qel::batch
