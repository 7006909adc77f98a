/*
 * Holds the name as a bare pointer, so its text must stay alive.
 */
#include "platform/runtime/ProgramName.h"

namespace platform {
namespace {

const char* name = "Project1";

}  // namespace

const char* ProgramName() { return name; }

void SetProgramName(const char* programName) { name = programName; }

}  // namespace platform
