/*
 * Decodes a whole image stream by chaining its transforms around the main coded image. The
 * constructor reads each transform's data and then the main image's header from the same bits, so
 * the order of construction is the order of the stream. NextRow takes one coded row and passes it
 * through the transforms from the last read to the first, and each of them sees every row once,
 * from the top.
 */
#include "decoders/webp/lossless/ImageStream.h"

#include <algorithm>
#include <cstring>

#include "decoders/PictureFileError.h"

namespace decoders::webp {

ImageStream::ImageStream(LosslessBits& bits, int width, int height) : width_(width), height_(height) {
    int codedWidth = width;
    unsigned seen = 0;
    while (bits.Read(1) != 0) {
        const auto type = static_cast<Transform>(bits.Read(2));
        const unsigned flag = 1U << static_cast<unsigned>(type);
        // A repeated transform is refused, so order_ holds at most four entries and one object per
        // kind is enough.
        if ((seen & flag) != 0) throw InvalidPicture();
        seen |= flag;
        order_.push_back(type);
        // Recorded before colour indexing narrows the rows, so transforms read after it work on
        // the bundled width.
        widths_.push_back(codedWidth);
        switch (type) {
            case Transform::Predictor: predictor_.emplace(bits, codedWidth, height); break;
            case Transform::Colour: colour_.emplace(bits, codedWidth, height); break;
            case Transform::SubtractGreen: break;
            case Transform::ColourIndexing:
                indexing_.emplace(bits, codedWidth);
                codedWidth = indexing_->CodedWidth();
                break;
        }
    }
    image_ = std::make_unique<CodedImage>(bits, codedWidth, height, true);
    if (bits.Overrun()) throw InvalidPicture();
    row_.resize(static_cast<std::size_t>(width));
    if (indexing_) spare_.resize(static_cast<std::size_t>(width));
}

std::size_t ImageStream::HeldBytes() const {
    std::size_t bytes = image_->HeldBytes() + (row_.capacity() + spare_.capacity()) * 4;
    if (predictor_) bytes += predictor_->HeldBytes();
    if (colour_) bytes += colour_->HeldBytes();
    if (indexing_) bytes += sizeof(ColourIndexing);
    return bytes;
}

const std::uint32_t* ImageStream::NextRow() {
    if (rowsOut_ == height_) return nullptr;
    const std::uint32_t* coded = image_->NextRow();
    std::uint32_t* row = row_.data();
    // The coded row belongs to the image, whose window later copies read from, so the transforms
    // change a copy.
    std::memcpy(row, coded, static_cast<std::size_t>(image_->Width()) * 4);
    for (std::size_t i = order_.size(); i-- > 0;) {
        const int width = widths_[i];
        switch (order_[i]) {
            case Transform::Predictor: predictor_->Undo(row); break;
            case Transform::Colour: colour_->Undo(row); break;
            case Transform::SubtractGreen: AddGreen(row, width); break;
            case Transform::ColourIndexing:
                // Wider than its coded row: from the row into the spare one, which becomes the row.
                indexing_->Undo(row, spare_.data());
                // Exchanges the buffers without copying pixels; row has to be taken again, as the
                // full-width pixels are now in row_.
                std::swap(row_, spare_);
                row = row_.data();
                break;
        }
    }
    ++rowsOut_;
    return row;
}

}  // namespace decoders::webp
