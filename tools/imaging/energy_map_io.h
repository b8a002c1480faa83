// Energy maps in (OpenEXR, Radiance HDR, PFM, TIFF and whatever else OpenImageIO reads) and
// pictures out (PNG 8-bit, OpenEXR or TIFF float, chosen by the output's extension).
// Every error names the file.
#pragma once

#include "energy_image.h"
#include "picture_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Memory running out while an image of this size is read or made, said as such (never as a
// file that cannot be read or written): "not enough memory for WHAT (W x H pixels)".
// Always false.
bool failForMemory(const std::string& what, int width, int height, std::string* error);

// The format an output path asks for by its extension (.png, .exr, .tif, .tiff, any
// letter case); false with an error naming the path for anything else.
bool pictureFormatFor(const std::string& path, PictureFormat& format, std::string* error);

// Checks before any work is done that `path` can take a picture: a known extension and
// an existing folder.
bool checkPictureOutput(const std::string& path, std::string* error);

// Writes the picture in the format its extension names. PNG clamps each value to [0, 1]
// and rounds it to the nearest of 256 levels; EXR and TIFF keep the floats as they are.
bool writePicture(const std::string& path, const EnergyImage& image, std::string* error);

class ImageSource;
class OpenExrWriter;

// An image opened to be read band by band, so that only a band's pixels are held: open()
// checks the file (a regular file, a format that is read, a flat image of a size that may
// be held, as checkImageSize says) and reads the header alone.
class ImageReader {
public:
    ImageReader();
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // `noun` names the image in messages ("energy map").
    bool open(const std::string& path, const std::string& noun, std::string* error);
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows a band should hold: whole blocks of the file, about a quarter of a million
    // values (a megabyte).
    int bandRows() const { return bandRows_; }
    // Rows [first, end), top down, as float RGB (grey spread over all three): 3 * width
    // values a row.
    bool readRows(int first, int end, float* rgb, std::string* error);

private:
    std::unique_ptr<ImageSource> source_;
    std::string what_;
    int width_ = 0, height_ = 0, bandRows_ = 1;
    std::vector<float> grey_;
};

// A picture written band by band into a temporary file beside its path (checked as
// checkPictureOutput does), which replaces the picture at commit(); until then, and on any
// failure, the old picture stays as it was. OpenEXR is written as the rows come; the other
// formats are gathered and written at commit.
class PictureWriter {
public:
    PictureWriter();
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    bool begin(const std::string& path, int width, int height, std::string* error);
    // The next `rows` rows, top down, three floats a pixel.
    bool writeRows(const float* rgb, int rows, std::string* error);
    bool commit(std::string* error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// How many threads OpenImageIO may use for its own work (0: one per core). Timing runs
// set 1 to keep the whole job on one thread.
void setImageIoThreads(int threads);

} // namespace qel::imaging
