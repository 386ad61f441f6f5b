// Tests of the user's data folder: which folder the command line, the
// environment and the defaults choose; the option as main receives it; a
// folder made when missing and one that cannot be used; and a start of the
// main window that writes into the data folder and nothing beside the
// program.
#include "shell/data_folder.h"

#include "platform/settings/ini_file.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace shell::testing {
namespace {


// Checks the data folder at three depths. The choice and option tests work on plain strings, with
// a lookup function in place of the real environment, so the machine's own variables cannot change
// the outcome. The preparation tests call PrepareDataFolder on real paths, where an empty return
// means success and any other text is the message for the user. The start tests send a folder
// through ShellEnvironment and then compare the paths in program_ with what is on disk.
struct ChoiceCase {
    const char* Name;
    std::string CommandLine;
    std::map<std::string, std::string> Environment;
    std::string Expected;
};

TEST(DataFolderChoiceTest, CommandLineBeatsVariableBeatsXdgBeatsHome) {
    // All three variables are set with different paths, so a source taken in the wrong order shows
    // up as a different folder.
    const std::map<std::string, std::string> everything = {
        {"QUILLORY_DATA", "/srv/quillory"}, {"XDG_DATA_HOME", "/home/ann/.data"}, {"HOME", "/home/ann"}};
    // A relative option is completed from the working directory of the test process, so this
    // expected path is only known at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const std::vector<ChoiceCase> cases = {
        {"the option", "/mnt/shared/returns", everything, "/mnt/shared/returns"},
        {"the option, made full", "/mnt/shared/./returns/", everything, "/mnt/shared/returns"},
        {"a relative option", "returns", everything, cwd + "/returns"},
        {"the variable", "", everything, "/srv/quillory"},
        {"the variable, made full", "", {{"QUILLORY_DATA", "/srv/q/../quillory//"}, {"HOME", "/home/ann"}},
         "/srv/quillory"},
        {"XDG_DATA_HOME", "", {{"XDG_DATA_HOME", "/home/ann/.data"}, {"HOME", "/home/ann"}},
         "/home/ann/.data/quillory"},
        {"an empty variable is not set", "", {{"QUILLORY_DATA", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/home/ann"}},
         "/x/quillory"},
        {"a relative XDG_DATA_HOME is ignored", "", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/quillory"},
        {"the default", "", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/quillory"},
    };
    for (const ChoiceCase& c : cases) {
        // An absent name gives nullopt while a variable set to nothing gives an empty string. The
        // case with an empty QUILLORY_DATA needs that difference: the choice must pass over the
        // empty text and reach "/x/quillory".
        const EnvironmentLookup lookup = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.Environment.find(name);
            if (found == c.Environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(ChooseDataFolder(c.CommandLine, lookup), c.Expected) << c.Name;
    }
}

TEST(DataFolderChoiceTest, WithoutHomeTheAccountsHomeFolderServes) {
    // With every lookup unanswered the result depends on the account running the test, so only its
    // shape is checked: a full path containing the usual subfolder.
    const std::string chosen = ChooseDataFolder("", [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(chosen.front(), '/') << chosen;
    EXPECT_NE(chosen.find("/.local/share/quillory"), std::string::npos) << chosen;
}

TEST(DataFolderOptionTest, TheOptionIsReadFromTheArguments) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Expected;
    };
    // The last option wins, an option without a value counts as none, and a longer name with the
    // same beginning does not match. The empty result is what ChooseDataFolder takes as "no
    // option", which lets the environment decide.
    const std::vector<Case> cases = {
        {{"quillory"}, ""},
        {{"quillory", "--data-folder", "/a b/c"}, "/a b/c"},
        {{"quillory", "--data-folder=/d"}, "/d"},
        {{"quillory", "--data-folder", "/first", "--data-folder=/second"}, "/second"},
        {{"quillory", "--data-folder"}, ""},
        // The program's own name is not an option.
        {{"--data-folder=/x"}, ""},
        {{"quillory", "--data-folderish=/y", "/z"}, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& argument : c.Arguments) joined += argument + " ";
        EXPECT_EQ(DataFolderOptionValue(c.Arguments), c.Expected) << joined;
    }
}

TEST(PrepareDataFolderTest, AMissingFolderIsMadeWithItsParents) {
    platform::testing::TempDir temp;
    const std::string folder = temp.File("a/b/quillory");
    EXPECT_EQ(PrepareDataFolder(folder), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the check leaves nothing behind";
    // The second call meets the folder made by the first, as every later start of the program
    // does.
    EXPECT_EQ(PrepareDataFolder(folder), "") << "an existing folder serves";
}

TEST(PrepareDataFolderTest, AFolderThatCannotBeMadeIsExplained) {
    platform::testing::TempDir temp;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // loop runs.
    std::ofstream(temp.File("taken")) << "a file";
    // Once the folder's own path is a file, once its parent is. Neither depends on permissions, so
    // both fail for an administrator too.
    for (const std::string& folder : {temp.File("taken"), temp.File("taken/quillory")}) {
        const std::string problem = PrepareDataFolder(folder);
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with"; any other text gives npos.
        EXPECT_EQ(problem.rfind("Quillory cannot create its data folder\r\n\r\n" + folder + "\r\n\r\n", 0), 0U)
            << problem;
        EXPECT_NE(problem.find("--data-folder <folder> or the QUILLORY_DATA environment variable"), std::string::npos)
            << problem;
    }
}

TEST(PrepareDataFolderTest, AFolderThatTakesNoFilesIsExplained) {
    // The process's own folder of the proc file system takes no files, not
    // even from the administrator.
    const std::string problem = PrepareDataFolder("/proc/self");
    // The folder already exists, so making it succeeds and the message must be the one about
    // writing, not the one about creating.
    EXPECT_EQ(problem.rfind("Quillory cannot write to its data folder\r\n\r\n/proc/self\r\n\r\n", 0), 0U) << problem;
}

class DataFolderStartTest : public MainWindowTest {
protected:
    std::string DataFolder() const { return dataFolder_.Path().string(); }

    // Kept apart from AppFolder(), so a file written to the wrong one of the two can be told from
    // a right one.
    platform::testing::TempDir dataFolder_;
};

TEST_F(DataFolderStartTest, TheStartWritesIntoTheDataFolderAndNothingBesideTheProgram) {
    // The welcome has to be expected before the start, because the new data folder holds no
    // database yet.
    ExpectWelcome();
    ShellEnvironment environment;
    // None of these three levels exists, so the start has to make the parents as well.
    environment.DataFolder = DataFolder() + "/made/on/start";
    StartMainWindow(environment);

    const std::string data = DataFolder() + "/made/on/start";
    EXPECT_EQ(program_.UserDataFolder, data);
    EXPECT_EQ(program_.AppFolder, AppFolder());
    const std::string database = data + "/2024DATA/RA2024.zod";
    EXPECT_TRUE(std::filesystem::is_regular_file(database));
    EXPECT_EQ(program_.CurrentDatabaseFile, database);
    // The file stores the path relative to the data folder, while CurrentDatabaseFile above holds
    // the full path.
    EXPECT_EQ(platform::settings::IniFile(data + "/VOV.INI").ReadString("databases", "RA2024", ""),
              "2024DATA/RA2024.zod");
    EXPECT_EQ(DatabaseIniFile(program_.UserDataFolder), data + "/VOV.INI");
    // The slash after the data folder's path matters: without it a sibling such as "start2" would
    // also pass as lying inside "start".
    for (const std::string* folder : {&program_.BackupFolder, &program_.ExportFolder, &program_.PdfFolder,
                                      &program_.TempFolder, &program_.BulkTinFolder}) {
        EXPECT_EQ(folder->rfind(data + "/", 0), 0U) << *folder;
        EXPECT_TRUE(std::filesystem::is_directory(*folder)) << *folder;
    }
    // What ships with the program is looked for beside it.
    EXPECT_EQ(program_.ResourcesFolder, AppFolder() + "/RESOURCES");
    EXPECT_EQ(program_.UserGuideFolder, AppFolder() + "/USERGUIDE");

    std::vector<std::string> besideTheProgram;
    for (const auto& entry : std::filesystem::directory_iterator(AppFolder()))
        besideTheProgram.push_back(entry.path().filename().string());
    // Comparing whole lists makes a failure print the names of the stray files.
    EXPECT_EQ(besideTheProgram, std::vector<std::string>{});

    // The next start finds its database through "VOV.INI" there: no welcome.
    RestartMainWindow(environment);
    EXPECT_EQ(program_.CurrentDatabaseFile, database);
}

TEST_F(DataFolderStartTest, ADataFolderThatCannotBeUsedEndsTheStartWithAMessage) {
    const std::string taken = DataFolder() + "/taken";
    std::ofstream(taken) << "a file where the folder should be";
    ShellEnvironment environment;
    environment.DataFolder = taken + "/quillory";
    AnsweringDialogs answering;
    // Must be set before the start, since the message appears while StartMainWindow is still
    // running.
    dialogsInUse_ = &answering;

    // The halt arrives here as an exception, which lets the test go on and inspect what the start
    // left behind.
    EXPECT_THROW(StartMainWindow(environment), platform::ui::ApplicationHalted);

    EXPECT_EQ(application_.Calls(), std::vector<std::string>{"Halt(1)"});
    // Stops the test on a wrong count, because the checks below read boxes[0].
    ASSERT_EQ(answering.boxes.size(), 1U);
    EXPECT_EQ(answering.boxes[0].Caption, "QUILLORY - Tax Form Preparation for 2024");
    EXPECT_EQ(answering.boxes[0].Icon, platform::ui::DialogIcon::Error);
    EXPECT_EQ(answering.boxes[0].Text.rfind("Quillory cannot create its data folder\r\n\r\n" + taken + "/quillory", 0),
              0U)
        << answering.boxes[0].Text;
    EXPECT_TRUE(std::filesystem::is_empty(AppFolder())) << "nothing is written beside the program";
    // The file in the way must survive: the start may not replace it with a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(taken));
    EXPECT_TRUE(program_.DataFolder.empty()) << "no working folder was set up";
}

} // namespace
} // namespace shell::testing
