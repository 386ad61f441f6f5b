// The user's data folder: where the program keeps everything it writes (the
// year database folder "2024DATA", BACKUP, EXPORT, PDF and the other working
// folders, "VOV.INI"). What ships with the program (help, manuals, the forms
// overlay, RESOURCES, USERGUIDE, SCHEMA) stays read-only in the program's
// own folder, Program.AppFolder.
//
// The folder is, first found first:
//   1. the folder named on the command line: --data-folder <path> (or
//      --data-folder=<path>);
//   2. the folder named by the environment variable QUILLORY_DATA;
//   3. $XDG_DATA_HOME/quillory, when XDG_DATA_HOME is an absolute path;
//   4. $HOME/.local/share/quillory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::string_view kDataFolderOption = "--data-folder";
inline constexpr std::string_view kDataFolderVariable = "QUILLORY_DATA";

// A look-up of one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(const std::string& name);

// The folder the --data-folder option names among the program's arguments
// (the program's name first, as main receives them); "" when it is not
// given. A later option beats an earlier one.
std::string DataFolderOptionValue(const std::vector<std::string>& arguments);

// The data folder, full and without a final separator, from the folder the
// command line names ("" when none) and the environment. Touches no file.
std::string ChooseDataFolder(std::string_view commandLineFolder,
                             const EnvironmentLookup& environment = ProcessEnvironment);

// Creates `folder` (with its parents) when it is missing and makes sure the
// program can write there. Answers "" when it can; otherwise the message
// the program shows the user.
std::string PrepareDataFolder(const std::string& folder);

// The section of "VOV.INI" that names the database files, and its key that
// holds the data folder the paths were last confirmed for.
inline constexpr std::string_view kDatabaseIniSection = "databases";
inline constexpr std::string_view kDatabaseIniFolderKey = "DataFolder";

// "VOV.INI" in the user's data folder `userDataFolder`
// (ProgramValues::UserDataFolder).
std::string DatabaseIniFile(std::string_view userDataFolder);

// How "VOV.INI" keeps the database file `path`: relative to the data folder
// `userDataFolder` when the file lies inside it ("2024DATA/RA2024.zod"), so
// that a data folder copied or moved elsewhere finds its own database;
// otherwise in full.
std::string StoredDatabasePath(std::string_view path, std::string_view userDataFolder);

// The full path of a database path `stored` in "VOV.INI": a relative one
// lies in the data folder `userDataFolder`; a full one (as every path was
// once kept) stays as it is. "" stays "".
std::string ResolvedDatabasePath(std::string_view stored, std::string_view userDataFolder);

// Whether the full path `path` lies inside the data folder `userDataFolder`.
bool IsInDataFolder(std::string_view path, std::string_view userDataFolder);

} // namespace shell
