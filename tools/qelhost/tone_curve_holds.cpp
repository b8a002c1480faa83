#include "tone_curve_holds.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/plugins.h>

#include <algorithm>

namespace qel::batch {

namespace {

void release(const std::string& plugin, int handle) {
    // Only a plug-in still loaded can take a hold back; one unloaded took its tables with it.
    const qel::ToneCurveProducer producer = qel::findToneCurveProducer(
        [&plugin](const char* symbol) { return qelhost::pluginSymbol(plugin, symbol); });
    if (producer.release) (void)producer.release(handle);
}

} // namespace

void ToneCurveHolds::releaseAll() {
    for (const auto& [plugin, handle] : held_)
        release(plugin, handle);
    held_.clear();
}

void ToneCurveHolds::releaseFor(const std::string& plugin) {
    for (const auto& [p, handle] : held_)
        if (p == plugin) release(p, handle);
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const auto& h) { return h.first == plugin; }),
                held_.end());
}

} // namespace qel::batch
