// The user's data folder (see data_folder.h): its choice, its creation and
// the check that the program may write there.
#include "shell/data_folder.h"

#include "datamodel/program_values.h"
#include "shell/main_window/main_window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace shell {
namespace {

// `folder` made absolute and normal, without a final separator.
std::string FullDataFolder(const std::string& folder) {
    std::error_code error;
    std::string full = folder;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (!error) full = path.lexically_normal().string();
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

std::string NonEmpty(const EnvironmentLookup& environment, const char* name) {
    if (!environment) return {};
    std::optional<std::string> value = environment(name);
    return value ? *value : std::string();
}

// The user's home folder: HOME when it is absolute, else the account's.
std::string HomeFolder(const EnvironmentLookup& environment) {
    const std::string home = NonEmpty(environment, "HOME");
    if (!home.empty() && home.front() == '/') return home;
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr)
        return account->pw_dir;
    return "/";
}

std::string ProblemText(std::string_view what, const std::string& folder, const std::string& reason) {
    return "Quillory cannot " + std::string(what) + " its data folder\r\n\r\n" + folder + "\r\n\r\n" + reason +
           "\r\n\r\nName a folder you can write to with " + std::string(kDataFolderOption) + " <folder> or the " +
           std::string(kDataFolderVariable) + " environment variable.";
}

} // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string DataFolderOptionValue(const std::vector<std::string>& arguments) {
    const std::string option(kDataFolderOption);
    const std::string withValue = option + "=";
    std::string folder;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            if (i + 1 < arguments.size()) folder = arguments[++i];
        } else if (arguments[i].rfind(withValue, 0) == 0) {
            folder = arguments[i].substr(withValue.size());
        }
    }
    return folder;
}

std::string ChooseDataFolder(std::string_view commandLineFolder, const EnvironmentLookup& environment) {
    if (!commandLineFolder.empty()) return FullDataFolder(std::string(commandLineFolder));
    if (std::string named = NonEmpty(environment, std::string(kDataFolderVariable).c_str()); !named.empty())
        return FullDataFolder(named);
    // An XDG_DATA_HOME that is not absolute is to be ignored.
    if (std::string xdg = NonEmpty(environment, "XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return FullDataFolder(xdg + "/quillory");
    return FullDataFolder(HomeFolder(environment) + "/.local/share/quillory");
}

std::string PrepareDataFolder(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (!error && !std::filesystem::is_directory(folder, error))
            error = std::make_error_code(std::errc::not_a_directory);
        if (error) return ProblemText("create", folder, error.message() + ".");
    }
    // A file made and removed again tells whether the folder takes files
    // (the folder's mode, a read-only mount, an administrator's rights).
    std::string probe = folder + "/.quillory-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return ProblemText("write to", folder, std::string(std::strerror(errno)) + ".");
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {};
}

std::string DatabaseIniFile(std::string_view userDataFolder) {
    return std::string(userDataFolder) + "/" + std::string(kDatabaseIniFile);
}

namespace {

std::filesystem::path DataFolderNormal(std::string_view path) {
    return std::filesystem::path(std::string(path)).lexically_normal();
}

} // namespace

bool IsInDataFolder(std::string_view path, std::string_view userDataFolder) {
    if (path.empty() || userDataFolder.empty()) return false;
    const std::filesystem::path relative = DataFolderNormal(path).lexically_relative(DataFolderNormal(userDataFolder));
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::string StoredDatabasePath(std::string_view path, std::string_view userDataFolder) {
    if (!IsInDataFolder(path, userDataFolder)) return std::string(path);
    return DataFolderNormal(path).lexically_relative(DataFolderNormal(userDataFolder)).string();
}

std::string ResolvedDatabasePath(std::string_view stored, std::string_view userDataFolder) {
    const std::filesystem::path path{std::string(stored)};
    if (stored.empty() || path.is_absolute()) return std::string(stored);
    return (DataFolderNormal(userDataFolder) / path).lexically_normal().string();
}

} // namespace shell
