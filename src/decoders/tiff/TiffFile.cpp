/*
 * Lets libtiff read a TIFF from a C++ stream through callbacks. The constructor hands libtiff a
 * pointer to this object, which each callback that needs the stream, the size or the error record
 * casts back, so the object must stay at its address while the handle is open. Errors are kept as
 * text instead of printed, and warnings are dropped.
 */
#include "decoders/tiff/TiffFile.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "decoders/PictureFileError.h"

namespace decoders::tiff {
namespace {

// The most that libtiff may allocate at once: a strip or tile of a picture at the decoders' limits, but
// not the gigabytes a hostile header asks for.
constexpr tmsize_t MaxSingleAllocation = tmsize_t{256} * 1024 * 1024;

TiffFile& FileOf(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

tmsize_t Read(thandle_t handle, void* data, tmsize_t size) {
    std::istream& in = FileOf(handle).In();
    // An earlier read that ran into the end leaves the stream in a failed state, in which this one
    // would deliver nothing.
    in.clear();
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    // Fewer bytes than asked for when the file ends early; libtiff compares the count itself.
    return static_cast<tmsize_t>(in.gcount());
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    std::istream& in = FileOf(handle).In();
    in.clear();
    const auto direction = whence == SEEK_CUR ? std::ios_base::cur : whence == SEEK_END ? std::ios_base::end : std::ios_base::beg;
    // toff_t is unsigned; the cast to a signed offset turns a step backwards from the current
    // position or the end into a negative number again.
    in.seekg(static_cast<std::streamoff>(offset), direction);
    const std::streampos at = in.tellg();
    return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}

int Close(thandle_t) { return 0; }

toff_t SizeOf(thandle_t handle) { return FileOf(handle).Size(); }

// 0 tells libtiff that there is no mapping, so it goes through Read and Seek.
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int KeepError(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    char text[512];
    // Cuts a message longer than 511 characters and still ends it with a null.
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<TiffFile*>(user)->Record(std::string(module != nullptr ? module : "") + ": " + text);
    return 1;  // handled: libtiff's global handler, which prints, is not called
}

int DropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffFile::TiffFile(std::istream& in, std::uint64_t fileSize) : in_(in), size_(fileSize) {
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                             TIFFOpenOptionsFree);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), DropWarning, this);
    // "m": the stream is read, never mapped.
    tiff_ = TIFFClientOpenExt("picture", "rm", this, Read, Write, Seek, Close, SizeOf, Map, Unmap, options.get());
    if (tiff_ == nullptr) throw InvalidPicture();
}

TiffFile::~TiffFile() {
    if (tiff_ != nullptr) TIFFClose(tiff_);
}

}  // namespace decoders::tiff
