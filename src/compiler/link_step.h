#pragma once
// The link step: the start-up stub and every page's code placed into the image buffer, the
// page tables, the ladder information stamped, the document saved.

class CKorvoLadderDoc;

namespace linkerror {
inline constexpr int kCodeTooLarge = -41;    // stub and pages do not fit below BASE16
inline constexpr int kSaveFailed = -42;      // the document could not be saved
inline constexpr int kBadMemoryMap = -43;    // the main-code area does not fit the image buffer
}  // namespace linkerror

// 0, a page compiler error, or one of the codes above. The runtime library must be built first.
int CompileDocument(CKorvoLadderDoc& doc);
