#include "lcdtool/ServeCommand.h"

#include <iostream>
#include <stdexcept>

#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/SendPort.h"
#include "server/net/ListenAddress.h"
#include "server/net/Listener.h"
#include "server/net/ServeLoop.h"
#include "server/net/StopSignals.h"
#include "server/service/DisplayService.h"
#include "setup/StartSettings.h"

namespace lcdtool {
namespace {

// The service, with what the devices hold written out after each tick: a trace that
// `lcdtool show --follow` reads shows the display as it is.
class FlushedService final : public server::Service {
public:
    FlushedService(server::Service& service, SendPort& port) : service_(service), port_(port) {}
    void Connected(std::uint64_t client, server::Outbox& out) override { service_.Connected(client, out); }
    void Received(std::uint64_t client, const server::ReceivedLine& line, server::Outbox& out) override {
        service_.Received(client, line, out);
    }
    void Disconnected(std::uint64_t client) override { service_.Disconnected(client); }
    void Tick(server::Outbox& out) override {
        service_.Tick(out);
        port_.Flush();
    }

private:
    server::Service& service_;
    SendPort& port_;
};

server::ListenAddress ListenAddressOf(const std::vector<std::string>& args) {
    std::string listen = server::DefaultListenAddress;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (IsValued(args, i, "--listen")) {
            listen = args[++i];
        } else {
            Refuse("serve", args[i]);
        }
    }
    try {
        return server::ParseListenAddress(listen);
    } catch (const std::invalid_argument& error) {
        throw BadArguments{"--listen " + listen + ": " + error.what()};
    }
}

// The address as given, with the port the system chose for port 0.
std::string Listening(const server::ListenAddress& address, const server::Listener& listener) {
    return address.shown.substr(0, address.shown.rfind(':') + 1) + std::to_string(listener.Port());
}

}  // namespace

int Serve(const std::vector<std::string>& args) {
    const server::ListenAddress address = ListenAddressOf(args);
    const devices::PortChoice choice = SendingChoice();
    setup::TakeContrastSettings();
    const std::uint8_t backlight = setup::ReadBacklightSetting();
    // Listening first: an address that is taken leaves the display and a trace file as they were.
    server::Listener listener(address);
    const server::StopSignals stops;  // a signal during the start-up ends the server right after it
    SendPort port(choice);
    LcdLinesLow();
    LcdInit();
    port.Flush();
    std::cerr << "lcdtool: serving LCDproc's client protocol on " << Listening(address, listener) << std::endl;
    server::DisplayService display(backlight);
    FlushedService service(display, port);
    server::Serve(listener, service, stops);
    PortOut(0x00);  // as Project1's exit: every line low, the display held in reset
    return port.Finish() ? 0 : 1;
}

}  // namespace lcdtool
