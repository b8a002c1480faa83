// Energy maps in (OpenEXR, Radiance HDR, PFM, TIFF and whatever else OpenImageIO reads) and
// pictures out (PNG 8-bit, OpenEXR or TIFF float, chosen by the output's extension).
// Every error names the file.
#pragma once

#include "energy_image.h"
#include "picture_format.h"

#include <cstdint>
#include <string>

namespace qel::imaging {

// Reads the first subimage as float RGB. One- and two-channel maps (grey, grey + alpha)
// give grey in all three channels; channels beyond the third are left out.
bool readEnergyMap(const std::string& path, EnergyImage& image, std::string* error);
// The same for any image read as float RGB; `noun` names it in messages ("picture").
bool readImage(const std::string& path, const std::string& noun, EnergyImage& image,
               std::string* error);

// Checks, before anything is allocated, that an image of this size may be held: at most
// 2^28 pixels, and no more than the machine's memory holds twice over (an energy map and
// the picture made from it live together). `what` names the image in the message.
bool checkImageSize(std::int64_t width, std::int64_t height, const std::string& what,
                    std::string* error);

// The format an output path asks for by its extension (.png, .exr, .tif, .tiff, any
// letter case); false with an error naming the path for anything else.
bool pictureFormatFor(const std::string& path, PictureFormat& format, std::string* error);

// Checks before any work is done that `path` can take a picture: a known extension and
// an existing folder.
bool checkPictureOutput(const std::string& path, std::string* error);

// Writes the picture in the format its extension names. PNG clamps each value to [0, 1]
// and rounds it to the nearest of 256 levels; EXR and TIFF keep the floats as they are.
bool writePicture(const std::string& path, const EnergyImage& image, std::string* error);

// How many threads OpenImageIO may use for its own work (0: one per core). Timing runs
// set 1 to keep the whole job on one thread.
void setImageIoThreads(int threads);

} // namespace qel::imaging
