// Writes small FIT files covering the decoder's paths into the folder given as the
// argument, as the starting corpus of the FIT fuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velarun/FitFileBuilder.h"

namespace {

using velarun::test::FitFieldSpec;
using velarun::test::FitFileBuilder;
using velarun::test::FitValue;
namespace type = velarun::test::fit_type;

// This global message number is used for every track record here. kTime is the base that most
// record times are offset from.
constexpr std::uint16_t kRecord = 20;
constexpr std::int64_t kTime = 1000000000;

// Seven fields, each given as a number, a byte size and a base type. Every record message passes
// its seven values in this same order.
const std::vector<FitFieldSpec> kRecordFields = {{253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32},
                                                 {2, 2, type::kUint16},   {6, 2, type::kUint16}, {73, 4, type::kUint32},
                                                 {78, 4, type::kUint32}};

// Builds four records one second apart from kTime, with every value stepping by i. bigEndian sets
// the byte order of the definition, and header picks one of the builder's header forms.
FitFileBuilder track(FitFileBuilder::Header header, bool bigEndian) {
    FitFileBuilder file(header);
    file.define(0, kRecord, kRecordFields, bigEndian);
    for (std::int64_t i = 0; i < 4; ++i)
        file.message(0, {kTime + i, 600000000 + i * 100, -100000000 - i * 100, 2600 + i, 5000 + i, 5000 + i, 2600 + i});
    return file;
}

// One full record sets the time to kTime + 30, and then local type 1, defined without field 253,
// is sent with compressed time headers. kTime is a multiple of 32, so with FIT's five-bit time
// offset the offsets 31, 1, 2, 2, 20 give kTime + 31, +33, +34, +34 again and +52. That covers a
// step, a wrap, a repeat and a jump.
FitFileBuilder compressedTimes() {
    FitFileBuilder file(FitFileBuilder::Header::plain12);
    file.define(0, kRecord, kRecordFields).message(0, {kTime + 30, 1, 2, 2600, 1000, 1000, 2600});
    file.define(1, kRecord, {{0, 4, type::kSint32}, {1, 4, type::kSint32}, {6, 2, type::kUint16}});
    for (std::uint8_t offset : {31, 1, 2, 2, 20}) file.compressedMessage(1, offset, {std::int64_t{offset}, std::int64_t{offset}, 1000});
    return file;
}

// Three messages of global number 206 first describe developer fields 0, 1 and 2 with names and
// types. The record definition then appends four developer field entries, so each record passes
// seven base values followed by four developer values.
FitFileBuilder developerFields() {
    FitFileBuilder file;
    file.define(2, 206,
                {{0, 1, type::kUint8}, {1, 1, type::kUint8}, {2, 1, type::kUint8}, {3, 16, type::kString},
                 {6, 1, type::kUint8}, {7, 1, type::kSint8}})
        .message(2, {0, 0, type::kUint8, "Sat", 1, 0})
        .message(2, {0, 1, type::kUint16, "hdop", 10, 0})
        .message(2, {0, 2, type::kUint16, "cog", 100, 0})
        .define(0, kRecord, kRecordFields, false, {{0, 1, 0, type::kUint8}, {1, 2, 0, type::kUint16}, {2, 2, 0, type::kUint16}, {7, 2, 1, type::kByte}})
        .message(0, {kTime, 1, 2, 2600, 1000, 1000, 2600, 9, 12, 12340, 0})
        .message(0, {kTime + 1, 1, 2, 2600, 1000, 1000, 2600, 10, 11, 12400, 0});
    return file;
}

// Builds two records with small timestamps, 1000 and 1600, with a message of global number 162
// between them that holds kTime and three more values.
FitFileBuilder relativeTimes() {
    FitFileBuilder file;
    file.define(0, kRecord, kRecordFields)
        .define(1, 162, {{253, 4, type::kUint32}, {0, 2, type::kUint16}, {1, 4, type::kUint32}, {2, 2, type::kUint16}})
        .message(0, {1000, 1, 2, 2600, 1000, 1000, 2600})
        .message(1, {kTime, 16384, 1500, 0})
        .message(0, {1600, 1, 2, 2600, 1000, 1000, 2600});
    return file;
}

void write(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Writes the bytes unchanged. std::ssize gives the signed length that write expects.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_fit_seeds FOLDER\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    // Creates the folder if it is missing, so every write below can open its file.
    std::filesystem::create_directories(dir);
    write(dir, "seed-plain.fit", track(FitFileBuilder::Header::plain12, false).build());
    write(dir, "seed-big-endian.fit", track(FitFileBuilder::Header::checksum14, true).build());
    write(dir, "seed-compressed.fit", compressedTimes().build());
    write(dir, "seed-developer.fit", developerFields().build());
    write(dir, "seed-relative.fit", relativeTimes().build());
    // Puts two whole files back to back in one stream: a track built with the zeroChecksum14
    // header, followed by the compressed-times file.
    auto chained = track(FitFileBuilder::Header::zeroChecksum14, false).build();
    const auto second = compressedTimes().build();
    chained.insert(chained.end(), second.begin(), second.end());
    write(dir, "seed-chained.fit", chained);
    return 0;
}
