/*
 * Implements the up and down counter blocks on top of the shared item-block code. A small table
 * maps the class's kind to its runtime routine and drawing, so both counters share one record
 * layout, one dialog and one code fragment. Compiling hands the fields to CompileItemCall, which
 * patches them into that fragment.
 */
#include "elements/counters.h"

#include "app/ladder_app.h"
#include "elements/counter_dialog.h"
#include "elements/item_blocks.h"
#include "model/block_drawing.h"

struct CounterKind {
    int type;
    ItemRoutine routine;
    int drawKind;
};

namespace {

constexpr CounterKind kCounterKinds[] = {
    {16011, {"UCTF", -8}, blockkind::kUCT},
    {16012, {"DCTF", -9}, blockkind::kDCT},
};

// A type that is not in the table falls back to the first entry, UCTF, so the returned reference
// is always valid.
const CounterKind& CounterKindOf(int type) {
    for (const CounterKind& k : kCounterKinds)
        if (k.type == type) return k;
    return kCounterKinds[0];
}

// mov dx, AC / mov ax, PR / mov di, TC - 1 / mov si, row / mov bx, routine / call bx / nop
constexpr uint8_t kCounterCall[18] = {0xBA, 0, 0, 0xB8, 0, 0, 0xBF, 0, 0, 0xBE, 0, 0, 0xBB, 0, 0, 0xFF, 0xD3, 0x90};
// Each offset is the byte after an opcode: BA at 0 puts AC at 1, B8 at 3 puts PR at 4, and so on
// up to the routine at 13. The -1 says there is no time base to patch.
constexpr ItemCallForm kCounterForm = {kCounterCall, 1, 4, -1, 7, 10, 13};

}  // namespace

CCounterBlockElm::CCounterBlockElm(int type) : CItemBlockElm(type) {}

// Looks up the kind fixed at construction and not m_nType, which a loaded record may have changed.
const CounterKind& CCounterBlockElm::kind() const { return CounterKindOf(Kind()); }

void CCounterBlockElm::Serialize(Archive& ar) {
    CBasicElm::Serialize(ar);
    // The list order is the stored order, so changing it would misread existing records.
    SerializeItemFields(ar, {&m_nPreset, &m_nAccum, &m_nNumber});
}

int CCounterBlockElm::EditProperties() {
    CCntrElmDlg dlg;
    dlg.m_strCaption = m_strMnemonic;
    dlg.m_nPreset = static_cast<unsigned>(m_nPreset);
    dlg.m_nAccum = static_cast<unsigned>(m_nAccum);
    dlg.m_nNumber = static_cast<unsigned>(m_nNumber);
    if (dlg.DoModal(theApp.host) != IDOK) return 0;
    m_nPreset = static_cast<int>(dlg.m_nPreset);
    m_nAccum = static_cast<int>(dlg.m_nAccum);
    m_nNumber = static_cast<int>(dlg.m_nNumber);
    return m_nType;
}

int CCounterBlockElm::Compile(int, int row, uint8_t* code, int* length) {
    // The 0 fills the time base slot, which this form never patches.
    return CompileItemCall(*this, kCounterForm, kind().routine, {m_nPreset, m_nAccum, 0, m_nNumber, row}, code,
                           length);
}

void CCounterBlockElm::Draw(int column, int row, Canvas* dc, bool focus) {
    DrawBlock(*this, focus, kind().drawKind, m_nNumber, 0, m_nPreset, m_nAccum, column, row, dc);
}
