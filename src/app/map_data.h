#pragma once
// Hit regions of placed elements: the rectangle an element takes on the screen, so a click
// anywhere on a block finds the block's own cell. Window coordinates of the screen geometry.

#include <list>

struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Left and top edges inside, right and bottom outside.
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    ViewRect united(const ViewRect& other) const;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The screen rectangle of an element of `type` at (column, row): 96 x 110 for the blocks,
// 96 x 165 for the compare, 48 x 55 for the rest.
ViewRect GetElementCellRect(int type, int column, int row);

struct CMapData {
    ViewRect m_rect;
    int m_nType = 0;
    int m_nCol = 0;
    int m_nRow = 0;
};

using MapDataList = std::list<CMapData>;

// Appends a region with the rectangle of `type`; 1.
int AddMapRegion(MapDataList& list, int column, int row, int type);
void ClearMapRegions(MapDataList& list);
// The oldest region that contains the point, or null.
const CMapData* FindMapRegionAt(const MapDataList& list, int x, int y);
// Removes the region FindMapRegionAt finds; 1, or 0 when there is none.
int RemoveMapRegionAt(MapDataList& list, int x, int y);
// The region at the point becomes a region of `type` at the same cell (appended at the end);
// 1, or 0 when there is none.
int ReplaceMapRegionType(MapDataList& list, int type, int x, int y);
