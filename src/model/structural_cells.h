#pragma once
// Cells that give a rung its shape: the empty cell, the box under a block, branch pieces and
// the rails at both ends.

#include "model/basic_elm.h"

// An element class whose type id, mnemonic and stored class name come from the kind table.
template <int Kind>
class CKindElm : public CBasicElm {
public:
    CKindElm();
    const char* GetClassName() const override;
};

class CNullElm : public CKindElm<13220> {
public:
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void Draw(int column, int row, Canvas* dc, bool focus) override;
    int MarkUsage() override { return 1; }
};

class CBoxElm : public CKindElm<13216> {
public:
    void Draw(int, int, Canvas*, bool) override {}
};

class CBrnh0Elm : public CKindElm<13200> {
public:
    void Draw(int column, int row, Canvas* dc, bool focus) override;
    int MarkUsage() override { return 1; }
};

// Branch pieces 3..15: the mask of the sides they connect (1 left, 2 up, 4 right, 8 down).
template <int Mask>
class CBrnhElm : public CKindElm<13200 + Mask> {
public:
    int MarkUsage() override { return 1; }
};
using CBrnh3Elm = CBrnhElm<3>;
using CBrnh5Elm = CBrnhElm<5>;
using CBrnh6Elm = CBrnhElm<6>;
using CBrnh7Elm = CBrnhElm<7>;
using CBrnh9Elm = CBrnhElm<9>;
using CBrnh10Elm = CBrnhElm<10>;
using CBrnh11Elm = CBrnhElm<11>;
using CBrnh12Elm = CBrnhElm<12>;
using CBrnh13Elm = CBrnhElm<13>;
using CBrnh14Elm = CBrnhElm<14>;
using CBrnh15Elm = CBrnhElm<15>;

// Power rails draw the page number beside them when they start a page.
template <int Kind>
class CPowerRailElm : public CKindElm<Kind> {
public:
    void DrawRail(int column, int row, Canvas* dc, int pageNumber) override;
    int MarkUsage() override { return 1; }
};

class CPwrdElm : public CPowerRailElm<13221> {};
class CPwreElm : public CPowerRailElm<13222> {
public:
    int IsRailConnected() override { return 1; }
};

class CGnddElm : public CKindElm<13223> {
public:
    int MarkUsage() override { return 1; }
};
class CGndeElm : public CKindElm<13224> {
public:
    int MarkUsage() override { return 1; }
};

// Shared by the power rails: the page number ("%3d", bold) to the left of the rail line.
void DrawPageNumber(int column, int row, Canvas* dc, int pageNumber);

#include "model/element_kinds.h"

template <int Kind>
CKindElm<Kind>::CKindElm() : CBasicElm(Kind, FindElementKind(Kind)->mnemonic) {}

template <int Kind>
const char* CKindElm<Kind>::GetClassName() const {
    return FindElementKind(Kind)->className;
}

template <int Kind>
void CPowerRailElm<Kind>::DrawRail(int column, int row, Canvas* dc, int pageNumber) {
    DrawPageNumber(column, row, dc, pageNumber);
    this->Draw(column, row, dc, false);
}
