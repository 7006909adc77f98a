/*
 * Gathers the lines of a report on parallel ports, USB printers and direct port access, in that
 * order, and notes whether at least one parallel port is usable. The port list also supplies the
 * address that the direct access line is about.
 */
#include "lcdtool/PortsReport.h"

#include <algorithm>

#include "lcdtool/DirectIo.h"
#include "lcdtool/ParallelPorts.h"
#include "lcdtool/UsbPrinters.h"

namespace lcdtool {

PortsReport ReportPorts(const SystemRoots& roots) {
    PortsReport report;
    const std::vector<ParallelPort> ports = ListParallelPorts(roots.dev, roots.proc / "sys" / "dev" / "parport");
    std::string address = "0x378";  // the first port of a PC, when no port names its own
    for (const ParallelPort& port : ports) {
        report.lines.push_back(PortLine(port));
        const std::string holder = HolderLine(port);
        if (!holder.empty()) report.lines.push_back(holder);
        report.usable = report.usable || port.usable;
    }
    const auto named =
        std::find_if(ports.begin(), ports.end(), [](const ParallelPort& port) { return !port.baseAddr.empty(); });
    // The base address may be a list, of which only the part before the comma counts:
    // "0x378,0x778" gives "0x378". Without a comma, find returns npos and substr keeps the whole
    // text.
    if (named != ports.end()) address = named->baseAddr.substr(0, named->baseAddr.find(','));
    if (ports.empty()) report.lines.push_back("no parallel port (/dev/parport*): modprobe parport_pc ppdev");
    for (const std::string& printer : ListUsbPrinters(roots.dev, roots.sys)) {
        report.lines.push_back(UsbPrinterLine(printer));
    }
    report.lines.push_back(DirectIoLine(roots.sys, roots.proc, address));
    return report;
}

}  // namespace lcdtool
