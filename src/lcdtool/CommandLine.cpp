/*
 * Runs one lcdtool command and turns what it throws into a message and an exit status.
 * RunCommandLine answers a lone --help or --version itself; otherwise it looks the first word up
 * in Commands and calls that row's function with the words after it. What the function returns is
 * the exit status, while an exception goes to StatusOf, which picks message, usage and status by
 * its type. The usage lines are built from the same table, but the long help is separate text.
 */
#include "lcdtool/CommandLine.h"

#include <exception>
#include <iostream>
#include <string>

#include "decoders/PictureFileError.h"
#include "devices/PrivilegedInstruction.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/ContrastCommand.h"
#include "lcdtool/ExportCommand.h"
#include "lcdtool/SendCommands.h"
#include "lcdtool/SendPort.h"
#include "lcdtool/ServeCommand.h"
#include "lcdtool/TraceCommands.h"
#include "lcdtool/play/PlayCommand.h"
#include "runtime/ErrorText.h"
#include "runtime/EscapedForMessage.h"
#include "setup/StartSettings.h"

#ifndef LCDTOOL_VERSION
#error "LCDTOOL_VERSION is set by the build"
#endif

namespace lcdtool {
namespace {

// Printed by --help below the usage lines, which come from Commands, so a new command or option
// has to be written in both places. The commands stand in the table's order, with descriptions
// starting after 20 characters. Some numbers follow from the glass: 48 rows are 6 banks of 8, and
// 6 x 84 columns make the 504 bytes; 14 x 6 cells of 6 x 8 pixels fill the same 84 x 48.
constexpr const char* Help =
    "Looks at a port trace: one raw byte per port write, as LCD_PORT=trace:FILE writes it.\n"
    "\n"
    "  show TRACE        what the display shows at the end of the trace, before the program's last\n"
    "                    write (the 0x00 at exit): 48 lines of 84 characters, '#' dark, '.' light\n"
    "    --at N          after the first N writes instead (the whole trace when N is its size)\n"
    "    --state         the controller's state first: x, y, powerdown, mode, violations, databytes,\n"
    "                    a \"name value\" line each\n"
    "    --png OUT       the 84 x 48 picture as a PNG file instead, in the simulator's colours\n"
    "    --scale N       each pixel N x N (1 to 64; default 1)\n"
    "    --follow        drawn in the terminal in half blocks (two pixel rows a character), and drawn\n"
    "                    again whenever the trace grows, until interrupted; alone, without the others\n"
    "  decode TRACE      one line per byte on the wire: C (command) or D (data), the byte in hex, what\n"
    "                    a command does; a line beginning with ! for each fault of the wire\n"
    "    --strict        exit status 1 when there is any fault\n"
    "  vcd TRACE OUT     the trace's waveform as a Value Change Dump, as the vcd: port device writes it\n"
    "  ports             the parallel ports (/dev/parport*): base address, modes, whether this user may\n"
    "                    open them and why not, who holds them (the printer driver lp, another\n"
    "                    program) and what to do; USB printer adapters (/dev/usb/lp*), which cannot\n"
    "                    drive the display; whether direct I/O (io:ADDR) is possible (CAP_SYS_RAWIO,\n"
    "                    kernel lockdown). Claims no port; exit status 0 when a parallel port is\n"
    "                    usable\n"
    "\n"
    "Sends to the display on the port that LCD_PORT names, as Project1 takes it (unset: /dev/parport0; not\n"
    "sim, which needs Project1's window). Nothing resets the display or ends with the exit's 0x00 unless\n"
    "asked, so each command goes on from the last; a display that lost power needs lcdtool init first.\n"
    "\n"
    "  init              Project1's start-up sequence: reset, set-up (with LCD_VOP and LCD_BIAS), clear\n"
    "  clear             what \"Clear LCD\" sends\n"
    "  text TEXT...      types TEXT as into Project1's input box: 14 x 6 cells, a line break after 14,\n"
    "                    characters without a glyph (above code 127) count a cell and draw nothing; a\n"
    "                    line feed in TEXT and each further TEXT start a new line as \"neue Zeile\" does\n"
    "                    (after the sixth line: the display cleared, on from the top)\n"
    "    --line N        from text line N (0 to 5; default 0)\n"
    "    --column N      from cell N of the line (0 to 13; default 0)\n"
    "  picture FILE      loads FILE as \"Bild laden\" does, converts it as \"Bild > S/W\" and sends it as\n"
    "                    \"Bild >LCD\"\n"
    "    --threshold P   the scroll bar's position, 0 to 100 (default 50); higher is darker\n"
    "    --dither MODE   none (default: the threshold alone), floyd-steinberg, atkinson or bayer4\n"
    "    --invert        dark and light swapped\n"
    "    --sample S      how FILE is stretched to the 168 x 96 preview: nearest (default, as the window\n"
    "                    does it: the pixel under each preview pixel's centre) or area (each preview\n"
    "                    pixel the mean of the pixels it covers: a photo's shades, not its grain; a JPEG\n"
    "                    is decoded reduced, by 1/2 to 1/8)\n"
    "    --fast          the frame alone, every byte once, in 8 097 port writes instead of the 27 918\n"
    "                    of \"Bild >LCD\" (no clear first; the same picture on the display)\n"
    "    --png OUT       the 84 x 48 result as a PNG file in the simulator's colours; then the picture\n"
    "                    is sent only when LCD_PORT is set\n"
    "    --scale N       each pixel of the PNG N x N (1 to 64; default 1)\n"
    "  --exit            ends with the 0x00 that Project1 writes at exit (all lines low)\n"
    "\n"
    "  export FILE       converts FILE as picture does (--threshold, --dither, --invert, --sample) and\n"
    "                    writes the 84 x 48 result for another program instead of sending it; touches no\n"
    "                    port\n"
    "    --format F      c: a C array of the 504 frame bytes in the controller's order (bank by bank\n"
    "                    from the top, 84 columns each, bit 0 the top row of the bank, a set bit dark);\n"
    "                    xbm: an X bitmap; pbm: a raw PBM (P4); png: black and white pixels, 1:1\n"
    "    --name NAME     the C name of the array (c, xbm); default from FILE's name\n"
    "    --out OUT       the file to write (default: standard output; png needs it)\n"
    "  picture and export also read what export writes: .xbm, .pbm (P1 and P4, any size) and a C array\n"
    "  in .c or .h (the first 504 numbers between the { and } after the first =)\n"
    "\n"
    "  play FILE...      an animated GIF, PNG (.png, .apng) or WebP frame by frame, each converted as\n"
    "                    picture converts a picture (--threshold, --dither, --invert, --sample; an\n"
    "                    animated PNG is averaged up to a megapixel), sent with only the bytes that\n"
    "                    changed and shown for its own delay; several files, and folders (their\n"
    "                    pictures by name), as a slide show. A frame whose time is over when a later\n"
    "                    one is ready is left out, so that the play keeps time. SIGTERM, SIGINT or\n"
    "                    SIGHUP end it; the display keeps the frame it shows\n"
    "    --loop N        plays N times, 0 for ever (default: a lone file as often as it says, else once)\n"
    "    --speed F       every delay divided by F (0.01 to 1000; default 1)\n"
    "    --delay MS      how long a picture of one frame shows, in milliseconds (default 1000)\n"
    "    --every-frame   no frame left out, even when the play falls behind\n"
    "    --stats         at the end, on stderr: the frames shown and left out, frames a second, and the\n"
    "                    processor time the play took\n"
    "\n"
    "  serve             the display as a status screen for LCDproc's clients (lcdproc, lcdexec,\n"
    "                    IO::LCDproc, ...): claims the port, starts the display up, speaks LCDproc's\n"
    "                    client protocol (14 x 6 characters of 6 x 8 pixels) until SIGTERM, SIGINT or\n"
    "                    SIGHUP, then writes the exit's 0x00. The protocol has no authentication\n"
    "    --listen A:P    the address and port to listen on (default 127.0.0.1:13666; [::1]:P for IPv6;\n"
    "                    port 0: one the system chooses, named on stderr)\n"
    "                    LCD_BACKLIGHT=D5, D6 or D7: the data line that switches the backlight\n"
    "  contrast          in a terminal: starts the display up, shows a test pattern, and steps Vop\n"
    "                    (up/down, page up/down by 8), the bias (left/right) and the temperature\n"
    "                    coefficient (t/T), each step sent at once; Enter prints the LCD_VOP and\n"
    "                    LCD_BIAS to use, Escape puts back those it started with\n"
    "\n"
    "Exit status: 0 done, 1 a file cannot be read or written (or --strict found a fault, or ports found\n"
    "no usable port, or the port refused a write or lost bytes), 2 bad arguments or a setting lcdtool does\n"
    "not take.\n";

using Command = int (*)(const std::vector<std::string>& args);

// Ties the word typed to the function that runs it. `arguments` must not be null, because the
// usage functions read its first character: a command without arguments has an empty string. `run`
// returns the exit status.
struct NamedCommand {
    const char* name;
    const char* arguments;  // as the usage shows them
    Command run;
};

// The usage lists the rows in this order. `arguments` is only shown: the words typed reach the
// function unchecked, so a changed option needs a change there too. Literals split over lines join
// without a separator, so one side of the break has to hold the blank, as " FILE" does. Names must
// differ, since the lookup does not stop at a match and the last one would win.
constexpr NamedCommand Commands[] = {
    {"show", "[--at N] [--state | --png OUT [--scale N]] [--follow] TRACE", Show},
    {"decode", "[--strict] TRACE", Decode},
    {"vcd", "TRACE OUT", Vcd},
    {"ports", "", Ports},
    {"init", "[--exit]", SendInit},
    {"clear", "[--exit]", SendClear},
    {"text", "[--line N] [--column N] [--exit] [--] TEXT...", SendText},
    {"picture",
     "[--threshold P] [--dither MODE] [--invert] [--sample nearest|area] [--fast] [--png OUT [--scale N]] [--exit]"
     " FILE",
     SendPicture},
    {"export",
     "--format c|xbm|pbm|png [--threshold P] [--dither MODE] [--invert] [--sample nearest|area] [--name NAME]"
     " [--out OUT] FILE",
     Export},
    {"play",
     "[--loop N] [--speed F] [--delay MS] [--every-frame] [--stats] [--threshold P] [--dither MODE] [--invert] "
     "[--sample nearest|area] [--exit] "
     "FILE...",
     Play},
    {"serve", "[--listen ADDRESS:PORT]", Serve},
    {"contrast", "", Contrast},
};

// "usage: lcdtool show ...", a line for each command, then --help and --version.
std::string Usage() {
    std::string usage;
    for (const NamedCommand& command : Commands) {
        // The string is empty only before the first row, which gets "usage:"; later rows have
        // seven blanks instead, so that "lcdtool" lines up down the list.
        usage += usage.empty() ? "usage: lcdtool " : "       lcdtool ";
        usage += command.name;
        // An empty `arguments`, as for ports, adds nothing, so the line does not end in a blank.
        if (*command.arguments != '\0') usage += std::string(" ") + command.arguments;
        usage += '\n';
    }
    return usage + "       lcdtool --help | --version\n";
}

// The one command's usage line, and where the rest is said.
std::string UsageOf(const NamedCommand& command) {
    // For decode this gives "usage: lcdtool decode [--strict] TRACE", then the pointer to --help.
    std::string usage = std::string("usage: lcdtool ") + command.name;
    if (*command.arguments != '\0') usage += std::string(" ") + command.arguments;
    return usage + "\n       lcdtool --help for more\n";
}

// The exit status for what `command` threw (null: there was no command to run), having said it on
// stderr.
int StatusOf(const std::exception_ptr& failure, const NamedCommand* command) {
    // Rethrowing lets the handlers sort the failure by type. They are tried from the top, so the
    // one for std::exception has to stay last: further up it would take every type derived from
    // it. BadArguments has no such base and needs its own handler. A new exception type must
    // derive from std::exception or get a handler here, or it leaves this function uncaught.
    try {
        std::rethrow_exception(failure);
    } catch (const BadArguments& bad) {
        // The line quotes the command line.
        if (!bad.line.empty()) std::cerr << "lcdtool: " << runtime::EscapedForMessage(bad.line) << '\n';
        // A known command gets its own usage only; with none, the whole list follows.
        std::cerr << (command != nullptr ? UsageOf(*command) : Usage());
        return 2;
    } catch (const setup::BadStartSetting& error) {
        // A setting is at fault, not the form of the command line, so no usage follows, though the
        // status is 2 as for bad arguments.
        std::cerr << error.what() << '\n';
        return 2;
    } catch (const UnusableSetting& error) {
        std::cerr << error.what() << '\n';
        // The exception brings its own status, so the code that throws it decides how the failure
        // counts.
        return error.Status();
    } catch (const devices::PrivilegedInstruction& error) {
        // A device that knows why has said it already, in a line of its own.
        if (error.Details().empty()) std::cerr << "lcdtool: " << error.what() << '\n';
    } catch (const decoders::PictureFileError& error) {
        // The text as the window's error box shows it.
        std::cerr << "lcdtool: " << runtime::ErrorBoxText(error.what()) << '\n';
    } catch (const std::exception& error) {
        // The line may name a path from the command line.
        std::cerr << "lcdtool: " << runtime::EscapedForMessage(error.what()) << '\n';
    }
    // The handlers that do not return end here with status 1, even when the one for
    // PrivilegedInstruction printed nothing because the device had already spoken.
    return 1;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
    // Only a lone --help counts: "show --help" passes it to Show, and "--help show" ends as an
    // unknown command with status 2. Help that was asked for goes to stdout, the usage after an
    // error to stderr.
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << Usage() << '\n' << Help;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        // The literals join at compile time, so LCDTOOL_VERSION has to be a quoted string.
        std::cout << "lcdtool " LCDTOOL_VERSION "\n";
        return 0;
    }
    const NamedCommand* command = nullptr;
    for (const NamedCommand& named : Commands) {
        // Without any word there is no arguments[0] to read, so emptiness is tested first and
        // command stays null.
        if (!arguments.empty() && arguments[0] == named.name) command = &named;
    }
    try {
        // Thrown inside the try, so that both cases leave through StatusOf like a command's own
        // errors, with command still null.
        if (arguments.empty()) throw BadArguments{"no command given"};
        if (command == nullptr) throw BadArguments{arguments[0] + ": no such command"};
        // The command's name is dropped: for "decode --strict T", Decode gets "--strict" at index
        // 0 and "T" at index 1.
        return command->run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    } catch (...) {
        return StatusOf(std::current_exception(), command);
    }
}

}  // namespace lcdtool
