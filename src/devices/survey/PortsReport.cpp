/*
 * Gathers the whole report from the given roots. ReportPorts puts the parallel ports with their
 * holders first, then the USB adapters, and ends with one direct I/O line, which rests on the
 * first port that has a base address.
 */
#include "devices/survey/PortsReport.h"
#include "devices/PortAdvice.h"

#include <algorithm>

#include "devices/survey/DirectIo.h"
#include "devices/survey/ParallelPorts.h"
#include "devices/survey/UsbPrinters.h"

namespace devices {

PortsReport ReportPorts(const SystemRoots& roots) {
    PortsReport report;
    const std::vector<ParallelPort> ports = ListParallelPorts(roots.dev, roots.proc / "sys" / "dev" / "parport");
    for (const ParallelPort& port : ports) {
        report.lines.push_back(PortLine(port));
        const std::string holder = HolderLine(port);
        if (!holder.empty()) report.lines.push_back(holder);
        // One port that can be opened is enough, and a later unusable one does not reset the flag.
        report.usable = report.usable || port.usable;
    }
    const auto named =
        std::find_if(ports.begin(), ports.end(), [](const ParallelPort& port) { return !port.baseAddr.empty(); });
    if (ports.empty()) report.lines.push_back(std::string("no parallel port (/dev/parport*): ") + LoadPortDrivers);
    for (const std::string& printer : ListUsbPrinters(roots.dev, roots.sys)) {
        report.lines.push_back(UsbPrinterLine(printer));
    }
    // io: takes only a base address that the kernel lists: without one there is nothing to try.
    if (named == ports.end()) {
        report.lines.push_back("direct I/O (io:ADDRESS): not possible: the kernel lists no parallel port with an I/O"
                               " base address");
    } else {
        // Drops the ECP part: "0x378, ECP 0x778" becomes "0x378". Without a comma find returns
        // npos, and substr keeps the whole string.
        report.lines.push_back(DirectIoLine(roots.sys, roots.proc, named->baseAddr.substr(0, named->baseAddr.find(','))));
    }
    return report;
}

}  // namespace devices
