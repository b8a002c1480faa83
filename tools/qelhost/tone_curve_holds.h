// The tone-curve tables the batch host loaded through a plug-in's producer interface. The host
// keeps the producer's hold on each until the scene is replaced or the plug-in goes; nodes
// that read a handle keep their own share, so releasing early never pulls a table from them.
#pragma once

#include "batch_session.h"

#include <string>
#include <utility>
#include <vector>

namespace qel::batch {

class ToneCurveHolds : public Session::Holds {
public:
    void hold(const std::string& plugin, int handle) { held_.emplace_back(plugin, handle); }
    // Gives every hold back through its plug-in's QEL_toneCurveRelease.
    void releaseAll() override;
    // Before `plugin` is unloaded: its release function goes with it.
    void releaseFor(const std::string& plugin) override;
    std::size_t size() const { return held_.size(); }

private:
    std::vector<std::pair<std::string, int>> held_; // (plug-in, handle)
};

} // namespace qel::batch
