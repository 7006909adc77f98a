#pragma once
// Reads a Windows bitmap (.bmp) file straight into a small stretched copy of it, without ever holding
// the whole picture: only the rows and columns the copy shows are decoded (every pixel when averaged,
// a row at a time), so a picture of 10000 x 10000 pixels needs no more memory than one of 168 x 96.
//
// Understood: the OS/2 core header, the OS/2 2.x headers of 16 and 64 bytes and the Windows headers of
// 40, 52, 56, 108 and 124 bytes; 1, 4, 8, 16, 24 and 32 bits per pixel; rows bottom-up or top-down;
// uncompressed, bit fields (BI_BITFIELDS, BI_ALPHABITFIELDS), RLE8 and RLE4. Not decoded: OS/2's
// Huffman 1D and RLE24, and the JPEG and PNG that a Windows bitmap may hold.
//
// Bit fields with an alpha mask other than 0 (in a header of 56 bytes or more, or after a shorter one
// with BI_ALPHABITFIELDS) give each pixel's opacity; every other bitmap is opaque, an uncompressed one of
// 32 bits too, whatever its fourth byte holds.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the bitmap file of `fileSize` bytes from `in` and returns it stretched to width x height as
// `sampling` says (StretchSampling.h). A file of length 0 is an empty picture: the result is empty.
// Throws PictureFileError with InvalidBitmapText when the file does not begin with "BM" or is damaged
// or truncated (a file that holds every pixel and lacks only the padding of its last row or the
// end-of-bitmap mark is not), and PictureTooLarge when it claims more than `maxPixels` pixels (at most
// MaxPicturePixels make sense). Throws DecodeStopped when the program ends meanwhile (DecodeStop.h).
StretchedPicture ReadBitmapStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                     std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
