#pragma once
// The block the timers and counters are drawn as: a 2 x 2 frame with the mnemonic as its title
// and the labelled lines TC (number), TB (time base, timers only), PR (preset) and AC
// (accumulated). While monitoring, the title shows the item's timing bit and PR and AC its live
// values.

class CBasicElm;
class Canvas;

namespace blockkind {
inline constexpr int kTON = 0;
inline constexpr int kTOF = 1;
inline constexpr int kTSS = 2;
inline constexpr int kTRT = 3;
inline constexpr int kUCT = 4;
inline constexpr int kDCT = 5;
}  // namespace blockkind

// Draws the block of `element` from its top-left cell. number is the timer or counter number
// 1..128 (others are drawn as stored, with no live value), timeBase 0 (0.1 s) or 1 (1 s; any
// other value is shown as 1 s; counters pass 0). Uses the font and text colour already selected
// into dc; leaves dc's background colour as it found it and the background mode transparent.
// An unknown kind draws nothing.
void DrawBlock(CBasicElm& element, bool focus, int kind, int number, int timeBase, int preset, int accumulated,
               int column, int row, Canvas* dc);

// "0.1S" for time base 0, "1S" for every other value.
const char* TimeBaseText(int timeBase);
