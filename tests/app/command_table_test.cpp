/*
 * Checks how a command id or key reaches its handler, and pins the tables that feed ids into that
 * path. A router walks a chain of targets in order, runs the first handler it finds and reports
 * through the result of dispatch whether anything ran. Update handlers decide the enabled and
 * checked state, and dispatch respects them. The frame tests compare accelerators, toolbar,
 * palettes, status panes and menus with literal values, so a deliberate change to those tables
 * needs the same change here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/frame_layout.h"

namespace {

// Command 1 has a handler in both view and doc. Because view comes first in the chain, only "view
// 1" is recorded, while command 2 falls through to doc.
TEST(CommandRouter, FirstTargetWithAHandlerRunsAndUnhandledIsDisabled) {
    CommandTarget view, doc, app;
    std::vector<std::string> ran;
    view.on(1, [&](int) { ran.push_back("view 1"); });
    doc.on(1, [&](int) { ran.push_back("doc 1"); });
    doc.on(2, [&](int) { ran.push_back("doc 2"); });
    // This target has a handler for 3, but its update handler disables the command, so dispatch
    // returns false and "app 3" stays out of the record.
    app.on(3, [&](int) { ran.push_back("app 3"); }, [](CCmdUI& ui) { ui.Enable(false); });
    CommandRouter router;
    router.setChain({&view, &doc, &app});

    EXPECT_TRUE(router.dispatch(1));
    EXPECT_TRUE(router.dispatch(2));
    EXPECT_FALSE(router.dispatch(3));  // its update handler disables it
    EXPECT_FALSE(router.dispatch(4));  // nothing handles it
    EXPECT_EQ(ran, (std::vector<std::string>{"view 1", "doc 2"}));
    EXPECT_TRUE(router.state(2).enabled);
    EXPECT_FALSE(router.state(4).enabled);
}

// State is worked out at each query, not stored at registration: the update handler captures mode
// by reference, so flipping it changes the next answer.
TEST(CommandRouter, UpdateHandlerSetsCheckAndCannotEnableAnUnhandledCommand) {
    CommandTarget view;
    bool mode = false;
    int runs = 0;
    view.on(10, [&](int) { ++runs; }, [&](CCmdUI& ui) { ui.SetCheck(mode); });
    // An update handler alone gives 11 nothing to run, so its Enable(true) is overruled and
    // dispatch refuses it.
    view.onUpdate(11, [](CCmdUI& ui) { ui.Enable(true); });
    CommandRouter router;
    router.setChain({&view});
    EXPECT_FALSE(router.state(10).checked);
    mode = true;
    EXPECT_TRUE(router.state(10).checked);
    EXPECT_FALSE(router.state(11).enabled);
    EXPECT_FALSE(router.dispatch(11));
    router.dispatch(10);
    EXPECT_EQ(runs, 1);
}

TEST(CommandRouter, DisabledAcceleratorSwallowsItsKey) {
    // Ctrl+Insert is both Copy and Fill Element; Copy comes first and has no handler, so the
    // key runs nothing at all.
    CommandTarget view;
    int fills = 0;
    view.on(cmd::FillElement, [&](int) { ++fills; });
    CommandRouter router;
    router.setChain({&view});
    // The three flags after the key are Ctrl, Shift and Alt, in that order.
    const auto command = MainAccelerators().find({Key::Insert, true, false, false});
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, cmd::EditCopy);
    EXPECT_FALSE(router.dispatch(*command));
    EXPECT_EQ(fills, 0);
}

TEST(FrameLayout, AcceleratorsInTableOrder) {
    struct Row {
        KeyChord chord;
        int command;
    } rows[] = {
        {{Key::E, true, false, false}, cmd::EditPage},     {{Key::M, true, true, true}, cmd::IOMemoryMap},
        {{Key::N, true, false, false}, cmd::FileNew},      {{Key::S, true, false, false}, cmd::FileSave},
        {{Key::Backspace, false, false, true}, cmd::EditUndo}, {{Key::Delete, false, true, false}, cmd::EditCut},
        {{Key::Delete, false, false, false}, cmd::DeletePage}, {{Key::Insert, false, false, false}, cmd::InsertPage},
        {{Key::Home, false, false, false}, cmd::FirstPage}, {{Key::End, false, false, false}, cmd::LastPage},
        {{Key::PageDown, false, false, false}, cmd::NextPage}, {{Key::PageDown, true, false, false}, cmd::NextView},
        {{Key::PageUp, false, false, false}, cmd::PreviousPage}, {{Key::PageUp, true, false, false}, cmd::PreviousView},
        {{Key::F6, false, true, false}, cmd::PrevPane},
    };
    // The result of find is an optional compared directly with the id, so a missing chord fails
    // its row, with the chord's text as the message.
    for (const Row& r : rows) EXPECT_EQ(MainAccelerators().find(r.chord), r.command) << KeyChordText(r.chord);
    // Modifiers must match exactly: M is bound with all three, and dropping Alt finds nothing.
    EXPECT_FALSE(MainAccelerators().find({Key::M, true, true, false}).has_value());
    EXPECT_EQ(KeyChordText({Key::M, true, true, true}), "Ctrl+Shift+Alt+M");
}

TEST(FrameLayout, ToolbarPalettesAndPanes) {
    const std::vector<int> toolbar = {57600, 57601, 57603, 0,     13011, 13012, 13015, 13016, 13013,
                                      13014, 0,     13021, 13022, 13023, 0,     13025, 0,     13034,
                                      13039, 13038, 13031, 13032, 13033, 0,     57664};
    // Comparing whole vectors pins the order and the zero entries as well as the ids.
    EXPECT_EQ(MainToolbar(), toolbar);
    const auto& palettes = ElementPalettes();
    ASSERT_EQ(palettes.size(), 4u);
    EXPECT_EQ(palettes[0].bitmap, 2011);
    EXPECT_EQ(palettes[0].buttons.size(), 14u);
    EXPECT_EQ(palettes[0].buttons[5], 16042);
    EXPECT_EQ(palettes[1].buttons, (std::vector<int>{13220, 13203, 13205, 13206, 13207, 13209, 13210, 13211, 13212,
                                                     13213, 13214, 13215}));
    EXPECT_EQ(palettes[2].buttons.front(), 16001);
    EXPECT_EQ(palettes[2].buttons.back(), 16020);
    EXPECT_EQ(palettes[3].buttons, (std::vector<int>{16043, 16044, 16045, 16046, 16047, 16048, 16049, 16050, 16051,
                                                     16052, 16053, 16059, 16063, 16064, 16065}));
    // The set drops repeated ids. The first, second and fourth palettes have 14, 12 and 15
    // buttons, at most 41 distinct ids, so a total of 61 needs at least 20 more from the third.
    std::set<int> all;
    for (const Palette& p : palettes) all.insert(p.buttons.begin(), p.buttons.end());
    EXPECT_EQ(all.size(), 61u);
    EXPECT_EQ(StatusIndicators(), (std::vector<int>{0, 59137, 59138, 59139}));
    EXPECT_EQ(CommandPrompt(16033), "2' Complement");
    EXPECT_EQ(CommandPrompt(13220), "Null Element");
}

// Texts are compared literally, including the & mnemonic and the tab before the shortcut.
TEST(FrameLayout, MenuTextsAsTheyStand) {
    const auto& menu = MainMenu();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].title, "File(&F)");
    EXPECT_EQ(menu[1].items[0].text, "Privous Page\tPgUp");
    EXPECT_EQ(menu[2].items[3].text, "Fill Element\tCtrl+Ins");
    EXPECT_EQ(menu[3].items[0].kind, MenuItem::Submenu);
    EXPECT_EQ(menu[3].items[0].children[1].text, "Connect to RTU (TCP/IP)");
    EXPECT_EQ(menu[4].title, "comPile(&P)");
    EXPECT_EQ(menu[5].items[0].text, "About KM-5840 Ladder(&A)...");
}

}  // namespace
