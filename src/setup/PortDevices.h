#pragma once
// Makes the device a PortChoice names: the one device, or several joined into one (JoinedPort.h).
//
// In two steps, so that a start refused for any reason leaves every file as it was: CheckPortDevices
// makes every device whose making changes nothing and checks the files of the others without touching
// them (TraceFileOpen.h); MakePortDevice then opens those files for good. A program that may still
// refuse its start for another reason does so between the two.

#include <memory>
#include <vector>

#include "devices/DirectIoPort.h"
#include "devices/PortChoice.h"
#include "devices/PortIo.h"
#include "devices/TraceFileOpen.h"

namespace emulator {
class EmulatorPort;
}

namespace setup {

struct MadePortDevice {
    std::unique_ptr<devices::PortDevice> device;
    // The emulated display when it is the device or one of the joined ones, so that the program can
    // show that display; null otherwise.
    emulator::EmulatorPort* emulator = nullptr;
};

// The devices of a choice after the first step.
struct CheckedPortDevices {
    std::vector<devices::PortChoice::Kind> kinds;
    std::vector<std::unique_ptr<devices::PortDevice>> devices;  // null where a file is yet to be opened
    std::vector<devices::TraceFileOpening> files;               // in the order of their devices
    emulator::EmulatorPort* emulator = nullptr;
};

// Throws std::runtime_error when a device cannot be made (a trace file that cannot be created, an io:
// address that is no port's), in the order of the choice; nothing has been changed then. A ppdev device
// is only opened by its first write, so it is always made. `places` are where an io: device looks its
// port up.
CheckedPortDevices CheckPortDevices(const devices::PortChoice& choice, const devices::DirectIoPlaces& places = {});

// Opens the checked files: waits for a FIFO's reader, creates, truncates. Throws std::runtime_error
// when one cannot be opened after all; the files are then as they were.
MadePortDevice MakePortDevice(CheckedPortDevices checked);

// Both steps.
MadePortDevice MakePortDevice(const devices::PortChoice& choice, const devices::DirectIoPlaces& places = {});

}  // namespace setup
