/*
 * Keeps the pages of a ladder program in order, edits them by 1-based position, and draws or
 * stores them in sequence. GetPage answers null outside 1 to PageCount(), and the other methods
 * rely on that to refuse a position or to end a drawing run. Drawing passes one row counter from
 * page to page, so a page starts where the previous one stopped.
 */
#include "model/lad_diagram.h"

#include "platform/archive.h"
#include "platform/canvas.h"

CLadPage* CLadDiagram::GetPage(int pos) const {
    if (pos < 1 || pos > PageCount()) return nullptr;
    return m_Pages[pos - 1].get();
}

int CLadDiagram::InsertPage(int pos) {
    if (PageCount() >= kMaxPageCount || pos > 201 || pos < 1) return 0;
    auto page = std::make_unique<CLadPage>();
    page->FillNewPage();
    // A position past the end appends: with 3 pages, position 9 gives index 3, while position 2
    // gives index 1 and pushes the old page 2 back.
    const int index = pos - 1 > PageCount() ? PageCount() : pos - 1;
    m_Pages.insert(m_Pages.begin() + index, std::move(page));
    return 1;
}

int CLadDiagram::RefillPage(int pos) {
    CLadPage* page = GetPage(pos);
    if (!page) return 0;
    while (page->RungCount() < page->m_nRows) page->AppendRung();
    return 1;
}

void CLadDiagram::CompactPage(int pos) {
    CLadPage* page = GetPage(pos);
    if (!page) return;
    // Erasing the page moves the later ones down, so page pos + 1 becomes page pos.
    if (page->RemoveEmptyRungs()) m_Pages.erase(m_Pages.begin() + (pos - 1));
}

int CLadDiagram::DeletePage(int pos) {
    if (!GetPage(pos)) return 0;
    m_Pages.erase(m_Pages.begin() + (pos - 1));
    return 1;
}

int CLadDiagram::DeleteAllPages() {
    const int had = m_Pages.empty() ? 0 : 1;
    m_Pages.clear();
    return had;
}

int CLadDiagram::MarkDiagramUsage() {
    int result = 0;
    for (auto& page : m_Pages) result = page->MarkPageUsage();
    return result;
}

int CLadDiagram::DrawPage(int pos, int* row, int maxRow, Canvas* dc) {
    CLadPage* page = GetPage(pos);
    if (!page) {
        *row = 0;
        return 0;
    }
    for (int i = 0; i < page->RungCount(); ++i) {
        // Rungs beyond maxRow are counted but not drawn. The page number goes to the first rung
        // alone; 0 means no number.
        if (*row <= maxRow) page->DrawRung(i, *row - 1, dc, i == 0 ? pos : 0);
        ++*row;
    }
    return *row <= maxRow ? 1 : 0;
}

int CLadDiagram::DrawPageLive(int pos, int* row, int maxRow, Canvas* dc) {
    CLadPage* page = GetPage(pos);
    if (!page) return 0;
    for (int i = 0; i < page->RungCount(); ++i) {
        if (*row <= maxRow && !page->DrawRungLive(i, *row - 1, dc)) return 0;
        ++*row;
    }
    return 1;
}

int CLadDiagram::DrawPages(int firstPage, int maxRow, Canvas* dc) {
    int row = 1;
    for (int p = firstPage;; ++p) {
        if (dc && dc->isPrinting()) {
            // With maxRow 14 and seven-rung pages, the second page fits (7 + 8 = 15), but the
            // third would need 7 + 15 = 22 and ends the sheet.
            const CLadPage* page = GetPage(p);
            // A sheet gets a page whole or not at all.
            if (!page || page->RungCount() + row > maxRow + 1) break;
        }
        if (!DrawPage(p, &row, maxRow, dc)) break;
    }
    return row;
}

int CLadDiagram::DrawPagesLive(int firstPage, int maxRow, Canvas* dc) {
    int row = 1;
    // A full row budget does not end this loop; it stops when a page is absent or a rung answers
    // 0.
    for (int p = firstPage; DrawPageLive(p, &row, maxRow, dc); ++p) {
    }
    return row;
}

void CLadDiagram::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.writeCount(m_Pages.size());
        for (auto& page : m_Pages) ar.writeObject(*page);
        ar.writeWord(static_cast<uint16_t>(m_nMaxPages & 0xFFFF));
        return;
    }
    const std::size_t count = ar.readCount(2);
    if (ar.failed()) return;
    if (count > static_cast<std::size_t>(kMaxPageCount)) {
        ar.fail("a diagram of " + std::to_string(count) + " pages");
        return;
    }
    std::vector<std::unique_ptr<CLadPage>> pages;
    for (std::size_t i = 0; i < count; ++i) {
        auto page = ar.readObjectOf<CLadPage>();
        if (!page) return;
        pages.push_back(std::move(page));
    }
    ar.readWord();  // the page-table size, always 201: read and dropped
    if (ar.failed()) return;
    m_Pages = std::move(pages);
}
