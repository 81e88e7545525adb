/*
 * Builds the tables that describe the main window's menus, toolbar, palettes, status panes and
 * keys. Each accessor fills a function-local static on its first call and then returns a reference
 * to that same object, so the tables stay valid for the rest of the run. Commands are tied
 * together only by their ids: one id can appear in a menu, on the toolbar and in the accelerator
 * table, and the handlers are registered elsewhere.
 */
#include "app/frame_layout.h"

#include "app/command_ids.h"
#include "model/element_kinds.h"

namespace {
MenuItem Item(int id, const char* text) { return {MenuItem::Command, id, text, {}}; }
// Id 0 marks an entry that runs no command; the submenu entry in the Connect menu uses 0 as well.
MenuItem Separator() { return {MenuItem::Separator, 0, "", {}}; }

// The key names after each tab are plain text. The bindings stand in MainAccelerators, so a
// changed shortcut has to be edited in both places.
std::vector<Menu> BuildMenu() {
    using namespace cmd;
    // The recent files take a single RecentFiles entry that carries FileMru1, the first id of the
    // range, instead of one Command entry for each file.
    return {
        {"File(&F)",
         {Item(FileNew, "New ...\tCtrl+N"), Item(FileOpen, "Open ...\tCtrl+O"), Item(FileSave, "Save ...\tCtrl+S"),
          Item(FileSaveAs, "Save As..."), Item(SaveImage, "Save Image ..."), Item(CompareImage, "Compare Image"),
          Separator(), Item(FilePrint, "Print ...\tCtrl+P"), Item(FilePrintPreview, "Print Preview"),
          Item(PrintConfig, "Print Config. ..."), Item(FilePrintSetup, "Printer Setup ..."), Separator(),
          {MenuItem::RecentFiles, FileMru1, "Recent File", {}}, Separator(), Item(AppExit, "Exit")}},
        {"View(&V)",
         {Item(PreviousPage, "Privous Page\tPgUp"), Item(NextPage, "Next Page\tPgDn"),
          Item(PreviousView, "Privous View\tCtrl+PgUp"), Item(NextView, "Next View\tCtrl+PgDn"),
          Item(FirstPage, "First Page\tHome"), Item(LastPage, "Last Page\tEnd"), Separator(),
          Item(Version, "Version")}},
        {"Edit(&E)",
         {Item(InsertPage, "Insert Page\tInsert"), Item(DeletePage, "Delete Page\tDelete"),
          Item(EditPage, "Edit Page\tCtrl+E"), Item(FillElement, "Fill Element\tCtrl+Ins"), Separator(),
          Item(ToolsBox, "Tools Box"), Item(PreviousGroup, "Privous Group"), Item(NextGroup, "Next Group")}},
        {"Connect(&C)",
         {{MenuItem::Submenu,
           0,
           "Connection",
           {Item(ConfigIPAddress, "Config. IP Address ( RTU )"), Item(ConnectTcp, "Connect to RTU (TCP/IP)"),
            Separator(), Item(ComPortSetting, "Com Port Setting (RS-232)"), Item(ConnectSerial, "Connect (RS-232)")}},
          Separator(), Item(Stop, "Stop"), Item(SingleStep, "Single Step"), Item(Run, "Run"), Separator(),
          Item(Monitor, "Monitor"), Item(Information, "Information"), Item(Download, "Download"), Separator(),
          Item(UploadImage, "Upload Image"), Item(DownloadImage, "Download Image"), Item(EraseLadder, "Erase Ladder"),
          Separator(), Item(Mask, "Mask")}},
        {"comPile(&P)", {Item(CompileLadder, "Compile Ladder")}},
        {"Help(&H)", {Item(AppAbout, "About KM-5840 Ladder(&A)...")}},
    };
}

// The three flags after the key stand for Ctrl, Shift and Alt, in that order, so {Key::M, true,
// true, true} in the table below needs all three held down.
KeyChord Ctrl(Key k) { return {k, true, false, false}; }
KeyChord Shift(Key k) { return {k, false, true, false}; }
KeyChord Alt(Key k) { return {k, false, false, true}; }
KeyChord Plain(Key k) { return {k, false, false, false}; }
}  // namespace

const std::vector<Menu>& MainMenu() {
    static const std::vector<Menu> menu = BuildMenu();
    return menu;
}

const std::vector<int>& MainToolbar() {
    using namespace cmd;
    static const std::vector<int> toolbar = {
        FileNew,    FileOpen,   FileSave, 0,       PreviousPage, NextPage,    PreviousView, NextView, FirstPage,
        LastPage,   0,          InsertPage, DeletePage, EditPage, 0,          FillElement,  0,        Connect,
        Run,        SingleStep, Monitor,  Information, Download, 0,           AppAbout};
    return toolbar;
}

const std::vector<Palette>& ElementPalettes() {
    // The lambda is called on the spot, which lets palette C be filled by a loop and still leaves
    // the finished table const.
    static const std::vector<Palette> palettes = [] {
        std::vector<int> c;
        // Both ends are included, so palette C gets 20 buttons, 16001 to 16020.
        for (int id = 16001; id <= 16020; ++id) c.push_back(id);
        // Buttons keep the order of these lists, not the order of their ids: 16042 stands between
        // 16027 and 16028 in palette A. The view registers its element-selection handler for each
        // id found here, so a button added to a list is routed without a further registration
        // there.
        return std::vector<Palette>{
            {'A', 2011, {16021, 16023, 16025, 16026, 16027, 16042, 16028, 16029, 16030, 16031, 16032, 16033, 16034, 16035}},
            {'B', 2010, {13220, 13203, 13205, 13206, 13207, 13209, 13210, 13211, 13212, 13213, 13214, 13215}},
            {'C', 2012, c},
            {'D', 2013, {16043, 16044, 16045, 16046, 16047, 16048, 16049, 16050, 16051, 16052, 16053, 16059, 16063, 16064, 16065}},
        };
    }();
    return palettes;
}

const std::vector<int>& StatusIndicators() {
    static const std::vector<int> panes = {0, 59137, 59138, 59139};
    return panes;
}

const AcceleratorTable& MainAccelerators() {
    using namespace cmd;
    // Order matters where a chord is listed twice, because the earlier entry wins; check a new
    // binding against the entries above it. One command may have several chords, as EditUndo has
    // Ctrl+Z and Alt+Backspace. IOMemoryMap appears in neither the menu nor the toolbar table, so
    // its chord is the only way to it among these tables.
    static const AcceleratorTable table({
        {Ctrl(Key::E), EditPage},
        {{Key::M, true, true, true}, IOMemoryMap},
        {Ctrl(Key::N), FileNew},
        {Ctrl(Key::O), FileOpen},
        {Ctrl(Key::S), FileSave},
        {Ctrl(Key::P), FilePrint},
        {Ctrl(Key::Z), EditUndo},
        {Alt(Key::Backspace), EditUndo},
        {Ctrl(Key::X), EditCut},
        {Shift(Key::Delete), EditCut},
        {Ctrl(Key::C), EditCopy},
        {Ctrl(Key::Insert), EditCopy},
        {Ctrl(Key::V), EditPaste},
        {Shift(Key::Insert), EditPaste},
        {Plain(Key::F6), NextPane},
        {Shift(Key::F6), PrevPane},
        {Plain(Key::Delete), DeletePage},
        {Plain(Key::End), LastPage},
        {Plain(Key::Home), FirstPage},
        {Plain(Key::Insert), InsertPage},
        {Ctrl(Key::Insert), FillElement},  // never reached: the Copy entry above comes first
        {Plain(Key::PageDown), NextPage},
        {Ctrl(Key::PageDown), NextView},
        {Plain(Key::PageUp), PreviousPage},
        {Ctrl(Key::PageUp), PreviousView},
    });
    return table;
}

std::string CommandPrompt(int id) {
    // This command's prompt is given here; other ids are looked up among the element descriptions.
    if (id == cmd::IOMemoryMap) return "IO Memory Map Configuration Dialog";
    return std::string(ElementDescription(id));
}
