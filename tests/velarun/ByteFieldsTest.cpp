/*
 * Checks the byte-field readers and writers against the ByteBuilder fixture builder in both byte
 * orders. It also covers how they treat fields that run past the buffer or whose offset would wrap
 * around, and how fixed-width text fields end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "libs/binary/Bytes.h"
#include "support/ByteBuilder.h"

namespace velarun {
namespace {

using testing::ByteBuilder;
using testing::ByteVector;

TEST(ByteFields, ReadBackWhatTheFixtureBuilderWroteInEitherByteOrder) {
    // Fields abut: 2 bytes at 0, 4 at 2, 8 at 6, then big-endian 2 at 14 and 4 at 16, and a float
    // bit pattern at 20, for 24 bytes in all.
    const ByteVector b = ByteBuilder()
                             .put<std::int16_t>(0, -2)
                             .put<std::uint32_t>(2, 0x89ABCDEF)
                             .put<std::int64_t>(6, -1234567890123)
                             .putBe<std::int16_t>(14, -300)
                             .putBe<std::uint32_t>(16, 0xFEDCBA98)
                             .put<std::uint32_t>(20, 0x3FC00000)  // 1.5f
                             .vector();
    EXPECT_EQ(readI16le(b, 0), -2);
    // The same two bytes read unsigned: -2 in two's complement is 0xFFFE.
    EXPECT_EQ(readU16le(b, 0), 0xFFFE);
    EXPECT_EQ(readU32le(b, 2), 0x89ABCDEFu);
    EXPECT_EQ(readI32le(b, 2), static_cast<std::int32_t>(0x89ABCDEF));
    EXPECT_EQ(readI64le(b, 6), -1234567890123);
    EXPECT_EQ(readI16be(b, 14), -300);
    EXPECT_EQ(readU32be(b, 16), 0xFEDCBA98u);
    EXPECT_EQ(readI32be(b, 16), static_cast<std::int32_t>(0xFEDCBA98));
    EXPECT_EQ(readF32le(b, 20), 1.5f);
}

TEST(ByteFields, WritesMatchTheFixtureBuilder) {
    ByteVector written(12, 0);
    putI16le(written, 0, -2);
    putU32le(written, 2, 0x89ABCDEF);
    putI16be(written, 6, -300);
    putU32be(written, 8, 0xFEDCBA98);
    // Presized to 12 bytes, which the four fields fill exactly, so the vector comparison covers
    // every byte.
    const ByteVector built = ByteBuilder(12)
                                 .put<std::int16_t>(0, -2)
                                 .put<std::uint32_t>(2, 0x89ABCDEF)
                                 .putBe<std::int16_t>(6, -300)
                                 .putBe<std::uint32_t>(8, 0xFEDCBA98)
                                 .vector();
    EXPECT_EQ(written, built);
}

TEST(ByteFields, FieldsThatDoNotLieWhollyInsideReadAsZeroAndAreNotWritten) {
    const ByteVector b(6, 0xFF);
    constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
    const struct {
        std::size_t offset;
        bool inside16, inside32;
    } cases[] = {{0, true, true}, {2, true, true}, {3, true, false}, {4, true, false},
                 {5, false, false}, {6, false, false}, {kHuge - 1, false, false}, {kHuge, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(readU16le(b, c.offset), c.inside16 ? 0xFFFF : 0);
        EXPECT_EQ(readU16be(b, c.offset), c.inside16 ? 0xFFFF : 0);
        EXPECT_EQ(readU32le(b, c.offset), c.inside32 ? 0xFFFFFFFFu : 0u);
        ByteVector target(6, 0xAA);
        // Writing zeros into a 0xAA buffer changes bytes whenever the write happens, so an
        // unchanged buffer shows that nothing was written.
        putU32be(target, c.offset, 0);
        EXPECT_EQ(target == ByteVector(6, 0xAA), !c.inside32);
    }
    EXPECT_EQ(readU8(ByteSpan{}, 0), 0);
}

TEST(ByteFields, TextFieldsEndAtTheFirstNulTheirWidthOrTheBytes) {
    // Layout: "RIDER" at 0..4, a NUL at 5, "ABCDEFG" at 6..12. Reading from 0 stops at the NUL,
    // reading from 6 with width 3 stops at the width, and reading from 10 stops at the end of the
    // bytes.
    const ByteVector b = ByteBuilder().text(0, "RIDER").put<std::uint8_t>(5, 0).text(6, "ABCDEFG").vector();
    EXPECT_EQ(readText(b, 0, 16), "RIDER");
    EXPECT_EQ(readText(b, 6, 3), "ABC");
    EXPECT_EQ(readText(b, 10, 40), "EFG");
    EXPECT_EQ(readText(b, 13, 4), "");
    EXPECT_EQ(readText(b, 500, 4), "");
}

}  // namespace
}  // namespace velarun
