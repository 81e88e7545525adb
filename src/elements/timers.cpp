#include "elements/timers.h"

#include "app/ladder_app.h"
#include "elements/item_blocks.h"
#include "elements/timer_dialog.h"
#include "model/block_drawing.h"

struct TimerKind {
    int type;
    ItemRoutine routine;
    int drawKind;
};

namespace {

constexpr TimerKind kTimerKinds[] = {
    {16007, {"TONF", -4}, blockkind::kTON},
    {16008, {"TOFF", -5}, blockkind::kTOF},
    {16009, {"TSSF", -6}, blockkind::kTSS},
    {16010, {"TRTF", -7}, blockkind::kTRT},
};

const TimerKind& TimerKindOf(int type) {
    for (const TimerKind& k : kTimerKinds)
        if (k.type == type) return k;
    return kTimerKinds[0];
}

// mov dx, AC / mov ax, PR / mov cx, TB / mov di, TC - 1 / mov si, row / mov bx, routine / call bx
constexpr uint8_t kTimerCall[20] = {0xBA, 0, 0, 0xB8, 0, 0, 0xB9, 0, 0, 0xBF,
                                    0,    0, 0xBE, 0, 0, 0xBB, 0, 0, 0xFF, 0xD3};
constexpr ItemCallForm kTimerForm = {kTimerCall, 1, 4, 7, 10, 13, 16};

}  // namespace

CTimerBlockElm::CTimerBlockElm(int type) : CItemBlockElm(type) {}

const TimerKind& CTimerBlockElm::kind() const { return TimerKindOf(Kind()); }

void CTimerBlockElm::Serialize(Archive& ar) {
    CBasicElm::Serialize(ar);
    SerializeItemFields(ar, {&m_nPreset, &m_nTimeBase, &m_nAccum, &m_nNumber});
}

int CTimerBlockElm::EditProperties() {
    CTimerElmDlg dlg;
    dlg.m_strCaption = m_strMnemonic;
    dlg.m_nPreset = static_cast<unsigned>(m_nPreset);
    dlg.m_nAccum = static_cast<unsigned>(m_nAccum);
    dlg.m_nNumber = static_cast<unsigned>(m_nNumber);
    dlg.m_nTimeBase = m_nTimeBase;
    if (dlg.DoModal(theApp.host) != IDOK) return 0;
    m_nPreset = static_cast<int>(dlg.m_nPreset);
    m_nAccum = static_cast<int>(dlg.m_nAccum);
    m_nNumber = static_cast<int>(dlg.m_nNumber);
    // A time base the list does not hold (from a damaged file) shows no selection; left so, it
    // stays as it was.
    if (dlg.m_nTimeBase >= 0) m_nTimeBase = dlg.m_nTimeBase;
    return m_nType;
}

int CTimerBlockElm::Compile(int, int row, uint8_t* code, int* length) {
    return CompileItemCall(*this, kTimerForm, kind().routine, {m_nPreset, m_nAccum, m_nTimeBase, m_nNumber, row},
                           code, length);
}

void CTimerBlockElm::Draw(int column, int row, Canvas* dc, bool focus) {
    DrawBlock(*this, focus, kind().drawKind, m_nNumber, m_nTimeBase, m_nPreset, m_nAccum, column, row, dc);
}
