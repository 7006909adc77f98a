#pragma once
// What lcdtool play plays: the files named, in the order named, a folder standing for the pictures in
// it (by the names' byte order, not its subfolders).

#include <string>
#include <vector>

#include "preview/OtherFormats.h"

namespace lcdtool {

// At most this many files in all: a folder of more is refused, not listed without end.
inline constexpr std::size_t MostPlayedFiles = 100000;

// The files for `names`. A folder gives its regular files whose extension is a picture format (of the
// system's own, or one that `others` knows); anything else named stays in the list, for its load to say
// what is wrong with it. Throws std::runtime_error naming a folder that cannot be read, or one that
// would take the list beyond MostPlayedFiles.
std::vector<std::string> PlayedFiles(const std::vector<std::string>& names, const preview::OtherFormats& others);

}  // namespace lcdtool
