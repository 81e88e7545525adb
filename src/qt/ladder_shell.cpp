/*
 * Sets up the services the rest of the program reaches through theApp, picks the kind of start
 * from the command line and takes everything down again. RunLadderApplication makes the shell,
 * calls InitInstance, enters the event loop unless the answer is End, and calls ExitInstance while
 * the shell still lives. A SIGTERM travels as one byte through a socket pair into that loop, which
 * then quits in the ordinary way.
 */
#include "qt/ladder_shell.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/app_settings.h"
#include "app/desktop_registration.h"
#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "compiler/base_addresses.h"
#include "platform/host.h"
#include "qt/main_frame.h"
#include "qt/qt_host.h"
#include "qt/qt_profile.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_text_codec.h"
#include "qt/view_widget.h"

LadderShell::LadderShell(std::vector<std::string> args, std::string executable, Host* host, Profile* profile)
    : m_args(std::move(args)), m_executable(std::move(executable)), m_profile(profile), m_host(host) {
    // A profile or host passed in stays the caller's property; one made here is held by the
    // unique_ptr. The raw pointers serve both cases.
    if (!m_profile) {
        m_ownProfile = std::make_unique<QtProfile>();
        m_profile = m_ownProfile.get();
    }
    if (!m_host) {
        m_ownHost = std::make_unique<QtHost>();
        m_host = m_ownHost.get();
    }
    m_scheduler = std::make_unique<QtScheduler>();
    theApp.host = m_host;
    theApp.profile = m_profile;
    theApp.scheduler = m_scheduler.get();
    theApp.codec = &Big5Codec::shared();
}

// The frame goes first because its destructor still calls the editor. Both go before theApp loses
// its pointers.
LadderShell::~LadderShell() {
    m_frame.reset();
    m_editor.reset();
    // Each pointer is cleared only if it is still this shell's, so those set since by another
    // shell stay in place.
    if (theApp.host == m_host) theApp.host = nullptr;
    if (theApp.profile == m_profile) theApp.profile = nullptr;
    if (theApp.scheduler == m_scheduler.get()) theApp.scheduler = nullptr;
    if (m_ownHost) m_ownHost->setParentWidget(nullptr);
}

bool LadderShell::CreateMainWindow() {
    // The frame keeps a reference to the editor, so the editor must exist first.
    m_editor = std::make_unique<LadderEditor>();
    m_frame = std::make_unique<CMainFrame>(*m_editor);
    if (m_ownHost) m_ownHost->setParentWidget(m_frame.get());
    m_editor->docs.NewDocument();
    return true;
}

LadderShell::Start LadderShell::InitInstance() {
    ReadAppSettings(*m_profile);
    LoadBaseAddresses();

    m_cmdInfo = ParseCommandLine(m_args);
    g_bCommWndAllowed = m_cmdInfo.m_bShowSplash ? 1 : 0;
    // Returns before a window is made, so editor() and mainFrame() stay null in a headless start.
    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated) return Start::Headless;

    switch (m_cmdInfo.m_nShellCommand) {
        case CCommandLineInfo::AppRegister:
            if (!RegisterDesktopFiles(m_executable)) {
                std::fprintf(stderr, "The desktop entry and the file type could not be written.\n");
                m_exitCode = 1;
            }
            return Start::End;
        case CCommandLineInfo::AppUnregister:
            if (!UnregisterDesktopFiles()) {
                std::fprintf(stderr, "The desktop entry and the file type could not be removed.\n");
                m_exitCode = 1;
            }
            return Start::End;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            // The window stays hidden, as it does while a file is printed from the desktop.
            CreateMainWindow();
            // Nothing is printed: a file that opens leads to the message and exit code 0, one that
            // does not to exit code 1.
            if (m_editor->view.OpenDocumentPath(m_cmdInfo.m_strFileName) == CKorvoLadderView::OpenResult::Opened)
                m_host->messageBox(kPrintingNotAvailable, kAppName, MsgIcon::Information, MsgButtons::Ok);
            else
                m_exitCode = 1;
            return Start::End;
        case CCommandLineInfo::FileOpen:
            CreateMainWindow();
            if (m_editor->view.OpenDocumentPath(m_cmdInfo.m_strFileName) != CKorvoLadderView::OpenResult::Opened) {
                // The frame exists by now but was never shown, so a failed open ends the program
                // without a main window.
                m_exitCode = 1;
                return Start::End;
            }
            break;
        case CCommandLineInfo::FileNew:
        case CCommandLineInfo::FileDDE:  // no shell conversation follows here: a plain start
            CreateMainWindow();
            break;
    }
    m_frame->show();
    // Brings button states and title up to date now instead of at the loop's first idle moment.
    m_frame->OnIdle();
    return Start::Window;
}

// Called for each kind of start, End included, so even a plain register run writes the settings
// back.
int LadderShell::ExitInstance() {
    WriteAppSettings(*m_profile);
    return m_exitCode;
}

namespace {
// The handler writes to [1] and the event loop reads from [0]. They are global because a signal
// handler gets no context pointer.
int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    // Only what is safe in a signal handler: the event loop sees the byte and quits.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}
}  // namespace

int RunLadderApplication() {
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray bytes = QFile::encodeName(arguments[i]);
        args.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    const QByteArray exe = QFile::encodeName(QCoreApplication::applicationFilePath());

    std::unique_ptr<QSocketNotifier> notifier;
    // If the pair cannot be made, no handler is installed and SIGTERM keeps the action it had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
            char byte = 0;
            // The byte must be taken out, or the notifier would fire again. One that arrives
            // before the loop runs waits in the socket.
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }

    int rc = 0;
    {
        // The inner scope destroys the shell, and with it the window, before the notifier and the
        // handler are removed.
        LadderShell shell(std::move(args), std::string(exe.constData(), static_cast<std::size_t>(exe.size())));
        const LadderShell::Start start = shell.InitInstance();
        // Without a main window, closing a stray message box would count as closing the last
        // window and end the program.
        if (start == LadderShell::Start::Headless) QApplication::setQuitOnLastWindowClosed(false);
        if (start != LadderShell::Start::End) QApplication::exec();
        rc = shell.ExitInstance();
    }
    notifier.reset();
    signal(SIGTERM, SIG_DFL);
    return rc;
}
