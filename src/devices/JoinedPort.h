#pragma once
// Several port devices side by side, as one: the real display and the simulator showing what it should
// show, or a trace beside either.
//
// Every device gets every write, in the order they were joined, also when one of them refuses it: a
// refusing port must not leave the simulator or the trace behind. The refusal is raised only once all
// have had the byte, as the PrivilegedInstruction the refusing device raised; when several refuse, its
// details hold each one's, a line each. Flush goes to all; every byte is kept only if each kept it.

#include <memory>
#include <vector>

#include "devices/PortIo.h"

namespace devices {

class JoinedPort final : public PortDevice {
public:
    explicit JoinedPort(std::vector<std::unique_ptr<PortDevice>> devices);

    void Write(std::uint8_t value) override;
    void Flush() override;
    bool KeptEveryByte() const override;

private:
    std::vector<std::unique_ptr<PortDevice>> devices_;
};

}  // namespace devices
