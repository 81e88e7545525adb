#pragma once
// The Compile Ladder command: its questions and state checks, then the rule checks, the
// runtime library and the link step, each failure reaching the user as its message.

#include <functional>

class CKorvoLadderDoc;
class Host;
struct CCmdUI;

struct EditorModes {
    bool editPage = false;
    bool insertPage = false;
    bool loggedIn = false;
};

class CompileCommands {
public:
    struct Hooks {
        std::function<EditorModes()> modes;
        // The framework's Save As of the view, run synchronously.
        std::function<void()> saveAs;
        // The ladder rule checks: 0, or a negative code after their own message.
        std::function<int()> checkRules;
    };

    CompileCommands(CKorvoLadderDoc& doc, Hooks hooks) : m_doc(doc), m_hooks(std::move(hooks)) {}

    void OnCompileLadder();
    void OnUpdateCompileLadder(CCmdUI& ui) const;

private:
    CKorvoLadderDoc& m_doc;
    Hooks m_hooks;
};

namespace compilemsg {
inline constexpr const char* kAsk = "Did you want to compile Ladder";
inline constexpr const char* kInEditMode = "Exit edit mode and then compile";
inline constexpr const char* kLoggedIn = "Terminate Ladder program and then compile";
inline constexpr const char* kNullFile = "Null file";
inline constexpr const char* kNotChanged = "File not change.\rDo you still want to compile";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kCaption = "Compile";
inline constexpr const char* kErrorCaption = "Error Message";
}  // namespace compilemsg
