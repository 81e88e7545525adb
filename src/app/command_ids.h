/*
 * Gives each command the number under which menus, accelerators and command targets refer to it.
 * CommandTarget keeps one entry per id, so two commands with the same value on one target would
 * overwrite each other. Element type ids such as 13205 and 16001 share this number space, and a
 * new command must avoid them as well. The values do not follow the order of the groups.
 */
#pragma once
// Command ids of menus, toolbar, palettes and accelerators. Element tools use the element
// type id as their command id.

namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
// The ids from here to FileMru4 span 57616 to 57619, four numbers for the four paths the
// recent-file list keeps. The two in between have no names of their own but are taken.
inline constexpr int FileMru1 = 57616;
inline constexpr int FileMru4 = 57619;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;

inline constexpr int SaveImage = 32784;
inline constexpr int CompareImage = 32787;
inline constexpr int PrintConfig = 13010;

inline constexpr int PreviousPage = 13011;
inline constexpr int NextPage = 13012;
inline constexpr int FirstPage = 13013;
inline constexpr int LastPage = 13014;
inline constexpr int PreviousView = 13015;
inline constexpr int NextView = 13016;
inline constexpr int Version = 13018;
inline constexpr int IOMemoryMap = 13019;

inline constexpr int InsertPage = 13021;
inline constexpr int DeletePage = 13022;
inline constexpr int EditPage = 13023;
inline constexpr int ToolsBox = 13024;
inline constexpr int FillElement = 13025;
inline constexpr int PreviousGroup = 13027;
inline constexpr int NextGroup = 13028;

// Ids in this group come from both the 13xxx and the 32xxx values, so look through the whole list
// before choosing a free number.
inline constexpr int ConfigIPAddress = 32798;
inline constexpr int ConnectTcp = 32799;
inline constexpr int ComPortSetting = 13035;
inline constexpr int ConnectSerial = 32800;
inline constexpr int Connect = 13034;
inline constexpr int Stop = 13037;
inline constexpr int SingleStep = 13038;
inline constexpr int Run = 13039;
inline constexpr int Monitor = 13031;
inline constexpr int Information = 13032;
inline constexpr int Download = 13033;
inline constexpr int UploadImage = 32783;
inline constexpr int DownloadImage = 32782;
inline constexpr int EraseLadder = 32785;
inline constexpr int Mask = 13036;

inline constexpr int CompileLadder = 13040;
}  // namespace cmd
