#pragma once
// The table of element kinds: one type id per kind, which is also its palette command, its
// description in the string table and (for one-cell kinds) its bitmap id.

#include <memory>
#include <span>
#include <string_view>

#include "platform/cobject.h"

class CBasicElm;

namespace elementtype {
inline constexpr int kBrnh0 = 13200;
inline constexpr int kBox = 13216;
inline constexpr int kNull = 13220;
inline constexpr int kPwrd = 13221;
inline constexpr int kPwre = 13222;
inline constexpr int kGndd = 13223;
inline constexpr int kGnde = 13224;
inline constexpr int kCompare = 16042;
inline constexpr int kFirstBlock = 16007;
inline constexpr int kLastBlock = 16065;
}  // namespace elementtype

struct ElementKind {
    int type;
    const char* className;
    const char* mnemonic;
    const char* description;  // empty for the box
    int columns;              // cells covered: 1 x 1, 2 x 2 or (compare) 2 x 3
    int rows;
    int palette;  // 2010..2013, 0 for kinds without a palette button
    std::unique_ptr<CBasicElm> (*create)();
};

std::span<const ElementKind> ElementKinds();
const ElementKind* FindElementKind(int type);
const ElementKind* FindElementKindByClass(std::string_view className);

// A new element of the kind; the null element for every id without a kind. Never null.
std::unique_ptr<CBasicElm> CreateElement(int type);
// 1 for the kinds that cover more than one cell, 0 for every other id.
int IsBlockElement(int type);

// The string-table description of an id, also for the ids that have no element kind; empty
// when the id has none.
std::string_view ElementDescription(int id);

// Makes an object of any class the ladder document file may hold, by its stored class name.
std::unique_ptr<CObject> CreateLadderObject(std::string_view className);
