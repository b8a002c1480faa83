#include "contact_sheet.h"

#include "energy_map_io.h"
#include "file_input.h"
#include "oiio_formats.h"

#include <algorithm>
#include <cstdint>

namespace qel::imaging {

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

} // namespace

bool writeContactSheet(const std::vector<SheetPicture>& pictures, const std::string& output,
                       std::string* error, std::string* warning, const SheetLayout& layout) {
    if (warning) warning->clear();
    if (pictures.empty()) return fail(error, "contact sheet: no pictures given");
    if (!checkPictureOutput(output, error)) return false;
    for (const SheetPicture& picture : pictures)
        if (files::sameFile(picture.path, output))
            return fail(error, "contact sheet \"" + output + "\" is the picture \"" + picture.path +
                                   "\" it shows; write the sheet to another file");

    std::vector<EnergyImage> images(pictures.size());
    std::int64_t wide = layout.margin;
    int tallest = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!readImage(pictures[i].path, "picture", images[i], error)) return false;
        wide += std::int64_t{images[i].width} + layout.margin;
        tallest = std::max(tallest, images[i].height);
        // Checked as it grows: the pictures read so far are held too.
        if (!checkImageSize(wide, tallest, "contact sheet \"" + output + "\"", error)) return false;
    }
    const int width = static_cast<int>(wide);
    const int height = layout.margin + tallest + layout.labelHeight + layout.margin;
    if (!checkImageSize(width, height, "contact sheet \"" + output + "\"", error)) return false;

    // Labels are drawn by OpenImageIO's text rendering, in its module.
    std::string reason;
    OiioFormats* formats = oiioFormats(&reason);
    if (!formats) return fail(error, "contact sheet: " + reason);
    EnergyImage composed;
    composed.width = width;
    composed.height = height;
    std::string fontTrouble;
    if (!formats->drawSheet(images, pictures, layout, tallest, composed, &fontTrouble, &reason))
        return fail(error, "contact sheet: " + reason);
    if (!fontTrouble.empty() && warning)
        *warning = "contact sheet " + output + " has no labels: " + fontTrouble;
    return writePicture(output, composed, error);
}

} // namespace qel::imaging
