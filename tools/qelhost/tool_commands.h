// The product's own commands for the batch host: they know the energy shader (its tone-curve
// producer interface, its node as a filter for energy maps). The qelhost program adds them to
// its session's command table, and so do the tests that run its scripts.
#pragma once

namespace qel::batch {

class Session;
class ToneCurveHolds;

// qelToneCurve; the session keeps the holds it takes, returned here.
ToneCurveHolds& registerToneCurveCommand(Session& session);
// shadeImage, contactSheet.
void registerImageCommands(Session& session);
// All of the above.
void registerToolCommands(Session& session);

} // namespace qel::batch
