/*
 * Starts and ends the application through LadderShell and checks what each kind of start leaves
 * behind: window, document, messages, settings and desktop files. A ScriptedHost stands in for the
 * dialogs, with its answers queued beforehand. In-process cases call InitInstance and then
 * ExitInstance, whose result is the exit code. theApp and g_bCommWndAllowed are global, so the
 * fixture resets them around each test. The last test runs the built program as a separate process
 * instead.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "model/ladder_doc.h"
#include "qt/ladder_shell.h"
#include "qt/main_frame.h"
#include "qt_test_app.h"
#include "support/scripted_host.h"

namespace {

namespace fs = std::filesystem;

// Gives each test cleared settings, a reset theApp and a temporary folder for its documents.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before QSettings is used, or clear() would wipe the user's real settings
        // instead of those in the temporary folder.
        TestApp();
        theApp.reset();
        QSettings settings(QStringLiteral("Plexa Ladder"), QStringLiteral("KM-5840Ladder"));
        settings.clear();
        settings.sync();
        g_bCommWndAllowed = 1;
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override {
        theApp.reset();
        g_bCommWndAllowed = 1;
    }
    // Saves a real document with pages numbered from 1 and returns its path, so a later
    // PageCount() must equal `pages`. The save is checked with EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    std::string MakeFile(const char* name, int pages) {
        CKorvoLadderDoc doc;
        for (int p = 1; p <= pages; ++p) doc.m_Diagram.InsertPage(p);
        const std::string path = files.filePath(QString::fromLatin1(name)).toStdString();
        EXPECT_TRUE(doc.SaveDocument(path));
        return path;
    }

    QTemporaryDir files;
    ScriptedHost host;
};

TEST_F(ShellTest, SettingsAreReadClampedAndWrittenAtTheEnd) {
    const std::string recent = MakeFile("RECENT.LDD", 1);
    {
        QSettings settings(QStringLiteral("Plexa Ladder"), QStringLiteral("KM-5840Ladder"));
        settings.setValue(QStringLiteral("Settings/Image Ratio"), 3);
        // Stored as text and too large: "40" has to be parsed and then limited to 16.
        settings.setValue(QStringLiteral("Settings/Font Ratio"), QStringLiteral("40"));
        settings.setValue(QStringLiteral("Recent File List/File1"), QString::fromStdString(recent));
        settings.setValue(QStringLiteral("Base Address/BASE13"), 0xFF00);
    }
    LadderShell shell({}, "/usr/bin/km5840-ladder", &host);
    ASSERT_EQ(shell.InitInstance(), LadderShell::Start::Window);
    EXPECT_EQ(theApp.m_nImageRatio, 3);
    EXPECT_EQ(theApp.m_nFontRatio, 16);
    EXPECT_EQ(theApp.m_MemoryMap.BASE13, 0xFF00);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{recent}));
    EXPECT_EQ(g_bCommWndAllowed, 1);
    ASSERT_NE(shell.mainFrame(), nullptr);
    EXPECT_TRUE(shell.mainFrame()->isVisible());
    // The recent file is only listed, not opened, so the document starts without pages.
    EXPECT_EQ(shell.editor()->doc.m_Diagram.PageCount(), 0);

    const std::string other = MakeFile("OTHER.LDD", 2);
    // Opening this file puts it at the front of the recent list and moves RECENT.LDD to File2.
    ASSERT_EQ(shell.editor()->view.OpenDocumentPath(other), CKorvoLadderView::OpenResult::Opened);
    // Changed after the start, so the 5 found below can only come from the write at exit, not from
    // the 3 stored at first.
    theApp.m_nImageRatio = 5;
    EXPECT_EQ(shell.ExitInstance(), 0);

    QSettings after(QStringLiteral("Plexa Ladder"), QStringLiteral("KM-5840Ladder"));
    EXPECT_EQ(after.value(QStringLiteral("Settings/Image Ratio")).toInt(), 5);
    // The limited value replaces the "40" that was stored.
    EXPECT_EQ(after.value(QStringLiteral("Settings/Font Ratio")).toInt(), 16);
    EXPECT_EQ(after.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), other);
    EXPECT_EQ(after.value(QStringLiteral("Recent File List/File2")).toString().toStdString(), recent);
    // The memory map is never written.
    EXPECT_EQ(after.value(QStringLiteral("Base Address/BASE13")).toInt(), 0xFF00);
    // BASE13 was stored by this test itself, so the absence of BASE1 is the real sign that the map
    // was not written.
    EXPECT_FALSE(after.contains(QStringLiteral("Base Address/BASE1")));
}

TEST_F(ShellTest, CommandLineStarts) {
    const std::string file = MakeFile("PUMP.LDD", 2);
    const std::string missing = files.filePath(QStringLiteral("GONE.LDD")).toStdString();
    // One start with its queued answers and the state expected after it. A missing file, for
    // example, shows one message and ends with exit code 1, yet the editor exists with 0 pages.
    // The print switches do load the file, 2 pages, but end with code 0 and no visible window. The
    // automation rows use both switch prefixes and different letter case.
    struct Row {
        std::vector<std::string> args;
        std::vector<int> answers;
        LadderShell::Start start;
        std::vector<std::string> messages;
        int pages;  // -1: no document
        bool window, commWnd;
        int exitCode;
    } rows[] = {
        {{}, {}, LadderShell::Start::Window, {}, 0, true, true, 0},
        {{file}, {}, LadderShell::Start::Window, {}, 2, true, true, 0},
        {{missing}, {IDOK}, LadderShell::Start::End, {"Unexpected file format."}, 0, false, true, 1},
        {{"/p", file}, {IDOK}, LadderShell::Start::End, {"Printing is not available in this version yet."}, 2, false, true, 0},
        {{"/pt", file, "Office", "drv", "port"}, {IDOK}, LadderShell::Start::End,
         {"Printing is not available in this version yet."}, 2, false, true, 0},
        {{"/dde"}, {}, LadderShell::Start::Window, {}, 0, true, true, 0},
        {{"/Embedding"}, {}, LadderShell::Start::Headless, {}, -1, false, false, 0},
        {{"-AUTOMATION"}, {}, LadderShell::Start::Headless, {}, -1, false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.empty() ? std::string("(none)") : r.args[0]);
        // A fresh host for each row, so messages and unused answers do not carry over.
        ScriptedHost rowHost;
        for (int a : r.answers) rowHost.answerMessageBox(a);
        // Headless starts clear this flag. Without setting it again, the second headless row would
        // pass on the 0 left by the first.
        g_bCommWndAllowed = 1;
        LadderShell shell(r.args, "/usr/bin/km5840-ladder", &rowHost);
        EXPECT_EQ(shell.InitInstance(), r.start);
        std::vector<std::string> texts;
        for (const auto& m : rowHost.messageBoxes()) texts.push_back(m.text);
        EXPECT_EQ(texts, r.messages);
        // Here no editor may exist at all, which differs from an editor whose document has 0
        // pages.
        if (r.pages < 0) {
            EXPECT_EQ(shell.editor(), nullptr);
        } else {
            ASSERT_NE(shell.editor(), nullptr);
            EXPECT_EQ(shell.editor()->doc.m_Diagram.PageCount(), r.pages);
        }
        // A frame that exists but is hidden counts as no window.
        EXPECT_EQ(shell.mainFrame() != nullptr && shell.mainFrame()->isVisible(), r.window);
        EXPECT_EQ(g_bCommWndAllowed, r.commWnd ? 1 : 0);
        EXPECT_EQ(shell.ExitInstance(), r.exitCode);
    }
}

// The three starts run in this order on purpose: the plain one must find no entry, the second
// creates both files and the third removes them.
TEST_F(ShellTest, RegisterAndUnregisterSwitches) {
    QTemporaryDir data;
    const QByteArray keep = qgetenv("XDG_DATA_HOME");
    // Sends the desktop entry and the MIME type file to a temporary folder, away from the user's
    // own.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const fs::path entry = fs::path(data.path().toStdString()) / "applications" / "km5840-ladder.desktop";
    const fs::path type = fs::path(data.path().toStdString()) / "mime" / "packages" / "km5840-ladder.xml";

    // A plain start leaves the desktop alone.
    {
        LadderShell shell({}, "/opt/km5840-ladder", &host);
        shell.InitInstance();
        shell.ExitInstance();
    }
    EXPECT_FALSE(fs::exists(entry));
    {
        LadderShell shell({"/Register"}, "/opt/km5840-ladder", &host);
        EXPECT_EQ(shell.InitInstance(), LadderShell::Start::End);
        // Registering does its work and ends without creating a main frame.
        EXPECT_EQ(shell.mainFrame(), nullptr);
        EXPECT_EQ(shell.ExitInstance(), 0);
    }
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(fs::exists(type));
    {
        LadderShell shell({"-unregserver"}, "/opt/km5840-ladder", &host);
        EXPECT_EQ(shell.InitInstance(), LadderShell::Start::End);
        EXPECT_EQ(shell.ExitInstance(), 0);
    }
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(type));
    // qgetenv gives an empty array for an unset variable, so the variable is removed again in that
    // case instead of being set to nothing.
    if (keep.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", keep);
}

TEST_F(ShellTest, AutomationStartEndsCleanlyOnSigterm) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../km5840-ladder"));
    // The program is a separate build product expected one folder above the tests, so its absence
    // skips the test instead of failing it.
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built in this tree";
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child gets a settings folder of its own, so the file read at the end can only have been
    // written by it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("/Automation")});
    ASSERT_TRUE(process.waitForStarted(10000));
    // Still running a while later: it waits for its client, with no window.
    EXPECT_FALSE(process.waitForFinished(1500));
    process.terminate();  // SIGTERM
    ASSERT_TRUE(process.waitForFinished(10000));
    // A process killed by the signal would report CrashExit. NormalExit means that it handled
    // SIGTERM and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // It ended through its normal exit, which writes the settings.
    QSettings written(config.filePath(QStringLiteral("Plexa Ladder/KM-5840Ladder.conf")), QSettings::IniFormat);
    // The folder started empty and a missing value reads as 0, so the 4 shows that the program
    // wrote its own starting value.
    EXPECT_EQ(written.value(QStringLiteral("Settings/Image Ratio")).toInt(), 4);
}

}  // namespace
