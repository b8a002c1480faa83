// The host's user interface commands, which a batch host cannot run: each is refused with a
// message that says so, whatever its flags, so that a script reaching one fails clearly (and
// `exists window` is 1, as in the host's own batch mode). Scripts guard such code with
// `if (!`about -batch`)`.
#include "batch_commands.h"
#include "batch_session.h"

#include <string>

namespace qel::batch {

namespace {

const char* const kInterfaceCommands[] = {
    "window",
    "showWindow",
    "deleteUI",
    "setParent",
    "columnLayout",
    "rowLayout",
    "rowColumnLayout",
    "formLayout",
    "frameLayout",
    "tabLayout",
    "scrollLayout",
    "paneLayout",
    "menuBarLayout",
    "button",
    "iconTextButton",
    "symbolButton",
    "checkBox",
    "checkBoxGrp",
    "radioButton",
    "radioButtonGrp",
    "radioCollection",
    "text",
    "textField",
    "textFieldGrp",
    "textFieldButtonGrp",
    "scrollField",
    "textScrollList",
    "intField",
    "floatField",
    "intSliderGrp",
    "floatSliderGrp",
    "optionMenu",
    "optionMenuGrp",
    "menu",
    "menuItem",
    "popupMenu",
    "separator",
    "image",
    "progressBar",
    "progressWindow",
    "confirmDialog",
    "promptDialog",
    "fileDialog",
    "fileDialog2",
    "layoutDialog",
    "headsUpMessage",
    "inViewMessage",
};

} // namespace

void registerInterfaceCommands(Session& session) {
    CommandSpec anything;
    anything.anyFlags = true;
    for (const char* name : kInterfaceCommands) {
        const std::string command = name;
        session.interpreter().registerCommand(
            command, anything, [command](const CommandArgs&, Interpreter&) {
                return CommandResult::error(command +
                                            " is a user interface command, and this batch host "
                                            "has no user interface (about -batch gives 1).");
            });
    }
}

} // namespace qel::batch
