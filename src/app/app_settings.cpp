/*
 * Moves the drawing ratios and the recent-file list between theApp and a Profile. Reading repairs
 * what it finds: ratios are clamped, and empty or repeated paths are dropped. The list kept in
 * theApp is ordered newest first, and its position decides the key under which a path is stored.
 */
#include "app/app_settings.h"

#include <algorithm>
#include <climits>

#include "app/ladder_app.h"
#include "platform/profile.h"

namespace {
// Stands for "not there or not a number": readInt answers its default for both.
constexpr int kNoValue = INT_MIN;

// A stored 0 gives 1 and a stored 40 gives 16, while a missing entry gives the default 4 without
// passing through the clamp.
int ReadRatio(const Profile& profile, const char* key) {
    const int value = profile.readInt(kSettingsSection, key, kNoValue);
    return value == kNoValue ? kDefaultRatio : ClampRatio(value);
}
}  // namespace

int ClampRatio(int value) { return std::clamp(value, kMinRatio, kMaxRatio); }

// The index counts from 0 and the key from 1, so index 0 is File1.
std::string RecentFileKey(int index) { return "File" + std::to_string(index + 1); }

void ReadAppSettings(const Profile& profile) {
    theApp.m_nImageRatio = ReadRatio(profile, kImageRatioKey);
    theApp.m_nFontRatio = ReadRatio(profile, kFontRatioKey);

    theApp.m_RecentFileList.clear();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string path = profile.readString(kRecentFileSection, RecentFileKey(i), "");
        // An empty slot is skipped rather than ending the loop, so later paths move up to close
        // the gap.
        if (path.empty()) continue;
        if (std::find(theApp.m_RecentFileList.begin(), theApp.m_RecentFileList.end(), path) !=
            theApp.m_RecentFileList.end())
            continue;
        theApp.m_RecentFileList.push_back(path);
    }
}

void WriteAppSettings(Profile& profile) {
    profile.writeInt(kSettingsSection, kImageRatioKey, theApp.m_nImageRatio);
    profile.writeInt(kSettingsSection, kFontRatioKey, theApp.m_nFontRatio);
    // Every slot is written, so an entry dropped this run does not come back from the file.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        profile.writeString(kRecentFileSection, RecentFileKey(i),
                            index < theApp.m_RecentFileList.size() ? theApp.m_RecentFileList[index] : "");
    }
}

void AddToRecentFileList(const std::string& path) {
    if (path.empty()) return;
    auto& list = theApp.m_RecentFileList;
    // Taking the path out before inserting it keeps the list free of duplicates.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    // Cutting the tail drops the entry unused for longest.
    if (list.size() > static_cast<std::size_t>(kRecentFileCount)) list.resize(kRecentFileCount);
}

void RemoveFromRecentFileList(const std::string& path) {
    auto& list = theApp.m_RecentFileList;
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}
