#pragma once
// Start and end of the program: settings, memory map, command line, the main window; the
// settings written back at the end. A start for embedding or automation shows no window and
// makes no link window; it waits until it is told to end (SIGTERM).

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"

class CMainFrame;
class Host;
class LadderEditor;
class Profile;
class QtHost;
class QtProfile;
class QtScheduler;

inline constexpr const char* kPrintingNotAvailable = "Printing is not available in this version yet.";

class LadderShell {
public:
    enum class Start {
        Window,    // the main window is shown; run the event loop
        Headless,  // embedding or automation: run the event loop without a window
        End,       // done (register, unregister, print, or a start that failed)
    };

    // `args` are the arguments after the program name. Tests may give their own host and
    // profile; otherwise the Qt ones are made.
    LadderShell(std::vector<std::string> args, std::string executable, Host* host = nullptr,
                Profile* profile = nullptr);
    ~LadderShell();
    LadderShell(const LadderShell&) = delete;
    LadderShell& operator=(const LadderShell&) = delete;

    Start InitInstance();
    // Writes the settings; the program's exit code.
    int ExitInstance();

    const CCommandLineInfo& commandLine() const { return m_cmdInfo; }
    LadderEditor* editor() const { return m_editor.get(); }
    CMainFrame* mainFrame() const { return m_frame.get(); }
    int exitCode() const { return m_exitCode; }

private:
    bool CreateMainWindow();

    std::vector<std::string> m_args;
    std::string m_executable;
    CCommandLineInfo m_cmdInfo;
    std::unique_ptr<QtProfile> m_ownProfile;
    std::unique_ptr<QtHost> m_ownHost;
    std::unique_ptr<QtScheduler> m_scheduler;
    Profile* m_profile = nullptr;
    Host* m_host = nullptr;
    std::unique_ptr<LadderEditor> m_editor;
    std::unique_ptr<CMainFrame> m_frame;
    int m_exitCode = 0;
};

// The whole program: makes the shell from the application's arguments, runs it, and ends on
// SIGTERM as on a normal exit. Answers the exit code.
int RunLadderApplication();
