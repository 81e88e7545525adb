#pragma once
// Keyboard accelerators: a table of key chords to command ids, searched in order so the first
// entry for a chord wins. The desktop side turns its key events into KeyChords.

#include <optional>
#include <string>
#include <vector>

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert, Delete, Home, End, PageUp, PageDown, Backspace,
};

struct KeyChord {
    Key key = Key::None;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// "Ctrl+PgDn", "Shift+F6" ...: the key text shown beside a menu item.
std::string KeyChordText(const KeyChord& chord);

struct Accelerator {
    KeyChord chord;
    int command;
};

class AcceleratorTable {
public:
    explicit AcceleratorTable(std::vector<Accelerator> entries) : m_entries(std::move(entries)) {}
    // The command of the first entry for the chord.
    std::optional<int> find(const KeyChord& chord) const;
    const std::vector<Accelerator>& entries() const { return m_entries; }

private:
    std::vector<Accelerator> m_entries;
};
