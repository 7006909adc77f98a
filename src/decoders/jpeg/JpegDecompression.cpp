/*
 * Builds the decompression in a fixed order: error handler, libjpeg object, then data source and
 * scan counter.
 */
#include "decoders/jpeg/JpegDecompression.h"

#include "decoders/PictureFileError.h"

namespace decoders::jpeg {

Decompression::Decompression(std::istream& in, std::uint64_t fileSize) {
    InstallErrors(info_, errors_);
    if (!Run([&] {
            jpeg_create_decompress(&info_);
            exif_.ReadFrom(info_);
        })) {
        // A constructor that throws gets no destructor call, so libjpeg's object is released here.
        jpeg_destroy_decompress(&info_);
        throw InvalidPicture();
    }
    UseStreamSource(info_, source_, in, fileSize);
    CountScans(info_, scans_);
}

Decompression::~Decompression() { jpeg_destroy_decompress(&info_); }

}  // namespace decoders::jpeg
