#include "lcdtool/ModuleFormats.h"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lcdtool/qtformats/QtFormatsModule.h"

namespace lcdtool {
namespace {

// The folder lcdtool runs from, with its final slash; empty when the system does not say.
std::string ProgramFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

const preview::OtherFormats& ModuleFormats::Loaded() const {
    if (loaded_ != nullptr) return *loaded_;
    // Where the build puts it beside the build's lcdtool, and the installation beside the installed one.
    const std::string module = ProgramFolder() + LCDTOOL_QT_FORMATS_MODULE;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw std::runtime_error("the module for Qt's image formats cannot be loaded: " +
                                 std::string(why != nullptr ? why : module));
    }
    // Never closed: Qt keeps its state to the end of the process.
    auto* entry = reinterpret_cast<LcdToolQtFormatsEntry>(::dlsym(handle, LCDTOOL_QT_FORMATS_ENTRY));
    if (entry == nullptr) {
        throw std::runtime_error(module + " is not the module of this lcdtool (no " LCDTOOL_QT_FORMATS_ENTRY ")");
    }
    loaded_ = entry();
    return *loaded_;
}

bool ModuleFormats::Knows(const std::string& extension) const { return Loaded().Knows(extension); }

preview::OtherFormatRead ModuleFormats::Read(int descriptor, const std::string& extension, int width, int height,
                                             decoders::StretchSampling sampling) const {
    return Loaded().Read(descriptor, extension, width, height, sampling);
}

preview::OtherAnimationOpen ModuleFormats::OpenAnimation(int descriptor, const std::string& extension, int width,
                                                         int height, decoders::StretchSampling sampling) const {
    return Loaded().OpenAnimation(descriptor, extension, width, height, sampling);
}

const preview::OtherFormats& ModuleImageFormats() {
    static const ModuleFormats formats;
    return formats;
}

}  // namespace lcdtool
