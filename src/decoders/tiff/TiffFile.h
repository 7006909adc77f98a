#pragma once
// A TIFF file opened through libtiff over our own stream, its first page current. libtiff's errors and
// warnings come to this object, never to stderr: an error is kept until the call that failed returns,
// and turned into the exception the user sees; warnings (unknown tags, odd but readable values) are
// dropped, as Qt's reader drops them.

#include <cstdint>
#include <istream>
#include <string>

#include <tiffio.h>

namespace decoders::tiff {

class TiffFile {
public:
    // Opens the TIFF file of `fileSize` bytes in `in`. Throws InvalidPicture when it is no TIFF or its
    // first directory is damaged.
    TiffFile(std::istream& in, std::uint64_t fileSize);
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* Handle() const { return tiff_; }
    // libtiff's last error since the last Forget, empty when there was none.
    const std::string& LastError() const { return error_; }
    void Forget() { error_.clear(); }

    // The stream and its size, for libtiff's callbacks.
    std::istream& In() { return in_; }
    std::uint64_t Size() const { return size_; }
    void Record(std::string error) { error_ = std::move(error); }

private:
    std::istream& in_;
    std::uint64_t size_;
    std::string error_;
    TIFF* tiff_ = nullptr;
};

}  // namespace decoders::tiff
