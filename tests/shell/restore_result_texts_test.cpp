// The texts a restore shows about its result and about a target it leaves
// alone, and whom a target in use is said to be held by: the running
// desktops whose presence files lie beside the year database (this run and
// a backup's claim left out), and nobody by name for any other file.
#include "shell/backup/restore_result_texts.h"

#include "datamodel/session_presence.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

TEST(RestoreResultTextsTest, SayWhatBecameOfTheFiles) {
    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* expected;
    };
    const Case cases[] = {
        {"complete, one file", [] { return RestoreCompleteText(1, "/data/2024DATA"); },
         "Restore complete!\r\n\r\n1 file restored to folder\r\n/data/2024DATA"},
        {"complete, several", [] { return RestoreCompleteText(3, "/data/2024DATA"); },
         "Restore complete!\r\n\r\n3 files restored to folder\r\n/data/2024DATA"},
        {"incomplete", [] { return RestoreIncompleteText(2, 1, "/data/2024DATA"); },
         "Restore incomplete!\r\n\r\n2 files restored to folder\r\n/data/2024DATA\r\n\r\n"
         "1 file not restored; the Errors page lists them."},
        {"incomplete, nothing restored", [] { return RestoreIncompleteText(0, 2, "/data/2024DATA"); },
         "Restore incomplete!\r\n\r\n0 files restored to folder\r\n/data/2024DATA\r\n\r\n"
         "2 files not restored; the Errors page lists them."},
        {"refused", [] { return RestoreRefusedText("/data/2024DATA/RA2024.zod", "root on DESK-A"); },
         "Nothing was restored: /data/2024DATA/RA2024.zod is in use by root on DESK-A.\r\n\r\n"
         "Have all users exit Quillory and restore again."},
        {"the Errors page's line", [] { return RestoreTargetInUseLine("/data/2024DATA/RA2024.zod", "root on DESK-A"); },
         "/data/2024DATA/RA2024.zod is in use by root on DESK-A; nothing was restored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text(), c.expected);
    }
}

TEST(RestoreResultTextsTest, NameWhoHoldsTheYearDatabase) {
    struct Running {
        const char* guid;
        datamodel::SessionPresenceOwner owner;
    };
    constexpr const char* kOwn = "{00000000-0000-4000-8000-000000000001}";
    struct Case {
        const char* name;
        std::vector<Running> running;
        bool theDatabase; // else another file of the folder
        const char* expected;
    };
    const Case cases[] = {
        {"nobody runs", {}, true, "another user or program"},
        {"only this run", {{kOwn, {"ME", "DESK-0"}}}, true, "another user or program"},
        {"one desktop", {{"{00000000-0000-4000-8000-000000000002}", {"root", "DESK-A"}}}, true, "root on DESK-A"},
        {"two desktops",
         {{"{00000000-0000-4000-8000-000000000002}", {"root", "DESK-A"}},
          {"{00000000-0000-4000-8000-000000000003}", {"root", "DESK-C"}}},
         true, "root on DESK-A and root on DESK-C"},
        {"three desktops and a backup's claim",
         {{"{00000000-0000-4000-8000-000000000002}", {"ann", "DESK-A"}},
          {"{00000000-0000-4000-8000-000000000003}", {"bob", ""}},
          {"{00000000-0000-4000-8000-000000000004}", {"cy", "DESK-C"}},
          {"BACKUP", {"root", "DESK-B"}}},
         true, "ann on DESK-A, bob and cy on DESK-C"},
        {"another file of the folder", {{"{00000000-0000-4000-8000-000000000002}", {"root", "DESK-A"}}}, false,
         "another user or program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempDir folder;
        const std::string database = folder.File("RA2024.zod");
        std::vector<std::unique_ptr<datamodel::TSessionPresence>> held;
        for (const Running& running : c.running) {
            held.push_back(std::make_unique<datamodel::TSessionPresence>());
            held.back()->Hold(database, running.guid, running.owner);
        }
        const std::string target = c.theDatabase ? database : folder.File("VOV.INI");
        EXPECT_EQ(RestoreTargetHolders(target, database, kOwn), c.expected);
    }
}

} // namespace
} // namespace shell
