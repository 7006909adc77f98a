#pragma once
// A port device that only counts the writes and folds their values together, so that the compiler
// cannot drop them: what is measured is the program's own work per port write.

#include <cstdint>

#include "platform/port/PortIo.h"

class CountingPort final : public platform::PortDevice {
public:
    void Write(std::uint8_t value) override {
        ++writes;
        fold = (fold << 1 | fold >> 63) ^ value;
    }
    std::uint64_t writes = 0;
    std::uint64_t fold = 0;
};
