#pragma once
// The program-flow elements. The card runs one page per scan and every page ends by advancing
// the current-page byte, so JCS and JSR, which write that byte, choose where the card goes on
// from; MCS and MCR write the master-control flag that gates the pages of an open section.
// JCS, JCR, JSR and LBL carry a name (at most 10 bytes) by which the rule checks pair them.

#include <string>

#include "elements/instruction_base.h"

// The named ones: record head and the name; edited in the name dialog; drawn as the symbol with
// the name above it.
class CNamedFlowElm : public CInstructionElm {
public:
    void Serialize(Archive& ar) override;
    int EditProperties() override;
    int MarkUsage() override { return 1; }
    void Draw(int column, int row, Canvas* dc, bool focus) override;

    std::string m_strName;

protected:
    explicit CNamedFlowElm(int kind) : CInstructionElm(kind) {}
};

// Jump control set: while its row is unpowered, the card goes on after the JCR's page.
class CJCSElm final : public CNamedFlowElm {
public:
    CJCSElm() : CNamedFlowElm(16013) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
    std::string* GetJumpName() override { return &m_strName; }
    int SetJumpTarget(int page) override {
        m_nTargetPage = page;
        return 1;
    }

    int m_nTargetPage = 0;  // from the rule checks before every compile; not stored
};

// Where a JCS of the same name lands; like the label, it only marks a page (no code).
class CJCRElm final : public CNamedFlowElm {
public:
    CJCRElm() : CNamedFlowElm(16014) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
    std::string* GetJumpName() override { return &m_strName; }
};

// Where a JSR of the same name calls to.
class CLBLElm final : public CNamedFlowElm {
public:
    CLBLElm() : CNamedFlowElm(16018) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
    std::string* GetCallName() override { return &m_strName; }
};

// Jump to subroutine: while its row is powered, the card goes on after the LBL's page and a
// RET brings it back after the JSR's own page.
class CJSRElm final : public CNamedFlowElm {
public:
    CJSRElm() : CNamedFlowElm(16017) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
    std::string* GetCallName() override { return &m_strName; }
    int SetCallTarget(int page) override {
        m_nCallPage = page;
        return 1;
    }
    int SetReturnPage(int page) override {
        m_nReturnPage = page;
        return 1;
    }

    // From the rule checks before every compile; not stored.
    int m_nReturnPage = 0;
    int m_nCallPage = 0;
};

// No fields and no dialog: the record head only, drawn as the symbol.
class CFlowMarkElm : public CInstructionElm {
public:
    int MarkUsage() override { return 1; }

protected:
    explicit CFlowMarkElm(int kind) : CInstructionElm(kind) {}
};

// Master control set: the flag takes its row's power.
class CMCSElm final : public CFlowMarkElm {
public:
    CMCSElm() : CFlowMarkElm(16015) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
};

// Master control reset: the flag becomes 1 while its row is unpowered, 0 while it is powered.
class CMCRElm final : public CFlowMarkElm {
public:
    CMCRElm() : CFlowMarkElm(16016) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
};

// While its row is powered: back to the page the JSR left, and the return page cleared.
class CRETElm final : public CFlowMarkElm {
public:
    CRETElm() : CFlowMarkElm(16019) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
};

// While its row is powered: page 0 (the card starts over at page 1) and the end-of-scan routine.
class CENDElm final : public CFlowMarkElm {
public:
    CENDElm() : CFlowMarkElm(16020) {}
    int Compile(int column, int row, uint8_t* code, int* length) override;
};

// JSR's messages for a page the rule checks did not give it ("，" in code page 950).
std::string JsrReturnPageMessage(const std::string& name);
std::string JsrCallPageMessage(const std::string& name);
