#pragma once
// The ladder program: pages in order, numbered from 1, at most 200.

#include <memory>
#include <vector>

#include "model/lad_page.h"

class CLadDiagram : public CObject {
public:
    static constexpr int kMaxPageCount = 200;

    const char* GetClassName() const override { return "CLadDiagram"; }
    void Serialize(Archive& ar) override;

    int InsertPage(int pos);
    int RefillPage(int pos);
    void CompactPage(int pos);
    int DeletePage(int pos);
    int DeleteAllPages();
    int MarkDiagramUsage();
    // Draws page pos into the row budget; *row counts rungs from 1. 1 while there is room.
    int DrawPage(int pos, int* row, int maxRow, Canvas* dc);
    int DrawPageLive(int pos, int* row, int maxRow, Canvas* dc);
    // Consecutive pages from firstPage; a printer gets whole pages only. Answers the counter.
    int DrawPages(int firstPage, int maxRow, Canvas* dc);
    int DrawPagesLive(int firstPage, int maxRow, Canvas* dc);

    CLadPage* GetPage(int pos) const;
    int PageCount() const { return static_cast<int>(m_Pages.size()); }

    std::vector<std::unique_ptr<CLadPage>> m_Pages;
    int m_nMaxPages = 201;
};
