/*
 * Sorts the arguments into switches and file names in one pass from left to right. What a file
 * argument means depends on the switches already seen, so the order of the arguments matters. A
 * later switch that sets the shell command replaces an earlier one, while the embedding and
 * automation flags add up.
 */
#include "app/command_line.h"

#include <optional>
#include <string_view>

#include "platform/text_codec.h"

namespace {
enum class Switch { Print, PrintTo, Dde, Embedding, Automation, Register, Unregister };

std::optional<Switch> RecognisedSwitch(std::string_view arg) {
    // A lone "/" or "-" is too short to be a switch and counts as a file argument.
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return std::nullopt;
    // The whole rest of the argument must match a name: "-pt" is PrintTo, but "/home/a.ldd"
    // becomes "HOME/A.LDD", matches nothing and stays a file.
    const std::string name = AsciiUpper(arg.substr(1));
    if (name == "P") return Switch::Print;
    if (name == "PT") return Switch::PrintTo;
    if (name == "DDE") return Switch::Dde;
    if (name == "EMBEDDING") return Switch::Embedding;
    if (name == "AUTOMATION") return Switch::Automation;
    if (name == "REGISTER" || name == "REGSERVER") return Switch::Register;
    if (name == "UNREGISTER" || name == "UNREGSERVER") return Switch::Unregister;
    return std::nullopt;
}
}  // namespace

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CCommandLineInfo info;
    // File arguments fill the fields in order: the file, then (for printing to a printer) the
    // printer, its driver and its port.
    int printToField = 0;
    for (const std::string& arg : args) {
        if (const auto sw = RecognisedSwitch(arg)) {
            switch (*sw) {
                case Switch::Print: info.m_nShellCommand = CCommandLineInfo::FilePrint; break;
                case Switch::PrintTo: info.m_nShellCommand = CCommandLineInfo::FilePrintTo; break;
                case Switch::Dde: info.m_nShellCommand = CCommandLineInfo::FileDDE; break;
                case Switch::Embedding:
                    info.m_bRunEmbedded = true;
                    info.m_bShowSplash = false;
                    break;
                case Switch::Automation:
                    info.m_bRunAutomated = true;
                    info.m_bShowSplash = false;
                    break;
                case Switch::Register: info.m_nShellCommand = CCommandLineInfo::AppRegister; break;
                case Switch::Unregister: info.m_nShellCommand = CCommandLineInfo::AppUnregister; break;
            }
            continue;
        }
        if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            std::string* const fields[] = {&info.m_strFileName, &info.m_strPrinterName, &info.m_strDriverName,
                                           &info.m_strPortName};
            // After "/pt", the arguments "a.ldd laser" fill the file name and the printer name; a
            // fifth argument and those after it are ignored.
            if (printToField < 4) *fields[printToField++] = arg;
            continue;
        }
        // Outside printing to a printer, the first file name is kept and further ones are ignored.
        if (info.m_strFileName.empty()) {
            info.m_strFileName = arg;
            // Only the default command turns into FileOpen, so "/p a.ldd" stays FilePrint with
            // a.ldd as its file.
            if (info.m_nShellCommand == CCommandLineInfo::FileNew) info.m_nShellCommand = CCommandLineInfo::FileOpen;
        }
    }
    return info;
}
