/*
 * Tests TextLineReader over an InputFile. next() returns each line with its line end kept, cuts
 * longer lines into 1023-character pieces, ends a line's text at a NUL, and returns null at the
 * end of the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "velarun/load/TextLines.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

std::vector<std::string> linesOf(const std::string& contents) {
    TempDir dir;
    InputFile file;
    EXPECT_TRUE(file.open(dir.write("t.txt", contents)));
    TextLineReader reader(file);
    std::vector<std::string> lines;
    while (const char* line = reader.next()) lines.emplace_back(line);
    return lines;
}

}  // namespace

TEST(TextLineReader, SplitsLikeFgetsWithA1024CharacterBuffer) {
    const std::string longLine(2500, 'x');
    // 2500 = 1023 + 1023 + 454, and the newline stays with the last piece. A final line without a
    // newline is still returned.
    EXPECT_EQ(linesOf("a\r\nb\n\nlast"), (std::vector<std::string>{"a\r\n", "b\n", "\n", "last"}));
    EXPECT_EQ(linesOf(longLine + "\nend\n"),
              (std::vector<std::string>{std::string(1023, 'x'), std::string(1023, 'x'), std::string(454, 'x') + "\n",
                                        "end\n"}));
    EXPECT_EQ(linesOf(std::string("ab\0cd\nx", 7)), (std::vector<std::string>{"ab", "x"}));  // text ends at a NUL
    EXPECT_TRUE(linesOf("").empty());
}

TEST(TextLineReader, LinesAcrossBufferRefills) {
    std::string contents;
    std::vector<std::string> expected;
    // About a megabyte of lines whose lengths vary with i % 37, so the line ends fall at many
    // different offsets of the reader's buffer.
    for (int i = 0; i < 40000; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.') + "\n";
        contents += line;
        expected.push_back(line);
    }
    EXPECT_EQ(linesOf(contents), expected);
}
