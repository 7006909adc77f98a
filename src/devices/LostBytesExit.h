#pragma once
// The exit status of a run whose port device lost bytes.
//
// A trace file that stopped taking bytes holds only the start of what the program wrote, while the
// program itself went on as usual. The end of such a run must not look like a normal one: once the
// exit procedures have run and the installed device has been flushed a last time (their final port
// byte may be the one it cannot take), the process ends with exit status 1 if the device has lost
// anything (the device itself has said what on stderr). Otherwise the run keeps its own status.

namespace devices {

// Call once, after installing the device, which must live until the process ends.
void FailExitWhenPortBytesLost();

}  // namespace devices
