// The desktop entry offers velarun for the file types of every format the program reads, and the
// MIME types it names exist: ours in packaging/mime/velarun.xml, the others in the shared MIME
// database.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "PackagingFiles.h"
#include "RoffText.h"

using namespace velarun::testing;

namespace {

const char* const kSharedMimeDatabase = "/usr/share/mime/packages/freedesktop.org.xml";

// These extensions name far more than track files (any text, any binary dump, any XML, any log),
// so velarun does not claim them.
const std::set<std::string> kGenericExtensions = {".txt", ".bin", ".xml", ".log"};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// MIME type -> the extensions of its "*.ext" globs.
std::map<std::string, std::set<std::string>> globsByType(const std::string& path) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.c_str())) << "cannot parse " << path;
    std::map<std::string, std::set<std::string>> types;
    for (pugi::xml_node type : document.child("mime-info").children("mime-type")) {
        std::set<std::string>& globs = types[type.attribute("type").value()];
        for (pugi::xml_node glob : type.children("glob")) {
            const std::string pattern = glob.attribute("pattern").value();
            if (pattern.starts_with("*.")) globs.insert(lowered(pattern.substr(1)));
        }
    }
    return types;
}

std::vector<std::string> desktopMimeTypes() {
    for (const std::string& line : lines(packagingFile("velarun.desktop"))) {
        if (!line.starts_with("MimeType=")) continue;
        std::vector<std::string> types;
        std::string rest = line.substr(std::string("MimeType=").size());
        for (std::size_t semicolon; (semicolon = rest.find(';')) != std::string::npos; rest.erase(0, semicolon + 1))
            types.push_back(rest.substr(0, semicolon));
        return types;
    }
    return {};
}

// The extensions `velarun-cli formats` lists (the words starting with a dot at the start of a line).
std::set<std::string> readableExtensions() {
    std::set<std::string> extensions;
    for (const std::string& line : lines(programOutput("velarun-cli", {"formats"}))) {
        std::istringstream words(line);
        for (std::string word; words >> word && word.starts_with('.');) extensions.insert(lowered(word));
    }
    return extensions;
}

}  // namespace

TEST(DesktopEntry, OpensEveryFormatTheProgramReads) {
    ASSERT_TRUE(std::ifstream(kSharedMimeDatabase)) << kSharedMimeDatabase << " is missing (scripts/setup: shared-mime-info)";
    const auto ours = globsByType(std::string(VELARUN_PACKAGING_DIR) + "/mime/velarun.xml");
    const auto shared = globsByType(kSharedMimeDatabase);
    const std::vector<std::string> offered = desktopMimeTypes();
    ASSERT_FALSE(offered.empty());

    std::set<std::string> offeredExtensions;
    for (const std::string& type : offered) {
        const auto own = ours.find(type);
        const auto known = shared.find(type);
        EXPECT_TRUE(own != ours.end() || known != shared.end()) << type << " is defined nowhere";
        EXPECT_FALSE(own != ours.end() && known != shared.end()) << type << " is defined twice";
        const auto& globs = own != ours.end() ? own->second : known != shared.end() ? known->second : std::set<std::string>{};
        offeredExtensions.insert(globs.begin(), globs.end());
    }
    for (const auto& [type, globs] : ours)
        EXPECT_TRUE(std::find(offered.begin(), offered.end(), type) != offered.end()) << type << " is not in MimeType=";

    std::set<std::string> expected;
    for (const std::string& extension : readableExtensions())
        if (!kGenericExtensions.contains(extension)) expected.insert(extension);
    ASSERT_GE(expected.size(), 10u);
    EXPECT_EQ(offeredExtensions, expected);
}
