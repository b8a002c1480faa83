// What the OpenImageIO module does for the imaging code: every format but OpenEXR (HDR,
// PFM, TIFF, PNG, ...), and the contact sheet's drawing. OpenImageIO's libraries take a
// large part of a second to load and start, so they live in a module of their own, loaded
// the first time a file needs them (oiioFormats()): a run that reads and writes only
// OpenEXR never loads them.
#pragma once

#include "contact_sheet.h"
#include "energy_image.h"
#include "image_source.h"
#include "picture_format.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::imaging {

class OiioFormats {
public:
    // A file opened by whichever OpenImageIO reader takes it; null with the reason when
    // none does.
    virtual std::unique_ptr<ImageSource> open(const std::string& path, std::string* reason) = 0;
    // Writes the picture into the open file `fd` (named `name` in messages); false with
    // the reason. A failed write of the file itself gives the system's reason.
    virtual bool write(int fd, const std::string& name, PictureFormat format,
                       const EnergyImage& image, std::string* reason) = 0;
    // Draws the sheet (its size already set): the ground, each image at its place, its label
    // centred under it. Errors name the picture or label; `tallest` is the tallest image.
    // Without the font, the sheet has no labels and `warning` says why.
    virtual bool drawSheet(const std::vector<EnergyImage>& images,
                           const std::vector<SheetPicture>& pictures, const SheetLayout& layout,
                           int tallest, EnergyImage& sheet, std::string* warning,
                           std::string* error) = 0;
    virtual void setThreads(int threads) = 0;

protected:
    ~OiioFormats() = default;
};

// The module's formats, loaded on the first call (and told the thread count
// setImageIoThreads gave); null with the reason when the module cannot be loaded.
OiioFormats* oiioFormats(std::string* error);
// The loading itself (platform code): once, kept for the life of the program.
OiioFormats* loadOiioModule(std::string* error);

} // namespace qel::imaging

// The one symbol the module exports.
extern "C" qel::imaging::OiioFormats* qelImagingOiioFormats();
