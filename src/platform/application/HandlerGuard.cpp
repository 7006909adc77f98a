/*
 * Runs a handler, turns what it throws into an error box, then flushes the ports and calls the
 * hooks in the order they were added. The flush and the hooks follow a failed handler as well.
 */
#include "platform/application/HandlerGuard.h"

#include <exception>
#include <vector>

#include "devices/PortIo.h"
#include "devices/PrivilegedInstruction.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/GermanPortDetails.h"
#include "runtime/DetailedError.h"

namespace platform {
namespace {

std::vector<std::function<void()>>& AfterHandlers() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void AddAfterHandler(std::function<void()> hook) { AfterHandlers().push_back(std::move(hook)); }

bool RunHandler(const std::function<void()>& handler) noexcept {
    bool completed = false;
    try {
        handler();
        // Reached only when the handler returns normally; after an exception the result stays
        // false.
        completed = true;
    } catch (const devices::PrivilegedInstruction& error) {
        // The box speaks German; the device's English line went to stderr.
        ShowError(error.what(), error.Refusals().empty() ? error.Details() : GermanPortDetails(error.Refusals()));
    } catch (const runtime::DetailedError& error) {
        ShowError(error.what(), error.Details());
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unbekannter Fehler");
    }
    devices::FlushPorts();
    // A hook must not throw, since this runs outside the try block of a noexcept function, nor add
    // another hook, which could invalidate the loop's iterators.
    for (const auto& hook : AfterHandlers()) hook();
    return completed;
}

}  // namespace platform
