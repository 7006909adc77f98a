/*
 * Parses the arguments into an ExportRequest, converts the picture once through PictureResult and
 * writes it in the format asked for. The text formats and the PBM are built in memory by Contents
 * and go to a file or standard output; a PNG goes straight to its file. Bad arguments are thrown
 * before the picture is read.
 */
#include "lcdtool/ExportCommand.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "lcdtool/Arguments.h"
#include "lcdtool/FrameFiles.h"
#include "lcdtool/PictureArguments.h"
#include "lcdtool/PictureResult.h"

namespace lcdtool {
namespace {

enum class Format { CArray, Xbm, Pbm, Png };

struct ExportRequest {
    std::string file;
    PictureOptions picture;
    Format format = Format::CArray;
    // Needed because `format` already holds CArray, which could not be told from a given `--format
    // c`.
    bool formatGiven = false;
    std::string name;  // empty: derived from the file's name
    std::string out;   // empty: standard output
};

Format FormatNamed(const std::string& name) {
    if (name == "c") return Format::CArray;
    if (name == "xbm") return Format::Xbm;
    if (name == "pbm") return Format::Pbm;
    if (name == "png") return Format::Png;
    RefuseChoice("--format", name, "c, xbm, pbm or png");
}

ExportRequest Parse(const std::vector<std::string>& args) {
    ExportRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to an option's value itself, as the branches below do with ++i, so the
        // loop's own step then reaches the next argument.
        if (TakePictureOption(args, i, request.picture)) {
            // taken into request.picture
        } else if (IsValued(args, i, "--format")) {
            request.format = FormatNamed(args[++i]);
            request.formatGiven = true;
        } else if (IsValued(args, i, "--name")) {
            request.name = args[++i];
            if (!IsCIdentifier(request.name)) throw BadArguments{"--name " + request.name + ": must be a C identifier"};
        } else if (IsValued(args, i, "--out")) {
            request.out = args[++i];
        } else if (arg.starts_with("-") || !request.file.empty()) {
            // Also refuses a second file name and a lone "-".
            Refuse("export", arg);
        } else {
            request.file = arg;
        }
    }
    if (request.file.empty()) throw BadArguments{"export: FILE is missing"};
    if (!request.formatGiven) throw BadArguments{"export: --format is missing"};
    // A PNG is no text for a terminal or a pipe into a source file.
    if (request.format == Format::Png && request.out.empty()) throw BadArguments{"--format png: only with --out"};
    return request;
}

std::string Contents(const ExportRequest& request, const ResultPixels& image) {
    const std::string name = request.name.empty() ? IdentifierFor(request.file) : request.name;
    switch (request.format) {
        case Format::CArray: return CArrayText(image, name);
        case Format::Xbm: return XbmText(image, name);
        case Format::Pbm: return PbmBytes(image);
        // Export writes a PNG itself before it would call this.
        case Format::Png: break;
    }
    return {};
}

bool WriteTo(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // Closing writes out what is still buffered, so a disk that fills up at the end shows in
    // fail() too.
    out.close();
    return !out.fail();
}

}  // namespace

int Export(const std::vector<std::string>& args) {
    const ExportRequest request = Parse(args);
    const ResultPixels image = PictureResult(request.file, request.picture);
    if (request.format == Format::Png) {
        if (!WriteResultPng(image, request.out)) throw std::runtime_error(request.out + ": cannot be written");
        return 0;
    }
    const std::string contents = Contents(request, image);
    if (request.out.empty()) {
        std::cout.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        // Flushed before the test, or a failed write of buffered bytes would go unnoticed and the
        // status would be 0.
        std::cout.flush();
        if (!std::cout) throw std::runtime_error("standard output cannot be written");
        return 0;
    }
    if (!WriteTo(request.out, contents)) throw std::runtime_error(request.out + ": cannot be written");
    return 0;
}

}  // namespace lcdtool
