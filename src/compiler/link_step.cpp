/*
 * Builds the code image and saves the document. Pages are compiled one at a time into a local
 * buffer and packed back to back from the offset ResetImage returns, with their starts and lengths
 * kept in theApp.m_PageCode. The document's address table is then derived from those entries, and
 * the stamps are set before the save.
 */
#include "compiler/link_step.h"

#include <cstring>

#include "app/ladder_app.h"
#include "compiler/page_compiler.h"
#include "compiler/startup_stub.h"
#include "model/ladder_doc.h"
#include "platform/scheduler.h"

int CompileDocument(CKorvoLadderDoc& doc) {
    doc.SetModifiedFlag(true);
    const MemoryMap& map = theApp.m_MemoryMap;
    const int limit = map.BASE16 - map.BASE15;
    // The page code must stay inside the image buffer whatever the memory map says.
    if (limit < kStubLength || limit > kImageSize) return linkerror::kBadMemoryMap;

    int offset = ResetImage();
    CLadDiagram& diagram = doc.m_Diagram;
    for (int i = 1; i <= diagram.PageCount() && i <= kMaxPages; ++i) {
        uint8_t code[pagecode::kCapacity];
        int length = pagecode::kCapacity;
        if (int rc = CompilePage(*diagram.GetPage(i), code, &length); rc < 0) return rc;
        theApp.m_PageCode[i].nLength = length;
        const int next = offset + length;
        // The next page's start is written ahead of its turn; page 200 has no successor, hence the
        // guard.
        if (i < kMaxPages) theApp.m_PageCode[i + 1].nStart = next;
        // Tested before the copy, so no page runs into the library area. With the default map the
        // limit is 0x3000, and a page ending exactly there still fits.
        if (static_cast<unsigned>(next) > static_cast<unsigned>(limit)) return linkerror::kCodeTooLarge;
        std::memcpy(theApp.m_byImage.data() + offset, code, static_cast<std::size_t>(length));
        offset = next;
    }
    if (diagram.PageCount() > kMaxPages) return linkerror::kCodeTooLarge;

    doc.m_nPageAddr[0] = limit;
    // A page without code gets limit, the image offset where the library begins.
    for (int k = 1; k <= kMaxPages; ++k)
        doc.m_nPageAddr[k] = theApp.m_PageCode[k].nLength != 0 ? theApp.m_PageCode[k].nStart : limit;

    theApp.m_bLadderCompiled = 1;
    theApp.m_bLadderChanged = 0;

    const LocalDateTime now = CurrentLocalTime();
    StampCompileDate(doc.m_Info, now.year, now.month, now.day);
    doc.m_nPageCount = static_cast<uint8_t>(diagram.PageCount());
    doc.m_nDSCardMask = theApp.m_nDSCardMask;
    doc.m_nASCardMask = theApp.m_nASCardMask;
    doc.m_nReservedMask = 0;
    doc.m_Info.byZero = 0;
    doc.m_nChecksum = 4;
    SetFieldText(doc.m_Info.szFileName, TitleBaseName(doc.GetTitle()));

    if (doc.GetPathName().empty() || !doc.SaveDocument(doc.GetPathName())) return linkerror::kSaveFailed;
    return 0;
}
