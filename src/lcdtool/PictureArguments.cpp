#include "lcdtool/PictureArguments.h"

#include "lcdtool/Arguments.h"

namespace lcdtool {
namespace {

Dithering DitheringNamed(const std::string& name) {
    if (name == "floyd-steinberg") return Dithering::FloydSteinberg;
    if (name == "atkinson") return Dithering::Atkinson;
    if (name == "bayer4") return Dithering::Bayer4;
    throw BadArguments{};
}

decoders::StretchSampling SamplingNamed(const std::string& name) {
    if (name == "nearest") return decoders::StretchSampling::Nearest;
    if (name == "area") return decoders::StretchSampling::Area;
    throw BadArguments{};
}

}  // namespace

bool TakePictureOption(const std::vector<std::string>& args, std::size_t& i, PictureOptions& options) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--threshold" && hasValue) {
        options.position = Number(args[++i], 0, 100);
    } else if (arg == "--dither" && hasValue) {
        const std::string& mode = args[++i];
        options.dithering = mode == "none" ? std::nullopt : std::optional(DitheringNamed(mode));
    } else if (arg == "--sample" && hasValue) {
        options.sampling = SamplingNamed(args[++i]);
    } else if (arg == "--invert") {
        options.invert = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace lcdtool
