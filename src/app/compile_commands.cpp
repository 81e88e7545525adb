/*
 * Runs Compile Ladder from the first question to the final message. Questions and state checks
 * come first, then the masks are cleared, and then the rule checks, the runtime library and the
 * link step run in that order. The first failure shows its message and ends the command.
 */
#include "app/compile_commands.h"

#include <cstdio>
#include <string>

#include "app/command_table.h"
#include "app/ladder_app.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {
void ShowError(Host& host, const std::string& text) {
    host.messageBox(text, compilemsg::kErrorCaption, MsgIcon::Stop, MsgButtons::Ok);
}

// The stage tells which step failed: 1 the rule checks, 2 the runtime library, 3 the link step. A
// link result of -2 reads "Compile error (3)." with "Error code=-2" after the break.
std::string CompileError(int stage, int code) {
    char text[64];
    std::snprintf(text, sizeof text, "Compile error (%d).\rError code=%d", stage, code);
    return text;
}
}  // namespace

void CompileCommands::OnUpdateCompileLadder(CCmdUI& ui) const {
    // Without a modes hook all three flags are false, so the command stays enabled.
    const EditorModes modes = m_hooks.modes ? m_hooks.modes() : EditorModes{};
    ui.Enable(!modes.editPage && !modes.insertPage && !modes.loggedIn);
}

void CompileCommands::OnCompileLadder() {
    if (!theApp.host) return;
    Host& host = *theApp.host;
    using namespace compilemsg;
    if (host.messageBox(kAsk, kCaption, MsgIcon::Question, MsgButtons::OkCancel) != IDOK) return;

    // The modes are read again after the question is answered, so the checks do not rely on the
    // menu state.
    const EditorModes modes = m_hooks.modes ? m_hooks.modes() : EditorModes{};
    if (modes.editPage || modes.insertPage) return ShowError(host, kInEditMode);
    if (modes.loggedIn) return ShowError(host, kLoggedIn);
    if (m_doc.m_Diagram.PageCount() == 0) return ShowError(host, kNullFile);

    if (m_doc.GetTitle() == kUntitled) {
        // Whatever the user does there, the compile goes on; without a path its save fails.
        if (m_hooks.saveAs) m_hooks.saveAs();
    } else if (!theApp.m_bLadderChanged && !m_doc.IsModified()) {
        if (host.messageBox(kNotChanged, "", MsgIcon::Question, MsgButtons::OkCancel) != IDOK) return;
    }

    // Cleared in both the document and theApp before the checks, so no bits of an earlier compile
    // remain.
    m_doc.m_nDSCardMask = 0;
    m_doc.m_nASCardMask = 0;
    m_doc.m_nReservedMask = 0;
    theApp.m_nDSCardMask = 0;
    theApp.m_nASCardMask = 0;

    // Only a negative result stops the compile; a missing hook counts as 0.
    if (const int rc = m_hooks.checkRules ? m_hooks.checkRules() : 0; rc < 0) return ShowError(host, CompileError(1, rc));
    if (BuildRuntimeLibrary() < 0) return ShowError(host, CompileError(2, -1));
    if (const int rc = CompileDocument(m_doc); rc < 0) return ShowError(host, CompileError(3, rc));
    host.messageBox(kComplete, kCaption, MsgIcon::Information, MsgButtons::Ok);
}
