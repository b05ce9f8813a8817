// The live logger's sentence assembly, what each sentence shows, the maxima and the recording
// file, without a port.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/NmeaLines.h"
#include "support/TempDir.h"
#include "velarun/devices/nmealog/NmeaLiveView.h"
#include "velarun/devices/nmealog/NmeaRecorder.h"
#include "velarun/devices/nmealog/SentenceAssembler.h"

namespace velarun {
namespace {

std::string withoutLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::vector<std::string> assemble(const std::string& stream) {
    SentenceAssembler assembler;
    std::vector<std::string> out;
    for (char c : stream) {
        if (auto s = assembler.add(c)) out.push_back(*s);
    }
    return out;
}

TEST(SentenceAssembler, CutsTheStreamIntoSentences) {
    struct Case {
        std::string stream;
        std::vector<std::string> sentences;
    };
    const std::string longLine = "$" + std::string(400, 'x');
    const Case cases[] = {
        {"PRMC,1,2\r\n$GPGGA,1*00\r\n", {"$GPGGA,1*00"}},                    // joined mid-sentence
        {"$GP,1\r\n$GPGSV,2*11\r\n", {"$GP,1\r\n$GPGSV,2*11"}},              // 8 bytes or fewer run on
        {"xx$ABCDEFGH\r\n", {"$ABCDEFGH"}},                                 // 9 bytes end
        {longLine, {longLine.substr(0, 297)}},                              // never ended: cut
        {"$GPRMC,1\r", {}},                                                 // not ended yet
    };
    for (const Case& c : cases) EXPECT_EQ(assemble(c.stream), c.sentences) << c.stream;
}

TEST(NmeaLiveView, SentencesShowTheirFields) {
    NmeaLiveView view;
    EXPECT_TRUE(view.handle(withoutLineEnd(testing::rmc(12, 34, 56.5, 10.0))).recordable);
    NmeaLiveTexts t = view.texts();
    EXPECT_EQ(t.fix, "A");
    EXPECT_EQ(t.time, "123456.500");
    EXPECT_EQ(t.speed, "10.00");  // knots
    EXPECT_EQ(t.max, "10.00");
    EXPECT_EQ(t.cog, "90.0");
    EXPECT_EQ(t.latitude, "53.500000");
    EXPECT_EQ(t.longitude, "-3.000000");

    EXPECT_TRUE(view.handle(withoutLineEnd(testing::gga(12, 34, 57, 0, 7, "1.26"))).recordable);
    EXPECT_EQ(view.texts().fix, "invalid");
    EXPECT_EQ(view.texts().sats, "7");
    EXPECT_EQ(view.texts().hdop, "1.3");
    EXPECT_EQ(view.texts().altitude, "10.0");

    const auto gsa = view.handle("$gpgsa,A,3,04,17,,22,,,,,,,,,2.1,0.96,1.9*00");
    EXPECT_EQ(gsa.kind, NmeaKind::Gsa);
    EXPECT_TRUE(gsa.recordable);
    EXPECT_EQ(view.texts().fix, "3D");
    EXPECT_EQ(view.texts().satIds, "4 17 ");
    EXPECT_EQ(view.texts().sats, "2");
    EXPECT_EQ(view.texts().hdop, "1.0");
    EXPECT_FALSE(view.handle("$GPGSA,A,2,04,17,22,,,,,,,,,,2.1,1.0,1.9*00").recordable);
    EXPECT_EQ(view.texts().fix, "2D");

    // Another talker or another kind changes nothing.
    const NmeaLiveTexts before = view.texts();
    EXPECT_EQ(view.handle("$GNRMC,000000.000,A,0100.0000,S,00100.0000,E,50.0,0.0,010624,,").kind, NmeaKind::Other);
    EXPECT_EQ(view.handle("$GPVTG,1,2,3").kind, NmeaKind::Other);
    EXPECT_EQ(view.texts().latitude, before.latitude);
    EXPECT_EQ(view.texts().max, before.max);

    // A void fix shows time and speed but neither raises Max nor is recordable.
    EXPECT_FALSE(view.handle(withoutLineEnd(testing::rmc(12, 35, 0, 30.0, "V"))).recordable);
    EXPECT_EQ(view.texts().fix, "V");
    EXPECT_EQ(view.texts().speed, "30.00");
    EXPECT_EQ(view.texts().max, "10.00");

    view.setUnitDivisor(NmeaLiveView::kKmh);
    EXPECT_EQ(view.texts().max, "18.52");
    view.reset();
    EXPECT_EQ(view.texts().max, "");
    EXPECT_EQ(view.maxSpeedKmh(), 0.0);
}

TEST(NmeaLiveView, TenSecondMaximumAtOneAndAtThirtyHertz) {
    NmeaLiveView view;
    view.setUnitDivisor(NmeaLiveView::kKmh);
    // 1 Hz, speeds 1, 2, 3, ... knots: the first value comes with the eleventh sample and is the
    // mean of samples two to eleven.
    for (int i = 1; i <= 10; ++i) view.handle(withoutLineEnd(testing::rmc(10, 0, i, i)));
    EXPECT_EQ(view.max10sKmh(), 0.0);
    EXPECT_EQ(view.texts().max10s, "0.00");  // shown when the unit was chosen
    view.handle(withoutLineEnd(testing::rmc(10, 0, 11, 11)));
    EXPECT_NEAR(view.max10sKmh(), 6.5 * 1.852, 1e-9);
    EXPECT_EQ(view.texts().max10s, "12.04");
    // Each later sample evaluates the window that starts one sample later: sample 12 the one
    // from sample 2 (2 to 11 again), sample 13 the one from sample 3 (3 to 12).
    view.handle(withoutLineEnd(testing::rmc(10, 0, 12, 12)));
    EXPECT_NEAR(view.max10sKmh(), 6.5 * 1.852, 1e-9);
    view.handle(withoutLineEnd(testing::rmc(10, 0, 13, 13)));
    EXPECT_NEAR(view.max10sKmh(), 7.5 * 1.852, 1e-9);
    // A void fix restarts the window but keeps the maximum.
    view.handle(withoutLineEnd(testing::rmc(10, 0, 14, 1, "V")));
    for (int i = 15; i <= 30; ++i) view.handle(withoutLineEnd(testing::rmc(10, 0, i, 1)));
    EXPECT_NEAR(view.max10sKmh(), 7.5 * 1.852, 1e-9);

    // Above 20 Hz the ring holds less than 10 s.
    NmeaLiveView fast;
    for (int i = 0; i < 600; ++i) fast.handle(withoutLineEnd(testing::rmc(10, 0, i / 30.0, 20)));
    EXPECT_EQ(fast.max10sKmh(), 0.0);
}

TEST(NmeaRecorder, WritesLinesEndingInCrLfAndKeepsAnEarlierRecording) {
    testing::TempDir dir;
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(recordingFileName(t), "GPS_20240131_140509.txt");
    const std::string path = dir.path(recordingFileName(t));
    {
        NmeaRecorder recorder;
        ASSERT_TRUE(recorder.open(path));
        recorder.write("$GPRMC,1");
        EXPECT_TRUE(recorder.countRmc());
        recorder.close();
        // A second recording within the same second continues the file.
        ASSERT_TRUE(recorder.open(path));
        recorder.write("$GPGGA,2");
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "$GPRMC,1\r\n$GPGGA,2\r\n");

    // Every tenth RMC flushes; a device that takes nothing more makes the flush fail.
    NmeaRecorder full;
    ASSERT_TRUE(full.open("/dev/full"));
    for (int i = 1; i < 10; ++i) {
        full.write("$GPRMC,1");
        EXPECT_TRUE(full.countRmc()) << i;
    }
    full.write("$GPRMC,1");
    EXPECT_FALSE(full.countRmc());
    EXPECT_EQ(full.rmcCount(), 10);
}

}  // namespace
}  // namespace velarun
