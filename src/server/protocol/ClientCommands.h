#pragma once
// The commands about the connection and the client itself: hello, client_set, client_add_key,
// client_del_key, backlight, output, info, noop, sleep, bye, and LCDd's test_func.

#include <string>
#include <string_view>

#include "server/protocol/Command.h"

namespace server {

// The server LCDd's clients take this for. Clients read only what follows "protocol" in the connect
// line, and some refuse a protocol other than 0.3.
inline constexpr std::string_view ServerVersion = "0.5.9";
inline constexpr std::string_view ProtocolVersion = "0.3";
// The answer to "info", which LCDd takes from its display driver.
inline constexpr std::string_view DisplayInfo = "PCD8544 84x48 LCD on the parallel port";

// "connect LCDproc 0.5.9 protocol 0.3 lcd wid 14 hgt 6 cellwid 6 cellhgt 8": clients read it by token
// position and by a pattern over the whole line, so the order of its words is fixed.
std::string ConnectLine();

void Hello(Command& command);
void ClientSet(Command& command);
void ClientAddKey(Command& command);
void ClientDelKey(Command& command);
void ClientBacklight(Command& command);
void Output(Command& command);
void Info(Command& command);
void Noop(Command& command);
void Sleep(Command& command);
// No answer; the connection is closed, before "hello" too.
void Bye(Command& command);
// LCDd's way of showing how it split the line: "test_func_func:  N -> TOKEN" for each token, the command
// itself first. A token is shown as it is, so one holding an LF (from "\n") shows as two lines on the
// wire, as LCDd shows it.
void TestFunc(Command& command);

}  // namespace server
