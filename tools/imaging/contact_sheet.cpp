#include "contact_sheet.h"

#include "energy_map_io.h"
#include "file_input.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <cstdint>

namespace qel::imaging {

namespace {

constexpr float kGround[3] = {0.12f, 0.12f, 0.12f};
constexpr float kLabelColour[3] = {0.92f, 0.92f, 0.92f};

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

    OIIO::ImageBuf sheet(OIIO::ImageSpec(width, height, 3, OIIO::TypeDesc::FLOAT));
    OIIO::ImageBufAlgo::fill(sheet, kGround);
    // One check of the font up front: either every label is drawn or none is.
    const bool labelled =
        OIIO::ImageBufAlgo::text_size("Ag", layout.fontSize, layout.font).defined();
    if (!labelled && warning)
        *warning = "contact sheet " + output + " has no labels: font \"" + layout.font +
                   "\" cannot be used (" + OIIO::geterror() + ")";
    int x = layout.margin;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EnergyImage& image = images[i];
        OIIO::ImageBuf tile(OIIO::ImageSpec(image.width, image.height, 3, OIIO::TypeDesc::FLOAT),
                            image.rgb.data());
        if (!OIIO::ImageBufAlgo::paste(sheet, x, layout.margin, 0, 0, tile))
            return fail(error, "contact sheet: " + pictures[i].path +
                                   " cannot be placed: " + sheet.geterror());
        if (labelled && !pictures[i].label.empty()) {
            const int baseline =
                layout.margin + tallest + (layout.labelHeight + layout.fontSize) / 2;
            if (!OIIO::ImageBufAlgo::render_text(
                    sheet, x + image.width / 2, baseline, pictures[i].label, layout.fontSize,
                    layout.font, kLabelColour, OIIO::ImageBufAlgo::TextAlignX::Center))
                return fail(error, "contact sheet: label \"" + pictures[i].label +
                                       "\" cannot be drawn: " + sheet.geterror());
        }
        x += image.width + layout.margin;
    }

    EnergyImage composed;
    composed.width = width;
    composed.height = height;
    composed.rgb.resize(3 * composed.pixelCount());
    if (!sheet.get_pixels(OIIO::ROI::All(), OIIO::TypeDesc::FLOAT, composed.rgb.data()))
        return fail(error, "contact sheet: " + sheet.geterror());
    return writePicture(output, composed, error);
}

} // namespace qel::imaging
