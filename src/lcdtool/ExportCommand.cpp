#include "lcdtool/ExportCommand.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "lcdtool/Arguments.h"
#include "lcdtool/FrameFiles.h"
#include "lcdtool/PictureArguments.h"
#include "lcdtool/PictureResult.h"
#include "runtime/EscapedForMessage.h"

namespace lcdtool {
namespace {

enum class Format { CArray, Xbm, Pbm, Png };

struct ExportRequest {
    std::string file;
    PictureOptions picture;
    Format format = Format::CArray;
    bool formatGiven = false;
    std::string name;  // empty: derived from the file's name
    std::string out;   // empty: standard output
};

Format FormatNamed(const std::string& name) {
    if (name == "c") return Format::CArray;
    if (name == "xbm") return Format::Xbm;
    if (name == "pbm") return Format::Pbm;
    if (name == "png") return Format::Png;
    throw BadArguments{};
}

ExportRequest Parse(const std::vector<std::string>& args) {
    ExportRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (TakePictureOption(args, i, request.picture)) {
            // taken into request.picture
        } else if (arg == "--format" && hasValue) {
            request.format = FormatNamed(args[++i]);
            request.formatGiven = true;
        } else if (arg == "--name" && hasValue) {
            request.name = args[++i];
        } else if (arg == "--out" && hasValue) {
            request.out = args[++i];
        } else if (arg.starts_with("-") || !request.file.empty()) {
            throw BadArguments{};
        } else {
            request.file = arg;
        }
    }
    // A PNG is no text for a terminal or a pipe into a source file.
    if (request.file.empty() || !request.formatGiven || (request.format == Format::Png && request.out.empty())) {
        throw BadArguments{};
    }
    return request;
}

std::string Contents(const ExportRequest& request, const ResultPixels& image) {
    const std::string name = request.name.empty() ? IdentifierFor(request.file) : request.name;
    switch (request.format) {
        case Format::CArray: return CArrayText(image, name);
        case Format::Xbm: return XbmText(image, name);
        case Format::Pbm: return PbmBytes(image);
        case Format::Png: break;
    }
    return {};
}

bool WriteTo(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    out.close();
    return !out.fail();
}

}  // namespace

int Export(const std::vector<std::string>& args) {
    const ExportRequest request = Parse(args);
    if (!request.name.empty() && !IsCIdentifier(request.name)) {
        std::cerr << "lcdtool: --name " << runtime::EscapedForMessage(request.name) << " is no C identifier\n";
        return 2;
    }
    const ResultPixels image = PictureResult(request.file, request.picture);
    if (request.format == Format::Png) {
        if (!WriteResultPng(image, request.out)) throw std::runtime_error(request.out + ": cannot be written");
        return 0;
    }
    const std::string contents = Contents(request, image);
    if (request.out.empty()) {
        std::cout.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        std::cout.flush();
        if (!std::cout) throw std::runtime_error("standard output cannot be written");
        return 0;
    }
    if (!WriteTo(request.out, contents)) throw std::runtime_error(request.out + ": cannot be written");
    return 0;
}

}  // namespace lcdtool
