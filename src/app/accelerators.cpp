/*
 * Turns key chords into menu text and looks up the command bound to a chord.
 */
#include "app/accelerators.h"

namespace {
const char* KeyName(Key key) {
    // Indexed by the value of Key, so both lists must keep the same order: None is 0, A is 1, F1
    // is 27, Backspace is 45.
    static const char* const names[] = {
        "",   "A",   "B",   "C",   "D",   "E",   "F",   "G",   "H",      "I",      "J",    "K",   "L",
        "M",  "N",   "O",   "P",   "Q",   "R",   "S",   "T",   "U",      "V",      "W",    "X",   "Y",
        "Z",  "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",     "F9",     "F10",  "F11", "F12",
        "Ins", "Del", "Home", "End", "PgUp", "PgDn", "Backspace"};
    const auto index = static_cast<std::size_t>(key);
    return index < sizeof names / sizeof names[0] ? names[index] : "";
}
}  // namespace

std::string KeyChordText(const KeyChord& chord) {
    std::string text;
    if (chord.ctrl) text += "Ctrl+";
    if (chord.shift) text += "Shift+";
    if (chord.alt) text += "Alt+";
    return text + KeyName(chord.key);
}

std::optional<int> AcceleratorTable::find(const KeyChord& chord) const {
    // The modifiers are part of the match, so an entry for Ctrl+S does not answer Ctrl+Shift+S.
    for (const Accelerator& entry : m_entries)
        if (entry.chord == chord) return entry.command;
    return std::nullopt;
}
