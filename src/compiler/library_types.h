#pragma once
// Directory of the runtime library and the placement of page code in the image.

#include <array>
#include <cstdint>

struct LibraryEntry {
    char szName[8] = {};  // not terminated when 8 characters long
    int nOffset = 0;      // from the start of the library (BASE16 in the code segment)
    int nLength = 0;
};

struct PageCodeEntry {
    int nStart = 0;   // image offset
    int nLength = 0;
};

inline constexpr int kLibraryEntries = 32;
inline constexpr int kLibrarySize = 8192;
inline constexpr int kImageSize = 16384;
inline constexpr int kPageTableEntries = 201;  // entry 0 is the start-up stub
inline constexpr int kMaxPages = 200;
