#pragma once
// What the main window carries, as data: menus, the main toolbar, the four element palettes,
// the status-bar panes and the accelerator table. The desktop side builds its widgets from
// these tables, so the tables are the one place to read or change them.

#include <string>
#include <vector>

#include "app/accelerators.h"

struct MenuItem {
    enum Kind { Command, Separator, Submenu, RecentFiles } kind = Command;
    int id = 0;
    std::string text;  // with '&' before the mnemonic letter and "\t" before the key text
    std::vector<MenuItem> children;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

struct Palette {
    char letter;  // A..D
    int bitmap;   // 2010..2013
    std::vector<int> buttons;
};

const std::vector<Menu>& MainMenu();
// 25 entries; 0 is a separator.
const std::vector<int>& MainToolbar();
// In the order they are created and docked: A, B, C, D.
const std::vector<Palette>& ElementPalettes();
// Message pane (0) and the lock-key indicators.
const std::vector<int>& StatusIndicators();
const AcceleratorTable& MainAccelerators();

// Prompts shown in the status bar for a command, and the idle text.
std::string CommandPrompt(int id);
inline constexpr const char* kIdleText = "Ready";
