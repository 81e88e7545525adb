#pragma once
// The ladder rule checks that run before every compile. Besides refusing programs the card
// cannot run, they hand the elements what only the whole diagram knows: the number of every
// coil, the pages JCS and JSR go to and return from, and whether a page lies inside an open
// master-control section. Each check shows its own messages ("Error Message", stop icon).

class CLadDiagram;

namespace rulecheck {
inline constexpr int kNoEnd = -1;
inline constexpr int kJumps = -2;
inline constexpr int kMasterControl = -3;
inline constexpr int kSubroutines = -4;
inline constexpr int kElements = -5;
inline constexpr int kMaxJumps = 32;
inline constexpr int kMaxSubroutines = 32;
inline constexpr int kMaxCoils = 256;
}  // namespace rulecheck

// The five checks in order; the code of the first that fails, 0 when all pass.
int CheckLadderRules(CLadDiagram& diagram);

// Each check alone: true when it passes.
bool CheckEnd(CLadDiagram& diagram);
bool CheckJumps(CLadDiagram& diagram);
bool CheckMasterControl(CLadDiagram& diagram);
bool CheckSubroutines(CLadDiagram& diagram);
bool CheckElements(CLadDiagram& diagram);
