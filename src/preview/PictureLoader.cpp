/*
 * Picks a reader by the extension alone, opens the file once and hands its descriptor on, through
 * a stream to a decoder from the table or directly to the OtherFormats object that the caller
 * supplied. Either path ends in a stretched picture or an exception, with the failures of both
 * sides turned into the same texts here. The extension is settled before the file is opened, so an
 * unknown one is reported even when the file does not exist.
 */
#include "preview/PictureLoader.h"

#include <sys/stat.h>

#include <cstdint>
#include <istream>
#include <utility>

#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/RegularFile.h"
#include "decoders/bitmap/BitmapReader.h"
#include "decoders/carray/CArrayReader.h"
#include "decoders/jpeg/JpegReader.h"
#include "decoders/netpbm/PbmReader.h"
#include "decoders/png/PngReader.h"
#include "decoders/tiff/TiffReader.h"
#include "decoders/webp/WebpReader.h"
#include "decoders/xbm/XbmReader.h"
#include "preview/FormatNames.h"

namespace preview {
namespace {

// Being noreturn, it may stand as the last statement of a function or a catch block that owes a
// picture, with no dummy return after it.
[[noreturn]] void Fail(const std::string& text) { throw decoders::PictureFileError(text); }

using Decoder = decoders::StretchedPicture (*)(std::istream& in, std::uint64_t fileSize, int width, int height,
                                               std::uint64_t maxPixels, decoders::StretchSampling sampling);

// The formats the system decodes itself, row by row, so that their size costs no memory: by extension.
// PBM and XBM are Qt's formats too, but Qt decodes a whole picture into memory; ours read a pixel at a
// time, bounded as the others, and come first.
Decoder OwnDecoder(const std::string& extension) {
    // The keys are in lower case and compared exactly, so callers must lower the extension first.
    // An entry here takes precedence over any reader in OtherFormats for the same extension.
    static const std::pair<const char*, Decoder> table[] = {
        {"bmp", decoders::ReadBitmapStretched}, {"png", decoders::ReadPngStretched},
        {"jpg", decoders::ReadJpegStretched},   {"jpeg", decoders::ReadJpegStretched},
        {"jpe", decoders::ReadJpegStretched},   {"jfif", decoders::ReadJpegStretched},
        {"pbm", decoders::ReadPbmStretched},    {"xbm", decoders::ReadXbmStretched},
        {"c", decoders::ReadCArrayStretched},   {"h", decoders::ReadCArrayStretched},
        {"tif", decoders::ReadTiffStretched},   {"tiff", decoders::ReadTiffStretched},
        {"webp", decoders::ReadWebpStretched},
    };
    for (const auto& [name, decode] : table) {
        if (extension == name) return decode;
    }
    // Null means "ask the other formats"; it is not an error yet.
    return nullptr;
}

// The stream reads through the buffer and the buffer through the descriptor of `file`, so `file`
// must stay open for the whole call. Only the two exceptions caught below get a text here, since
// the decoder does not know the extension that was used; whatever else it throws passes through
// unchanged.
decoders::StretchedPicture LoadOwn(Decoder decode, const decoders::RegularFile& file, const std::string& extension,
                                   int width, int height, decoders::StretchSampling sampling) {
    decoders::DescriptorStreamBuffer buffer(file.Descriptor());
    std::istream in(&buffer);
    try {
        return decode(in, file.Size(), width, height, decoders::MaxPicturePixels, sampling);
    } catch (const decoders::InvalidPicture&) {
        Fail(InvalidText(extension));
    } catch (const decoders::UnsupportedPicture& unsupported) {
        Fail(UnsupportedText(extension, unsupported.Variant()));
    }
}

decoders::StretchedPicture LoadOther(const OtherFormats& others, const decoders::RegularFile& file,
                                     const std::string& extension, int width, int height,
                                     decoders::StretchSampling sampling, const std::string& cannotOpen) {
    OtherFormatRead read = others.Read(file.Descriptor(), extension, width, height, sampling);
    switch (read.outcome) {
        // The move is needed: a member of a local is not moved implicitly on return, so without it
        // the whole picture would be copied.
        case OtherFormatRead::Outcome::Read: return std::move(read.picture);
        case OtherFormatRead::Outcome::TooLarge: throw decoders::PictureTooLarge(read.width, read.height);
        case OtherFormatRead::Outcome::CannotOpen: Fail(cannotOpen);
        // Leaves the switch for the Fail below, which also serves as the end of the function for
        // the compiler.
        case OtherFormatRead::Outcome::Invalid: break;
    }
    Fail(InvalidText(extension));
}

}  // namespace

decoders::StretchedPicture LoadPictureStretched(const std::string& fileName, const std::string& shownName,
                                                int width, int height, const OtherFormats& others,
                                                decoders::StretchSampling sampling) {
    // Both spellings are kept: the lowered one for looking up the reader, the typed one for the
    // message, so that ".XyZ" is reported as ".XyZ".
    const std::string typed = TypedExtension(fileName);
    const std::string extension = Lowered(typed);
    const Decoder own = OwnDecoder(extension);
    if (own == nullptr && !others.Knows(extension)) Fail("Unbekannte Bilddateierweiterung (." + typed + ")");

    const std::string cannotOpen = "Datei " + shownName + " kann nicht geöffnet werden";
    // Lives until the return below is done, which keeps the descriptor valid while either loader
    // reads from it.
    const decoders::RegularFile file(fileName);
    if (!file.IsOpen()) Fail(cannotOpen);
    if (own != nullptr) return LoadOwn(own, file, extension, width, height, sampling);
    return LoadOther(others, file, extension, width, height, sampling, cannotOpen);
}

bool HasOwnDecoder(const std::string& extension) { return OwnDecoder(extension) != nullptr; }

bool LoadsQuickly(const std::string& fileName) {
    // At the bitmap reader's pace, well under a millisecond a megabyte, a few milliseconds.
    constexpr off_t QuickBitmapBytes = 8 * 1024 * 1024;
    struct stat status {};
    // Comparing the decoder rather than the extension keeps this in step with the table. The file
    // is asked for its size only when the decoder matches; if stat fails the answer is false.
    // Exactly 8388608 bytes still counts as quick, one byte more does not.
    return OwnDecoder(Lowered(TypedExtension(fileName))) == decoders::ReadBitmapStretched &&
           ::stat(fileName.c_str(), &status) == 0 && status.st_size <= QuickBitmapBytes;
}

}  // namespace preview
