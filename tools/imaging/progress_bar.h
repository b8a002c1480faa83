// A one-line progress bar for long jobs. It shows only on a terminal, and only for jobs
// that are big (more than `minUnits` units) or turn out slow (more than `minSeconds`);
// it redraws at most every `redrawSeconds` and erases itself when done.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace qel::imaging {

class ProgressBar {
public:
    struct Settings {
        std::FILE* stream = stderr;
        bool terminal = false;
        std::size_t minUnits = 100000;
        double minSeconds = 0.5;
        double redrawSeconds = 0.1;
        std::function<double()> clock; // seconds; a steady clock when empty
    };

    // On stderr, shown when stderr is a terminal.
    ProgressBar(std::string label, std::size_t total);
    ProgressBar(std::string label, std::size_t total, Settings settings);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` units of `total` are finished. Cheap when nothing is to be drawn.
    void update(std::size_t done);
    // Erases the bar if it was drawn. Called by the destructor too.
    void finish();

private:
    void draw(std::size_t done);

    std::string label_;
    std::size_t total_;
    Settings settings_;
    double start_ = 0.0;
    double lastDraw_ = 0.0;
    bool shown_ = false;
};

} // namespace qel::imaging
