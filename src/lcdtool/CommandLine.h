#pragma once
// lcdtool's command line: one table of its commands, and one rule for its exit status, applied here
// for every command:
//   0  done
//   1  the command could not do its work: a file cannot be read or written, the port refused a write
//      or lost bytes, decode --strict found a fault, ports found no usable port, no port to send to
//   2  the command line or a setting is wrong (one line says which; for the command line the usage of
//      the command follows); nothing was written
// Every line on stderr but the usage's begins with "lcdtool:".

#include <string>
#include <vector>

namespace lcdtool {

// `arguments` without the program's name.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace lcdtool
