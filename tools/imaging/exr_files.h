// OpenEXR maps read and pictures written through the OpenEXR library itself: quick to load,
// unlike OpenImageIO, whose module is left for the other formats.
#pragma once

#include "energy_image.h"
#include "image_source.h"

#include <memory>
#include <string>

namespace qel::imaging {

// Whether the file begins as an OpenEXR file does (its magic number).
bool looksLikeOpenExr(const std::string& path);

// Opens an OpenEXR file for reading: its first part's data window, as red, green and blue
// (channels R, G, B) or as grey (a file of one channel), in half or float. Null with
// `*handled` false for a file this reader leaves to OpenImageIO's (other channel sets,
// integer or subsampled channels); null with the reason when the file cannot be read.
// Only the header is read here: what it declares is allocated by the first readRows, so
// the caller can bound the size first. `floor` gets the least a file holding that header's
// image takes (its table of chunk offsets), also for a file left to OpenImageIO.
std::unique_ptr<ImageSource> openOpenExr(const std::string& path, bool* handled, FileFloor* floor,
                                         std::string* reason);

// A picture written as float RGB, uncompressed scanlines top down, into the open file `fd`,
// band by band as its rows are made. Each call false with the reason (the system's, for a
// failed write of the file itself); finish() writes what the file still lacks. Memory
// running out is no fault of the file: std::bad_alloc goes to the caller, here as from
// ImageSource::readRows.
class OpenExrWriter {
public:
    OpenExrWriter();
    ~OpenExrWriter();
    OpenExrWriter(const OpenExrWriter&) = delete;
    OpenExrWriter& operator=(const OpenExrWriter&) = delete;

    bool begin(int fd, int width, int height, std::string* reason);
    // The next `rows` rows, three floats a pixel.
    bool writeRows(const float* rgb, int rows, std::string* reason);
    bool finish(std::string* reason);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole picture at once.
bool writeOpenExr(int fd, const EnergyImage& image, std::string* reason);

} // namespace qel::imaging
