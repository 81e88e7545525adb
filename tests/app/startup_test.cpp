/*
 * Checks what happens around the start of the program: parsing the arguments, reading and writing
 * the settings, and registering the file type with the desktop. Parsing returns a plain result,
 * while the settings pass between a profile and the global theApp, so those tests reset it on both
 * sides. The registration test points XDG_DATA_HOME at a scratch directory before it asks for any
 * path and puts the variable back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/desktop_registration.h"
#include "app/ladder_app.h"
#include "platform/profile.h"

namespace {

namespace fs = std::filesystem;
using C = CCommandLineInfo;

// The arguments come without the program name. A switch is matched as a whole word, with a slash
// or a dash and in either case, which is why "/print" is a file and not "/p" with something after
// it. The first file turns the default FileNew into FileOpen but leaves a print command as it is,
// and a second file is ignored. After "/pt" the four names are file, printer, driver and port, in
// that order.
TEST(CommandLine, SwitchesAndFiles) {
    struct Row {
        std::vector<std::string> args;
        C::ShellCommand command;
        bool splash, embedded, automated;
        std::string file, printer, driver, port;
    } rows[] = {
        {{}, C::FileNew, true, false, false, "", "", "", ""},
        {{"PUMP.LDD"}, C::FileOpen, true, false, false, "PUMP.LDD", "", "", ""},
        {{"/home/op/ladders/PUMP.LDD"}, C::FileOpen, true, false, false, "/home/op/ladders/PUMP.LDD", "", "", ""},
        {{"/p", "A.LDD"}, C::FilePrint, true, false, false, "A.LDD", "", "", ""},
        {{"-P", "A.LDD"}, C::FilePrint, true, false, false, "A.LDD", "", "", ""},
        {{"/pt", "A.LDD", "Office", "pcl", "LPT1"}, C::FilePrintTo, true, false, false, "A.LDD", "Office", "pcl", "LPT1"},
        {{"/dde"}, C::FileDDE, true, false, false, "", "", "", ""},
        {{"/Embedding"}, C::FileNew, false, true, false, "", "", "", ""},
        {{"-automation"}, C::FileNew, false, false, true, "", "", "", ""},
        {{"/REGISTER"}, C::AppRegister, true, false, false, "", "", "", ""},
        {{"/regserver"}, C::AppRegister, true, false, false, "", "", "", ""},
        {{"-Unregister"}, C::AppUnregister, true, false, false, "", "", "", ""},
        {{"/unregserver"}, C::AppUnregister, true, false, false, "", "", "", ""},
        // Anything that is not one of the switches is a file, whatever it starts with.
        {{"/print"}, C::FileOpen, true, false, false, "/print", "", "", ""},
        {{"-x.LDD"}, C::FileOpen, true, false, false, "-x.LDD", "", "", ""},
        {{"A.LDD", "B.LDD"}, C::FileOpen, true, false, false, "A.LDD", "", "", ""},
    };
    for (const Row& r : rows) {
        const C info = ParseCommandLine(r.args);
        // The arguments joined into one line name the failing row in the test output; the row
        // without arguments shows as empty.
        std::string joined;
        for (const auto& a : r.args) joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(info.m_nShellCommand, r.command);
        EXPECT_EQ(info.m_bShowSplash, r.splash);
        EXPECT_EQ(info.m_bRunEmbedded, r.embedded);
        EXPECT_EQ(info.m_bRunAutomated, r.automated);
        EXPECT_EQ(info.m_strFileName, r.file);
        EXPECT_EQ(info.m_strPrinterName, r.printer);
        EXPECT_EQ(info.m_strDriverName, r.driver);
        EXPECT_EQ(info.m_strPortName, r.port);
    }
}

// theApp is one global object, so it is reset before and after each test to keep settings from
// leaking into the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }
};

// Both ratios are held between 1 and 16, and text that is not wholly a number gives the default 4.
// So "17" becomes 16 and "-5" becomes 1, but "2x" becomes 4 and not 2. The row before "abc" leaves
// 16 in theApp, which shows that the fallback is the fixed default and not the value in force.
TEST_F(SettingsTest, RatiosAreReadClampedAndWrittenBack) {
    struct Row {
        const char* stored;  // nullptr: not there
        int value;
    } rows[] = {{nullptr, 4}, {"3", 3}, {"1", 1}, {"16", 16}, {"0", 1}, {"-5", 1}, {"17", 16}, {"99999", 16},
                {"abc", 4}, {"", 4}, {"2x", 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "(missing)");
        // A new profile for each row, so that in the first one the keys are really absent and not
        // left from another row.
        MemoryProfile profile;
        if (r.stored) {
            profile.writeString("Settings", "Image Ratio", r.stored);
            profile.writeString("Settings", "Font Ratio", r.stored);
        }
        ReadAppSettings(profile);
        EXPECT_EQ(theApp.m_nImageRatio, r.value);
        EXPECT_EQ(theApp.m_nFontRatio, r.value);
        // Writing stores the corrected value: "17" in the profile is replaced by "16", and a
        // missing key appears as "4".
        WriteAppSettings(profile);
        EXPECT_EQ(profile.readString("Settings", "Image Ratio", ""), std::to_string(r.value));
        EXPECT_EQ(profile.readString("Settings", "Font Ratio", ""), std::to_string(r.value));
    }
}

// On reading, the blank second entry and the repeat in the fourth are skipped, which leaves B and
// A. Adding C then gives three entries for four keys.
TEST_F(SettingsTest, RecentFilesRoundTrip) {
    MemoryProfile profile;
    profile.writeString("Recent File List", "File1", "/data/B.LDD");
    profile.writeString("Recent File List", "File2", "");
    profile.writeString("Recent File List", "File3", "/data/A.LDD");
    profile.writeString("Recent File List", "File4", "/data/B.LDD");
    ReadAppSettings(profile);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{"/data/B.LDD", "/data/A.LDD"}));

    AddToRecentFileList("/data/C.LDD");
    theApp.m_nImageRatio = 3;
    WriteAppSettings(profile);
    EXPECT_EQ(profile.readString("Recent File List", "File1", "?"), "/data/C.LDD");
    EXPECT_EQ(profile.readString("Recent File List", "File2", "?"), "/data/B.LDD");
    EXPECT_EQ(profile.readString("Recent File List", "File3", "?"), "/data/A.LDD");
    // The old File4 has to be blanked, or it would come back at the next start. The fallback "?"
    // tells a key that is blank from one that is not there.
    EXPECT_EQ(profile.readString("Recent File List", "File4", "?"), "");
    EXPECT_EQ(profile.readInt("Settings", "Image Ratio", 0), 3);
}

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error,
// so a comparison with expected text fails while a search for something unwanted finds nothing.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopRegistration, RegisterWritesTheEntryAndTheTypeAndUnregisterRemovesThem) {
    const fs::path home = fs::temp_directory_path() / ("editor_xdg_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(home);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. Afterwards the
    // pointer serves only to tell whether the variable was set at all.
    const std::string keep = old ? old : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    // Has to follow the setenv call, since the paths are built from the variable.
    const DesktopPaths paths = CurrentDesktopPaths();
    EXPECT_EQ(paths.desktopFile, (home / "applications" / "km5840-ladder.desktop").string());
    EXPECT_EQ(paths.mimePackage, (home / "mime" / "packages" / "km5840-ladder.xml").string());

    // The path contains a space, so the Exec line is expected to carry it in quotes, with %f
    // outside them.
    ASSERT_TRUE(RegisterDesktopFiles("/opt/ladder tools/km5840-ladder"));
    EXPECT_EQ(ReadText(paths.desktopFile),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=KM-5840 Ladder\n"
              "Comment=KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)\n"
              "Exec=\"/opt/ladder tools/km5840-ladder\" %f\n"
              "MimeType=application/x-km5840-ladder;\n"
              "Categories=Development;Electronics;\n"
              "Terminal=false\n");
    EXPECT_EQ(ReadText(paths.mimePackage),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-km5840-ladder\">\n"
              "    <comment>Ladder Diagram</comment>\n"
              "    <glob pattern=\"*.LDD\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    // Where the database tool exists, it has taken the type in.
    if (std::system("command -v update-mime-database >/dev/null 2>&1") == 0) {
        const std::string globs = ReadText(home / "mime" / "globs2");
        // The database keeps the glob in lower case: it matches either case.
        EXPECT_NE(globs.find("application/x-km5840-ladder:*.ldd"), std::string::npos) << globs;
    }

    // Takes no path: it finds the files through XDG_DATA_HOME, which must still point at the
    // scratch directory.
    ASSERT_TRUE(UnregisterDesktopFiles());
    EXPECT_FALSE(fs::exists(paths.desktopFile));
    EXPECT_FALSE(fs::exists(paths.mimePackage));
    if (std::system("command -v update-mime-database >/dev/null 2>&1") == 0) {
        // If the tool has removed globs2 altogether, ReadText gives an empty string and the check
        // still holds.
        EXPECT_EQ(ReadText(home / "mime" / "globs2").find("x-km5840-ladder"), std::string::npos);
    }

    // An Exec argument with the characters the desktop entry reserves.
    EXPECT_NE(DesktopEntryText("/opt/a\"b$c%d").find("Exec=\"/opt/a\\\\\"b\\\\$c%%d\" %f\n"), std::string::npos);

    // A variable that was not set is removed again, since setting it to an empty string would not
    // be the same state.
    if (old) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}

}  // namespace
