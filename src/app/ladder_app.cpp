/*
 * Holds the single application object and the functions that put its shared state back to a known
 * start. The live tables are cleared by family, and ClearLiveTables combines those with the
 * digital images. Library clearing takes the object as a parameter because the constructor needs
 * it too.
 */
#include "app/ladder_app.h"

#include <cstring>
#include <ctime>

#include "platform/scheduler.h"

CKorvoLadderApp theApp;
int g_bCommWndAllowed = 1;

CKorvoLadderApp::CKorvoLadderApp() {
    // Works on *this and not on theApp: reset() constructs a temporary, and that object is the one
    // to be filled.
    ClearRuntimeLibraryOf(*this);
    m_byImage.fill(0x90);
}

void CKorvoLadderApp::reset() {
    // The service pointers are set aside because the assignment below overwrites every member, and
    // a fresh object has them null.
    Host* keepHost = host;
    Scheduler* keepScheduler = scheduler;
    Profile* keepProfile = profile;
    const TextCodec* keepCodec = codec;
    *this = CKorvoLadderApp();
    host = keepHost;
    scheduler = keepScheduler;
    profile = keepProfile;
    codec = keepCodec;
}

void ClearRuntimeLibraryOf(CKorvoLadderApp& app) {
    app.m_Library.fill(LibraryEntry{});
    app.m_byLibrary.fill(0x90);
}

void ClearRuntimeLibrary() { ClearRuntimeLibraryOf(theApp); }

void ClearAnalogInMonitor() {
    theApp.m_wAIImage.fill(0);
    theApp.m_bAIUsed.fill(0);
}

void ClearAnalogOutMonitor() {
    theApp.m_wAOImage.fill(0);
    theApp.m_bAOUsed.fill(0);
}

void ClearCounterMonitor() {
    theApp.m_wCIImage.fill(0);
    theApp.m_wCFImage.fill(0);
    theApp.m_bCIUsed.fill(0);
    theApp.m_bCFUsed.fill(0);
}

void ClearTimerMonitor() {
    theApp.m_wTCImage.fill(0);
    theApp.m_wTPImage.fill(0);
    theApp.m_wTAImage.fill(0);
    theApp.m_bTCUsed.fill(0);
    theApp.m_bTPUsed.fill(0);
    theApp.m_bTAUsed.fill(0);
}

void ClearLiveTables() {
    // Only entry 0, the DI flag of frame 1, is cleared; the other three frame flags keep their
    // values.
    theApp.m_bFrameUsed[0] = 0;
    theApp.m_byDIImage.fill(0);
    theApp.m_byDOImage.fill(0);
    ClearAnalogInMonitor();
    ClearAnalogOutMonitor();
    ClearCounterMonitor();
    ClearTimerMonitor();
}

LocalDateTime CurrentLocalTime() {
    if (theApp.scheduler) return theApp.scheduler->now();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
