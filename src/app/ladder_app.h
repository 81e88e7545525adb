#pragma once
// The one application object: the state that the compiler, the document, the view, the
// elements and the link share for the life of the process. It is plain data; `reset()` puts it
// back to its state right after construction (tests call it between cases).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/library_types.h"
#include "compiler/memory_map.h"

class Host;
class Scheduler;
class Profile;
class TextCodec;

struct UsageFlags {
    std::array<int, 4> m_bFrameUsed{};  // entry 0 (frame 1) is the DI flag
    std::array<int, 4> m_bAIUsed{};
    std::array<int, 4> m_bAOUsed{};
    std::array<int, 8> m_bCIUsed{};
    std::array<int, 8> m_bCFUsed{};
    std::array<int, 8> m_bTCUsed{};
    std::array<int, 8> m_bTPUsed{};
    std::array<int, 8> m_bTAUsed{};
};

// The serial link's settings as the settings file "DTUSet.ID" holds them (44 bytes,
// little-endian); texts are zero-terminated within their fields.
struct SerialSettings {
    char szBaud[10];
    char szPort[10];
    int32_t nDataBits;
    int32_t nStopBits;
    char szParity[12];
    int32_t nTimeout;
};
static_assert(sizeof(SerialSettings) == 44);

class CKorvoLadderApp : public UsageFlags {
public:
    CKorvoLadderApp();
    void reset();

    // Starts with the card's defaults; start-up loads the settings over them.
    MemoryMap m_MemoryMap = MemoryMap::Defaults();

    // Live values of frame 1 while monitoring.
    std::array<uint8_t, 16> m_byDIImage{};
    std::array<uint8_t, 16> m_byDOImage{};
    std::array<int16_t, 64> m_wAIImage{};
    std::array<int16_t, 64> m_wAOImage{};
    std::array<int16_t, 128> m_wCIImage{};
    std::array<int16_t, 128> m_wCFImage{};
    std::array<uint16_t, 128> m_wTCImage{};
    std::array<uint16_t, 128> m_wTPImage{};
    std::array<uint16_t, 128> m_wTAImage{};
    int& m_bDIUsed() { return m_bFrameUsed[0]; }

    int m_bLadderChanged = 0;
    int m_bLadderCompiled = 0;
    int m_bMonitorOn = 0;
    int m_bFirmwareVariantA = 1;
    int m_bFirmwareVariantB = 0;
    int m_nReserved = 0;
    int m_nLibraryLength = 0;
    std::array<PageCodeEntry, kPageTableEntries> m_PageCode{};
    std::array<LibraryEntry, kLibraryEntries> m_Library{};
    std::array<uint8_t, kImageSize> m_byImage{};
    std::array<uint8_t, kLibrarySize> m_byLibrary{};
    // Zero until the link reads the settings file.
    SerialSettings m_SerialSettings{};
    int m_nDSCardMask = 0;
    int m_nASCardMask = 0;
    std::string m_strDataFolder;
    int m_nImageRatio = 4;
    int m_nFontRatio = 4;

    // The recent-file list, most recent first, at most kRecentFileCount paths.
    std::vector<std::string> m_RecentFileList;

    // Drawing origin of the element drawing code (0, 0 on the screen; the print origin on paper).
    int g_nDrawOriginX = 0;
    int g_nDrawOriginY = 0;

    // Desktop services; null until the program (or a test) installs them.
    Host* host = nullptr;
    Scheduler* scheduler = nullptr;
    Profile* profile = nullptr;
    const TextCodec* codec = nullptr;
};

// The program's name (the caption of its message boxes) and the main-window title of its
// document type.
inline constexpr const char* kAppName = "KM-5840Ladder";
inline constexpr const char* kMainWindowTitle = "KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)";
inline constexpr int kRecentFileCount = 4;

extern CKorvoLadderApp theApp;
// FALSE when the program was started for embedding or automation: no link window then.
extern int g_bCommWndAllowed;

// The local date and time: the scheduler's clock when one is installed (tests set it), else the
// system's.
struct LocalDateTime;
LocalDateTime CurrentLocalTime();

// Zero the live tables and their usage flags, one family at a time.
void ClearAnalogInMonitor();
void ClearAnalogOutMonitor();
void ClearCounterMonitor();
void ClearTimerMonitor();
// All of them, as the file commands do before New and Open.
void ClearLiveTables();
// Empties the routine directory and fills the library buffer with 0x90.
void ClearRuntimeLibrary();
void ClearRuntimeLibraryOf(CKorvoLadderApp& app);
