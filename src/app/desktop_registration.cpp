/*
 * Installs and removes the per-user files that tie ladder documents to this program on an XDG
 * desktop. CurrentDesktopPaths settles where they go, the text functions build their contents, and
 * Register and Unregister write or delete them before running the MIME tool. The result reports
 * only on the two files: a failed database update does not change it.
 */
#include "app/desktop_registration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>

#include "app/ladder_app.h"
#include "model/ladder_doc.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// A desktop entry value: backslash, newline, tab and return escaped.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// An Exec argument: quoted, with the characters the quoting reserves escaped; '%' doubled so it
// is not taken for a field code.
std::string QuoteExecArgument(const std::string& arg) {
    // Two layers of escaping are needed, the Exec quoting here and the general value escaping on
    // return. A "$" in the path first becomes "\$" and ends up as "\\$"; a single backslash ends
    // up as four.
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    // The value escaping comes last because a reader of the entry undoes it first, before it takes
    // the quotes apart.
    return EscapeValue(out);
}

bool WriteText(const std::string& path, const std::string& text) {
    std::error_code ec;
    // Folders that already exist are not an error, so repeated registration works.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return WriteFileAtomically(path, std::span<const uint8_t>(bytes, text.size()));
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // Removing a file that is not there sets no error, so unregistering twice still succeeds.
    return !ec;
}

// update-mime-database on the user's MIME folder; a missing tool only leaves the database stale.
void UpdateMimeDatabase(const std::string& mimeFolder) {
    std::error_code ec;
    if (!fs::is_directory(mimeFolder, ec)) return;
    std::string tool = "update-mime-database";
    // The argument array takes pointers to writable characters, hence the local copies, which must
    // live until the spawn call returns.
    std::string folder = mimeFolder;
    char* argv[] = {tool.data(), folder.data(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its report of what it did is of no use to the user of a registration.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Looks the tool up on PATH, and returns an error number instead of setting errno.
    const int rc = posix_spawnp(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    int status = 0;
    // Waits until the child ends so that it does not remain as a zombie; a wait interrupted by a
    // signal is repeated. The exit status is not examined.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
}  // namespace

DesktopPaths CurrentDesktopPaths() {
    DesktopPaths paths;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The variable counts only when it holds an absolute path.
    if (xdg && xdg[0] == '/') {
        paths.dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        paths.dataHome = (fs::path(home) / ".local" / "share").string();
    } else {
        // An empty dataHome is the sign of failure that both registration functions test before
        // they touch a file.
        return paths;
    }
    const fs::path base(paths.dataHome);
    paths.desktopFile = (base / "applications" / kDesktopFileName).string();
    paths.mimePackage = (base / "mime" / "packages" / kMimePackageFileName).string();
    paths.mimeFolder = (base / "mime").string();
    return paths;
}

std::string DesktopEntryText(const std::string& executable) {
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=KM-5840 Ladder\n";
    text += std::string("Comment=") + kMainWindowTitle + "\n";
    // The %f stands outside the quoted argument, so the desktop replaces it with the path of the
    // file to open; inside the executable's path a "%" is doubled.
    text += "Exec=" + QuoteExecArgument(executable) + " %f\n";
    text += std::string("MimeType=") + kMimeType + ";\n";
    text += "Categories=Development;Electronics;\n";
    text += "Terminal=false\n";
    return text;
}

std::string MimePackageText() {
    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // The type name must equal the one in the desktop entry, so both take it from kMimeType.
    text += std::string("  <mime-type type=\"") + kMimeType + "\">\n";
    text += "    <comment>Ladder Diagram</comment>\n";
    text += "    <glob pattern=\"*.LDD\"/>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

bool RegisterDesktopFiles(const std::string& executable) {
    const DesktopPaths paths = CurrentDesktopPaths();
    if (paths.dataHome.empty()) return false;
    // The MIME package goes first, and if it fails the desktop entry is not written.
    const bool ok = WriteText(paths.mimePackage, MimePackageText()) &&
                    WriteText(paths.desktopFile, DesktopEntryText(executable));
    // Run even after a failure, since the package may have been written before the entry failed.
    UpdateMimeDatabase(paths.mimeFolder);
    return ok;
}

bool UnregisterDesktopFiles() {
    const DesktopPaths paths = CurrentDesktopPaths();
    if (paths.dataHome.empty()) return false;
    // The single & evaluates both sides, so the MIME package is removed even when the desktop
    // entry could not be; && would stop at the first failure.
    const bool ok = RemoveFile(paths.desktopFile) & RemoveFile(paths.mimePackage);
    UpdateMimeDatabase(paths.mimeFolder);
    return ok;
}
