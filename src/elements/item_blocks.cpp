/*
 * Holds what timers and counters have in common: range checking, usage flags, field storage and
 * the patched call to a runtime routine. The item number ties these together, since it selects
 * both the usage block and the index passed to the routine.
 */
#include "elements/item_blocks.h"

#include <cstring>

#include "app/ladder_app.h"
#include "elements/instruction_base.h"
#include "model/basic_elm.h"
#include "platform/archive.h"

namespace {
constexpr int kItemsPerUsageFlag = 16;
}  // namespace

bool IsItemNumber(int number) { return number >= kItemNumberMin && number <= kItemNumberMax; }

void MarkItemUsage(int number) {
    theApp.m_bDIUsed() = 1;
    if (!IsItemNumber(number)) return;
    // Numbers are 1-based and blocks hold 16 items: 16 gives block 0, 17 gives block 1 and 128
    // gives block 7.
    const std::size_t k = static_cast<std::size_t>((number - 1) / kItemsPerUsageFlag);
    theApp.m_bTCUsed[k] = 1;
    theApp.m_bTPUsed[k] = 1;
    theApp.m_bTAUsed[k] = 1;
}

void SerializeItemFields(Archive& ar, std::initializer_list<int*> fields) {
    for (int* field : fields) {
        if (ar.IsStoring()) ar.writeWord(static_cast<uint16_t>(*field & 0xFFFF));
        else *field = ar.readWord();
    }
}

int CompileItemCall(CBasicElm& element, const ItemCallForm& form, const ItemRoutine& routine,
                    const ItemCallValues& values, uint8_t* code, int* length) {
    // The copy comes before the checks, so *length is already set when an error is returned;
    // callers must go by the result code.
    PutTemplate(code, length, form.bytes);
    if (!IsItemNumber(values.number)) return kItemNumberInvalid;
    // FindSymbol reports a missing routine as 0xFFFF, which must be caught before it is added to
    // the base address.
    const int offset = element.FindSymbol(routine.name, static_cast<unsigned>(std::strlen(routine.name)));
    if (offset == 0xFFFF) return routine.missingCode;

    PutWord(code, form.accumAt, values.accum);
    PutWord(code, form.presetAt, values.preset);
    if (form.timeBaseAt >= 0) PutWord(code, form.timeBaseAt, values.timeBase);
    PutWord(code, form.indexAt, values.number - 1);
    PutWord(code, form.rowAt, values.row);
    PutWord(code, form.routineAt, offset + theApp.m_MemoryMap.BASE16);
    return 0;
}
