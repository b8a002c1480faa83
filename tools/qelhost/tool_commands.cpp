#include "tool_commands.h"

namespace qel::batch {

void registerToolCommands(Session& session) {
    registerToneCurveCommand(session);
    registerImageCommands(session);
}

} // namespace qel::batch
