// Installed programs from application entries in temporary XDG data
// folders: names read from the [Desktop Entry] group, the first folder
// deciding an entry, hidden and unnamed entries left out; and the
// replacement list of tests.
#include "platform/settings/installed_programs.h"

#include "tests/platform/settings/settings_test_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace installed_programs_test {
namespace {

using platform::settings::DesktopInstalledPrograms;
using platform::settings::FixedInstalledPrograms;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

void WriteEntry(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(InstalledPrograms, ReadsTheNamesOfTheEntriesInTheDataFolders) {
    settings_test::TestFolder folder;
    const auto home = folder.Path() / "home";
    const auto first = folder.Path() / "first";
    const auto second = folder.Path() / "second";
    WriteEntry(home / "applications/editor.desktop", "[Desktop Entry]\nName=My Editor\nExec=ed\n");
    WriteEntry(home / "applications/gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
    WriteEntry(first / "applications/quillory.desktop",
               "# comment\n[Desktop Entry]\nType=Application\nName[de]=Quillory DE\nName=Quillory 2024\n"
               "\n[Desktop Action New]\nName=New Return\n");
    WriteEntry(first / "applications/vendor/tool.desktop", "[Desktop Entry]\nName=Vendor Tool\n");
    WriteEntry(first / "applications/readme.txt", "[Desktop Entry]\nName=Not An Entry\n");
    WriteEntry(first / "applications/nameless.desktop", "[Desktop Entry]\nExec=x\n");
    WriteEntry(second / "applications/editor.desktop", "[Desktop Entry]\nName=System Editor\n");
    WriteEntry(second / "applications/gone.desktop", "[Desktop Entry]\nName=Removed By The User\n");
    WriteEntry(second / "applications/calc.desktop", "[Other Group]\nName=Wrong Group\n[Desktop Entry]\nName=Calculator\n");

    ScopedEnvironment dataHome("XDG_DATA_HOME", home.string());
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", first.string() + ":relative/ignored:" + second.string());
    EXPECT_THAT(DesktopInstalledPrograms().DisplayNames(),
                UnorderedElementsAre("My Editor", "Quillory 2024", "Vendor Tool", "Calculator"));
}

TEST(InstalledPrograms, MissingFoldersGiveAnEmptyList) {
    settings_test::TestFolder folder;
    ScopedEnvironment dataHome("XDG_DATA_HOME", (folder.Path() / "none").string());
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", (folder.Path() / "nothing").string());
    EXPECT_TRUE(DesktopInstalledPrograms().DisplayNames().empty());
}

TEST(InstalledPrograms, AFixedListIsAnsweredAsGivenWhateverTheDisk) {
    settings_test::TestFolder folder;
    WriteEntry(folder.Path() / "applications/a.desktop", "[Desktop Entry]\nName=From Disk\n");
    ScopedEnvironment dataHome("XDG_DATA_HOME", folder.Path().string());
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", (folder.Path() / "nothing").string());
    FixedInstalledPrograms fixed({"Quillory 2024", "Quillory 2024"});
    EXPECT_THAT(fixed.DisplayNames(), ElementsAre("Quillory 2024", "Quillory 2024"));
    EXPECT_THAT(DesktopInstalledPrograms().DisplayNames(), ElementsAre("From Disk"));
}

} // namespace
} // namespace installed_programs_test
