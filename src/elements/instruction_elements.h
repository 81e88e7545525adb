#pragma once
// The instruction element classes. A kind whose record fields are not built yet refuses to be
// loaded or stored (so a file is never mis-read or written without its fields); as each family
// gets its fields, its alias below becomes a class of its own.

#include "model/structural_cells.h"
#include "elements/coils.h"
#include "elements/contacts.h"
#include "elements/flip_flop.h"
#include "elements/flow_elements.h"
#include "elements/counters.h"
#include "elements/timers.h"

class Archive;

template <int Kind>
class CPendingElm : public CKindElm<Kind> {
public:
    void Serialize(Archive& ar) override;
    void DrawFocus(int column, int row, Canvas* dc) override;
};

// Refuses the archive: the kind's own fields are not known to this build.
void RefuseRecordWithoutFields(Archive& ar, const char* className);

template <int Kind>
void CPendingElm<Kind>::Serialize(Archive& ar) {
    RefuseRecordWithoutFields(ar, this->GetClassName());
}

template <int Kind>
void CPendingElm<Kind>::DrawFocus(int column, int row, Canvas* dc) {
    const ElementKind* kind = FindElementKind(Kind);
    this->DrawFocusRectOf(column, row, kind->columns, kind->rows, dc);
}

using CAddElm = CPendingElm<16021>;
using CSubElm = CPendingElm<16023>;
using CMulElm = CPendingElm<16025>;
using CDivElm = CPendingElm<16026>;
using CRTElm = CPendingElm<16027>;
using CAndElm = CPendingElm<16028>;
using COrElm = CPendingElm<16029>;
using CXorElm = CPendingElm<16030>;
using CNotElm = CPendingElm<16031>;
using CTestElm = CPendingElm<16032>;
using CNegElm = CPendingElm<16033>;
using CRtrElm = CPendingElm<16034>;
using CRtlElm = CPendingElm<16035>;
using CCMPElm = CPendingElm<16042>;
using CULElm = CPendingElm<16043>;
using CLLElm = CPendingElm<16044>;
using CMaxElm = CPendingElm<16045>;
using CMinElm = CPendingElm<16046>;
using CAveElm = CPendingElm<16047>;
using CTinzElm = CPendingElm<16048>;
using CMuxElm = CPendingElm<16049>;
using CDeMuxElm = CPendingElm<16050>;
using CMovElm = CPendingElm<16051>;
using CBinElm = CPendingElm<16052>;
using CBCDElm = CPendingElm<16053>;
using CDateElm = CPendingElm<16063>;
using CTimeElm = CPendingElm<16064>;
using CTSWElm = CPendingElm<16065>;
