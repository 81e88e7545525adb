#pragma once
// The runtime library: the shared 8086 routines that page code calls, built into the
// application's library buffer and routine directory from the live memory map.

inline constexpr int kRuntimeLibraryLength = 1226;
// BASE17 - BASE16 leaves less room than the library needs (the library is built all the same).
inline constexpr int kRuntimeLibraryNoRoom = -1;

// Fills theApp.m_Library (entries 0-17), theApp.m_byLibrary (the routines from offset 0, 0x90
// after them) and theApp.m_nLibraryLength from theApp.m_MemoryMap. Returns
// kRuntimeLibraryLength, or kRuntimeLibraryNoRoom.
int BuildRuntimeLibrary();
