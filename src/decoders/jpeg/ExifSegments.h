#pragma once
// The APP1 segments of a file's header, kept as far as they can give the EXIF orientation. Qt's reader
// joins every APP1 segment of the header, in order, and reads the orientation from the start of what
// they make (ExifOrientation.h); libjpeg, asked to keep them, would hold them all in a list that it
// walks to the end for each new one, so that a file of a hundred thousand empty segments took minutes
// and a large one twice its size in memory.
//
// Here libjpeg hands each APP1 segment to the reader's own marker reader instead, which keeps the
// joined bytes only while they can still begin an EXIF block and only up to MostExifBytes, and reads
// through the rest without keeping it: constant time a segment beyond its bytes, bounded memory. An
// EXIF block is a single segment of at most 64 KB, its orientation near its start, so every photo gives
// the orientation Qt gives it. Segments after the header (between scans) are read through.

#include <cstddef>
#include <string>

#include "decoders/jpeg/JpegLibrary.h"

namespace decoders::jpeg {

inline constexpr std::size_t MostExifBytes = std::size_t{1} << 20;

class ExifSegments {
public:
    // Makes this the reader of `info`'s APP1 segments, after jpeg_create_decompress; it takes
    // `info`'s client_data. Inside a Guarded call: libjpeg checks the marker code.
    void ReadFrom(jpeg_decompress_struct& info);

    // The payloads of the header's APP1 segments joined, as far as kept: empty when they cannot be
    // an EXIF block.
    const std::string& Joined() const { return joined_; }
    // Keeps no more: the header has been read.
    void Close() { closed_ = true; }

    // For the marker reader: how many more bytes it keeps, and keeping them; false when no memory.
    std::size_t Room() const { return closed_ ? 0 : MostExifBytes - joined_.size(); }
    bool Keep(const JOCTET* bytes, std::size_t count);

private:
    std::string joined_;
    bool closed_ = false;
};

}  // namespace decoders::jpeg
