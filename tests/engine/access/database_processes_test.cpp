// Database components of two processes on one file. The child is forked
// before the parent opens anything (it must not inherit the parent's open
// storage objects), waits at a gate until the parent has connected, then
// connects on its own and reports what it got.
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

namespace zod::testing {
namespace database_processes_test {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

class DatabaseProcessesTest : public AccessTest {
protected:
    // Forks a child that waits at the gate, connects a component with the
    // given modes and reports "connected readonly=<0|1> slot=<n>" or
    // "error <code>"; the parent connects `parent` and opens the gate.
    std::string ChildConnects(TZODDatabase& parent, bool childMultiUser, bool childExclusive) {
        StartGate gate;
        const std::string file = parent.GetDatabaseFileName();
        ForkedChild child([&](const std::function<void(const std::string&)>& report) {
            gate.WaitInChild();
            TZODDatabase database;
            database.SetDatabaseName("Child");
            database.SetDatabaseFileName(file);
            database.MultiUser = childMultiUser;
            database.Exclusive = childExclusive;
            database.SilentMode = true;
            try {
                database.Open();
            } catch (const EZODException& error) {
                report("error " + std::to_string(error.NativeError()));
                return 0;
            }
            report("connected readonly=" + std::to_string(database.ReadOnly ? 1 : 0) +
                   " slot=" + std::to_string(database.LocalSession()->SessionID));
            database.Close();
            return 0;
        });
        if (!child.Started()) return "not started";
        parent.Open();
        gate.Open();
        const ChildEnd end = child.Wait();
        EXPECT_TRUE(end.Exited) << end.Report;
        EXPECT_EQ(end.ExitCode, 0) << end.Report;
        return end.Report;
    }
};

TEST_F(DatabaseProcessesTest, SingleUserFileHeldByAnotherProcessOpensReadOnly) {
    CreateFile(File("shared.zod"));
    auto parent = Component("Main", File("shared.zod"));
    EXPECT_EQ(ChildConnects(*parent, false, false), "connected readonly=1 slot=0");
    EXPECT_FALSE(parent->ReadOnly);
}

TEST_F(DatabaseProcessesTest, MultiUserProcessesGetTheirOwnSlots) {
    CreateFile(File("shared.zod"));
    auto parent = Component("Main", File("shared.zod"));
    parent->MultiUser = true;
    const std::string report = ChildConnects(*parent, true, false);
    EXPECT_EQ(report.rfind("connected readonly=0 slot=", 0), 0u) << report;
    EXPECT_NE(report, "connected readonly=0 slot=" + std::to_string(parent->LocalSession()->SessionID));
}

TEST_F(DatabaseProcessesTest, ExclusiveFileRefusesAnotherProcess) {
    CreateFile(File("shared.zod"));
    auto parent = Component("Main", File("shared.zod"));
    parent->Exclusive = true;
    const std::string report = ChildConnects(*parent, false, false);
    EXPECT_EQ(report.rfind("error ", 0), 0u) << report;
}

TEST_F(DatabaseProcessesTest, MultiUserFileRefusesASingleUserProcess) {
    CreateFile(File("shared.zod"));
    auto parent = Component("Main", File("shared.zod"));
    parent->MultiUser = true;
    const std::string report = ChildConnects(*parent, false, false);
    // The child cannot take every slot: it works read-only.
    EXPECT_EQ(report, "connected readonly=1 slot=0");
}

} // namespace
} // namespace database_processes_test
} // namespace zod::testing
