#pragma once
// The file side of the one document: the save question, Save and Save As, New and Open with
// the recent-file list. Every way of opening a file ends in OpenDocumentFile.

#include <optional>
#include <string>

class CKorvoLadderDoc;

inline constexpr const char* kLadderFilter = "Ladder Files (*.LDD)";
inline constexpr const char* kLadderExtension = "LDD";

class DocManager {
public:
    explicit DocManager(CKorvoLadderDoc& doc) : m_doc(doc) {}

    CKorvoLadderDoc& document() { return m_doc; }

    // "Save changes to <title>?" when the document is modified: Yes saves (false when that
    // fails or is cancelled), No goes on, Cancel answers false.
    bool SaveModified();
    // Save: to the document's file, or through Save As when it has none.
    bool OnFileSave();
    // Asks for a file name, saves there and lists the file as recent.
    bool OnFileSaveAs();

    // A new, empty, untitled document; no question (callers ask first).
    void NewDocument();
    // The file chooser of Open; nullopt when cancelled.
    std::optional<std::string> PromptForOpenFile();
    // Loads a file into the document; on success the file becomes the most recent one.
    // No question (callers ask first).
    bool OpenDocumentFile(const std::string& path);

    // "<title> - KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)".
    std::string FrameTitle() const;

private:
    bool DoSave(const std::string& path, bool replace);

    CKorvoLadderDoc& m_doc;
};
