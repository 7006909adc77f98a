#pragma once
// One PNG file read through libpng, from the signature to IEND, as Qt's PNG reader reads it, so that
// the same files load: the same library and option (the largest inflate window), libpng's own rules for
// damage (warnings and benign errors ignored; a CRC error fatal in a critical chunk, ignored in an
// ancillary one; a file cut short refused wherever it ends) and Qt's one allowance, for a file whose
// last four bytes, the CRC of IEND, are missing. libpng reports an error by a longjmp; every call into
// it runs behind a setjmp of its own in a frame that holds nothing to destroy, and the error comes back
// here as a C++ exception, never through libpng's C frames.

#include <png.h>

#include <cstdint>
#include <istream>

#include "decoders/png/PngLayout.h"

namespace decoders::png {

class PngFile {
public:
    // Reads from the current position of `in`, which holds the `fileSize` bytes of the file. A picture
    // wider than MaxRowPixels, of more than `maxPixels` (at most MaxPicturePixels) pixels or whose image
    // data inflates to more than MaxPngInflatedBytes(maxPixels) is refused right after IHDR.
    PngFile(std::istream& in, std::uint64_t fileSize, std::uint64_t maxPixels);
    ~PngFile();
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    // Reads the signature and every chunk before the image data. Throws PictureTooLarge for a picture
    // beyond the limits and InvalidPicture for a file that is no PNG, is damaged or ends early.
    PngLayout ReadLayout();
    // The bytes of the widest row, as libpng delivers it untransformed.
    std::size_t RowBytes() const;
    // Decodes the next row into `row`; rows of an interlaced picture come pass by pass, each of the
    // pass's width. Throws InvalidPicture, and DecodeStopped when the program is ending.
    void ReadRow(unsigned char* row);
    // Inflates and unfilters the next `count` rows, as it must to reach the rows after them, and keeps
    // nothing of them. Many rows go into one guarded call, since for a narrow row the setjmp costs as
    // much as the row; the stop flag is looked at between such pieces. Throws as ReadRow does.
    void SkipRows(std::uint64_t count);
    // Reads the chunks after the image data up to IEND. Throws InvalidPicture.
    void ReadEnd();

private:
    static void ReadCallback(png_structp png, png_bytep data, std::size_t length);
    // Fills `data` from the file; false at its end. Never throws: it runs inside libpng.
    bool Supply(unsigned char* data, std::size_t length) noexcept;
    [[noreturn]] void Fail() const;

    std::istream& in_;
    std::uint64_t fileSize_;
    std::uint64_t maxPixels_;
    std::uint64_t position_ = 0;
    bool readingEnd_ = false;
    bool sizeChecked_ = false;
    bool tooLarge_ = false;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    png_infop endInfo_ = nullptr;
};

}  // namespace decoders::png
