/*
 * Words port refusals in German, one line each. GermanPortDetails joins the lines that LineOf
 * builds from device, step, reason and hint. For a system error the reason comes from
 * GermanSystemError and the hint from DirectAccessHint or PpdevHint, depending on the step that
 * failed; the other causes bring their own wording.
 */
#include "platform/application/GermanPortDetails.h"

#include <cerrno>

#include "devices/PortAdvice.h"
#include "platform/application/GermanSystemErrors.h"

namespace platform {
namespace {

using devices::PortRefusal;

std::string StepName(PortRefusal::Step step) {
    switch (step) {
        case PortRefusal::Step::Open: return "Öffnen";
        case PortRefusal::Step::Claim: return "Belegen (PPCLAIM)";
        case PortRefusal::Step::Write: return "Schreiben (PPWDATA)";
        case PortRefusal::Step::DirectAccess: return "direkter Zugriff (ioperm)";
    }
    return {};
}

// What usually lies behind an errno of a ppdev node, and what helps; empty if nothing specific is known.
std::string PpdevHint(int error) {
    using namespace devices;
    switch (error) {
        case ENOENT: return std::string("kein Parallelport oder ppdev nicht geladen: ") + LoadPortDrivers;
        case EACCES:
        // Group membership is taken up at login, so the command alone does not help the running
        // session; hence the advice to log in again.
        case EPERM: return std::string("kein Zugriff: ") + JoinPortGroupCommand + ", danach neu anmelden";
        case EBUSY:
        case ENXIO:
            return std::string("ein anderer Treiber hält den Port, meist der Druckertreiber: ") +
                   UnloadPrinterDriverCommand + " oder ihn sperren (" + BlacklistPrinterDriverLine + ")";
        case ENOTTY:
        case EINVAL: return "kein ppdev-Gerät eines Parallelports";
        default: return {};
    }
}

std::string DirectAccessHint(const PortRefusal& refusal) {
    const std::string instead = "stattdessen ppdev:" + refusal.ppdevNode + " verwenden";
    // This test has to precede the plain EPERM one, which would otherwise catch the case and
    // advise starting as root, though a lockdown refuses root too. An empty lockdown or "none"
    // goes on to that advice.
    if (refusal.error == EPERM && !refusal.lockdown.empty() && refusal.lockdown != "none") {
        return "die Sperre des Kernels (lockdown: " + refusal.lockdown +
               ") verbietet direkten Portzugriff, auch root; " + instead;
    }
    if (refusal.error == EPERM) {
        return "direkter Portzugriff braucht das Recht CAP_SYS_RAWIO: das Programm als root starten oder " +
               instead;
    }
    if (refusal.error == ENOSYS) return "dieser Rechner hat keinen direkten Portzugriff; " + instead;
    return {};
}

std::string LineOf(const PortRefusal& refusal) {
    std::string reason;
    std::string hint;
    switch (refusal.cause) {
        case PortRefusal::Cause::SystemError:
            reason = GermanSystemError(refusal.error);
            // The step decides, because the same errno needs different advice: EPERM means missing
            // group rights at a ppdev node, but a missing capability or a lockdown for direct
            // access.
            hint = refusal.step == PortRefusal::Step::DirectAccess ? DirectAccessHint(refusal) : PpdevHint(refusal.error);
            break;
        case PortRefusal::Cause::HeldByAnother:
            reason = "nach " + std::to_string(refusal.waitedMilliseconds) + " ms noch von einem anderen Programm belegt";
            hint = "das Programm beenden, das den Port benutzt, dann erneut versuchen";
            break;
        case PortRefusal::Cause::Other:
            reason = "unerwarteter Fehler (" + refusal.englishReason + ")";
            break;
    }
    std::string line = refusal.device + ": " + StepName(refusal.step) + ": " + reason;
    // An empty hint adds no parentheses, so an errno without specific advice ends the line with
    // its reason.
    if (!hint.empty()) line += " (" + hint + ")";
    return line;
}

}  // namespace

std::string GermanPortDetails(const std::vector<PortRefusal>& refusals) {
    std::string details;
    for (const PortRefusal& refusal : refusals) {
        // The newline goes before every line but the first, so the text has no trailing one. No
        // refusals give an empty string.
        if (!details.empty()) details += '\n';
        details += LineOf(refusal);
    }
    return details;
}

}  // namespace platform
