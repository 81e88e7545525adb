/*
 * Moves a ladder document between memory and disk, and resets it when a load fails. A file holds
 * the diagram followed by a trailer with the header, library, page code, image, memory map and
 * state words, most of which live in the global theApp rather than in the document. Loading parses
 * everything into temporaries and then replaces document and application state together. Saving
 * serializes to memory first and then swaps a finished temporary file into place, so a failed
 * write leaves the existing file as it was.
 */
#include "model/ladder_doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/ladder_app.h"
#include "compiler/base_addresses.h"
#include "model/element_kinds.h"
#include "platform/archive.h"
#include "platform/host.h"
#include "platform/profile.h"

namespace {

// The memory map words behind the buffers, in the order the file has always kept them.
constexpr std::array<int, 17> kStoredBases = {1, 2, 3, 4, 7, 8, 9, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17};

// Keeps the low 16 bits: 0x12345 is stored as 0x2345, and -1 as 0xFFFF, which loads back as 65535.
uint16_t Low16(int value) { return static_cast<uint16_t>(value & 0xFFFF); }

void WriteMarker(Archive& ar) {
    for (std::size_t i = 0; i < ldd::kMarkerSize; ++i) ar.writeByte(0xFF);
}

// Markers separate the parts; their content has never been checked.
void SkipMarker(Archive& ar) {
    uint8_t marker[ldd::kMarkerSize];
    ar.readBytes(marker, sizeof marker);
}

// Everything the trailer carries, read into fresh buffers before any of it is used.
struct Trailer {
    std::array<uint8_t, kImageHeaderSize> header{};
    std::array<LibraryEntry, kLibraryEntries> library{};
    std::array<PageCodeEntry, kPageTableEntries> pageCode{};
    std::array<uint8_t, kLibrarySize> libraryCode{};
    std::array<uint8_t, kImageSize> image{};
    // Seventeen memory map words in kStoredBases order, then the changed, compiled, reserved and
    // library length words.
    std::array<uint16_t, ldd::kTrailerWords> words{};
};

// The order and widths of these writes are the file format. LoadTrailer mirrors them step by step,
// so a change here needs the same change there.
void StoreTrailer(Archive& ar, const std::array<uint8_t, kImageHeaderSize>& header) {
    const CKorvoLadderApp& app = theApp;
    WriteMarker(ar);
    ar.writeBytes(header.data(), header.size());
    WriteMarker(ar);
    for (const LibraryEntry& entry : app.m_Library) {
        ar.writeBytes(entry.szName, sizeof entry.szName);
        ar.writeWord(Low16(entry.nOffset));
        ar.writeWord(Low16(entry.nLength));
    }
    WriteMarker(ar);
    for (const PageCodeEntry& entry : app.m_PageCode) {
        ar.writeWord(Low16(entry.nStart));
        ar.writeWord(Low16(entry.nLength));
    }
    WriteMarker(ar);
    ar.writeBytes(app.m_byLibrary.data(), app.m_byLibrary.size());
    WriteMarker(ar);
    ar.writeBytes(app.m_byImage.data(), app.m_byImage.size());
    WriteMarker(ar);
    // The index order is not ascending: the fifth word holds base 7 and the eighth holds base 5.
    for (int base : kStoredBases) ar.writeWord(Low16(app.m_MemoryMap.base(base)));
    ar.writeWord(Low16(app.m_bLadderChanged));
    ar.writeWord(Low16(app.m_bLadderCompiled));
    ar.writeWord(Low16(app.m_nReserved));
    ar.writeWord(Low16(app.m_nLibraryLength));
}

// Failure is tested once, after the last read, so the contents of t must not be used when this
// answers false.
bool LoadTrailer(Archive& ar, Trailer& t) {
    SkipMarker(ar);
    ar.readBytes(t.header.data(), t.header.size());
    SkipMarker(ar);
    for (LibraryEntry& entry : t.library) {
        ar.readBytes(entry.szName, sizeof entry.szName);
        entry.nOffset = ar.readWord();
        entry.nLength = ar.readWord();
    }
    SkipMarker(ar);
    for (PageCodeEntry& entry : t.pageCode) {
        entry.nStart = ar.readWord();
        entry.nLength = ar.readWord();
    }
    SkipMarker(ar);
    ar.readBytes(t.libraryCode.data(), t.libraryCode.size());
    SkipMarker(ar);
    ar.readBytes(t.image.data(), t.image.size());
    SkipMarker(ar);
    for (uint16_t& word : t.words) word = ar.readWord();
    return !ar.failed();
}

void ShowMessage(const char* text) {
    if (theApp.host) theApp.host->messageBox(text, "", MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace

CKorvoLadderDoc::CKorvoLadderDoc() { InitDocumentInfo(); }

bool CKorvoLadderDoc::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = kUntitled;
    m_bModified = false;
    theApp.m_bLadderChanged = 0;
    theApp.m_bLadderCompiled = 0;
    return true;
}

void CKorvoLadderDoc::DeleteContents() { m_Diagram.DeleteAllPages(); }

void CKorvoLadderDoc::SetPathName(const std::string& path) {
    m_strPathName = path;
    m_strTitle = std::filesystem::path(path).filename().string();
}

// ---- the file ----

std::optional<std::vector<uint8_t>> CKorvoLadderDoc::SerializeToBytes() {
    // The header has to be packed before StoreTrailer, which writes the bytes of m_byHeader as
    // they stand.
    PackHeader();
    Archive ar;
    m_Diagram.Serialize(ar);
    if (ar.failed()) return std::nullopt;
    StoreTrailer(ar, m_byHeader);
    return ar.bytes();
}

bool CKorvoLadderDoc::SerializeFromBytes(std::span<const uint8_t> data) {
    Archive ar(data, CreateLadderObject);
    // Parsing into a local diagram leaves m_Diagram untouched if a later page or the trailer turns
    // out to be bad.
    CLadDiagram diagram;
    diagram.Serialize(ar);
    if (ar.failed()) return false;
    // The trailer is large; keep it off the stack.
    auto trailer = std::make_unique<Trailer>();
    if (!LoadTrailer(ar, *trailer)) return false;

    // Everything is read: only now does any of it replace what the document and the
    // application hold.
    m_Diagram.m_Pages = std::move(diagram.m_Pages);
    // UnpackHeader takes no argument, so the loaded bytes must be in m_byHeader before it is
    // called.
    m_byHeader = trailer->header;
    UnpackHeader();

    CKorvoLadderApp& app = theApp;
    app.m_Library = trailer->library;
    app.m_PageCode = trailer->pageCode;
    app.m_byLibrary = trailer->libraryCode;
    app.m_byImage = trailer->image;
    std::size_t w = 0;
    // Must walk kStoredBases just as StoreTrailer does: words[4] goes to base 7. The four state
    // words then follow from words[17] on, so the order of these w++ lines matters.
    for (int base : kStoredBases) app.m_MemoryMap.base(base) = trailer->words[w++];
    app.m_bLadderChanged = trailer->words[w++];
    app.m_bLadderCompiled = trailer->words[w++];
    app.m_nReserved = trailer->words[w++];
    app.m_nLibraryLength = trailer->words[w++];
    return true;
}

// Leaves an empty untitled document. SerializeFromBytes keeps the old contents on failure, but
// this drops them, so a failed open also closes what was loaded before.
void CKorvoLadderDoc::ReportLoadFailure() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = kUntitled;
    m_bModified = false;
    theApp.m_bLadderCompiled = 0;
    ShowMessage(kUnexpectedFileFormat);
}

bool CKorvoLadderDoc::LoadDocumentBytes(std::span<const uint8_t> data) {
    // The path and title are not set here; OnOpenDocument does that after success.
    if (SerializeFromBytes(data)) {
        m_bModified = false;
        return true;
    }
    ReportLoadFailure();
    return false;
}

bool CKorvoLadderDoc::OnOpenDocument(const std::string& path) {
    const WaitCursor wait(theApp.host);
    const std::optional<std::vector<uint8_t>> data = ReadWholeFile(path);
    if (!data) {
        ReportLoadFailure();
        return false;
    }
    if (!LoadDocumentBytes(*data)) return false;
    SetPathName(path);
    return true;
}

bool CKorvoLadderDoc::OnSaveDocument(const std::string& path) {
    // Set before serializing, because the flag is one of the trailer words and so reaches the file
    // as 1. A direct call to SaveDocument stores the flag's current value.
    theApp.m_bLadderChanged = 1;
    return SaveDocument(path);
}

bool CKorvoLadderDoc::SaveDocument(const std::string& path) {
    std::optional<std::vector<uint8_t>> data;
    bool written = false;
    {
        // The inner scope ends the wait cursor before a failure message can open.
        const WaitCursor wait(theApp.host);
        data = SerializeToBytes();
        // When serialization fails, the && skips the write and the file on disk is not touched.
        written = data && WriteFileAtomically(path, *data);
    }
    if (!written) {
        ShowMessage(kFailedToSaveDocument);
        return false;
    }
    // The path, title and modified flag change only after the file is in place, so a failed save
    // still counts as unsaved.
    SetPathName(path);
    m_bModified = false;
    return true;
}

// ---- commands ----

void CKorvoLadderDoc::OnIOMemoryMap() {
    if (!theApp.host) return;
    // Without a settings store the access code is its default.
    MemoryProfile defaults;
    const Profile& profile = theApp.profile ? *theApp.profile : defaults;
    if (RunIOMemoryMapCommand(*theApp.host, profile)) {
        SetModifiedFlag();
        // The compiled code holds the old addresses: an image of it would disagree with its header.
        theApp.m_bLadderCompiled = 0;
    }
}

int CKorvoLadderDoc::DrawPages(int firstPage, int maxRow, Canvas* dc) { return m_Diagram.DrawPages(firstPage, maxRow, dc); }

int CKorvoLadderDoc::DrawPagesLive(int firstPage, int maxRow, Canvas* dc) {
    return m_Diagram.DrawPagesLive(firstPage, maxRow, dc);
}

// ---- files ----

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checking the open descriptor rather than the path means the test applies to the very file
    // that is read. Directories, pipes and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        // The end is found by a read of 0 bytes and not from st_size, so a file that changes
        // length meanwhile is read to its actual end. An empty file gives an empty vector, not
        // nullopt.
        if (n == 0) break;
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

// Writes a temporary file completely, then renames it over the target. Other programs see either
// the old contents or the new ones, and each failure path removes the temporary.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A path such as "dir/" names no file and is refused before anything is created.
    if (target.filename().empty()) return false;

    // The temporary lives in the target's folder, so the rename never crosses file systems.
    std::string hidden = ".";
    // For "plant.ldd" the pattern is ".plant.ldd.XXXXXX" in the same folder.
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (target.parent_path() / hidden).string();
    // mkstemp replaces the six X characters in place, so it needs a writable, zero-terminated
    // buffer; temp takes over the resulting name for the rename and the unlink.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    temp.assign(name.data());

    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        // The mask keeps the permission, set-id and sticky bits and drops the file type bits that
        // st_mode also carries.
        mode = st.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // mkstemp creates the file for its owner alone, so without this step a saved document would
    // lose its group and other permissions.
    bool ok = ::fchmod(fd, mode) == 0;
    const uint8_t* p = data.data();
    std::size_t left = data.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may accept fewer bytes than asked, so the pointer and the remainder advance by
        // what was really written.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename, otherwise a crash could leave the final name
    // on an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // close can report a delayed write error, so its result counts; it runs even after an earlier
    // failure to release the descriptor.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
