#pragma once
// lcdtool's commands that read a port trace (show, decode, vcd) and the one that lists the ports. Each
// takes its arguments and returns its exit status; it throws BadArguments (Arguments.h) for arguments
// that do not fit and an exception with one line for the user when it cannot do its work.

#include <string>
#include <vector>

namespace lcdtool {

int Show(const std::vector<std::string>& args);
int Decode(const std::vector<std::string>& args);
int Vcd(const std::vector<std::string>& args);
int Ports(const std::vector<std::string>& args);

}  // namespace lcdtool
