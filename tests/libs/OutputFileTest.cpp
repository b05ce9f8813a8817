/*
 * Tests OutputFile through its public calls. Text mode writes CR LF for every LF and line end, and
 * binary mode keeps written bytes as they are. Continue appends to an earlier file, and failed
 * writes show up in flush and commit. contentsOf reads a file back byte for byte so the result can
 * be compared with an exact string.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "libs/text/OutputFile.h"
#include "support/TempDir.h"

namespace velarun {
namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, TextLinesEndInCrLfAndBinaryBytesStayAsTheyAre) {
    struct Case {
        OutputFile::Mode mode;
        std::string written;
        std::string line;
        std::string expected;
    };
    // In text mode every LF becomes CR LF, but a lone CR is kept. In binary mode, write keeps the
    // bytes unchanged, yet writeLine still ends the line with CR LF.
    const Case cases[] = {
        {OutputFile::Mode::Text, "a\nb\n\nc", "d", "a\r\nb\r\n\r\ncd\r\n"},
        {OutputFile::Mode::Text, "x\r", "", "x\r\r\n"},
        {OutputFile::Mode::Binary, "a\nb\r\n", "c\n", "a\nb\r\nc\n\r\n"},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        // Every case uses the same path, and opening without Continue replaces the file left by
        // the previous case.
        const std::string path = dir.path("out.txt");
        OutputFile file;
        ASSERT_TRUE(file.open(path, c.mode));
        EXPECT_TRUE(file.write(c.written));
        EXPECT_TRUE(file.writeLine(c.line));
        EXPECT_TRUE(file.commit());
        EXPECT_EQ(contentsOf(path), c.expected) << c.written;
    }
}

TEST(OutputFile, ReplacesOrContinuesAnEarlierFile) {
    testing::TempDir dir;
    const std::string path = dir.write("out.txt", "earlier\r\n");
    OutputFile file;
    ASSERT_TRUE(file.open(path, OutputFile::Mode::Text, OutputFile::Existing::Continue));
    EXPECT_TRUE(file.writeLine("later"));
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(contentsOf(path), "earlier\r\nlater\r\n");

    // Opening again without Continue starts from empty, so committing with nothing written leaves
    // an empty file.
    ASSERT_TRUE(file.open(path, OutputFile::Mode::Text));
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(contentsOf(path), "");
}

TEST(OutputFile, FailuresAreReported) {
    OutputFile closed;
    EXPECT_FALSE(closed.write("text"));
    EXPECT_FALSE(closed.writeLine("text"));
    EXPECT_FALSE(closed.flush());
    EXPECT_FALSE(closed.commit());  // nothing was open: nothing to put in place

    testing::TempDir dir;
    EXPECT_FALSE(closed.open(dir.path("no/such/folder/out.txt"), OutputFile::Mode::Text));

    // A device that takes nothing: the buffered text is lost when it is flushed or closed.
    OutputFile full;
    // /dev/full accepts the open but fails every write. writeLine succeeds because it only fills
    // the buffer, and the failure appears at flush.
    ASSERT_TRUE(full.open("/dev/full", OutputFile::Mode::Text, OutputFile::Existing::Continue));
    EXPECT_TRUE(full.writeLine("text"));
    EXPECT_FALSE(full.flush());
    // The result is not checked; the point is that commit still reports the failure.
    full.writeLine("more");
    EXPECT_FALSE(full.commit());
    EXPECT_FALSE(writeTextFile("/dev/full", "text\n"));
}

}  // namespace
}  // namespace velarun
