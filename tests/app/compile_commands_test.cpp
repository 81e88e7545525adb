/*
 * Runs the Compile Ladder command and the image file commands without a user interface. A scripted
 * host supplies queued answers to message boxes and file choosers and records what was shown, a
 * fake clock fixes the time stamps, and a temporary directory takes the files. Answers must be
 * queued before the command that consumes them. Options, flags and the memory map live in the
 * global theApp, which is reset around each test. The last test goes from a drawn page through
 * compile and save to a run on a simulated card.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/command_table.h"
#include "app/compile_commands.h"
#include "app/image_files.h"
#include "app/ladder_app.h"
#include "model/ladder_doc.h"
#include "support/fake_scheduler.h"
#include "support/scripted_host.h"

namespace {

namespace fs = std::filesystem;

// Members are public because the failure table's lambdas reach them through a CompileCommandTest
// reference from inside a derived test class, where protected access would not compile.
class CompileCommandTest : public ::testing::Test {
public:
    // Must be repeatable on the same object, since one test calls it again for each row. That is
    // why the modes, rule result and counter are reset here as well as in their initializers.
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
        theApp.scheduler = &clock;
        clock.setNow({2027, 1, 2, 3, 4, 5});
        modes = {};
        ruleResult = 0;
        saveAsCalls = 0;
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("compile_cmd_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        doc.OnNewDocument();
        doc.m_Diagram.InsertPage(1);
        doc.SetPathName((dir / "PUMP.LDD").string());
        // An unmodified document would bring up the extra "File not change" question and upset the
        // count of queued answers.
        doc.SetModifiedFlag(true);
    }
    // theApp outlives the fixture, so its pointers to host and clock are cleared before those
    // members go. A second call is harmless: remove_all accepts a directory that is already gone.
    void TearDown() override {
        theApp.host = nullptr;
        theApp.scheduler = nullptr;
        theApp.reset();
        fs::remove_all(dir);
    }

    // The callbacks read the fixture's fields when invoked, so a test may change modes or
    // ruleResult at any point before the command runs.
    CompileCommands Commands() {
        return CompileCommands(doc, {[this] { return modes; }, [this] { ++saveAsCalls; }, [this] { return ruleResult; }});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.messageBoxes()) texts.push_back(m.text);
        return texts;
    }

    ScriptedHost host;
    FakeScheduler clock;
    CKorvoLadderDoc doc;
    fs::path dir;
    EditorModes modes;
    // The Save As callback only counts; it gives the document no path, which makes it behave like
    // a cancelled dialog.
    int saveAsCalls = 0;
    // Zero lets the compile go on; a negative value ends it and appears as the error code.
    int ruleResult = 0;
};

// The row with both insert mode and login expects the edit mode text, which fixes the order: the
// editing modes are checked before the login. Each row queues exactly as many answers as it
// expects boxes.
TEST_F(CompileCommandTest, QuestionsAndStateChecksInOrder) {
    struct Case {
        const char* what;
        EditorModes modes;
        int pages;
        std::vector<int> answers;
        std::vector<std::string> texts;
    } cases[] = {
        {"cancelled", {}, 1, {IDCANCEL}, {"Did you want to compile Ladder"}},
        {"edit mode", {true, false, false}, 1, {IDOK, IDOK}, {"Did you want to compile Ladder", "Exit edit mode and then compile"}},
        {"insert mode and logged in", {false, true, true}, 1, {IDOK, IDOK},
         {"Did you want to compile Ladder", "Exit edit mode and then compile"}},
        {"logged in", {false, false, true}, 1, {IDOK, IDOK},
         {"Did you want to compile Ladder", "Terminate Ladder program and then compile"}},
        {"no page", {}, 0, {IDOK, IDOK}, {"Did you want to compile Ladder", "Null file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.clearRecord();
        modes = c.modes;
        // The pages are not put back afterwards, so the row without pages has to stay last.
        if (c.pages == 0) doc.m_Diagram.DeleteAllPages();
        for (int a : c.answers) host.answerMessageBox(a);
        Commands().OnCompileLadder();
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(theApp.m_bLadderCompiled, 0);
    }
    // The record is cleared at the start of each row, so this looks at the "Null file" box of the
    // last one.
    EXPECT_EQ(host.messageBoxes().back().caption, "Error Message");
    EXPECT_EQ(host.messageBoxes().back().icon, MsgIcon::Stop);
}

TEST_F(CompileCommandTest, SuccessSetsTheFlagsAndSavesPlainly) {
    // Nonzero starting masks make it visible that a successful compile clears both.
    theApp.m_nDSCardMask = 0x40;
    doc.m_nReservedMask = 7;
    host.answerMessageBox(IDOK);
    host.answerMessageBox(IDOK);
    Commands().OnCompileLadder();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Did you want to compile Ladder", "Complete"}));
    EXPECT_EQ(host.messageBoxes()[1].caption, "Compile");
    EXPECT_EQ(host.messageBoxes()[1].icon, MsgIcon::Information);
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    EXPECT_EQ(theApp.m_bLadderChanged, 0);
    EXPECT_EQ(theApp.m_nDSCardMask, 0);
    EXPECT_EQ(doc.m_nReservedMask, 0);
    // Month, day and two-digit year; the explicit length of 8 means the field needs no terminator.
    EXPECT_EQ(std::string(doc.m_Info.szCompileDate, 8), "01/02/27");

    // The file was saved with the compiled flag, and reopening restores it.
    CKorvoLadderDoc reopened;
    // Zeroed so that the 1 expected after opening can only have come from the file.
    theApp.m_bLadderCompiled = 0;
    ASSERT_TRUE(reopened.OnOpenDocument((dir / "PUMP.LDD").string()));
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    EXPECT_EQ(theApp.m_nLibraryLength, 1226);

    // Unchanged since: the command asks first.
    doc.SetModifiedFlag(false);
    host.clearRecord();
    host.answerMessageBox(IDOK);
    host.answerMessageBox(IDCANCEL);
    Commands().OnCompileLadder();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Did you want to compile Ladder", "File not change.\rDo you still want to compile"}));
    EXPECT_EQ(host.messageBoxes()[1].caption, "");
}

// The number in parentheses is the stage that failed: 1 for the rule checks, 2 for the library, 3
// for page compile, layout and save. In the "code too large" row the bases lie 1300 apart, a
// little more than the library length of 1226 seen above, and the failure comes in stage 3, not 2.
TEST_F(CompileCommandTest, EachFailureReachesItsMessage) {
    struct Case {
        const char* what;
        // Applied after a fresh SetUp, so each row spoils one thing in a setup that would
        // otherwise compile.
        std::function<void(CompileCommandTest&)> arrange;
        std::string message;
    } cases[] = {
        {"rule checks", [](CompileCommandTest& t) { t.ruleResult = -3; }, "Compile error (1).\rError code=-3"},
        {"library without room", [](CompileCommandTest&) { theApp.m_MemoryMap.BASE17 = 0x3100; },
         "Compile error (2).\rError code=-1"},
        {"page compiler", [](CompileCommandTest& t) { t.doc.m_Diagram.GetPage(1)->PlaceElement(13203, 4, 0); },
         "Compile error (3).\rError code=-33"},
        {"code too large", [](CompileCommandTest&) { theApp.m_MemoryMap.BASE16 = 110; theApp.m_MemoryMap.BASE17 = 110 + 1300; },
         "Compile error (3).\rError code=-41"},
        {"memory map outside the image", [](CompileCommandTest&) {
             // BASE15 is put above BASE16, 0x2000 against 0x1000, which is reported as -43.
             theApp.m_MemoryMap.BASE15 = 0x2000;
             theApp.m_MemoryMap.BASE16 = 0x1000;
         },
         "Compile error (3).\rError code=-43"},
        {"save fails", [](CompileCommandTest& t) { t.doc.SetPathName((t.dir / "no" / "X.LDD").string()); },
         "Compile error (3).\rError code=-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp once; calling it here, with TearDown at the end
        // of the row, keeps one row's memory map or path from leaking into the next.
        SetUp();
        c.arrange(*this);
        host.answerMessageBox(IDOK);
        host.answerMessageBox(IDOK);
        // The directory "no" does not exist, so the save fails and shows a box of its own before
        // the compile error, which takes a third answer.
        if (std::string(c.what) == "save fails") host.answerMessageBox(IDOK);  // the save's own message
        Commands().OnCompileLadder();
        ASSERT_FALSE(host.messageBoxes().empty());
        EXPECT_EQ(host.messageBoxes().back().text, c.message);
        EXPECT_EQ(host.messageBoxes().back().caption, "Error Message");
        // SetUp does not rebuild the host, so its record has to be emptied by hand.
        host.clearRecord();
        TearDown();
    }
}

// A new document drops the path given in SetUp. The compile then asks for Save As once, still has
// no file, and ends with -42, the same code as a failed save.
TEST_F(CompileCommandTest, UntitledDocumentGoesThroughSaveAsAndFailsWhenItIsCancelled) {
    doc.OnNewDocument();
    doc.m_Diagram.InsertPage(1);
    ASSERT_EQ(doc.GetTitle(), "Untitled");
    host.answerMessageBox(IDOK);
    host.answerMessageBox(IDOK);
    Commands().OnCompileLadder();
    EXPECT_EQ(saveAsCalls, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Did you want to compile Ladder", "Compile error (3).\rError code=-42"}));
}

// Any one of the three modes is enough to disable the command.
TEST_F(CompileCommandTest, UpdateHandlerFollowsTheModes) {
    for (auto [edit, insert, logged, enabled] :
         {std::tuple{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
          {false, false, true, false}}) {
        modes = {edit, insert, logged};
        CCmdUI ui;
        Commands().OnUpdateCompileLadder(ui);
        EXPECT_EQ(ui.enabled, enabled);
    }
}

class ImageFilesTest : public CompileCommandTest {
protected:
    // The two answers go to the opening question and the "Complete" box. Clearing the record
    // leaves later checks with only the image commands' boxes. A failed ASSERT returns from this
    // helper alone; the calling test goes on.
    void Compile() {
        host.answerMessageBox(IDOK);
        host.answerMessageBox(IDOK);
        Commands().OnCompileLadder();
        ASSERT_EQ(theApp.m_bLadderCompiled, 1);
        host.clearRecord();
    }
    // A file that cannot be opened gives an empty vector, which the callers' size checks catch.
    static std::vector<uint8_t> Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ImageFilesTest, SaveImageRefusesWithoutACompileAndAsksWhenChanged) {
    ImageFiles files(doc);
    host.answerMessageBox(IDOK);
    files.OnSaveImage();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ladder not compile"}));

    Compile();
    // Set after Compile, because a successful compile clears this flag.
    theApp.m_bLadderChanged = 1;
    host.answerMessageBox(IDNO);
    files.OnSaveImage();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ladder has been changed.\rDo you want to save image?"}));
    // Answering No ends the command before a file is asked for.
    EXPECT_TRUE(host.fileChoosers().empty());
}

TEST_F(ImageFilesTest, SavedImageIsTheWholeBalancedImageWithItsStamps) {
    Compile();
    ImageFiles files(doc);
    const fs::path first = dir / "A.LDM", second = dir / "B.LDM";
    host.answerFile(first.string());
    files.OnSaveImage();
    // Only the seconds move, from 5 to 9, with no compile in between, so a difference in the files
    // shows that the stamp is taken at save time.
    clock.setNow({2027, 1, 2, 3, 4, 9});
    host.answerFile(second.string());
    files.OnSaveImage();
    ASSERT_EQ(host.fileChoosers().size(), 2u);
    EXPECT_TRUE(host.fileChoosers()[0].save);
    EXPECT_EQ(host.fileChoosers()[0].request.defaultExtension, "LDM");
    EXPECT_EQ(host.fileChoosers()[0].request.filters[0].description, "Ladder Image Files ( *.LDM)");

    const auto a = Read(first), b = Read(second);
    ASSERT_EQ(a.size(), 16384u);
    ASSERT_EQ(b.size(), 16384u);
    unsigned sum = 0;
    for (uint8_t x : a) sum += x;
    // The bytes of the whole image add up to 4 modulo 256, whatever the stamp says.
    EXPECT_EQ(sum % 256, 4u);
    // Date and time take 8 characters each and follow one another without a separator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[0x3E00 + 436 + 12]), 16), "27/01/0203:04:05");
    std::vector<int> differing;
    for (int i = 0; i < 16384; ++i)
        if (a[i] != b[i]) differing.push_back(i);
    // Offset 27 is the stamp's start at 12 plus 15, its last digit, which goes from '5' to '9'.
    // The final byte at 0x3FFF makes up for those 4 so that the sum stays the same.
    EXPECT_EQ(differing, (std::vector<int>{0x3E00 + 436 + 27, 0x3FFF}));
}

TEST_F(ImageFilesTest, ReadImageFileTakesOnlyWholeImages) {
    ImageFiles files(doc);
    // A marker value, to show that refused files leave the buffer as it was.
    files.m_byImageA.fill(0x77);
    const fs::path good = dir / "G.LDM", shortFile = dir / "S.LDM";
    {
        // Both streams are temporaries, closed at the end of their statements, so the data is on
        // disk before it is read.
        std::ofstream(good, std::ios::binary) << std::string(16384, '\x01');
        std::ofstream(shortFile, std::ios::binary) << std::string(100, '\x02');
    }
    // No file chosen: the call fails without a message, which is why the first recorded text below
    // belongs to the missing file.
    host.answerFile(std::nullopt);
    EXPECT_FALSE(files.ReadImageFile());
    host.answerFile((dir / "missing.LDM").string());
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(files.ReadImageFile());
    host.answerFile(shortFile.string());
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(files.ReadImageFile());
    EXPECT_EQ(files.m_byImageA[0], 0x77);
    EXPECT_EQ(Texts()[0], "File not exist");
    EXPECT_EQ(Texts()[1], imagemsg::kNotAnImage);
    host.answerFile(good.string());
    EXPECT_TRUE(files.ReadImageFile());
    EXPECT_EQ(files.m_byImageA[0], 0x01);
    // First and last byte together show that the copy reached the end of the buffer.
    EXPECT_EQ(files.m_byImageA[16383], 0x01);
}

}  // namespace

#include "support/simulated_card.h"

namespace {

// The whole road through the commands: a ladder drawn in a document, Compile Ladder, Save
// Image, and the saved file run on the simulated card.
TEST_F(ImageFilesTest, SavedImageFileRunsOnTheCardAsDrawn) {
    // PlaceElement takes the element, then the column, then the row.
    CLadPage* page = doc.m_Diagram.GetPage(1);
    for (int c = 1; c <= 11; ++c) page->PlaceElement(13205, c, 0);  // row 0 carries power
    // Replaces the 13205 that the loop has just put in column 4, so it must come after it.
    page->PlaceElement(13213, 4, 0);                                // and feeds row 1 from column 4
    page->PlaceElement(13206, 4, 1);
    for (int c = 5; c <= 11; ++c) page->PlaceElement(13205, c, 1);
    for (int c = 2; c <= 11; ++c) page->PlaceElement(13205, c, 2);  // row 2 starts after an empty cell
    Compile();
    ImageFiles files(doc);
    const fs::path path = dir / "RUN.LDM";
    host.answerFile(path.string());
    files.OnSaveImage();
    // The streamed text is evaluated only on failure, so the index is not used on an empty list.
    ASSERT_TRUE(host.messageBoxes().empty()) << host.messageBoxes()[0].text;

    const auto bytes = Read(path);
    ASSERT_EQ(bytes.size(), 16384u);
    SimulatedCard card;
    ASSERT_TRUE(card.loadImage(bytes));
    card.powerOn();
    // A second scan checks that the result holds beyond the first pass after power on.
    for (int scan = 0; scan < 2; ++scan) {
        const CardRunResult run = card.scan();
        ASSERT_TRUE(run.ok()) << run.describe();
        EXPECT_EQ(card.rowPower(0), 1);
        EXPECT_EQ(card.rowPower(1), 1);
        // Row 2 has the same elements as row 0 from column 5 on but nothing in column 1, so zero
        // here shows that power comes from the wiring and is not simply set for each row.
        EXPECT_EQ(card.rowPower(2), 0);
        EXPECT_EQ(card.page(), 1);
    }
}

}  // namespace
