#pragma once
// The bit-operand dialog of contacts, coils and the flip-flop: memory type, frame, card address
// and point. A coil ("COE" or "COD" caption) on "DO" switches it to index mode, where the card
// address field takes a control-output index 1..256 and the point field disappears.

#include <string>

#include "platform/dialog.h"

inline constexpr int IDD_BIT_OPERAND = 106;
inline constexpr int IDC_CARD_TYPE = 3000;
inline constexpr int IDC_CARD_ADDR = 3001;
inline constexpr int IDC_FRAME_NO = 3002;
inline constexpr int IDC_POINT_NO = 3003;
inline constexpr int IDC_INDEX_NUM = 3004;
inline constexpr int IDC_POINT_LABEL = 3005;
inline constexpr int IDC_CARD_LABEL = 3009;
inline constexpr int IDC_CARD_TYPE_LABEL = 3010;
inline constexpr int IDC_FRAME_LABEL = 3011;

inline constexpr int kMaxCardAddr = 16;
inline constexpr int kMaxCoilIndex = 256;
inline constexpr int kMaxFrame = 3;
inline constexpr int kMaxPoint = 8;

// Label texts; "BIT：" and "Index：" end in the full-width colon of code page 950.
namespace bitdlg {
extern const std::string kPointLabel;    // "BIT：", 5 bytes
extern const std::string kIndexLabel;    // "Index：", 7 bytes
inline constexpr const char* kCardLabel = "Card Addr. : ";
inline constexpr const char* kCardTypeLabel = "Card Type : ";
inline constexpr const char* kFrameLabel = "Frame No. : ";
}  // namespace bitdlg

class CBasicElmDlg : public Dialog {
public:
    CBasicElmDlg();

    int m_bAllowDI = 1;
    int m_nCardAddr = 1;
    int m_nPoint = 1;
    std::string m_strCaption = "NOC";
    std::string m_strCardType;
    int m_nPointEdit = 1;
    std::string m_strCardLabel = bitdlg::kCardLabel;
    std::string m_strPointLabel = bitdlg::kPointLabel;
    std::string m_strCardTypeLabel = bitdlg::kCardTypeLabel;
    int m_nCardAddrEdit = 1;
    std::string m_strFrameLabel = bitdlg::kFrameLabel;
    int m_nFrame = 1;
    int m_bIndexNum = 0;
    int m_nMaxCardAddr = kMaxCardAddr;

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(DataExchange& dx) override;
    bool onNotify(int id, ControlNotification code) override;
    void OnSelchangeCardType();

    bool IsIndexMode() const { return m_bIndexMode; }

    static DialogDef Template();

private:
    bool IsCoilCaption() const;
    void SetIndexMode(bool index);

    bool m_bIndexMode = false;
};
