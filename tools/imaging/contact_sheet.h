// A contact sheet: pictures side by side on a dark ground, each with its label underneath.
#pragma once

#include <string>
#include <vector>

namespace qel::imaging {

struct SheetPicture {
    std::string path;
    std::string label;
};

struct SheetLayout {
    int margin = 12;      // around and between the pictures
    int labelHeight = 28; // band under each picture for its label
    int fontSize = 16;
    std::string font = "DejaVuSans"; // a name OpenImageIO searches for, or a font file
};

// Reads the pictures (any format readEnergyMap reads), lines them up from left to right,
// tops aligned, and writes the sheet in the format of `output`'s extension. When a label
// cannot be drawn (no such font), the sheet is still written, without labels, and
// `warning` says why.
bool writeContactSheet(const std::vector<SheetPicture>& pictures, const std::string& output,
                       std::string* error, std::string* warning,
                       const SheetLayout& layout = SheetLayout());

} // namespace qel::imaging
