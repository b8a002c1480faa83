// shadeImage -node SHADER -input MAP -output PICTURE: shades an energy map through an energy
// shader of the scene, pixel by pixel, and writes the picture (PNG 8-bit, EXR/TIFF float).
// contactSheet -output SHEET PICTURE LABEL [PICTURE LABEL]...: pictures side by side, labelled.
#include "batch_commands.h"
#include "batch_session.h"
#include "tool_commands.h"

#include "contact_sheet.h"
#include "shade_energy_map.h"

#include <exception>
#include <new>

namespace qel::batch {

namespace {

// The imaging library reports its failures; what it cannot foresee (memory running out
// inside OpenImageIO, for one) still ends the command with an error, not the program.
template <typename Job> bool guarded(std::string& error, Job job) {
    try {
        return job();
    } catch (const std::bad_alloc&) {
        error = "not enough memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

} // namespace

void registerImageCommands(Session& session) {
    session.addSceneChangingCommand("shadeImage");
    session.interpreter().registerCommand(
        "shadeImage", CommandSpec{{{"node", "n", 1}, {"input", "i", 1}, {"output", "o", 1}}, 0, 0},
        [](const CommandArgs& args, Interpreter& interpreter) {
            if (!args.has("node") || !args.has("input") || !args.has("output"))
                throw mel::MelError("shadeImage needs -node SHADER -input MAP -output PICTURE.");
            const std::string output = args.value("output").text();
            std::string error;
            imaging::ShadeReport report;
            if (!guarded(error, [&] {
                    return imaging::shadeEnergyMap(args.value("node").text(),
                                                   args.value("input").text(), output, &error,
                                                   &report);
                }))
                throw mel::MelError("shadeImage: " + error);
            if (!report.warning.empty()) interpreter.warning("shadeImage: " + report.warning);
            return CommandResult::ok(Value::ofString(output));
        });

    session.interpreter().registerCommand(
        "contactSheet", CommandSpec{{{"output", "o", 1}}, 2},
        [](const CommandArgs& args, Interpreter& interpreter) {
            if (!args.has("output") || args.size() % 2 != 0)
                throw mel::MelError("contactSheet needs -output SHEET and pairs of PICTURE LABEL.");
            std::vector<imaging::SheetPicture> pictures;
            for (std::size_t i = 0; i + 1 < args.size(); i += 2)
                pictures.push_back({args.at(i).text(), args.at(i + 1).text()});
            const std::string output = args.value("output").text();
            std::string error, warning;
            if (!guarded(error, [&] {
                    return imaging::writeContactSheet(pictures, output, &error, &warning);
                }))
                throw mel::MelError("contactSheet: " + error);
            if (!warning.empty()) interpreter.warning("contactSheet: " + warning);
            return CommandResult::ok(Value::ofString(output));
        });
}

} // namespace qel::batch
