#pragma once
// Registration with the desktop: an XDG desktop entry that opens ".LDD" files with this
// program, and a shared-mime-info type for them, both in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). The MIME database is rebuilt after each change.

#include <string>

inline constexpr const char* kMimeType = "application/x-km5840-ladder";
inline constexpr const char* kDesktopFileName = "km5840-ladder.desktop";
inline constexpr const char* kMimePackageFileName = "km5840-ladder.xml";

struct DesktopPaths {
    std::string dataHome;     // $XDG_DATA_HOME or ~/.local/share
    std::string desktopFile;  // <dataHome>/applications/km5840-ladder.desktop
    std::string mimePackage;  // <dataHome>/mime/packages/km5840-ladder.xml
    std::string mimeFolder;   // <dataHome>/mime
};

// The paths for the current environment; empty when neither XDG_DATA_HOME nor HOME is set.
DesktopPaths CurrentDesktopPaths();

std::string DesktopEntryText(const std::string& executable);
std::string MimePackageText();

// Writes both files (the entry starts `executable`) and rebuilds the MIME database. False
// when a file could not be written.
bool RegisterDesktopFiles(const std::string& executable);
// Removes both files and rebuilds the MIME database. False when a file could not be removed.
bool UnregisterDesktopFiles();
