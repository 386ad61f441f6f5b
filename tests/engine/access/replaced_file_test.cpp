// A process whose database file was replaced under it (a copy renamed over
// the name, as a restore by another process does) or removed: its next
// commit is refused with 30380 and writes nothing, while the file that is
// there now keeps what it held. Two real processes on one file: the child
// works on the file, the parent replaces or removes it meanwhile.
#include "engine/storage/file/database_file_errors.h"
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <filesystem>
#include <string>

namespace zod::testing {
namespace replaced_file_test {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

class ReplacedFileTest : public AccessTest {};

TEST_F(ReplacedFileTest, ACommitAfterTheFileWasReplacedOrRemovedIsRefused) {
    struct Case {
        const char* name;
        bool removed;
        std::string expected;
    };
    const Case cases[] = {
        {"replaced", false, "stored 1; error 30380"},
        {"removed", true, "stored 1; error 30380"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = File(std::string(c.name) + ".zod");
        CreateFile(file);
        StartGate childStored;   // opened by the child
        StartGate fileReplaced;  // opened by the parent
        ForkedChild child([&](const std::function<void(const std::string&)>& report) {
            TZODDatabase* database = ConnectMultiUser("Child", file, nullptr);
            ComponentSQL sql(*database);
            sql.Run("CREATE TABLE T (ID INTEGER)");
            sql.Run("INSERT INTO T VALUES (1)");
            std::string lines = "stored " + sql.Column("SELECT COUNT(*) FROM T").at(0);
            childStored.Open();
            fileReplaced.WaitInChild();
            try {
                sql.Run("INSERT INTO T VALUES (2)");
                lines += "; stored again";
            } catch (const EZODException& error) {
                lines += "; error " + std::to_string(error.NativeError());
            }
            report(lines);
            return 0;
        });
        ASSERT_TRUE(child.Started());
        childStored.WaitInChild();
        if (c.removed) {
            std::filesystem::remove(file);
        } else {
            // A restore's manner: a copy written beside, renamed over.
            std::filesystem::copy_file(file, file + ".new");
            std::filesystem::rename(file + ".new", file);
        }
        fileReplaced.Open();
        const ChildEnd end = child.Wait();
        EXPECT_TRUE(end.Exited) << end.Report;
        EXPECT_EQ(end.Report, c.expected);
        if (!c.removed) {
            TZODDatabase* database = ConnectMultiUser("Main", file, nullptr);
            ComponentSQL sql(*database);
            EXPECT_EQ(sql.Column("SELECT ID FROM T"), std::vector<std::string>{"1"})
                << "the file there now has the row from before the replace and nothing after";
            ReleaseConnections();
        }
    }
}

} // namespace
} // namespace replaced_file_test
} // namespace zod::testing
