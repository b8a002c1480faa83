// An image file opened for reading, whichever library reads its format: its size as the
// header declares it, then its rows read band by band as float values, so that memory is
// taken only as pixels arrive.
#pragma once

#include <cstdint>
#include <string>

namespace qel::imaging {

// The fewest bytes a file of its format can hold its header's image in (0 when the format
// sets no such floor), and what takes them ("a table of 512 chunk offsets, 8 bytes each"): a
// header that claims more than its file can hold is refused before anything is allocated by
// it.
struct FileFloor {
    std::int64_t width = 0, height = 0; // as the header declares them
    std::uint64_t bytes = 0;
    std::string what;
};

// a * b, or the largest value where the product would not fit: floors are figured from
// whatever a header declares.
inline std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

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
    FileFloor floor;

    // Rows [first, end) (0 the top row) into `values`, `channels` floats a pixel. False
    // with the library's reason, which may be empty, when the rows cannot be read.
    virtual bool readRows(int first, int end, float* values, std::string* reason) = 0;
};

} // namespace qel::imaging
