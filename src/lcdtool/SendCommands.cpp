#include "lcdtool/SendCommands.h"

#include <cstdlib>
#include <stdexcept>

#include "display/ChangedFrames.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/PictureArguments.h"
#include "lcdtool/PictureResult.h"
#include "lcdtool/ScreenImage.h"
#include "lcdtool/SendPort.h"
#include "lcdtool/TextKeys.h"
#include "picture/FrameTransfer.h"
#include "picture/ResultFrame.h"
#include "setup/StartSettings.h"
#include "text/GlyphTable.h"
#include "text/TextCursor.h"

namespace lcdtool {
namespace {

enum class Kind { Init, Clear, Text, Picture };

struct Command {
    Kind kind = Kind::Init;
    bool exit = false;  // the exit hook's 0x00 after the rest
    // text
    int line = 0;
    int column = 0;
    std::vector<TextStep> steps;
    // picture
    std::string file;
    PictureOptions picture;
    std::string png;
    int scale = 1;
    bool fast = false;  // the frame alone in bursts, not the window's clear and bytes
};

Kind KindNamed(const std::string& name) {
    if (name == "init") return Kind::Init;
    if (name == "clear") return Kind::Clear;
    if (name == "text") return Kind::Text;
    return Kind::Picture;
}

Command Parse(const char* name, const std::vector<std::string>& args) {
    Command command;
    command.kind = KindNamed(name);
    bool scaled = false;
    std::size_t i = 0;  // after the options: where the text begins
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool text = command.kind == Kind::Text;
        const bool picture = command.kind == Kind::Picture;
        if (arg == "--exit") {
            command.exit = true;
        } else if (text && IsValued(args, i, "--line")) {
            command.line = Number(arg, args[++i], 0, TextLines - 1);
        } else if (text && IsValued(args, i, "--column")) {
            command.column = Number(arg, args[++i], 0, TextCellsPerLine - 1);
        } else if (text && arg == "--") {
            ++i;
            break;
        } else if (picture && TakePictureOption(args, i, command.picture)) {
            // taken into command.picture
        } else if (picture && arg == "--fast") {
            command.fast = true;
        } else if (picture && IsValued(args, i, "--png")) {
            command.png = args[++i];
        } else if (picture && IsValued(args, i, "--scale")) {
            command.scale = Number(arg, args[++i], 1, 64);
            scaled = true;
        } else if (arg.starts_with("-") || (picture && !command.file.empty()) || (!text && !picture)) {
            Refuse(name, arg);
        } else if (picture) {
            command.file = arg;
        } else {
            break;  // the text begins: everything from here on is typed
        }
    }
    if (command.kind == Kind::Text) {
        const std::vector<std::string> texts(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        if (texts.empty()) throw BadArguments{"text: TEXT is missing"};
        try {
            command.steps = TextSteps(texts);
        } catch (const std::invalid_argument& error) {
            throw BadArguments{error.what()};
        }
    }
    if (command.kind == Kind::Picture && command.file.empty()) throw BadArguments{"picture: FILE is missing"};
    if (command.kind == Kind::Picture && scaled && command.png.empty()) throw BadArguments{"--scale: only with --png"};
    return command;
}

// With --png the picture is only looked at, unless LCD_PORT names a port as well.
bool Sends(const Command& command) {
    if (command.kind != Kind::Picture || command.png.empty()) return true;
    return setup::PortSettingGiven();
}

void Send(const Command& command, const ResultPixels& picture) {
    switch (command.kind) {
        case Kind::Init:
            // As the window's creation: every line low, then the start-up sequence.
            LcdLinesLow();
            LcdInit();
            break;
        case Kind::Clear: LcdClearHome(); break;
        case Kind::Text:
            // The window's cursor at that cell, with the controller's address there, as typing left it.
            LcdGotoXY(static_cast<std::uint8_t>(CellWidth * command.column), static_cast<std::uint8_t>(command.line));
            TextColumn = static_cast<std::uint8_t>(command.column);
            TextLine = static_cast<std::uint8_t>(command.line);
            for (const TextStep& step : command.steps) {
                if (step.newLine) {
                    TextNewLine();
                } else {
                    TextPutKey(step.key);
                }
            }
            break;
        case Kind::Picture:
            if (command.fast) {
                // A sender that knows nothing of the display sends the whole frame, which overwrites every
                // byte: no clear is needed, and the address ends at the top-left as after LcdSendFrame.
                ChangedFrameSender().Send(ResultFrame(picture));
            } else {
                LcdSendFrame(picture);
            }
            break;
    }
    if (command.exit) PortOut(0x00);  // as the exit hook: the lines all low, the display held in reset
}

int Run(const Command& command) {
    const bool sends = Sends(command);
    std::optional<devices::PortChoice> choice;
    if (sends) choice = SendingChoice();
    if (command.kind == Kind::Init) setup::TakeContrastSettings();
    ResultPixels picture{};
    if (command.kind == Kind::Picture) {
        // Loaded before the port is opened: a picture that cannot be read leaves the display and a trace
        // file as they were.
        picture = PictureResult(command.file, command.picture);
        if (!command.png.empty() && !WriteScreenPng(picture, command.scale, command.png)) {
            throw std::runtime_error(command.png + ": cannot be written");
        }
    }
    if (!sends) return 0;
    SendPort port(*choice);
    Send(command, picture);
    return port.Finish() ? 0 : 1;
}

}  // namespace

int SendInit(const std::vector<std::string>& args) { return Run(Parse("init", args)); }
int SendClear(const std::vector<std::string>& args) { return Run(Parse("clear", args)); }
int SendText(const std::vector<std::string>& args) { return Run(Parse("text", args)); }
int SendPicture(const std::vector<std::string>& args) { return Run(Parse("picture", args)); }

}  // namespace lcdtool
