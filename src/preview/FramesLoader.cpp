#include "preview/FramesLoader.h"

#include <utility>

#include <unistd.h>

#include <cstdint>
#include <istream>
#include <optional>

#include "decoders/AreaSampling.h"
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

// An APNG's canvas is composed at the samples of the stretched copy only; averaging needs every pixel of
// it, which is held for a canvas of up to this many pixels (5 bytes each, and again for a frame that
// goes back to the canvas before it). A larger canvas is sampled as the window samples a picture.
constexpr std::uint64_t MostAveragedCanvasPixels = 1 << 20;

// The canvas size in a PNG's IHDR, which comes first in every PNG; none for a file too short for it.
std::optional<std::pair<std::uint32_t, std::uint32_t>> CanvasSize(int descriptor) {
    unsigned char head[24];
    if (::pread(descriptor, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return std::nullopt;
    const auto number = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    return std::pair(number(16), number(20));
}

// A PNG file, animated or not, read through the system's own reader from the open file; averaged, the
// frames are composed whole and each averaged into width x height.
class PngFileFrames final : public decoders::AnimationFrames {
public:
    PngFileFrames(std::unique_ptr<decoders::RegularFile> file, int width, int height,
                  decoders::StretchSampling sampling)
        : file_(std::move(file)), buffer_(file_->Descriptor()), in_(&buffer_), width_(width), height_(height) {
        const auto canvas = sampling == decoders::StretchSampling::Area ? CanvasSize(file_->Descriptor()) : std::nullopt;
        if (canvas && canvas->first > 0 && canvas->second > 0 &&
            std::uint64_t{canvas->first} * canvas->second <= MostAveragedCanvasPixels) {
            canvas_ = canvas;
            frames_.emplace(in_, file_->Size(), static_cast<int>(canvas->first), static_cast<int>(canvas->second),
                            decoders::MaxPicturePixels);
        } else {
            frames_.emplace(in_, file_->Size(), width, height, decoders::MaxPicturePixels);
        }
    }
    std::optional<decoders::AnimationFrame> Next() override {
        std::optional<decoders::AnimationFrame> frame = frames_->Next();
        if (frame && canvas_) frame->picture = Averaged(frame->picture);
        return frame;
    }
    int Plays() const override { return frames_->Plays(); }

private:
    decoders::StretchedPicture Averaged(const decoders::StretchedPicture& whole) const {
        const auto [columns, rows] = *canvas_;
        const bool withOpacity = !whole.opacity.empty();
        decoders::AreaAverage average(columns, rows, width_, height_, withOpacity);
        for (std::uint64_t row = 0; row < rows; ++row) {
            average.AddRow(row, 0, 1, columns, [&](std::uint64_t i) {
                const std::size_t at = static_cast<std::size_t>(row * columns + i);
                return decoders::SourcePixel{whole.colours[at], withOpacity ? whole.opacity[at] : std::uint8_t{255}};
            });
        }
        return average.Result();
    }

    std::unique_ptr<decoders::RegularFile> file_;
    decoders::DescriptorStreamBuffer buffer_;
    std::istream in_;
    int width_;
    int height_;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_;  // averaged: the whole canvas's size
    std::optional<decoders::ApngFrames> frames_;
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
                                                     int width, int height, const OtherFormats& others,
                                                     decoders::StretchSampling sampling) {
    const std::string typed = TypedExtension(fileName);
    const std::string extension = Lowered(typed);
    const std::string cannotOpen = "Datei " + shownName + " kann nicht geöffnet werden";
    if (extension == "png" || extension == "apng") {
        auto file = OpenedOrFail(fileName, cannotOpen);
        try {
            // The PNG frames own their file; FileFrames only words their damage as the loader does.
            auto frames = std::make_unique<PngFileFrames>(std::move(file), width, height, sampling);
            return std::make_unique<FileFrames>(nullptr, std::move(frames), "png");
        } catch (const decoders::InvalidPicture&) {
            throw decoders::PictureFileError(InvalidText("png"));
        }
    }
    // WebP plays through the other formats' reader (Qt's), which gives an animation's every frame; the
    // reader of our own gives its first frame alone, as a picture shows it.
    const bool playedByOthers = extension == "webp" && others.Knows(extension);
    if (HasOwnDecoder(extension) && !playedByOthers) {
        return std::make_unique<OneFrame>(LoadPictureStretched(fileName, shownName, width, height, others, sampling));
    }
    if (!others.Knows(extension)) {
        throw decoders::PictureFileError("Unbekannte Bilddateierweiterung (." + typed + ")");
    }
    auto file = OpenedOrFail(fileName, cannotOpen);
    OtherAnimationOpen opened = others.OpenAnimation(file->Descriptor(), extension, width, height, sampling);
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
