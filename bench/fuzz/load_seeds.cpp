// Writes small valid files of one track file format (VELARUN_FUZZ_EXTENSION) into the folder
// given as the argument, as the starting corpus of that format's fuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BinaryLogSeeds.h"
#include "support/BinaryFormatFixtures.h"

namespace {

using namespace velarun::testing;

// A time in milliseconds shared by the oao and gpy seeds.
constexpr std::int64_t kTime = 1640864825300;

// The file is a header, a satellite record with two entries, and then three position records 100
// ms apart. The second position record takes the extra argument 0x0AD4 and is followed by 52 bytes
// of 0x01 before the third.
std::vector<std::string> oaoSeeds() {
    OaoPosition position{.timeMs = kTime, .latitude = 517086774, .longitude = 40862067, .speedMmPerS = 5000};
    std::string file = oaoHeader() + oaoSatelliteRecord(kTime, {{5, 0x40 | 38, 45, -120}, {7, 0x40 | 30, 20, 300}}) +
                       oaoPositionRecord(position);
    position.timeMs += 100;
    file += oaoPositionRecord(position, 0x0AD4) + std::string(52, '\x01');
    position.timeMs += 100;
    return {file + oaoPositionRecord(position)};
}

// Four records. The second and third have the same time and the last jumps to the next day, so
// both a duplicate and a date change occur.
const std::vector<TkRecordFields> kRecords = {
    {2024, 6, 1, 10, 0, 0}, {2024, 6, 1, 10, 0, 1}, {2024, 6, 1, 10, 0, 1}, {2024, 6, 2, 0, 0, 1}};

std::vector<std::string> gpySeeds() {
    // The seed holds a full frame at kTime and deltas of 100 and 200 ms. Between the deltas sits
    // another frame of type 0xDE and size 24. Last come a delta with zero satellites and type 0,
    // and a full frame at kTime + 300.
    return {gpyHeader() + gpyFull({kTime}) + gpyDelta({.timeMs = 100}) + gpyOtherFrame(0xDE, 24) +
            gpyDelta({.timeMs = 200, .satellites = 0, .type = 0x00}) + gpyFull({kTime + 300})};
}

// Keyed by extension without the dot. The text formats are given inline, and the rnx seed mixes
// comma decimals and a '#' line among its lines.
std::map<std::string, std::vector<std::string>> seeds() {
    using namespace velarun::fuzzing;
    return {
        {"sbn", sbnSeeds()},
        {"sbp", compactSeeds(true)},
        {"bin", compactSeeds(false)},
        {"ubx", ubxSeeds()},
        {"ubz", ubzSeeds()},
        {"oao", oaoSeeds()},
        {"tk1", {tk1File(kRecords, {{1024, 3}, {1072, 1}})}},
        {"tk2", {tk2File("Rider", "LOGGER2", 4, 120, 1235, kRecords)}},
        {"gpy", gpySeeds()},
        {"rnx", {"3.0006 8 47.5 8.25 410.0 1.9 1.1 1.6\n4,5 7 47,6 8,26 411 2 1,2 1,7\n# note\n9000 8 47 8 1 1 1 1\n"}},
        {"pos",
         {"% header\n2024/06/01 10:00:00.250 53.5 -3.0 12.5 4 9\n2024/06/01 10:00:01 53.5 -3.0 12.5 1 9 0.1\n"}},
        {"log",
         {"$PMGNTRK,4231.829,N,08807.303,W,00210,M,032908.38,A,,070824*64\r\n"
          "$PMGNTRK,4231.830,S,08807.304,E,00656,F,032909.38,V,,070898*64\r\n$PMGNCMD,END*3D\r\n"}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto all = seeds();
    // at throws std::out_of_range for an extension with no entry, so a build for any other format
    // ends with an exception and writes no files.
    const auto& files = all.at(VELARUN_FUZZ_EXTENSION);
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Seeds are named seed-0, seed-1 and so on, with the format's extension.
        std::ofstream out(folder / ("seed-" + std::to_string(k) + "." + VELARUN_FUZZ_EXTENSION), std::ios::binary);
        out.write(files[k].data(), static_cast<std::streamsize>(files[k].size()));
    }
    return 0;
}
