/*
 * Converts the document's header between three forms: the document's own fields, an ImageHeader,
 * and the fixed byte layout in m_byHeader. PackHeader goes from fields to bytes and UnpackHeader
 * comes back, both through the free pack and unpack functions, which have to agree on the offsets
 * and on the order of the info fields. The date and time fields fill their 8 bytes without a
 * terminator. The checksum and page count are carried along, not computed here.
 */
#include "model/image_header.h"

#include <cstdio>
#include <cstring>

#include "app/ladder_app.h"
#include "model/ladder_doc.h"
#include "model/version_dialog.h"
#include "platform/host.h"

namespace {

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void PutWord(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetWord(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

// Takes the cursor by reference and moves it past the field, so the order of calls is the layout.
// N comes from the array type, so changing a field's width shifts everything after it.
template <std::size_t N>
void PutField(uint8_t*& out, const char (&field)[N]) {
    std::memcpy(out, field, N);
    out += N;
}

template <std::size_t N>
void GetField(const uint8_t*& in, char (&field)[N]) {
    std::memcpy(field, in, N);
    in += N;
}

template <std::size_t N>
void CopyText(char (&field)[N], const char* text) {
    // All N bytes are copied, so text has to hold at least that many; "xx/xx/xx" fills an 8-byte
    // field exactly and its terminator is left off.
    static_assert(N == 8 || N == 4);
    std::memcpy(field, text, N);
}

// Formats three numbers as "%02d<sep>%02d<sep>%02d" into a temporary and copies exactly 8 bytes:
// values outside 0-99 cut the text short rather than overrun the field.
void StampField(char (&field)[8], char separator, int a, int b, int c) {
    char text[48];
    // Three ints take at most 11 characters each, so 48 bytes hold the whole text. The values 3,
    // 7, 24 give "03/07/24"; 123, 7, 24 give "123/07/24", of which "123/07/2" is kept.
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", a, separator, b, separator, c);
    char padded[8] = {};
    for (std::size_t i = 0; i < sizeof padded && text[i] != '\0'; ++i) padded[i] = text[i];
    std::memcpy(field, padded, sizeof padded);
}

// A C++ remainder takes the sign of the dividend, so 100 is added before the second one: 2024
// gives 24 and -1 gives 99.
int YearOfCentury(int year) { return ((year % 100) + 100) % 100; }

}  // namespace

LadderInfo ZeroLadderInfo() {
    LadderInfo info;
    std::memset(&info, 0, sizeof info);
    return info;
}

LadderInfo DefaultLadderInfo() {
    LadderInfo info = ZeroLadderInfo();
    CopyText(info.szVersion, "Vx.x");
    CopyText(info.szCompileDate, "xx/xx/xx");
    CopyText(info.szDownloadDate, "xx/xx/xx");
    CopyText(info.szDownloadTime, "xx:xx:xx");
    return info;
}

// The PutField calls have to keep the order of the GetField calls in UnpackLadderInfo, and the
// fields with the closing byte have to fit kLadderInfoSize.
void PackLadderInfo(const LadderInfo& info, std::span<uint8_t, kLadderInfoSize> out) {
    uint8_t* p = out.data();
    PutField(p, info.szVersion);
    PutField(p, info.szCompileDate);
    PutField(p, info.szDownloadDate);
    PutField(p, info.szDownloadTime);
    PutField(p, info.szFileName);
    PutField(p, info.szDescription);
    *p = info.byZero;
}

LadderInfo UnpackLadderInfo(std::span<const uint8_t, kLadderInfoSize> in) {
    LadderInfo info = ZeroLadderInfo();
    const uint8_t* p = in.data();
    GetField(p, info.szVersion);
    GetField(p, info.szCompileDate);
    GetField(p, info.szDownloadDate);
    GetField(p, info.szDownloadTime);
    GetField(p, info.szFileName);
    GetField(p, info.szDescription);
    info.byZero = *p;
    return info;
}

void PackImageHeader(const ImageHeader& header, std::span<uint8_t, kImageHeaderSize> out) {
    uint8_t* p = out.data();
    for (std::size_t i = 0; i < header.wPageAddr.size(); ++i) PutWord(p + headeroffset::kPageAddr + 2 * i, header.wPageAddr[i]);
    for (std::size_t i = 0; i < header.wMemoryMap.size(); ++i) PutWord(p + headeroffset::kMemoryMap + 2 * i, header.wMemoryMap[i]);
    // Offset and size are template arguments, so a record reaching past the header's end fails to
    // compile.
    PackLadderInfo(header.Info, out.subspan<headeroffset::kInfo, kLadderInfoSize>());
    PutWord(p + headeroffset::kDSCardMask, header.wDSCardMask);
    PutWord(p + headeroffset::kASCardMask, header.wASCardMask);
    PutWord(p + headeroffset::kReserved, header.wReserved);
    p[headeroffset::kPageCount] = header.byPageCount;
    p[headeroffset::kChecksum] = header.byChecksum;
}

ImageHeader UnpackImageHeader(std::span<const uint8_t, kImageHeaderSize> in) {
    ImageHeader header{};
    const uint8_t* p = in.data();
    for (std::size_t i = 0; i < header.wPageAddr.size(); ++i) header.wPageAddr[i] = GetWord(p + headeroffset::kPageAddr + 2 * i);
    for (std::size_t i = 0; i < header.wMemoryMap.size(); ++i) header.wMemoryMap[i] = GetWord(p + headeroffset::kMemoryMap + 2 * i);
    header.Info = UnpackLadderInfo(in.subspan<headeroffset::kInfo, kLadderInfoSize>());
    header.wDSCardMask = GetWord(p + headeroffset::kDSCardMask);
    header.wASCardMask = GetWord(p + headeroffset::kASCardMask);
    header.wReserved = GetWord(p + headeroffset::kReserved);
    header.byPageCount = p[headeroffset::kPageCount];
    header.byChecksum = p[headeroffset::kChecksum];
    return header;
}

std::string TitleBaseName(std::string_view title) {
    // Cut to 8 characters before the dot is sought: "longfilename.lad" becomes "longfile",
    // "pump.lad" becomes "pump", and ".lad" becomes empty.
    std::string_view head = title.substr(0, 8);
    const std::size_t dot = head.find('.');
    if (dot != std::string_view::npos) head = head.substr(0, dot);
    return std::string(head);
}

void StampCompileDate(LadderInfo& info, int year, int month, int day) {
    StampField(info.szCompileDate, '/', month, day, YearOfCentury(year));
}

void StampDownloadDateTime(LadderInfo& info, int year, int month, int day, int hour, int minute, int second) {
    // Year first here but last in the compile date: March 7, 2024 is "24/03/07" here and
    // "03/07/24" there.
    StampField(info.szDownloadDate, '/', YearOfCentury(year), month, day);
    StampField(info.szDownloadTime, ':', hour, minute, second);
}

// ---- the document's header fields ----

void CKorvoLadderDoc::CopyMemoryMapToDocument() {
    // base is asked for numbers from 1 while the array counts from 0, so slot 0 takes base(1).
    for (int k = 0; k < kHeaderMemoryMapWords; ++k)
        m_nMemoryMap[static_cast<std::size_t>(k)] = theApp.m_MemoryMap.base(k + 1);
}

void CKorvoLadderDoc::InitDocumentInfo() {
    CopyMemoryMapToDocument();
    m_nPageAddr.fill(theApp.m_MemoryMap.BASE16 - theApp.m_MemoryMap.BASE15);
    m_Info = DefaultLadderInfo();
    m_nDSCardMask = 0;
    m_nASCardMask = 0;
    m_nReservedMask = 0;
    m_nPageCount = 0;
    m_nChecksum = 4;
}

void CKorvoLadderDoc::PackHeader() {
    ImageHeader header{};
    // Only the low 16 bits are stored: 0x12345 becomes 0x2345, and UnpackHeader cannot bring the
    // rest back.
    for (std::size_t i = 0; i < header.wPageAddr.size(); ++i) header.wPageAddr[i] = static_cast<uint16_t>(m_nPageAddr[i] & 0xFFFF);
    for (std::size_t i = 0; i < header.wMemoryMap.size(); ++i) header.wMemoryMap[i] = static_cast<uint16_t>(m_nMemoryMap[i] & 0xFFFF);
    header.Info = m_Info;
    header.wDSCardMask = static_cast<uint16_t>(m_nDSCardMask & 0xFFFF);
    header.wASCardMask = static_cast<uint16_t>(m_nASCardMask & 0xFFFF);
    header.wReserved = static_cast<uint16_t>(m_nReservedMask & 0xFFFF);
    header.byPageCount = m_nPageCount;
    header.byChecksum = m_nChecksum;
    PackImageHeader(header, m_byHeader);
}

void CKorvoLadderDoc::UnpackHeader() {
    // Cleared first so that any entries beyond those the header holds do not keep values from
    // before.
    m_nPageAddr.fill(0);
    m_nMemoryMap.fill(0);
    m_Info = ZeroLadderInfo();
    m_nDSCardMask = m_nASCardMask = m_nReservedMask = 0;
    m_nPageCount = m_nChecksum = 0;

    const ImageHeader header = UnpackImageHeader(m_byHeader);
    for (std::size_t i = 0; i < header.wPageAddr.size(); ++i) m_nPageAddr[i] = header.wPageAddr[i];
    for (std::size_t i = 0; i < header.wMemoryMap.size(); ++i) m_nMemoryMap[i] = header.wMemoryMap[i];
    m_Info = header.Info;
    m_nDSCardMask = header.wDSCardMask;
    m_nASCardMask = header.wASCardMask;
    m_nReservedMask = header.wReserved;
    m_nPageCount = header.byPageCount;
    m_nChecksum = header.byChecksum;
}

void CKorvoLadderDoc::OnVersion() {
    if (!theApp.host) return;
    CVersion dialog;
    dialog.m_strVersion = FieldText(m_Info.szVersion);
    dialog.m_strDate = FieldText(m_Info.szCompileDate);
    dialog.m_strDescription = FieldText(m_Info.szDescription);
    // Comes from the document's title, not from the stored szFileName, which OK then overwrites.
    dialog.m_strFileName = TitleBaseName(GetTitle());
    if (dialog.DoModal(*theApp.host) != IDOK) return;

    SetFieldText(m_Info.szVersion, dialog.m_strVersion);
    // The date is shown, not edited: it comes back as it went in.
    SetFieldText(m_Info.szCompileDate, dialog.m_strDate);
    // The edit takes up to 38 characters; the record keeps 31.
    SetFieldText(m_Info.szDescription, dialog.m_strDescription);
    SetFieldText(m_Info.szFileName, dialog.m_strFileName);
    // Set after every OK, even with nothing changed. The edits above go to m_Info; PackHeader is
    // what carries them into m_byHeader.
    SetModifiedFlag();
}
