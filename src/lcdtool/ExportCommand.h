#pragma once
// lcdtool export: a picture converted as `lcdtool picture` converts it, written as a file for another
// program instead of sent (FrameFiles.h): to a file, or to standard output. Touches no port.

#include <string>
#include <vector>

namespace lcdtool {

// Returns the exit status; throws BadArguments (Arguments.h) for arguments that do not fit, and an
// exception with one line for the user when the picture cannot be read or the file written.
int Export(const std::vector<std::string>& args);

}  // namespace lcdtool
