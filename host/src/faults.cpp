// Refusals armed by tests; checked at the top of each refusable host call.
#include "refusals.h"

#include <qelhost/faults.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace qelhost {

namespace {

struct Refusals {
    // operation -> countdowns; a countdown that reaches 0 refuses that call.
    std::unordered_map<std::string, std::vector<int>> armed;
    int refused = 0;
};

Refusals& refusals() {
    static Refusals r;
    return r;
}

} // namespace

bool refusalsArmed = false;

void refuseCall(const std::string& operation, int nth) {
    if (nth < 1) return;
    refusals().armed[operation].push_back(nth);
    refusalsArmed = true;
}

void clearRefusals() {
    refusals().armed.clear();
    refusals().refused = 0;
    refusalsArmed = false;
}

int refusedCount() {
    return refusals().refused;
}

bool shouldRefuseArmed(const char* operation) {
    Refusals& r = refusals();
    if (r.armed.empty()) return false;
    auto it = r.armed.find(operation);
    if (it == r.armed.end()) return false;
    bool refuse = false;
    for (int& countdown : it->second)
        if (--countdown == 0) refuse = true;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [](int c) { return c <= 0; }), v.end());
    if (v.empty()) r.armed.erase(it);
    refusalsArmed = !r.armed.empty();
    if (refuse) ++r.refused;
    return refuse;
}

} // namespace qelhost
