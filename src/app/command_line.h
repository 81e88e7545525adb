#pragma once
// The program's command line: switches after "/" or "-" (case ignored) and file arguments.
// Only the known switches count as switches; every other argument, "/home/..." included, is a
// file name.

#include <string>
#include <vector>

struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister };

    ShellCommand m_nShellCommand = FileNew;
    bool m_bShowSplash = true;  // cleared by an embedding or automation start
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

    friend bool operator==(const CCommandLineInfo&, const CCommandLineInfo&) = default;
};

// The arguments after the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);
