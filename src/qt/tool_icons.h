#pragma once
// The 16 x 15 pictures of the main toolbar and the element palettes, drawn by code: a palette
// button shows its element's symbol or mnemonic, a toolbar button a small picture of its command.

#include <QIcon>
#include <QImage>

inline constexpr int kToolImageWidth = 16;
inline constexpr int kToolImageHeight = 15;

// The picture of a toolbar or palette command; a null image for an id without one.
QImage ToolImage(int id);
QIcon ToolIcon(int id);
