// lcdtool: looks at port traces (one raw byte per port write, as LCD_PORT=trace:FILE writes them):
// what the display shows, the bytes and faults on the wire, the waveform as a Value Change Dump; lists
// the parallel ports; and sends text and pictures to the display from scripts. Its commands live in
// the lcd_tool library (CommandLine.h).

#include <string>
#include <vector>

#include "lcdtool/CommandLine.h"
#include "runtime/ProgramName.h"

int main(int argc, char* argv[]) {
    runtime::SetProgramName("lcdtool");  // the port devices' and settings' lines on stderr are this tool's
    return lcdtool::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
