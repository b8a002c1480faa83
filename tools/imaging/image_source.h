// An image file opened for reading, whichever library reads its format: its size as the
// header declares it, then its rows read band by band as float values, so that memory is
// taken only as pixels arrive.
#pragma once

#include <string>

namespace qel::imaging {

class ImageSource {
public:
    virtual ~ImageSource() = default;

    // The header's account of the image. `width` or `height` at the largest int means
    // that or more; `channels` is how many a row gives a pixel: 3 (red, green, blue) or 1
    // (grey, to be spread over all three).
    int width = 0;
    int height = 0;
    int channels = 0;
    bool deepOrVolume = false;
    // Bands start on a multiple of this many rows (a tiled file's tile height), 1 if any.
    int rowsPerBlock = 1;

    // Rows [first, end) (0 the top row) into `values`, `channels` floats a pixel. False
    // with the library's reason, which may be empty, when the rows cannot be read.
    virtual bool readRows(int first, int end, float* values, std::string* reason) = 0;
};

} // namespace qel::imaging
