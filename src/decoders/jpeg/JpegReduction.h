#pragma once
// libjpeg's scaled decode, for an averaged copy (AreaSampling.h) of a photo many times larger than it:
// with scale_num / scale_denom below 1 the inverse DCT turns each 8 x 8 block of coefficients into a
// block of 4 x 4, 2 x 2 or 1 x 1 pixels, which are about the means of the block's pixels (at 1/8
// exactly its DC value), and upsamples and converts only those. A 12-megapixel photo is then decoded to
// 500 x 375 pixels at a fraction of a full decode's cost; the Huffman data is read whole either way.

#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

// Sets the largest of libjpeg's reductions 1/8, 1/4 and 1/2 that still decodes at least width x height
// pixels (both positive) of the picture as `orientation` shows it, or none; a side that is shorter than
// the target's stays whole, so that the averaged copy samples its pixels as a copy from a full decode
// does. After jpeg_read_header; the output size follows from jpeg_calc_output_dimensions.
void ReduceForArea(jpeg_decompress_struct& info, Orientation orientation, int width, int height);

}  // namespace decoders::jpeg
