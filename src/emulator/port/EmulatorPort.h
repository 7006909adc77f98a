#pragma once
// The port wired to an emulated display module.

#include "devices/PortIo.h"
#include "emulator/model/Pcd8544.h"

namespace emulator {

class EmulatorPort final : public devices::PortDevice {
public:
    void Write(std::uint8_t value) override { display_.Feed(value); }
    const Pcd8544& Display() const { return display_; }
    Pcd8544& Display() { return display_; }

private:
    Pcd8544 display_;
};

}  // namespace emulator
