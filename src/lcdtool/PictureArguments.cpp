/*
 * Takes the options that shape a picture's conversion out of a command line, one per call, and
 * leaves any other argument to the caller. An option given twice keeps its last value.
 */
#include "lcdtool/PictureArguments.h"

#include "lcdtool/Arguments.h"

namespace lcdtool {
namespace {

Dithering DitheringNamed(const std::string& name) {
    if (name == "floyd-steinberg") return Dithering::FloydSteinberg;
    if (name == "atkinson") return Dithering::Atkinson;
    if (name == "bayer4") return Dithering::Bayer4;
    RefuseChoice("--dither", name, "none, floyd-steinberg, atkinson or bayer4");
}

decoders::StretchSampling SamplingNamed(const std::string& name) {
    if (name == "nearest") return decoders::StretchSampling::Nearest;
    if (name == "area") return decoders::StretchSampling::Area;
    RefuseChoice("--sample", name, "nearest or area");
}

}  // namespace

// On true, `i` stands on the last argument used; on false, neither `i` nor `options` has changed.
bool TakePictureOption(const std::vector<std::string>& args, std::size_t& i, PictureOptions& options) {
    const std::string& arg = args[i];
    if (IsValued(args, i, "--threshold")) {
        // `arg` is bound to the option's own element, so it still names the option after ++i.
        options.position = Number(arg, args[++i], 0, 100);
    } else if (IsValued(args, i, "--dither")) {
        const std::string& mode = args[++i];
        // "none" is settled here, as DitheringNamed would refuse it.
        options.dithering = mode == "none" ? std::nullopt : std::optional(DitheringNamed(mode));
    } else if (IsValued(args, i, "--sample")) {
        options.sampling = SamplingNamed(args[++i]);
    } else if (arg == "--invert") {
        options.invert = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace lcdtool
