/*
 * Maintains the list of clickable rectangles for placed elements, oldest first. Each region's
 * rectangle is computed from its type and cell, and lookup, removal and replacement share one
 * search, so they agree on which region a point hits.
 */
#include "app/map_data.h"

#include <algorithm>

#include "model/basic_elm.h"
#include "model/element_kinds.h"

ViewRect ViewRect::united(const ViewRect& other) const {
    // An empty operand is skipped; otherwise a default rectangle would stretch the union to the
    // origin.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

ViewRect GetElementCellRect(int type, int column, int row) {
    using namespace cellgeo;
    int columns = 1, rows = 1;
    if (type == elementtype::kCompare) {
        columns = 2;
        rows = 3;
    } else if (type >= elementtype::kFirstBlock && type <= elementtype::kLastBlock && IsBlockElement(type)) {
        columns = 2;
        rows = 2;
    }
    // With 48 x 55 cells, column 3, row 2 starts 144 right of kScreenLeft and 110 below kTop.
    const int left = kScreenLeft + kWidth * column;
    const int top = kTop + kHeight * row;
    return {left, top, left + kWidth * columns, top + kHeight * rows};
}

int AddMapRegion(MapDataList& list, int column, int row, int type) {
    list.push_back({GetElementCellRect(type, column, row), type, column, row});
    return 1;
}

void ClearMapRegions(MapDataList& list) { list.clear(); }

namespace {
MapDataList::const_iterator FindAt(const MapDataList& list, int x, int y) {
    return std::find_if(list.begin(), list.end(), [&](const CMapData& d) { return d.m_rect.contains(x, y); });
}
}  // namespace

const CMapData* FindMapRegionAt(const MapDataList& list, int x, int y) {
    const auto it = FindAt(list, x, y);
    // Points into the list node: valid while other regions come and go, dangling once this one is
    // erased.
    return it == list.end() ? nullptr : &*it;
}

int RemoveMapRegionAt(MapDataList& list, int x, int y) {
    const auto it = FindAt(list, x, y);
    if (it == list.end()) return 0;
    list.erase(it);
    return 1;
}

int ReplaceMapRegionType(MapDataList& list, int type, int x, int y) {
    const auto it = FindAt(list, x, y);
    if (it == list.end()) return 0;
    // Copied first, because erase invalidates the iterator.
    const int column = it->m_nCol;
    const int row = it->m_nRow;
    list.erase(it);
    return AddMapRegion(list, column, row, type);
}
