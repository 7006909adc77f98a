/*
 * Keeps one pointer for the whole process, not a copy of the text.
 */
#include "runtime/ProgramName.h"

namespace runtime {
namespace {

const char* name = "Project1";

}  // namespace

const char* ProgramName() { return name; }

void SetProgramName(const char* programName) { name = programName; }

}  // namespace runtime
