#pragma once
// The ladder document: the diagram, the information header fields of the program, and the
// ladder document file (".LDD"), which holds the diagram as an object archive followed by the
// compile products and the memory map of the application, so that opening a file restores the
// state of its last compile.
//
// Loading is all or nothing: a file is parsed into fresh objects and buffers, and only a
// complete, valid file replaces the document and the application's compile products. Saving
// writes a temporary file next to the target and renames it over the target.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/image_header.h"
#include "model/lad_diagram.h"

class Canvas;

inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";
inline constexpr const char* kFailedToSaveDocument = "Failed to save document.";
inline constexpr const char* kUntitled = "Untitled";

inline constexpr int ID_VIEW_VERSION = 13018;
inline constexpr int ID_IO_MEMORY_MAP = 13019;

// The part of the file behind the diagram.
namespace ldd {
inline constexpr std::size_t kMarkerSize = 8;
inline constexpr std::size_t kDirectorySize = 32 * 12;
inline constexpr std::size_t kPageCodeSize = 201 * 4;
inline constexpr std::size_t kTrailerWords = 21;
inline constexpr std::size_t kTrailerSize = 6 * kMarkerSize + kImageHeaderSize + kDirectorySize + kPageCodeSize +
                                            8192 + 16384 + kTrailerWords * 2;  // 26,366
}  // namespace ldd

class CKorvoLadderDoc {
public:
    CKorvoLadderDoc();

    // Information header fields, as packed into the image header.
    std::array<int, kHeaderPageEntries> m_nPageAddr{};
    std::array<int, kHeaderMemoryMapWords> m_nMemoryMap{};
    LadderInfo m_Info{};
    int m_nDSCardMask = 0;
    int m_nASCardMask = 0;
    int m_nReservedMask = 0;
    uint8_t m_nPageCount = 0;
    uint8_t m_nChecksum = 4;
    std::array<uint8_t, kImageHeaderSize> m_byHeader{};
    CLadDiagram m_Diagram;

    // Lifecycle. New keeps the header fields of the previous document.
    bool OnNewDocument();
    void DeleteContents();
    // Opens a file. A file that cannot be read or is not a complete ladder document says
    // "Unexpected file format." and leaves an empty, untitled document; the memory map and the
    // compile products stay as they were and the ladder counts as not compiled.
    bool OnOpenDocument(const std::string& path);
    // The user's save: marks the ladder changed since its compile, then saves.
    bool OnSaveDocument(const std::string& path);
    // The save of the compile, download and save-image commands: leaves the changed flag alone.
    // On failure says "Failed to save document." and leaves any earlier file at path intact.
    bool SaveDocument(const std::string& path);

    // The file's bytes. Null when the diagram holds an element whose record cannot be written.
    std::optional<std::vector<uint8_t>> SerializeToBytes();
    // Replaces the document and the application's stored state with a complete file's content;
    // false, with nothing changed, for anything else.
    bool SerializeFromBytes(std::span<const uint8_t> data);
    // SerializeFromBytes with the failure handling of OnOpenDocument (message and empty document).
    bool LoadDocumentBytes(std::span<const uint8_t> data);

    // Header fields.
    void CopyMemoryMapToDocument();
    void InitDocumentInfo();
    void PackHeader();
    void UnpackHeader();

    // Commands.
    void OnVersion();
    void OnIOMemoryMap();

    // Drawing, forwarded to the diagram.
    int DrawPages(int firstPage, int maxRow, Canvas* dc);
    int DrawPagesLive(int firstPage, int maxRow, Canvas* dc);

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and makes the title its file name (with extension).
    void SetPathName(const std::string& path);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

private:
    void ReportLoadFailure();

    std::string m_strTitle = kUntitled;
    std::string m_strPathName;
    bool m_bModified = false;
};

// Writes data to path through a temporary file in the same folder, renamed over path only when
// everything was written. False, with path untouched, on any failure.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data);
// The whole content of a file; null when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
