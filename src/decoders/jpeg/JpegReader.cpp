/*
 * Reads the header, judges the size, then makes the copy in one of two ways: nearest sampling
 * decodes to pixels the rows a SamplePlan names, area sampling feeds a reduced decode into an
 * AreaAverage. When a step given to Run fails, Refuse turns libjpeg's error code into an
 * exception, thrown here and not inside libjpeg's frames. The row steps can also end early without
 * a libjpeg error, which their stopped and stuck flags tell.
 */
#include "decoders/jpeg/JpegReader.h"

#include <string>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/ExifOrientation.h"
#include "decoders/jpeg/JpegAveragedRows.h"
#include "decoders/jpeg/JpegBlockColumns.h"
#include "decoders/jpeg/JpegColours.h"
#include "decoders/jpeg/JpegDecompression.h"
#include "decoders/jpeg/JpegReduction.h"
#include "decoders/jpeg/JpegRows.h"
#include "decoders/jpeg/JpegSampling.h"
#include "decoders/jpeg/JpegScans.h"
#include "decoders/jpeg/JpegSize.h"

namespace decoders {
namespace {

using jpeg::Decompression;
using jpeg::Orientation;

Orientation OrientationOf(const Decompression& decompression) {
    return jpeg::ExifOrientation(decompression.Exif().Joined());
}

[[noreturn]] void TooLarge(const jpeg_decompress_struct& info, Orientation orientation) {
    const jpeg::ShownSize size = jpeg::ShownSizeOf(info, orientation);
    throw PictureTooLarge(size.width, size.height);
}

// libjpeg refuses a picture wider or higher than 65500 pixels, which the format allows, and one it has
// no memory for: both too large, not damaged; one of more than 8 bits a sample: not supported. The reader's own errors end it from inside libjpeg.
[[noreturn]] void Refuse(Decompression& decompression) {
    const jpeg_decompress_struct& info = decompression.Info();
    const int code = decompression.ErrorCode();
    if (code == jpeg::StopRequested) throw DecodeStopped();
    if (code == jpeg::TooManyScansCode) throw TooManyScans(jpeg::MostScansPerComponent);
    // The sides are zero until the frame header has been read, so running out of memory before
    // that ends as InvalidPicture.
    if ((code == JERR_IMAGE_TOO_BIG || code == JERR_OUT_OF_MEMORY) && info.image_width > 0 && info.image_height > 0) {
        TooLarge(info, OrientationOf(decompression));
    }
    // 12-bit and 16-bit samples are valid JPEG that this libjpeg is not built for.
    if (code == JERR_BAD_PRECISION && info.data_precision != 8) {
        throw UnsupportedPicture(std::to_string(info.data_precision) + " Bit je Farbwert");
    }
    throw InvalidPicture();
}

// Goes by the output colour space that jpeg_read_header chose: YCbCr files come out as RGB and
// YCCK files as CMYK, so neither needs a case.
jpeg::RowColours ColoursOf(const jpeg_decompress_struct& info) {
    switch (info.out_color_space) {
        case JCS_GRAYSCALE: return jpeg::RowColours::Gray;
        case JCS_RGB: return jpeg::RowColours::Rgb;
        case JCS_CMYK: return jpeg::RowColours::Cmyk;
        default: throw InvalidPicture();  // two components, or five and more: Qt shows none of them
    }
}

// Every row decoded at the largest reduction that leaves at least the target's pixels, and averaged.
StretchedPicture Averaged(Decompression& decompression, Orientation orientation, jpeg::RowColours colours,
                          int width, int height) {
    jpeg_decompress_struct& info = decompression.Info();
    // The scale must be set before the output size is worked out, since the average and the row
    // buffer are sized from that. An upright 4000 x 3000 picture for a 600 x 400 copy is decoded
    // at 2/8, as 1000 x 750, because 1/8 would give just 500 columns.
    jpeg::ReduceForArea(info, orientation, width, height);
    if (!decompression.Run([&] { jpeg_calc_output_dimensions(&info); })) Refuse(decompression);
    const bool swapped = jpeg::SwapsSides(orientation);
    // The average takes the sides as shown, while output_width and output_height are those of the
    // coded picture.
    AreaAverage average(swapped ? info.output_height : info.output_width,
                        swapped ? info.output_width : info.output_height, width, height, false);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
    jpeg::AveragedRowReading reading{&info, row.data(), colours, orientation, &average};
    if (!decompression.Run([&] { jpeg_start_decompress(&info); })) Refuse(decompression);
    if (!decompression.Run(reading)) Refuse(decompression);
    if (reading.stopped) throw DecodeStopped();
    if (reading.stuck) throw InvalidPicture();
    return average.Result();
}

}  // namespace

StretchedPicture ReadJpegStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling) {
    Decompression decompression(in, fileSize);
    jpeg_decompress_struct& info = decompression.Info();
    if (!decompression.Run([&] {
            jpeg_read_header(&info, TRUE);
            // jpeg_start_decompress would work these out too, but the row buffer is sized before
            // that call.
            jpeg_calc_output_dimensions(&info);
        })) {
        Refuse(decompression);
    }
    decompression.Exif().Close();  // Qt takes the orientation from the header's segments alone
    const Orientation orientation = OrientationOf(decompression);
    const jpeg::ShownSize shown = jpeg::ShownSizeOf(info, orientation);
    // Both limits are tested before jpeg_start_decompress, which allocates the buffers and reads a
    // file of several scans to its end. The caller's maxPixels can lower MaxPicturePixels but not
    // raise it.
    if (MorePixelsThan(shown.width, shown.height, std::min(maxPixels, MaxPicturePixels)) ||
        jpeg::CoefficientBytes(info) > jpeg::MaxCoefficientBytes) {
        TooLarge(info, orientation);
    }
    const jpeg::RowColours colours = ColoursOf(info);
    if (sampling == StretchSampling::Area) return Averaged(decompression, orientation, colours, width, height);
    // This way leaves the scale at full size, so the plan's coded rows can be compared with
    // output_scanline directly.
    const jpeg::SamplePlan plan = jpeg::PlanSamples(info.image_width, info.image_height, orientation, width, height);

    StretchedPicture picture;
    picture.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
    // The step holds plain pointers into this frame's vectors: a libjpeg error jumps past the step
    // without destructors, and the vectors are still freed here.
    jpeg::RowReading reading{&info, row.data(), &plan, colours, picture.colours.data()};
    if (!decompression.Run([&] { jpeg_start_decompress(&info); })) Refuse(decompression);
    const jpeg::BlockColumns blocks(info, plan);
    if (!decompression.Run(reading)) Refuse(decompression);
    // Both cases return from the step normally, so Run gives true although the picture is
    // incomplete.
    if (reading.stopped) throw DecodeStopped();
    if (reading.stuck) throw InvalidPicture();
    return picture;
}

}  // namespace decoders
