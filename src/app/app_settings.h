#pragma once
// The application's own settings: the two drawing ratios (read at start, written at exit) and
// the recent-file list, in the sections the program has always used.

#include <string>

class Profile;

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kImageRatioKey = "Image Ratio";
inline constexpr const char* kFontRatioKey = "Font Ratio";
inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr int kDefaultRatio = 4;
inline constexpr int kMinRatio = 1;
inline constexpr int kMaxRatio = 16;

// A stored ratio brought into 1..16; a value that is missing or not a number gives 4.
int ClampRatio(int value);

// "File1".."File4".
std::string RecentFileKey(int index);

// The ratios into theApp (clamped) and the recent files.
void ReadAppSettings(const Profile& profile);
// What the program writes when it ends: both ratios and the recent-file list.
void WriteAppSettings(Profile& profile);

// The recent-file list of theApp: a path moves to the front (once), the list keeps four.
void AddToRecentFileList(const std::string& path);
void RemoveFromRecentFileList(const std::string& path);
