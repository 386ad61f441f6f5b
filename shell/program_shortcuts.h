// The program's shortcut in a place of the user's desktop: an XDG desktop
// entry file "Quillory 2024.desktop" that starts the running program file
// in the program's folder. The places keep the numbers the program uses for
// them (the desktop 0, the programs menu 2, the start menu 11) and their
// names in its messages. On this system both menus are the desktop's
// applications folder ($XDG_DATA_HOME/applications): the start menu's
// shortcut lies in that folder itself, the programs menu's in its
// sub-folder "Quillory" (made with the first shortcut, removed with the last
// one), so that the menus list the program once at the top and once in the
// program's own group.
//
// The file, as written (UTF-8, one key a line):
//   [Desktop Entry]
//   Type=Application
//   Version=1.0
//   Name=Quillory 2024
//   Comment=Tax Form Preparation for 2024
//   Exec="<program file>"     (quoted and escaped as the format asks)
//   Path=<program folder>
//   Terminal=false
//   Categories=Office;Finance;
// The file is made executable (rwxr-xr-x), which desktops ask of a launcher
// they are to trust. It names no icon: the desktop shows its picture for
// programs.
//
// Qt's user-interface thread (the desktop's own folders come from Qt);
// every function works on files only and shows nothing.
#pragma once

#include "quillory/tax_year.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The places, by the program's numbers.
enum class ProgramShortcutPlace : int32_t { Desktop = 0, ProgramsMenu = 2, StartMenu = 11 };

// The shortcut's name and its file's extension; the programs menu's
// sub-folder.
inline constexpr std::string_view kProgramShortcutName = quillory::kProgramYearName;
inline constexpr std::string_view kProgramShortcutExtension = ".desktop";
inline constexpr std::string_view kProgramsMenuFolderName = "Quillory";

// Where the places are. An empty member: the desktop's own folder
// (QStandardPaths: the desktop folder; the applications folder).
struct ShortcutFolders {
    std::string Desktop;
    std::string Applications;
};

// What the shortcut starts: the program file and the folder it starts in
// (paths of this system, UTF-8).
struct ProgramShortcutTarget {
    std::string ProgramFile;
    std::string WorkingFolder;
};

// "your desktop", "your start menu", "your programs menu"; "" for a number
// that names no place.
std::string_view ShortcutPlaceName(int32_t place);

// The folder that holds the shortcut of `place`, as a full path without a
// final separator; std::nullopt when the place's folder does not exist (or
// the number names no place). With `forCreation`, the desktop's own
// applications folder is made when it is missing (the user's account may
// not have one yet). The programs menu's sub-folder need not exist.
std::optional<std::string> LocateShortcutFolder(int32_t place, const ShortcutFolders& folders, bool forCreation);

// The text of the desktop entry for `target` (see the top of this file).
std::string DesktopEntryText(const ProgramShortcutTarget& target);

// The full path of the shortcut file in `folder`.
std::string ProgramShortcutFile(std::string_view folder);

// Writes the shortcut into `folder` (made when it is missing and its parent
// exists), replacing one that is there; the file appears whole or not at
// all. Raises platform::EInOutError (file name, system text) when it
// cannot be written.
void WriteProgramShortcut(std::string_view folder, const ProgramShortcutTarget& target);

// Deletes the shortcut file from `folder`; with `alsoEmptyFolder` (the
// programs menu's sub-folder) the folder too when nothing else is left in
// it. Raises platform::EInOutError when there is no shortcut file (a
// folder of its name is none) or it cannot be deleted.
void RemoveProgramShortcut(std::string_view folder, bool alsoEmptyFolder = false);

// The running program file, as a full path.
std::string RunningProgramFile();

// `path` in its full form: absolute, without "." and ".." parts or a final
// separator.
std::string FullPathName(std::string_view path);

} // namespace shell
