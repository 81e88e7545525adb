/*
 * Runs the New, Open, Save and recent-file commands against real ladder files in a temporary
 * directory and checks what they leave behind. A test queues its answers in the scripted host,
 * dispatches a command id through the editor, then compares the document, the recent list and the
 * live values in theApp. The answers have to be queued before the dispatch, because the handler
 * asks for them while it runs. Two counters fed by the view's link hooks show whether a command
 * rebuilt the poll table or asked for the ladder header.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;
constexpr int NOC = 16001;

// Adds a scratch directory and the two hook counters to the editor fixture. The hooks capture this
// object, so they must not be called after it is gone; the base TearDown destroys the editor
// before the counters go.
class FileCommandTest : public EditorTest {
protected:
    void SetUp() override {
        // The base SetUp creates the editor, so it has to run before view() can be used for the
        // hooks.
        EditorTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests in one process reuse the same name, which works because TearDown removes the
        // directory after each of them.
        dir = fs::temp_directory_path() / ("editor_files_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        view().linkHooks().BuildPollTable = [this] { ++pollTables; };
        view().linkHooks().RequestLadderHeader = [this] { ++headerReads; };
    }
    void TearDown() override {
        EditorTest::TearDown();
        fs::remove_all(dir);
    }
    // A ladder file with `pages` pages, each starting with a contact, saved by a document of
    // its own.
    std::string MakeFile(const std::string& name, int pages) {
        CKorvoLadderDoc other;
        for (int p = 1; p <= pages; ++p) {
            other.m_Diagram.InsertPage(p);
            // Column 0 is the left rail, so column 1 is the first one that takes an element.
            other.m_Diagram.GetPage(p)->PlaceElement(NOC, 1, 0);
        }
        const std::string path = (dir / name).string();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(other.SaveDocument(path));
        return path;
    }
    // Some live values and a card match, which every New and Open clears.
    void MarkLiveState() {
        // Values other than zero, so that clearing them can be seen. ExpectLiveStateCleared looks
        // at the same indices, and the two have to change together.
        theApp.m_byDIImage[3] = 0x5A;
        theApp.m_wAIImage[1] = 7;
        theApp.m_bTCUsed[2] = 1;
        view().m_bDeviceMatchesDoc = 1;
    }
    void ExpectLiveStateCleared() {
        EXPECT_EQ(theApp.m_byDIImage[3], 0);
        EXPECT_EQ(theApp.m_wAIImage[1], 0);
        EXPECT_EQ(theApp.m_bTCUsed[2], 0);
        EXPECT_EQ(view().m_bDeviceMatchesDoc, 0);
    }

    fs::path dir;
    int pollTables = 0;
    int headerReads = 0;
};

// Puts one modified page through the three answers to the save question. Cancel keeps the page,
// the modified flag and the map; No drops them and takes the map from the profile; Yes does the
// same after writing the file.
TEST_F(FileCommandTest, NewAsksFirstAndOnlyThenReloadsTheMemoryMap) {
    // The profile holds 0x1234 while the document's map is set to 0x2222 below, so the base
    // address tells which of the two is in force after the command.
    profile.writeInt("Base Address", "BASE1", 0x1234);
    struct Case {
        const char* name;
        int answer;
        bool saved, renewed;
    } cases[] = {
        {"cancel", IDCANCEL, false, false},
        {"no", IDNO, false, true},
        {"yes", IDYES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddPages(1);
        doc().SetModifiedFlag();
        theApp.m_MemoryMap.base(1) = 0x2222;  // the document's own map
        MarkLiveState();
        const std::string target = (dir / (std::string(c.name) + ".LDD")).string();
        host.answerMessageBox(c.answer);
        // The document is untitled, so saving it also needs a file name.
        if (c.saved) host.answerFile(target);
        pollTables = 0;
        // Drops the record of earlier cases, so that the single message box expected below belongs
        // to this dispatch. The answers queued above have to survive it.
        host.clearRecord();

        ASSERT_TRUE(editor->dispatch(cmd::FileNew));

        ASSERT_EQ(host.messageBoxes().size(), 1u);
        EXPECT_EQ(host.messageBoxes()[0].text, "Save changes to Untitled?");
        EXPECT_EQ(host.messageBoxes()[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(theApp.m_MemoryMap.base(1), c.renewed ? 0x1234 : 0x2222);
        EXPECT_EQ(doc().m_Diagram.PageCount(), c.renewed ? 0 : 1);
        EXPECT_EQ(doc().IsModified(), !c.renewed);
        EXPECT_EQ(pollTables, c.renewed ? 1 : 0);
        if (c.renewed) ExpectLiveStateCleared();
        if (c.saved) {
            // The file keeps the map the document was made with.
            CKorvoLadderDoc reread;
            // Has to come after the checks on the renewed map: opening the file puts 0x2222 back
            // into the same global map that held 0x1234 a moment ago.
            ASSERT_TRUE(reread.OnOpenDocument(target));
            EXPECT_EQ(theApp.m_MemoryMap.base(1), 0x2222);
            EXPECT_EQ(reread.m_Diagram.PageCount(), 1);
            EXPECT_EQ(theApp.m_RecentFileList.front(), target);
        }
        // Cancel leaves its page and modified flag behind, so the document is emptied before the
        // next case adds its own page.
        doc().OnNewDocument();
    }
}

TEST_F(FileCommandTest, OpenThroughTheMenu) {
    const std::string file = MakeFile("PUMP.LDD", 2);
    host.answerFile(std::nullopt);  // cancelled: nothing happens
    ASSERT_TRUE(editor->dispatch(cmd::FileOpen));
    EXPECT_EQ(pollTables, 0);

    MarkLiveState();
    host.answerFile(file);
    ASSERT_TRUE(editor->dispatch(cmd::FileOpen));
    EXPECT_EQ(host.fileChoosers().back().request.defaultExtension, "LDD");
    EXPECT_EQ(host.fileChoosers().back().request.filters.at(0).description, "Ladder Files (*.LDD)");
    EXPECT_EQ(doc().m_Diagram.PageCount(), 2);
    EXPECT_EQ(doc().GetTitle(), "PUMP.LDD");
    EXPECT_EQ(editor->docs.FrameTitle(), "PUMP.LDD - KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)");
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{file}));
    ExpectLiveStateCleared();
    EXPECT_EQ(pollTables, 1);
    // The view is not logged in yet, so no header is requested and no operation is queued.
    EXPECT_EQ(headerReads, 0);
    EXPECT_EQ(view().m_nQueuedOp, 0);

    // Logged in, the card's header is read again for the new document.
    view().m_bLoggedIn = 1;
    host.answerFile(file);
    editor->dispatch(cmd::FileOpen);
    EXPECT_EQ(view().m_nQueuedOp, 255);
    EXPECT_EQ(headerReads, 1);
}

// The chooser appears once even though the question is then cancelled, which fixes the order:
// first the file, then the save question. Cancel there keeps the three pages, and the chosen file
// does not enter the recent list.
TEST_F(FileCommandTest, OpenOfAModifiedDocumentAsksAfterTheChooser) {
    const std::string file = MakeFile("B.LDD", 1);
    AddPages(3);
    doc().SetModifiedFlag();
    host.answerFile(file);
    host.answerMessageBox(IDCANCEL);
    editor->dispatch(cmd::FileOpen);
    EXPECT_EQ(host.fileChoosers().size(), 1u);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Save changes to Untitled?"}));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 3);
    EXPECT_TRUE(theApp.m_RecentFileList.empty());
}

TEST_F(FileCommandTest, RecentFiles) {
    const std::string a = MakeFile("A.LDD", 1), b = MakeFile("B.LDD", 2), c = MakeFile("C.LDD", 3);
    for (const std::string& path : {a, b, c}) ASSERT_EQ(view().OpenDocumentPath(path), CKorvoLadderView::OpenResult::Opened);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{c, b, a}));
    // FileMru1 + n stands for entry n of the list, counted from 0. Three entries enable the third
    // command and leave the fourth disabled.
    EXPECT_TRUE(editor->state(cmd::FileMru1 + 2).enabled);
    EXPECT_FALSE(editor->state(cmd::FileMru4).enabled);

    // Entry 1 of {c, b, a} is b, the file with two pages. Opening it moves it to the front and
    // keeps the order of the others.
    ASSERT_TRUE(editor->dispatch(cmd::FileMru1 + 1));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 2);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{b, c, a}));

    // A file that has gone: the document's message, an empty document, and the entry dropped.
    fs::remove(a);
    host.answerMessageBox(IDOK);
    // The list is now {b, c, a}, so entry 2 is the deleted file. Once it is dropped the list has
    // two entries, and the same command is refused further down.
    ASSERT_TRUE(editor->dispatch(cmd::FileMru1 + 2));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unexpected file format."}));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 0);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{b, c}));
    EXPECT_FALSE(editor->dispatch(cmd::FileMru1 + 2));

    // A relative name is kept as the absolute path it stands for.
    const fs::path keep = fs::current_path();
    // The working directory belongs to the whole process. The check before it is restored is an
    // EXPECT, so a mismatch cannot skip the restoring line and leave later tests in a directory
    // that TearDown deletes.
    fs::current_path(dir);
    EXPECT_EQ(view().OpenDocumentPath("C.LDD"), CKorvoLadderView::OpenResult::Opened);
    fs::current_path(keep);
    EXPECT_EQ(theApp.m_RecentFileList.front(), c);
}

TEST_F(FileCommandTest, RecentFileListKeepsFourWithoutRepeats) {
    // The fifth path pushes out the oldest, giving /e /d /c /b. Adding /c again moves it to the
    // front instead of listing it twice, so nothing more is lost: /c /e /d /b.
    for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/c"}) AddToRecentFileList(p);
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
    RemoveFromRecentFileList("/e");
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{"/c", "/d", "/b"}));
}

TEST_F(FileCommandTest, SaveAndSaveAs) {
    EXPECT_FALSE(editor->state(cmd::FileSave).enabled);
    AddPages(1);
    // Leaves the document unmodified, so it is the click alone that enables Save below.
    EnterEditMode();
    Click(NOC, 2, 0);  // placing marks the document
    EXPECT_TRUE(editor->state(cmd::FileSave).enabled);

    const std::string first = (dir / "FIRST.LDD").string();
    host.answerFile(first);
    ASSERT_TRUE(editor->dispatch(cmd::FileSave));  // untitled: Save asks for a name
    ASSERT_EQ(host.fileChoosers().size(), 1u);
    EXPECT_TRUE(host.fileChoosers()[0].save);
    EXPECT_EQ(host.fileChoosers()[0].request.initialPath, "Untitled.LDD");
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(doc().IsModified());
    EXPECT_FALSE(editor->state(cmd::FileSave).enabled);

    doc().SetModifiedFlag();
    ASSERT_TRUE(editor->dispatch(cmd::FileSave));  // titled: no question
    // Still the one chooser from the first save: the document now has a path and Save writes to it
    // again.
    EXPECT_EQ(host.fileChoosers().size(), 1u);

    const std::string second = (dir / "SECOND.LDD").string();
    host.answerFile(second);
    ASSERT_TRUE(editor->dispatch(cmd::FileSaveAs));
    // Save As proposes the present path. Afterwards the document goes by the new name, and both
    // saved files stand in the recent list, the later one first.
    EXPECT_EQ(host.fileChoosers().back().request.initialPath, first);
    EXPECT_EQ(doc().GetTitle(), "SECOND.LDD");
    EXPECT_EQ(theApp.m_RecentFileList, (std::vector<std::string>{second, first}));
}

TEST_F(FileCommandTest, DocumentAndApplicationCommandsAreRouted) {
    std::vector<int> shown;
    std::vector<std::string> captions;
    // Replaces the fixture's OK handler. It notes which dialog was asked for and cancels it
    // without running it, so the ids come out in the order of the dispatches.
    host.onRunModal([&](Dialog& dialog) {
        shown.push_back(dialog.definition().resourceId);
        captions.push_back(dialog.definition().caption);
        return static_cast<int>(IDCANCEL);
    });
    EXPECT_TRUE(editor->dispatch(cmd::Version));
    EXPECT_TRUE(editor->dispatch(cmd::IOMemoryMap));
    EXPECT_TRUE(editor->dispatch(cmd::AppAbout));
    EXPECT_TRUE(editor->dispatch(cmd::CompareImage));
    EXPECT_EQ(shown, (std::vector<int>{111, 115, 100, 101}));
    // Cancel declines the compilation, which is why Save Image next reports that there is no
    // compiled ladder.
    host.answerMessageBox(IDCANCEL);
    EXPECT_TRUE(editor->dispatch(cmd::CompileLadder));
    host.answerMessageBox(IDOK);
    EXPECT_TRUE(editor->dispatch(cmd::SaveImage));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Did you want to compile Ladder", "Ladder not compile"}));
    EXPECT_EQ(captions.at(2), "About KM-5840 Ladder");

    int closes = 0;
    // Exit is passed to the frame through this hook, so the test can count the request while the
    // process goes on.
    editor->setFrameHooks({[&] { ++closes; }});
    EXPECT_TRUE(editor->dispatch(cmd::AppExit));
    EXPECT_EQ(closes, 1);
    // Commands whose handlers come with other parts of the program are disabled until then.
    for (int id : {cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup, cmd::PrintConfig, cmd::ConnectTcp,
                   cmd::Download, cmd::EditCopy, cmd::NextPane, cmd::ToolsBox})
        EXPECT_FALSE(editor->state(id).enabled) << id;
}

}  // namespace
