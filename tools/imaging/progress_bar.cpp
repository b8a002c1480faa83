#include "progress_bar.h"

#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace qel::imaging {

namespace {

constexpr int kBarWidth = 30;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ProgressBar::ProgressBar(std::string label, std::size_t total)
    : ProgressBar(std::move(label), total, [] {
          Settings s;
          s.terminal = isTerminal(stderr);
          return s;
      }()) {}

ProgressBar::ProgressBar(std::string label, std::size_t total, Settings settings)
    : label_(std::move(label)), total_(total), settings_(std::move(settings)) {
    if (!settings_.clock) settings_.clock = steadySeconds;
    if (settings_.terminal) start_ = settings_.clock();
}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(std::size_t done) {
    if (!settings_.terminal || total_ == 0) return;
    const double now = settings_.clock();
    if (!shown_) {
        if (total_ <= settings_.minUnits && now - start_ <= settings_.minSeconds) return;
    } else if (now - lastDraw_ < settings_.redrawSeconds) {
        return;
    }
    shown_ = true;
    lastDraw_ = now;
    draw(done);
}

void ProgressBar::draw(std::size_t done) {
    done = std::min(done, total_);
    const double fraction = static_cast<double>(done) / static_cast<double>(total_);
    const auto filled = static_cast<int>(fraction * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(settings_.stream, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(),
                 static_cast<int>(fraction * 100.0));
    std::fflush(settings_.stream);
}

void ProgressBar::finish() {
    if (!shown_) return;
    shown_ = false;
    // Carriage return, then erase to the end of the line.
    std::fprintf(settings_.stream, "\r\x1b[K");
    std::fflush(settings_.stream);
}

} // namespace qel::imaging
