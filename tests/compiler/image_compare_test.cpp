// The Compare Image dialog on image files written by the test.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/image_compare.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"
#include "model/ladder_doc.h"
#include "support/fake_scheduler.h"
#include "support/scripted_host.h"

namespace {

namespace fs = std::filesystem;
using Image = std::vector<uint8_t>;

// Some bytes in every region, the last one balancing the sum to 4.
Image ValidImage() {
    Image image(16384);
    // The i >> 8 term sets the 256-byte blocks apart: i * 7 alone repeats after 256 bytes, so
    // offsets 0x000 and 0x100 would both hold 0. With it they hold 0 and 1, and a block loaded at
    // the wrong place shows up.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < image.size(); ++i) sum += image[i];
    // Unsigned wrap-around does the work here: if the other bytes sum to 0x10 modulo 256, the last
    // byte becomes 0xF4 and the total 0x104, whose low byte is 4.
    image.back() = static_cast<uint8_t>(4 - sum);
    return image;
}

// The same image with the byte at `at` one higher and the last byte one lower: still balanced.
Image ChangedAt(std::size_t at) {
    Image image = ValidImage();
    // The two steps cancel modulo 256, even when one of the bytes wraps. `at` must not be the last
    // offset, 0x3FFF: both steps would then hit the same byte and give back the unchanged image.
    ++image[at];
    --image.back();
    return image;
}

// Gives each test a scripted host, a scratch directory and the two 16384-byte buffers the dialog
// loads into. Tests write their images with write(), then pass the returned paths to compare(),
// which runs one fresh dialog and hands back the messages it showed.
class ImageCompare : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("image_compare_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Different fill patterns, so a buffer that was never loaded can't pass for a file's
        // contents or for the other buffer.
        bufferA.fill(0xAA);
        bufferB.fill(0xBB);
    }
    void TearDown() override {
        // Both pointers can name objects with a shorter life than theApp: the host is a member of
        // this fixture, and a scheduler may be a local of the test body that has already been
        // destroyed. They are dropped before reset() runs.
        theApp.host = nullptr;
        theApp.scheduler = nullptr;
        theApp.reset();
        fs::remove_all(dir);
    }

    std::string write(const std::string& name, const Image& bytes) {
        const fs::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path goes to a dialog that reads the file. Binary mode keeps 0x0A bytes from
        // being translated on platforms that do so.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Types both paths, presses Compare and answers every message with OK; the messages shown.
    std::vector<MessageBoxCall> compare(const std::string& source1, const std::string& source2) {
        CImgcmp dialog(bufferA, bufferB);
        // The host outlives a single compare, and RefusedFiles calls this in a loop; without
        // clearing, the returned list would include messages of earlier rounds.
        host.clearRecord();
        // One answer more than the single message the tests expect, so that an unwanted second box
        // is answered too and then fails the caller's size check. The unused answer is discarded
        // below, so it can't leak into the next compare.
        for (int i = 0; i < 2; ++i) host.answerMessageBox(IDOK);
        dialog.setHost(&host);
        dialog.beginModal();
        dialog.typeText(IDC_SOURCE1, source1);
        dialog.typeText(IDC_SOURCE2, source2);
        dialog.click(IDC_COMPARE);
        EXPECT_FALSE(dialog.isEnded());  // the dialog stays for the next compare
        host.discardUnusedAnswers();
        return host.messageBoxes();
    }

    ScriptedHost host;
    fs::path dir;
    std::array<uint8_t, 16384> bufferA{};
    std::array<uint8_t, 16384> bufferB{};
};

struct ResultCase {
    const char* what;
    // A function rather than an image, so the 16 KB are built when the case runs and not while the
    // static table is initialised.
    std::function<Image()> second;
    const char* message;
};

// The return value is the hex offset of the first difference, padded to four places, or 4000
// (16384, the full length) when there is none. ChangedAt also alters the byte at 0x3FFF, but the
// earlier offset is the one reported. The cases at 0x3FB4 and 0x3FB5 pin the boundary between a
// program mismatch and a mere description mismatch. Texts must agree to the character, including
// spaces before a newline.
const ResultCase kResults[] = {
    {"SameImage", ValidImage, "File match\nReturn Value = 4000"},
    {"FirstByte", [] { return ChangedAt(0); }, "Not match \nReturn Value =    0"},
    {"PageTable", [] { return ChangedAt(0x3E10); }, "Not match \nReturn Value = 3E10"},
    {"VersionsFirstCharacter", [] { return ChangedAt(0x3FB4); }, "Not match \nReturn Value = 3FB4"},
    {"VersionsSecondCharacter", [] { return ChangedAt(0x3FB5); },
     "Program Code match \nbut description not maatch\ncan running properly \nReturn Value = 3FB5"},
    {"DownloadStamp", [] { return ChangedAt(0x3FC9); },
     "Program Code match \nbut description not maatch\ncan running properly \nReturn Value = 3FC9"},
};

class CompareResult : public ImageCompare, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CompareResult, Message) {
    const ResultCase& c = GetParam();
    const Image first = ValidImage();
    const Image second = c.second();
    const std::vector<MessageBoxCall> shown = compare(write("A.LDM", first), write("B.LDM", second));
    // ASSERT rather than EXPECT, because shown[0] is read next and must exist.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].caption, "Complete");
    EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    // The buffers hold the two files.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), bufferA.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), bufferB.begin()));
}

// The case's text becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(, CompareResult, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ImageCompare, AFileWithItself) {
    const std::string path = write("A.LDM", ValidImage());
    const auto shown = compare(path, path);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File match\nReturn Value = 4000");
}

TEST_F(ImageCompare, RefusedFiles) {
    const std::string good = write("GOOD.LDM", ValidImage());
    Image sumFive = ValidImage();
    // One more than the balanced sum, so the low byte of the total is 5, the value quoted in the
    // expected message.
    ++sumFive.back();
    const std::string five = write("FIVE.LDM", sumFive);
    Image shortImage = ValidImage();
    shortImage.pop_back();
    const std::string cut = write("CUT.LDM", shortImage);
    Image longImage = ValidImage();
    longImage.push_back(0);  // still sums to 4
    const std::string longer = write("LONG.LDM", longImage);
    const std::string missing = (dir / "NONE.LDM").string();

    // `message` is the full text; for checksum and length failures it starts with the path of the
    // refused file, which shows which of the two sources was blamed.
    struct Case {
        std::string source1, source2;
        std::string message;
        MsgIcon icon;
    };
    // Checksum, missing-file and length failures each appear once for either source, with a good
    // file on the other side. An empty path and a directory are reported like a missing file. The
    // checksum message carries no icon, the others the stop icon.
    const Case cases[] = {
        {five, good, five + ": image file check sum error.\nCheckSum = 0x5H", MsgIcon::None},
        {good, five, five + ": image file check sum error.\nCheckSum = 0x5H", MsgIcon::None},
        {missing, good, "File not exist", MsgIcon::Stop},
        {good, missing, "File not exist", MsgIcon::Stop},
        {good, "", "File not exist", MsgIcon::Stop},
        {good, dir.string(), "File not exist", MsgIcon::Stop},
        {cut, good, cut + ": not a ladder image file; an image file holds exactly 16384 bytes.", MsgIcon::Stop},
        {good, longer, longer + ": not a ladder image file; an image file holds exactly 16384 bytes.", MsgIcon::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source1 + " / " + c.source2);
        const auto shown = compare(c.source1, c.source2);
        ASSERT_EQ(shown.size(), 1u);  // the failure only, no compare result
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].caption, "Error message");
        EXPECT_EQ(shown[0].icon, c.icon);
        EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    }
}

// The last byte is fixed by the other 16383 modulo 256, so two balanced images can't differ there
// alone. Raising it by 2 makes the sum 6, and the second file is refused before any compare result
// is shown.
TEST_F(ImageCompare, ImagesThatDifferOnlyInTheBalancingByteCannotBothLoad) {
    Image other = ValidImage();
    other.back() = static_cast<uint8_t>(other.back() + 2);
    const std::string second = write("B.LDM", other);
    const auto shown = compare(write("A.LDM", ValidImage()), second);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, second + ": image file check sum error.\nCheckSum = 0x6H");
}

TEST_F(ImageCompare, BrowseButtonsFillTheirEditAndKeepWhatWasTyped) {
    CImgcmp dialog(bufferA, bufferB);
    dialog.setHost(&host);
    dialog.beginModal();
    EXPECT_EQ(dialog.controls().caption(), "Compare Image File");
    dialog.typeText(IDC_SOURCE2, "/typed/by/hand.LDM");
    // The answer has to be queued before the click, since the chooser opens and returns inside it.
    host.answerFile(std::string("/chosen/FIRST.LDM"));
    dialog.click(IDC_BROWSE_SOURCE1);
    EXPECT_EQ(dialog.itemText(IDC_SOURCE1), "/chosen/FIRST.LDM");
    EXPECT_EQ(dialog.itemText(IDC_SOURCE2), "/typed/by/hand.LDM");
    EXPECT_EQ(dialog.m_strSource1, "/chosen/FIRST.LDM");

    host.answerFile(std::nullopt);  // cancelled: nothing changes
    dialog.click(IDC_BROWSE_SOURCE2);
    EXPECT_EQ(dialog.itemText(IDC_SOURCE2), "/typed/by/hand.LDM");
    host.answerFile(std::string("/chosen/SECOND.LDM"));
    dialog.click(IDC_BROWSE_SOURCE2);
    EXPECT_EQ(dialog.itemText(IDC_SOURCE2), "/chosen/SECOND.LDM");
    EXPECT_EQ(dialog.itemText(IDC_SOURCE1), "/chosen/FIRST.LDM");

    // The cancelled chooser counts as well: one for the first source and two for the second.
    ASSERT_EQ(host.fileChoosers().size(), 3u);
    const FileDialogRequest& request = host.fileChoosers()[0].request;
    EXPECT_FALSE(host.fileChoosers()[0].save);
    EXPECT_EQ(request.defaultExtension, "LDM");
    EXPECT_EQ(request.initialPath, "*.LDM");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Ladder Image Files ( *.LDM)");

    dialog.click(IDCANCEL);  // Close
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.modalResult(), IDCANCEL);
}

TEST_F(ImageCompare, TheCommandRunsTheDialogOnTheViewsBuffers) {
    const std::string a = write("A.LDM", ValidImage());
    const std::string b = write("B.LDM", ChangedAt(0x3FB5));
    host.answerMessageBox(IDOK);
    // Stands in for the modal loop: RunImageCompare creates the dialog itself, so the test can
    // reach it only through this callback, which must be registered before the command runs. It
    // presses Compare, then Close, and returns the dialog's result.
    host.onRunModal([&](Dialog& d) {
        d.beginModal();
        EXPECT_EQ(d.definition().resourceId, 101);
        d.typeText(IDC_SOURCE1, a);
        d.typeText(IDC_SOURCE2, b);
        d.click(IDC_COMPARE);
        d.click(IDCANCEL);
        return d.modalResult();
    });
    RunImageCompare(bufferA, bufferB);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_NE(host.messageBoxes()[0].text.find("3FB5"), std::string::npos);
    // The cast brings the int sum back to a byte, wrapping as the ++ in ChangedAt does. Finding
    // the changed byte here proves that the command loaded the second file into the caller's own
    // buffer.
    EXPECT_EQ(bufferB[0x3FB5], static_cast<uint8_t>(ValidImage()[0x3FB5] + 1));
}

// Two images assembled from one compile, an hour apart: they differ in the download time and
// the balancing byte only.
TEST_F(ImageCompare, TwoSavesOfOneCompile) {
    FakeScheduler clock;
    theApp.scheduler = &clock;
    ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
    CKorvoLadderDoc doc;
    doc.OnNewDocument();
    doc.SetPathName((dir / "PUMP.LDD").string());
    doc.m_Diagram.InsertPage(1);
    ASSERT_EQ(CompileDocument(doc), 0);
    std::vector<Image> saved;
    // The document is compiled once, before the loop; only the clock moves between the two
    // assemblies, from 14:05:07 to 15:05:07, so any difference comes from assembling.
    for (int hour : {14, 15}) {
        clock.setNow({2026, 3, 9, hour, 5, 7});
        Image image(16384);
        // A vector doesn't convert to a fixed-size span by itself, so pointer and count are given;
        // the count must equal the span's 16384.
        ASSERT_EQ(AssembleImage(doc, std::span<uint8_t, 16384>(image.data(), 16384)), ImageAssembly::Done);
        saved.push_back(image);
    }
    const auto shown = compare(write("FIRST.LDM", saved[0]), write("SECOND.LDM", saved[1]));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Program Code match \nbut description not maatch\ncan running properly \nReturn Value = 3FC9");
}

}  // namespace
