#pragma once
// The element symbols and block frames, drawn once by code from their pixel descriptions and
// looked up by resource id (= element type id for the one-cell kinds).

#include "platform/bitmap.h"

// The bitmap of an id, or nullptr when the id has none.
const Bitmap* SymbolBitmap(int id);

inline constexpr int kTimerFrameBitmap = 16101;    // one input (TON, TOF, TSS)
inline constexpr int kCounterFrameBitmap = 16102;  // two inputs (TRT, UCT, DCT)
inline constexpr int kFlipFlopFrameBitmap = 16105;  // set and reset inputs, one output
