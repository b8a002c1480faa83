// The formats pictures are written in, chosen by the output's extension.
#pragma once

namespace qel::imaging {

enum class PictureFormat { Png8, ExrFloat, TiffFloat };

} // namespace qel::imaging
