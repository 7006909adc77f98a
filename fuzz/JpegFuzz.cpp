// Arbitrary bytes as a JPEG file, straight into the JPEG reader (no window: quick, and all of it
// instrumented but libjpeg itself), sampled and averaged. Nothing may crash, leak or hit undefined
// behaviour; each input ends in a picture of the size asked for or in one of the reader's errors.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>

#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Two target sizes: the preview's, and one that repeats the rows and columns of small pictures.
    for (const auto& [width, height, sampling] :
         {std::tuple{168, 96, decoders::StretchSampling::Nearest}, std::tuple{3, 200, decoders::StretchSampling::Nearest},
          std::tuple{168, 96, decoders::StretchSampling::Area}, std::tuple{3, 200, decoders::StretchSampling::Area}}) {
        std::istringstream in(bytes);
        try {
            const decoders::StretchedPicture picture =
                decoders::ReadJpegStretched(in, size, width, height, decoders::MaxPicturePixels, sampling);
            if (picture.colours.size() != static_cast<std::size_t>(width * height) || !picture.opacity.empty()) {
                std::cerr << "JpegFuzz: picture of the wrong size\n";
                std::abort();
            }
        } catch (const decoders::InvalidPicture&) {
        } catch (const decoders::PictureTooLarge&) {
        } catch (const decoders::TooManyScans&) {
        }
    }
    return 0;
}
