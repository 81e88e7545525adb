#pragma once
// Base of every cell element. A cell's element draws itself, compiles its code fragment, marks
// the operands it uses and takes the numbers the rule checks hand out; the defaults here are
// what a cell without such a duty does.

#include <cstdint>
#include <string>

#include "platform/cobject.h"

class Canvas;

class CBasicElm : public CObject {
public:
    CBasicElm(int type, std::string mnemonic) : m_strMnemonic(std::move(mnemonic)), m_nType(type) {}
    ~CBasicElm() override = default;

    const char* GetClassName() const override { return "CBasicElm"; }
    // Record head: WORD type id (low 16 bits), then the mnemonic.
    void Serialize(Archive& ar) override;

    // Runs the element's property dialog; the type id after OK, 0 after Cancel.
    virtual int EditProperties();
    // Writes the cell's code into `code` (at most 128 bytes) and its size into *length; a
    // negative result is an error code.
    virtual int Compile(int column, int row, uint8_t* code, int* length);
    virtual void DrawFocus(int column, int row, Canvas* dc);
    virtual int GetCardAddress();
    virtual int GetFrameNumber();
    virtual std::string* GetMnemonic();
    virtual int GetType();
    // Offset of the first routine-directory entry whose name starts with the first `length`
    // bytes of `name`; 0xFFFF when none does.
    virtual int FindSymbol(const char* name, unsigned length);
    virtual std::string* GetCallName();
    virtual int IsRailConnected();
    virtual std::string* GetJumpName();
    virtual void DrawLive(int column, int row, Canvas* dc, bool focus);
    virtual int MarkUsage();
    virtual void SetCoilIndex(int index);
    virtual int SetJumpTarget(int page);
    virtual int SetCallTarget(int page);
    virtual int SetReturnPage(int page);
    virtual void DrawRail(int column, int row, Canvas* dc, int pageNumber);
    virtual void Draw(int column, int row, Canvas* dc, bool focus);

    std::string m_strMnemonic;
    int m_nType;

protected:
    // The shared bodies that many kinds use in place of the defaults.
    void DrawBlockFocus(int column, int row, Canvas* dc);  // 2 x 2 cells
    void DrawFocusRectOf(int column, int row, int columns, int rows, Canvas* dc);
    void DrawSymbolBitmap(int column, int row, Canvas* dc);
    void ForwardLiveToDraw(int column, int row, Canvas* dc, bool focus) { Draw(column, row, dc, focus); }
};

// Cell geometry of the drawing code (device pixels).
namespace cellgeo {
inline constexpr int kWidth = 48;
inline constexpr int kHeight = 55;
inline constexpr int kScreenLeft = 32;
inline constexpr int kPrintLeft = 96;
inline constexpr int kTop = 5;

struct CellRect {
    int left, top, width, height;
};
// The rectangle of cell (column, row) on dc: screen geometry, or the print geometry at the
// image ratio when dc prints; both from the drawing origin.
CellRect CellRectOn(const Canvas& dc, int column, int row);
// The print scale in force on dc: the image ratio when printing, 1 on the screen.
int ScaleOf(const Canvas& dc);
}  // namespace cellgeo
