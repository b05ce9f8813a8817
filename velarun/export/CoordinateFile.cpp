/*
 * Reads and writes a picture's coordinate file, which holds three numbers: the left longitude, the
 * top latitude and the width in metres. readCoordinateFile reports the file as Missing, Unreadable
 * or Read, and writeCoordinateFile goes through OutputFile so that a write which fails before
 * commit is reported as CannotWrite.
 */
#include "velarun/export/CoordinateFile.h"

#include <fstream>

#include "libs/input/TextScan.h"
#include "libs/text/OutputFile.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/PathNames.h"
#include "velarun/model/Format.h"

namespace velarun {

std::string coordinateFilePath(const std::string& imagePath) {
    return withoutExtension(imagePath) + export_texts::kCoordinateExtension;
}

CoordinateFileContents readCoordinateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    CoordinateFileContents contents;
    // A file that cannot be opened keeps the default Missing state.
    if (!in) return contents;
    // A few numbers: anything longer is not a coordinate file anyway.
    constexpr std::size_t kEnough = 4096;
    std::string text(kEnough, '\0');
    // At most 4095 bytes are read, and the resize to gcount drops the unused tail so c_str ends
    // right after the data.
    in.read(text.data(), static_cast<std::streamsize>(kEnough - 1));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Set before parsing, so any number that fails to scan leaves the file marked Unreadable.
    contents.state = CoordinateFileContents::State::Unreadable;
    ImageRegistration& r = contents.registration;
    // Each scan continues from where the previous one stopped, and a null result ends the chain.
    const char* p = scanDouble(text.c_str(), r.lonLeft);
    if (p != nullptr) p = scanDouble(p, r.latTop);
    if (p != nullptr) p = scanDouble(p, r.widthMeters);
    if (p != nullptr) contents.state = CoordinateFileContents::State::Read;
    return contents;
}

CoordinateWrite writeCoordinateFile(const std::string& path, const ImageRegistration& registration) {
    OutputFile file;
    if (!file.open(path, OutputFile::Mode::Text)) return CoordinateWrite::CannotOpen;
    const bool written =
        file.write(format("%.8f %.8f %.1f", registration.lonLeft, registration.latTop, registration.widthMeters));
    // Short-circuiting means commit runs only after a successful write.
    return written && file.commit() ? CoordinateWrite::Written : CoordinateWrite::CannotWrite;
}

}  // namespace velarun
