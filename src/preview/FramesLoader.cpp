#include "preview/FramesLoader.h"

#include <utility>

#include <istream>

#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/RegularFile.h"
#include "decoders/png/ApngFrames.h"
#include "preview/FormatNames.h"
#include "preview/PictureLoader.h"

namespace preview {
namespace {

// A picture that is its only frame.
class OneFrame final : public decoders::AnimationFrames {
public:
    explicit OneFrame(decoders::StretchedPicture picture) : picture_(std::move(picture)) {}
    std::optional<decoders::AnimationFrame> Next() override {
        if (given_) return std::nullopt;
        given_ = true;
        return decoders::AnimationFrame{std::move(picture_), 0};
    }
    int Plays() const override { return 1; }

private:
    decoders::StretchedPicture picture_;
    bool given_ = false;
};

// The frames of an open file, which they read from, with a damaged frame told as the loader tells it.
class FileFrames final : public decoders::AnimationFrames {
public:
    FileFrames(std::unique_ptr<decoders::RegularFile> file, std::unique_ptr<decoders::AnimationFrames> frames,
               std::string extension)
        : file_(std::move(file)), frames_(std::move(frames)), extension_(std::move(extension)) {}
    std::optional<decoders::AnimationFrame> Next() override {
        try {
            return frames_->Next();
        } catch (const decoders::InvalidPicture&) {
            throw decoders::PictureFileError(InvalidText(extension_));
        }
    }
    int Plays() const override { return frames_->Plays(); }

private:
    std::unique_ptr<decoders::RegularFile> file_;  // before the frames: they read it to their end
    std::unique_ptr<decoders::AnimationFrames> frames_;
    std::string extension_;
};

// A PNG file, animated or not, read through the system's own reader from the open file.
class PngFileFrames final : public decoders::AnimationFrames {
public:
    PngFileFrames(std::unique_ptr<decoders::RegularFile> file, int width, int height)
        : file_(std::move(file)),
          buffer_(file_->Descriptor()),
          in_(&buffer_),
          frames_(in_, file_->Size(), width, height, decoders::MaxPicturePixels) {}
    std::optional<decoders::AnimationFrame> Next() override { return frames_.Next(); }
    int Plays() const override { return frames_.Plays(); }

private:
    std::unique_ptr<decoders::RegularFile> file_;
    decoders::DescriptorStreamBuffer buffer_;
    std::istream in_;
    decoders::ApngFrames frames_;
};

std::unique_ptr<decoders::RegularFile> OpenedOrFail(const std::string& fileName, const std::string& cannotOpen) {
    auto file = std::make_unique<decoders::RegularFile>(fileName);
    if (!file->IsOpen()) throw decoders::PictureFileError(cannotOpen);
    return file;
}

}  // namespace

bool OpensAsFrames(const std::string& extension, const OtherFormats& others) {
    return extension == "apng" || HasOwnDecoder(extension) || others.Knows(extension);
}

std::unique_ptr<decoders::AnimationFrames> OpenFrames(const std::string& fileName, const std::string& shownName,
                                                     int width, int height, const OtherFormats& others) {
    const std::string typed = TypedExtension(fileName);
    const std::string extension = Lowered(typed);
    const std::string cannotOpen = "Datei " + shownName + " kann nicht geöffnet werden";
    if (extension == "png" || extension == "apng") {
        auto file = OpenedOrFail(fileName, cannotOpen);
        try {
            return std::make_unique<FileFrames>(nullptr, std::make_unique<PngFileFrames>(std::move(file), width, height),
                                                "png");
        } catch (const decoders::InvalidPicture&) {
            throw decoders::PictureFileError(InvalidText("png"));
        }
    }
    if (HasOwnDecoder(extension)) {
        return std::make_unique<OneFrame>(LoadPictureStretched(fileName, shownName, width, height, others));
    }
    if (!others.Knows(extension)) {
        throw decoders::PictureFileError("Unbekannte Bilddateierweiterung (." + typed + ")");
    }
    auto file = OpenedOrFail(fileName, cannotOpen);
    OtherAnimationOpen opened = others.OpenAnimation(file->Descriptor(), extension, width, height);
    switch (opened.outcome) {
        case OtherAnimationOpen::Outcome::Opened:
            return std::make_unique<FileFrames>(std::move(file), std::move(opened.frames), extension);
        case OtherAnimationOpen::Outcome::TooLarge: throw decoders::PictureTooLarge(opened.width, opened.height);
        case OtherAnimationOpen::Outcome::CannotOpen: throw decoders::PictureFileError(cannotOpen);
        case OtherAnimationOpen::Outcome::Invalid: break;
    }
    throw decoders::PictureFileError(InvalidText(extension));
}

}  // namespace preview
