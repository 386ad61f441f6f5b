// Page allocation by two page managers on one real file (two processes'
// worth of open file descriptions): the PFS page the header check reads is
// handed to the allocation that asked for it, and must always be the map as
// the other manager last left it, never an older copy.
#include "disk_page_manager_test_support.h"

#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <cstdio>
#include <set>
#include <vector>

namespace zod {
namespace free_space_checked_map_test {
namespace {

using namespace disk_test;

class CheckedMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        TZODDiskPageManager creator(os_, clock_);
        creator.Create(path_, {}, kTestPageSize, kTestExtent);
        creator.Close();
        OpenDatabase(a_, path_, {}, true);
        OpenDatabase(b_, path_, {}, true);
    }
    void TearDown() override {
        a_.Close();
        b_.Close();
        std::remove(path_.c_str());
        std::remove(CommitJournalPath(path_).c_str());
    }

    TZODDiskPageManager& Manager(char which) { return which == 'a' ? a_ : b_; }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    platform::OsFileSystem os_;
    const std::string path_ = platform::GetTempFileName(platform::GetTempPath(), "qyfsm");
    TZODDiskPageManager a_{os_, clock_};
    TZODDiskPageManager b_{os_, clock_};
};

TEST_F(CheckedMapTest, AllocationsTakingTurnsNeverHandOutAPageTheOtherHolds) {
    // Enough pages to grow the file past several extents on both sides.
    const std::string turns = "aabababbbaabab";
    std::set<int32_t> live;
    for (const char which : turns) {
        TZODDiskPageManager& pages = Manager(which);
        const int32_t pageNo = AddFilledPage(pages, static_cast<uint8_t>(live.size() + 1));
        pages.ApplyChanges(kSession);
        EXPECT_TRUE(live.insert(pageNo).second) << "page " << pageNo << " handed out twice";
        EXPECT_TRUE(pages.FreeSpace()->IsPageInUse(pageNo));
        // The other manager's working copy of the map predates the page.
    }
    for (const int32_t pageNo : live) EXPECT_EQ(PageFill(a_, pageNo), PageFill(b_, pageNo));
}

TEST_F(CheckedMapTest, APageFreedByOneIsTheNextTheOtherAllocates) {
    // Which manager frees the page and which allocates next.
    struct Case {
        char Freer;
        char Allocator;
    };
    const std::vector<Case> cases = {{'a', 'b'}, {'b', 'a'}, {'a', 'a'}, {'b', 'b'}};
    std::vector<int32_t> pageNos;
    for (int i = 0; i < 6; ++i) pageNos.push_back(AddFilledPage(a_, static_cast<uint8_t>(i + 1)));
    a_.ApplyChanges(kSession);
    AddFilledPage(b_, 0x7F); // b's working copies now know a's pages
    b_.ApplyChanges(kSession);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // A page below the last used one, so that the file does not shrink.
        const int32_t freed = pageNos[i + 1];
        // The allocator's working copy of the map, read before the page is
        // freed, still shows it used: the allocation must read the map anew.
        ASSERT_TRUE(Manager(c.Allocator).FreeSpace()->IsPageInUse(freed));
        Manager(c.Freer).FreePage(kSession, freed);
        Manager(c.Freer).ApplyChanges(kSession);
        const int32_t again = AddFilledPage(Manager(c.Allocator), 0x70);
        Manager(c.Allocator).ApplyChanges(kSession);
        EXPECT_EQ(again, freed);
        EXPECT_TRUE(Manager(c.Allocator).FreeSpace()->IsPageInUse(freed));
        EXPECT_EQ(PageFill(Manager(c.Freer), freed), 0x70);
    }
}

} // namespace
} // namespace free_space_checked_map_test
} // namespace zod
