#pragma once
// One libjpeg decompression of a file read from a std::istream: the decompression object, its error
// handler, its data source, its count of scans (JpegScans.h) and the reader of its APP1 segments
// (ExifSegments.h), together for its whole life. Every call into libjpeg goes through Run.

#include <cstdint>
#include <istream>

#include "decoders/jpeg/ExifSegments.h"
#include "decoders/jpeg/JpegErrors.h"
#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/JpegScans.h"
#include "decoders/jpeg/JpegSource.h"

namespace decoders::jpeg {

class Decompression {
public:
    // Throws InvalidPicture when libjpeg cannot set itself up (no memory).
    Decompression(std::istream& in, std::uint64_t fileSize);
    ~Decompression();
    // libjpeg keeps pointers to the parts.
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;

    jpeg_decompress_struct& Info() { return info_; }
    ExifSegments& Exif() { return exif_; }
    const ExifSegments& Exif() const { return exif_; }

    // Runs `step()`, which calls libjpeg; false when libjpeg raised an error (ErrorCode()). `step` and
    // what it calls may hold nothing that needs a destructor (JpegErrors.h).
    template <typename Step>
    bool Run(Step&& step) {
        return Guarded(errors_, step);
    }
    int ErrorCode() const { return errors_.library.msg_code; }

private:
    jpeg_decompress_struct info_{};
    ErrorManager errors_{};
    StreamSource source_{};
    ScanCount scans_{};
    ExifSegments exif_;
};

}  // namespace decoders::jpeg
