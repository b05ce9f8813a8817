/*
 * Checks the reader table and filesToRead. Every extension of a row must find that row by whole,
 * case-insensitive match and, for track rows only, by prefix. Each kind of row must carry the
 * function it reads with, and track rows must hold the format codes 0 to n-1 once each. No
 * extension may begin another. filesToRead resolves the first path by its whole extension and
 * later paths by extension prefix, leaving null where nothing matches.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "velarun/load/FileToRead.h"
#include "velarun/load/ReaderTable.h"
#include "velarun/readers/text/MagellanLogReader.h"

using namespace velarun;

namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // toupper needs a value representable as unsigned char, so each char is cast first to keep
    // bytes above 127 valid.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// A missing row maps to nullopt, so a failed lookup compares unequal to any format.
std::optional<SourceFormat> codeOf(const ReaderRow* row) { return row ? row->code : std::nullopt; }

}  // namespace

// Each row is found by each of its extensions under both rules and has what its kind reads
// with; the track formats hold every stored code exactly once.
TEST(ReaderTable, EveryRowIsFoundByItsExtensionsAndWiredForItsKind) {
    // A multiset keeps duplicate codes, so a code stored twice makes the comparison at the end
    // fail.
    std::multiset<int> codes;
    int wholeLogs = 0;
    for (const ReaderRow& row : readerTable()) {
        const std::vector<std::string_view> extensions = extensionsOf(row);
        ASSERT_FALSE(extensions.empty()) << row.name;
        const bool track = row.kind != ReaderKind::WholeLog;
        for (std::string_view extension : extensions) {
            EXPECT_EQ(readerForWholeExtension(extension), &row) << extension;
            EXPECT_EQ(readerForWholeExtension(upperCase(extension)), &row) << extension;
            // A trailing "2" stands for a longer extension that only the prefix lookup can match;
            // whole-log rows must not be found that way.
            EXPECT_EQ(trackReaderForExtensionPrefix(upperCase(extension) + "2"), track ? &row : nullptr) << extension;
        }
        switch (row.kind) {
            case ReaderKind::Records: EXPECT_NE(row.makeRecordReader, nullptr) << row.name; break;
            case ReaderKind::Document:
                EXPECT_NE(row.readDocument, nullptr) << row.name;
                EXPECT_NE(row.failureMessage, nullptr) << row.name;
                break;
            case ReaderKind::WholeLog:
                EXPECT_NE(row.loadWholeLog, nullptr) << row.name;
                ++wholeLogs;
                break;
        }
        // Only track rows carry a format code.
        EXPECT_EQ(row.code.has_value(), track) << row.name;
        if (row.code) codes.insert(formatCode(*row.code));
    }
    std::multiset<int> numbered;
    // The expected set holds each number from 0 to the count of codes minus one, exactly once.
    for (int code = 0; code < static_cast<int>(codes.size()); ++code) numbered.insert(code);
    EXPECT_EQ(codes, numbered);
    EXPECT_EQ(codes.count(formatCode(SourceFormat::Gpy)), 1u);
    EXPECT_EQ(wholeLogs, 1);
}

// The reading loop takes the first row whose extension begins the file's: that is the same
// whatever the order of the rows only while no extension begins another.
TEST(ReaderTable, NoExtensionBeginsAnother) {
    std::vector<std::string_view> all;
    for (const ReaderRow& row : readerTable())
        for (std::string_view extension : extensionsOf(row)) all.push_back(extension);
    // If one extension began another, such as "nm" and "nmea", a file ending in "nmea2" would go
    // to whichever row came first.
    for (std::string_view a : all) {
        for (std::string_view b : all) {
            if (a != b) {
                EXPECT_FALSE(b.starts_with(a)) << a << " begins " << b;
            }
        }
    }
}

TEST(ReaderTable, WholeAndPrefixLookups) {
    EXPECT_EQ(codeOf(readerForWholeExtension("NMEA")), SourceFormat::Nmea);
    EXPECT_EQ(codeOf(readerForWholeExtension("Gpy")), SourceFormat::Gpy);
    // "txt" is read as NMEA.
    EXPECT_EQ(codeOf(readerForWholeExtension("txt")), SourceFormat::Nmea);
    EXPECT_EQ(readerForWholeExtension("gpxx"), nullptr);
    EXPECT_EQ(readerForWholeExtension(""), nullptr);
    const ReaderRow* log = readerForWholeExtension("Log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->loadWholeLog, &readMagellanLog);

    // "gpxx" has no whole match but begins with "gpx". No extension begins "nm" or "nme", and
    // "log" belongs to the whole-log row, which the prefix lookup skips.
    EXPECT_EQ(codeOf(trackReaderForExtensionPrefix("gpxx")), SourceFormat::Gpx);
    EXPECT_EQ(codeOf(trackReaderForExtensionPrefix("nmea2")), SourceFormat::Nmea);
    EXPECT_EQ(trackReaderForExtensionPrefix("nm"), nullptr);
    EXPECT_EQ(trackReaderForExtensionPrefix("nme"), nullptr);
    EXPECT_EQ(trackReaderForExtensionPrefix("log"), nullptr);
    EXPECT_EQ(trackReaderForExtensionPrefix(""), nullptr);
}

// GPX, the record formats and the logger logs are opened in binary mode; the line-based logs,
// SML and the XML dialects as text.
TEST(ReaderTable, BinaryFormats) {
    std::set<std::string_view> binary;
    for (const ReaderRow& row : readerTable())
        if (row.binary) binary.insert(row.extensions.front());
    EXPECT_EQ(binary, (std::set<std::string_view>{"gpx", "sbn", "sbp", "bin", "ubx", "ubz", "tk1", "tk2", "fit", "oao",
                                                  "gpy"}));
}

TEST(FilesToRead, FirstFileByItsWholeExtensionLaterOnesByItsStart) {
    // Two paths have a dot in a directory name; only the file name's own extension counts, so
    // "noext" has none.
    const std::vector<std::string> paths{"/d/a.log", "/d.x/b.NMEA2", "/d/c.log", "/d/e.gpxx", "/d.x/noext"};
    const std::vector<FileToRead> files = filesToRead(paths);
    ASSERT_EQ(files.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(files[i].path, paths[i]);
    ASSERT_NE(files[0].reader, nullptr);
    EXPECT_EQ(files[0].reader->kind, ReaderKind::WholeLog);
    EXPECT_EQ(codeOf(files[1].reader), SourceFormat::Nmea);
    // "c.log" is not the first file, so it is looked up by prefix, which skips the whole-log row.
    EXPECT_EQ(files[2].reader, nullptr);
    EXPECT_EQ(codeOf(files[3].reader), SourceFormat::Gpx);
    EXPECT_EQ(files[4].reader, nullptr);

    // As the first file, "gpxx" needs a whole match and finds none.
    EXPECT_EQ(filesToRead({"/d/e.gpxx", "/d/a.gpx"}).front().reader, nullptr);
    EXPECT_EQ(codeOf(filesToRead({"/d/A.TXT"}).front().reader), SourceFormat::Nmea);
    EXPECT_TRUE(filesToRead({}).empty());
}
