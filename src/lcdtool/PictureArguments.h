#pragma once
// The conversion options that picture and export share: --threshold P, --dither MODE, --invert,
// --sample nearest|area.

#include <cstddef>
#include <string>
#include <vector>

#include "lcdtool/PictureResult.h"

namespace lcdtool {

// Takes the conversion option at args[i] (and its value, moving `i` on to it) into `options`; false
// when args[i] is none. Throws BadArguments for a value that is missing or does not fit.
bool TakePictureOption(const std::vector<std::string>& args, std::size_t& i, PictureOptions& options);

}  // namespace lcdtool
