// TZODPageManager over a std::map storage double: taking and releasing
// pages, the per-session changed, added and freed pages and their isolation
// until ApplyChanges, CancelChanges restoring the stored version, eviction
// from the shared list, pages dropped while held, and every error path.
#include "engine/storage/pages/page_manager.h"

#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace {

using testing::MapPageManager;
using testing::NativeErrorOf;
using testing::Scribble;

// Type given to the fixture's stored pages. Tests that need a mismatch ask for type 10 instead.
constexpr uint16_t kIndexPage = 12;
constexpr int32_t A = 1; // two user sessions
constexpr int32_t B = 2;

class PageManagerTest : public ::testing::Test {
protected:
    // Page n holds the fill byte 0x10 + n, so page 3 reads as 0x13 and a wrong page or a stale
    // copy shows in its first data byte. The limit of 100 is far above the eight pages, which
    // keeps eviction out of the tests that do not lower it.
    PageManagerTest() {
        for (int32_t n = 0; n < 8; ++n) storage.Store(n, kIndexPage, static_cast<uint8_t>(0x10 + n));
        storage.SetCacheLimit(100);
    }

    // Takes, changes and releases page `pageNo` for `session`.
    void Change(int32_t session, int32_t pageNo, uint8_t fill) {
        TZODPage* page = storage.GetPage(session, pageNo, false, kIndexPage);
        Scribble(page, fill);
        storage.ReleasePage(page);
    }

    // The first data byte `session` sees of page `pageNo`.
    uint8_t Seen(int32_t session, int32_t pageNo) {
        TZODPage* page = storage.GetPage(session, pageNo, false, kIndexPage);
        const uint8_t value = page->DataArea()[0];
        storage.ReleasePage(page);
        return value;
    }

    // GoogleTest builds a new fixture for each test, so the log, the cache and the failure sets
    // start out fresh every time.
    MapPageManager storage;
};

TEST_F(PageManagerTest, GetPageReadsOnceAndCountsUses) {
    TZODPage* first = storage.GetPage(A, 3, true, kIndexPage);
    EXPECT_EQ(first->PageNo(), 3);
    EXPECT_EQ(first->UseCount(), 1);
    EXPECT_EQ(first->SessionID(), A);
    EXPECT_TRUE(first->ReadFromDisk());
    EXPECT_EQ(first->List(), &storage.SharedPages());
    EXPECT_EQ(first->DataArea()[0], 0x13);

    // A second take by the same session is a cache hit: it returns the same object and raises the
    // use count. Both log counts below therefore stay at 1.
    TZODPage* again = storage.GetPage(A, 3, false, kIndexPage);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->UseCount(), 2);
    EXPECT_EQ(storage.Count("read 3"), 1);
    EXPECT_EQ(storage.Count("after 3"), 1);

    storage.ReleasePage(again);
    EXPECT_EQ(first->UseCount(), 1);
    // ReadFromDisk outlasts the first of the two releases and is cleared when the use count
    // reaches 0.
    EXPECT_TRUE(first->ReadFromDisk());
    storage.ReleasePage(first);
    EXPECT_EQ(first->UseCount(), 0);
    EXPECT_FALSE(first->ReadFromDisk());
    EXPECT_EQ(storage.SharedPages().Find(3), first); // stays cached, clean

    // Releasing a page that is not in use (or nothing) changes nothing.
    storage.ReleasePage(first);
    storage.ReleasePage(nullptr);
    EXPECT_EQ(first->UseCount(), 0);
}

TEST_F(PageManagerTest, SessionRecordsAreAppendedInOrderOfFirstUse) {
    // Looking a session up creates no record, while taking or freeing a page does. The order B,
    // system, A is not numeric, so a list sorted by ID would fail the checks below.
    EXPECT_EQ(storage.FindSession(B), nullptr);
    storage.ReleasePage(storage.GetPage(B, 0, false, kIndexPage));
    storage.FreePage(TZODPageManager::SystemSessionID, 5);
    storage.ReleasePage(storage.GetPage(A, 0, false, kIndexPage));
    ASSERT_EQ(storage.SessionCount(), 3);
    EXPECT_EQ(storage.SessionAt(0).SessionID, B);
    EXPECT_EQ(storage.SessionAt(1).SessionID, TZODPageManager::SystemSessionID);
    EXPECT_EQ(storage.SessionAt(2).SessionID, A);
    // Compares addresses: GetSession must hand back the existing record, not a copy or a second
    // one.
    EXPECT_EQ(&storage.GetSession(A), &storage.SessionAt(2));
}

TEST_F(PageManagerTest, GetPageErrors) {
    struct Case {
        const char* name;
        int32_t session;
        int32_t pageNo;
        uint16_t type;
        int32_t code;
        std::string message;
    };
    // Both -1 and -3 are refused although SystemSessionID is accepted elsewhere in these tests, so
    // the session check cannot be a plain lower bound. The last two cases pass it and fail later,
    // at the read and at the type comparison.
    const Case cases[] = {
        {"invalid session", -1, 3, kIndexPage, kErrInvalidSessionID, "Invalid Session ID - Native error: 20079"},
        {"session below system", -3, 3, kIndexPage, kErrInvalidSessionID, "Invalid Session ID - Native error: 20079"},
        {"page not stored", A, 9, kIndexPage, kErrPageReadFailed,
         "Error reading database file page. Page No: 9, type 12 - Native error: 20080"},
        {"wrong type", A, 3, 10, kErrPageTypeMismatch,
         "Invalid page type. Possible data corruption. Expecting type 10, but found 12 - Native error: 20081"},
    };
    for (const Case& c : cases) {
        // A new manager per case keeps the log and the session list free of traces from the case
        // before. It stores page 3 alone, which makes page 9 unreadable and gives the type 10
        // request a page of type 12 to clash with.
        MapPageManager fresh;
        fresh.Store(3, kIndexPage, 0);
        try {
            fresh.GetPage(c.session, c.pageNo, false, c.type);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.code) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // The session ID has to be checked before a record is created or the storage is touched.
        // Otherwise a bad ID would leave a session record behind.
        if (c.code == kErrInvalidSessionID) {
            EXPECT_TRUE(fresh.log.empty()) << c.name << ": refused before anything else";
            EXPECT_EQ(fresh.SessionCount(), 0) << c.name;
        }
    }
}

TEST_F(PageManagerTest, AFailedReadIsNotCached) {
    storage.unreadable.insert(4);
    EXPECT_EQ(NativeErrorOf([&] { storage.GetPage(A, 4, false, kIndexPage); }), kErrPageReadFailed);
    // An entry left here would be served as a hit by the next take, handing out a page whose
    // content was never read.
    EXPECT_EQ(storage.SharedPages().Find(4), nullptr);
    storage.unreadable.clear();
    EXPECT_EQ(Seen(A, 4), 0x14); // read again, successfully
    // The failed attempt is logged too, so one failure and one success make 2.
    EXPECT_EQ(storage.Count("read 4"), 2);
}

TEST_F(PageManagerTest, PageTypeChecks) {
    // 255 takes any type; a mismatch leaves the correctly read page cached.
    EXPECT_EQ(NativeErrorOf([&] { storage.GetPage(A, 2, false, 10); }), kErrPageTypeMismatch);
    EXPECT_NE(storage.SharedPages().Find(2), nullptr);
    EXPECT_EQ(storage.SharedPages().Find(2)->UseCount(), 0);
    storage.ReleasePage(storage.GetPage(A, 6, false, TZODPageManager::AnyPageType));

    // NoChecks suspends the check; a page without header has no type.
    storage.SetNoChecks(true);
    // The same request for type 10 on a page of type 12 that fails with checks on.
    storage.ReleasePage(storage.GetPage(A, 5, false, 10));
    MapPageManager headerless(32, 0);
    headerless.Store(0, 0, 0x66);
    TZODPage* page = headerless.GetPage(A, 0, false, 10);
    EXPECT_EQ(page->DataArea()[0], 0x66);
    headerless.ReleasePage(page);
}

TEST_F(PageManagerTest, APageInUseBelongsToOneSession) {
    TZODPage* held = storage.GetPage(A, 1, false, kIndexPage);
    try {
        // Ownership lasts as long as the use count is above 0, even though neither session has
        // changed the page.
        storage.GetPage(B, 1, false, kIndexPage);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageUsedByOtherSession);
        EXPECT_EQ(e.Message(), "Page is used by other session - Native error: 20082");
    }
    // The refusal must leave the holder's state alone: had B's attempt raised the count, A's
    // single release would no longer free the page.
    EXPECT_EQ(held->UseCount(), 1);
    EXPECT_EQ(held->SessionID(), A);
    storage.ReleasePage(held);
    // With the count back at 0 the cached object itself passes to B, without a copy being made.
    TZODPage* taken = storage.GetPage(B, 1, false, kIndexPage);
    EXPECT_EQ(taken, held);
    EXPECT_EQ(taken->SessionID(), B);
    storage.ReleasePage(taken);
}

TEST_F(PageManagerTest, ChangedPagesStayPrivateUntilApplied) {
    Change(A, 3, 0xA1);
    TZODPageSessionRecord* a = storage.FindSession(A);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->ChangedPages.Find(3), nullptr);
    EXPECT_EQ(a->ChangedPages.Find(3)->List(), &a->ChangedPages);
    EXPECT_EQ(storage.SharedPages().Find(3), nullptr); // one list at a time

    EXPECT_EQ(Seen(A, 3), 0xA1); // A keeps its own copy
    // A's changed page has left the shared list, so B misses and reads the stored version again.
    // From here two objects for page 3 exist, one private to A and one shared.
    EXPECT_EQ(Seen(B, 3), 0x13); // B reads the stored version
    EXPECT_EQ(storage.StoredFill(3), 0x13);
    EXPECT_EQ(storage.Count("write 3"), 0);

    // Writes A's page and moves it from ChangedPages to the shared list, where it has to displace
    // the copy B read. If that copy stayed, B would go on seeing 0x13.
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(3), 0xA1);
    EXPECT_EQ(a->ChangedPages.Count(), 0);
    TZODPage* shared = storage.SharedPages().Find(3);
    ASSERT_NE(shared, nullptr); // the written page replaced B's stale copy
    EXPECT_FALSE(shared->IsDirty());
    EXPECT_EQ(Seen(B, 3), 0xA1);
    // The take by B after the apply adds no read, because it is served from the page that was just
    // written.
    EXPECT_EQ(storage.Count("read 3"), 2); // A's first take and B's stale copy
}

TEST_F(PageManagerTest, ChangesOfTwoSessionsAreWrittenByEachApply) {
    Change(A, 1, 0xA1);
    Change(B, 2, 0xB2);
    Change(A, 5, 0xA5);
    // Applying B must write page 2 and leave A's pages 1 and 5 pending.
    storage.ApplyChanges(B);
    EXPECT_EQ(storage.StoredFill(2), 0xB2);
    EXPECT_EQ(storage.StoredFill(1), 0x11);
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(1), 0xA1);
    EXPECT_EQ(storage.StoredFill(5), 0xA5);
    // Written in ascending page number.
    std::vector<std::string> writes;
    for (const auto& e : storage.log)
        if (e.rfind("write", 0) == 0) writes.push_back(e);
    // Page 2 leads because B applied first; the ascending order holds within one apply, not across
    // sessions.
    EXPECT_EQ(writes, (std::vector<std::string>{"write 2", "write 1", "write 5"}));
}

TEST_F(PageManagerTest, CancelRestoresTheStoredVersion) {
    Change(A, 4, 0xEE);
    storage.CancelChanges(A);
    EXPECT_EQ(storage.FindSession(A)->ChangedPages.Count(), 0);
    // Cancelling drops the private page instead of undoing the change in place, so this take gets
    // the content from the storage again.
    EXPECT_EQ(Seen(A, 4), 0x14);
    EXPECT_EQ(storage.Count("write 4"), 0);
    EXPECT_EQ(storage.StoredFill(4), 0x14);
}

TEST_F(PageManagerTest, AddedPagesAreAppliedOrGivenBack) {
    TZODPage* page = storage.AddPage(A, kIndexPage);
    const int32_t pageNo = page->PageNo();
    // Pages 0 to 7 are stored, so the next number handed out is 8.
    EXPECT_EQ(pageNo, 8);
    EXPECT_EQ(page->UseCount(), 1);
    // A new page counts as changed from the start, so it is written by the apply even if nobody
    // touches it after AddPage.
    EXPECT_TRUE(page->IsDirty());
    EXPECT_FALSE(page->ReadFromDisk());
    EXPECT_EQ(page->SessionID(), A);
    EXPECT_EQ(page->PageType(), kIndexPage);
    // The starting version is pinned by range alone, from 0 up to 0x3FFFFFFE.
    EXPECT_GE(page->PageVersion(), 0);
    EXPECT_LT(page->PageVersion(), 0x3FFFFFFF);
    TZODPageSessionRecord* a = storage.FindSession(A);
    // Unlike a page that was read, which moves on its last release, an added page is in
    // ChangedPages while still held. Its number is also kept in AddedPages, so that a cancel knows
    // what to give back.
    EXPECT_EQ(a->ChangedPages.Find(pageNo), page);
    ASSERT_EQ(a->AddedPages.Count(), 1);
    EXPECT_EQ(a->AddedPages[0], pageNo);

    Scribble(page, 0x88);
    storage.ReleasePage(page);
    EXPECT_EQ(a->ChangedPages.Find(pageNo), page); // still private
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(pageNo), 0x88);
    EXPECT_EQ(a->AddedPages.Count(), 0);
    // The apply moves the object itself to the shared list, so the pointer taken from AddPage
    // still names the cached page.
    EXPECT_EQ(storage.SharedPages().Find(pageNo), page);

    // Cancelled: the number goes back to the storage.
    TZODPage* second = storage.AddPage(A, kIndexPage);
    const int32_t secondNo = second->PageNo();
    storage.ReleasePage(second);
    storage.CancelChanges(A);
    // AddPage takes the number from the storage at once, before any apply, so a cancel must
    // deallocate it or the number would stay occupied.
    EXPECT_EQ(storage.stored.count(secondNo), 0u);
    EXPECT_EQ(storage.Count("dealloc " + std::to_string(secondNo)), 1);
    EXPECT_EQ(a->AddedPages.Count(), 0);
}

TEST_F(PageManagerTest, AddPageWithoutANumberFails) {
    storage.allocateNoNumber = true;
    try {
        storage.AddPage(A, kIndexPage);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrAddPageNoNumber);
        EXPECT_EQ(e.Message(), "Invalid page number - Native error: 20083");
    }
    // The session record exists by the time the allocation fails, hence no null check, but no
    // number may have been recorded in it.
    EXPECT_EQ(storage.FindSession(A)->AddedPages.Count(), 0);
}

TEST_F(PageManagerTest, AddPageDropsAStaleCopyOfTheNumber) {
    // Page 6 is cached, then freed in the storage behind the cache's back
    // and handed out again.
    TZODPage* stale = storage.GetPage(B, 6, false, kIndexPage);
    // Both 6 and 7 go, which makes 6 the next number the storage hands out.
    storage.stored.erase(6);
    storage.stored.erase(7);
    // Adding page 6 has to remove the old copy from the shared list, or a lookup by number could
    // return the outdated content. B holds that copy, so it is taken out of the list but not
    // destroyed.
    TZODPage* fresh = storage.AddPage(A, kIndexPage);
    ASSERT_EQ(fresh->PageNo(), 6);
    EXPECT_EQ(storage.SharedPages().Find(6), nullptr);
    // B still holds its copy: it is detached, alive until B releases it.
    EXPECT_EQ(stale->List(), nullptr);
    EXPECT_EQ(storage.DetachedPageCount(), 1);
    EXPECT_EQ(stale->DataArea()[0], 0x16);
    storage.ReleasePage(stale);
    EXPECT_EQ(storage.DetachedPageCount(), 0);
    // The page has to be released before the apply, which refuses changed pages still in use.
    storage.ReleasePage(fresh);
    storage.ApplyChanges(A);
    // B may take page 6 again: it gets the new one.
    EXPECT_EQ(Seen(B, 6), 0x00);
}

TEST_F(PageManagerTest, FreedPagesAreReleasedOnlyByApply) {
    storage.ReleasePage(storage.GetPage(A, 2, false, kIndexPage)); // cached
    Change(A, 5, 0x55);                                           // changed, then freed
    // FreePage merely records the number. Page 5 is now in ChangedPages and in FreedPages, and the
    // apply has to let the freeing win.
    storage.FreePage(A, 2);
    storage.FreePage(A, 5);
    TZODPageSessionRecord* a = storage.FindSession(A);
    ASSERT_EQ(a->FreedPages.Count(), 2);
    EXPECT_EQ(storage.Count("dealloc 2"), 0);
    EXPECT_EQ(Seen(B, 2), 0x12); // still readable before the apply

    // Deallocates both pages, drops their cached copies and discards the pending change to page 5.
    // Writing page 5 as well would store content for a number that has been given back.
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.stored.count(2), 0u);
    EXPECT_EQ(storage.stored.count(5), 0u);
    EXPECT_EQ(storage.SharedPages().Find(2), nullptr);
    EXPECT_EQ(storage.SharedPages().Find(5), nullptr);
    EXPECT_EQ(storage.Count("write 5"), 0); // a freed page is not written
    EXPECT_EQ(a->FreedPages.Count(), 0);
    EXPECT_EQ(a->ChangedPages.Count(), 0);
}

// A freed page the storage refuses to release stops the apply there: the
// pages released before it are gone with their cached copies and leave the
// session's list, it and the later ones stay to be freed, and a second
// apply releases only those.
TEST_F(PageManagerTest, AFailedReleaseKeepsTheUnreleasedFreedPagesPending) {
    Change(A, 1, 0xA1); // changed, then freed
    Change(A, 2, 0xA2); // only changed
    // Page 1 is released, page 3 fails and page 6 is not reached, so 3 and 6 remain listed after
    // the first apply.
    for (int32_t pageNo : {1, 3, 6}) storage.FreePage(A, pageNo);
    storage.failingDeallocations.insert(3);
    EXPECT_EQ(NativeErrorOf([&] { storage.ApplyChanges(A); }), 10470);
    TZODPageSessionRecord* a = storage.FindSession(A);
    EXPECT_EQ(storage.stored.count(1), 0u);
    EXPECT_EQ(storage.stored.count(3), 1u);
    // Had the change to page 1 stayed pending, the second apply would write to a page that no
    // longer exists.
    EXPECT_EQ(a->ChangedPages.Find(1), nullptr); // its change goes with it
    ASSERT_EQ(a->FreedPages.Count(), 2);
    EXPECT_EQ(a->FreedPages[0], 3);
    EXPECT_EQ(a->FreedPages[1], 6);

    storage.failingDeallocations.clear();
    storage.ApplyChanges(A);
    // The count covers both applies. It stays at 1 because each number leaves FreedPages as soon
    // as its page is released, not at the end of the whole run.
    EXPECT_EQ(storage.Count("dealloc 1"), 1); // not released twice
    EXPECT_EQ(storage.stored.count(3), 0u);
    EXPECT_EQ(storage.stored.count(6), 0u);
    EXPECT_EQ(storage.Count("write 1"), 0);
    EXPECT_EQ(storage.StoredFill(2), 0xA2);
    EXPECT_EQ(a->FreedPages.Count(), 0);
}

TEST_F(PageManagerTest, CancelForgetsFreedPages) {
    storage.FreePage(A, 3);
    storage.CancelChanges(A);
    EXPECT_EQ(storage.FindSession(A)->FreedPages.Count(), 0);
    // An apply after the cancel proves that the request is gone and not merely postponed.
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.stored.count(3), 1u);
    EXPECT_EQ(storage.Count("dealloc 3"), 0);
}

TEST_F(PageManagerTest, FreeingAPageAnotherSessionHoldsDetachesIt) {
    TZODPage* held = storage.GetPage(B, 4, false, kIndexPage);
    storage.FreePage(A, 4);
    // A page held by another session does not block the apply. The page leaves the storage and the
    // shared list, while B's object lives on outside any list.
    storage.ApplyChanges(A);
    EXPECT_EQ(held->List(), nullptr);
    EXPECT_EQ(held->DataArea()[0], 0x14); // still valid for B
    Scribble(held, 0x99);                 // a change to a freed page ...
    // Normally the last release of a changed page files it under ChangedPages. A detached page is
    // let go instead, which is why B's apply finds nothing to write.
    storage.ReleasePage(held);
    EXPECT_EQ(storage.DetachedPageCount(), 0);
    storage.ApplyChanges(B); // ... is never written
    EXPECT_EQ(storage.Count("write 4"), 0);
}

TEST_F(PageManagerTest, ApplyWithNothingRecordedDoesNothing) {
    storage.ApplyChanges(A);
    storage.CancelChanges(A);
    // Neither call may create a session record as a side effect.
    EXPECT_EQ(storage.FindSession(A), nullptr);
    EXPECT_TRUE(storage.log.empty());
}

TEST_F(PageManagerTest, ApplyRefusesWhileTheSessionHoldsASharedPage) {
    Change(A, 1, 0xA1);
    storage.FreePage(A, 6);
    // Page 2 is unchanged and so still in the shared list: the apply has to look there as well as
    // in ChangedPages for uses by this session.
    TZODPage* held = storage.GetPage(A, 2, false, kIndexPage);
    try {
        storage.ApplyChanges(A);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrSessionPagesNotReleased);
        EXPECT_EQ(e.Message(), "Some session pages not released - Native error: 20084");
    }
    // The check runs before the first write and the first deallocation, so the caller can release
    // the page and apply again without having left half of the changes in the storage.
    EXPECT_EQ(storage.Count("write 1"), 0);
    EXPECT_EQ(storage.Count("dealloc 6"), 0);
    // Another session's held page does not matter.
    storage.ReleasePage(held);
    // The same page 2, now held by B, shows that the owner decides and not the use count alone.
    TZODPage* other = storage.GetPage(B, 2, false, kIndexPage);
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(1), 0xA1);
    storage.ReleasePage(other);
}

TEST_F(PageManagerTest, ApplyAndCancelRefuseBadChangedPages) {
    struct Case {
        const char* name;
        bool cancel;
        bool keepInUse; // else: flagged clean
        int32_t code;
        std::string message;
    };
    // Each operation is tried with a changed page that is still in use and with one whose dirty
    // flag was cleared, and each of the four pairs has its own error code.
    const Case cases[] = {
        {"apply used", false, true, kErrApplyPageInUse, "Cannot write used page - Native error: 20086"},
        {"apply clean", false, false, kErrApplyPageNotDirty, "Invalid page - Native error: 20085"},
        {"cancel used", true, true, kErrCancelPageInUse, "Cannot remove used page - Native error: 20088"},
        {"cancel clean", true, false, kErrCancelPageNotDirty, "Invalid index page - Native error: 20087"},
    };
    for (const Case& c : cases) {
        MapPageManager fresh;
        for (int32_t n = 0; n < 4; ++n) fresh.Store(n, kIndexPage, static_cast<uint8_t>(n));
        // With pages 0 to 3 stored the added page gets number 4. Together with freed page 0 and
        // changed page 2, all three lists hold something that a premature step would disturb.
        TZODPage* added = fresh.AddPage(A, kIndexPage);
        fresh.ReleasePage(added);
        fresh.FreePage(A, 0);
        TZODPage* page = fresh.GetPage(A, 2, false, kIndexPage);
        Scribble(page, 0x22);
        fresh.ReleasePage(page);
        page = fresh.GetPage(A, 2, false, kIndexPage); // now from ChangedPages
        // Clearing the flag on a page already in ChangedPages breaks the rule that pages in that
        // list are dirty. The release does not move it out, so the apply or cancel meets a clean
        // page there.
        if (!c.keepInUse) {
            page->SetIsDirty(false);
            fresh.ReleasePage(page);
        }
        try {
            if (c.cancel) fresh.CancelChanges(A);
            else fresh.ApplyChanges(A);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.code) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // Refused before anything changed.
        TZODPageSessionRecord* a = fresh.FindSession(A);
        // The two entries are the added page 4 and the changed page 2.
        EXPECT_EQ(a->ChangedPages.Count(), 2) << c.name;
        EXPECT_EQ(a->AddedPages.Count(), 1) << c.name;
        EXPECT_EQ(a->FreedPages.Count(), 1) << c.name;
        EXPECT_EQ(fresh.Count("write 2") + fresh.Count("write 4"), 0) << c.name;
        EXPECT_EQ(fresh.Count("dealloc 0") + fresh.Count("dealloc 4"), 0) << c.name;
        // Undoes the fault of the case, by releasing the page or marking it dirty again, so that
        // the cancel below is accepted. An exception there would fail the test, which shows that a
        // refusal leaves the session usable.
        if (c.keepInUse) fresh.ReleasePage(page);
        else page->SetIsDirty(true);
        fresh.CancelChanges(A);
    }
}

TEST_F(PageManagerTest, AFailedWriteKeepsTheUnwrittenPagesPending) {
    Change(A, 3, 0xA3);
    Change(A, 5, 0xA5);
    Change(A, 7, 0xA7);
    // Writes go 3, 5, 7, so the failure falls in the middle: 3 is done, 5 fails and 7 is not
    // attempted.
    storage.failingWrites.insert(5);
    EXPECT_EQ(NativeErrorOf([&] { storage.ApplyChanges(A); }), 10469);
    TZODPageSessionRecord* a = storage.FindSession(A);
    EXPECT_EQ(storage.StoredFill(3), 0xA3);
    // A written page moves to the shared list and turns clean straight away, page by page, so an
    // error later in the run cannot make it pending again.
    EXPECT_EQ(storage.SharedPages().Find(3)->IsDirty(), false);
    ASSERT_EQ(a->ChangedPages.Count(), 2);
    std::vector<TZODPage*> pending;
    // Delivers the pages by ascending number, so the indexes below can be relied on.
    a->ChangedPages.SortedPages(pending);
    EXPECT_EQ(pending[0]->PageNo(), 5);
    EXPECT_EQ(pending[1]->PageNo(), 7);
    EXPECT_TRUE(pending[0]->IsDirty());
    EXPECT_TRUE(pending[1]->IsDirty());

    storage.failingWrites.clear();
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(5), 0xA5);
    EXPECT_EQ(storage.StoredFill(7), 0xA7);
    EXPECT_EQ(storage.Count("write 3"), 1); // not written twice
}

TEST_F(PageManagerTest, EvictionTakesTheLeastRecentlyUsedUnusedPage) {
    storage.SetCacheLimit(3);
    for (int32_t n : {0, 1, 2}) storage.ReleasePage(storage.GetPage(A, n, false, kIndexPage));
    storage.ReleasePage(storage.GetPage(A, 0, false, kIndexPage)); // 0 is now the most recent
    // After the repeated use of page 0 the order from oldest to newest is 1, 2, 0. Page 3 makes
    // four pages against a limit of 3, and page 1 is the oldest.
    storage.ReleasePage(storage.GetPage(A, 3, false, kIndexPage)); // 4 > 3: page 1 goes
    EXPECT_EQ(storage.SharedPages().Count(), 3);
    EXPECT_EQ(storage.SharedPages().Find(1), nullptr);
    for (int32_t n : {0, 2, 3}) EXPECT_NE(storage.SharedPages().Find(n), nullptr) << n;

    // The least recently used page is in use: nothing goes, the list stays
    // above the limit until a later release.
    TZODPage* held = storage.GetPage(B, 2, false, kIndexPage);
    storage.ReleasePage(storage.GetPage(A, 4, false, kIndexPage));
    storage.ReleasePage(storage.GetPage(A, 5, false, kIndexPage));
    EXPECT_EQ(storage.SharedPages().Count(), 5);
    EXPECT_EQ(storage.SharedPages().Find(2), held);
    // A release evicts at most one page. The count therefore falls from 5 to 4 here, and it takes
    // the next release, which drops page 4, to return to the limit of 3.
    storage.ReleasePage(held); // touched: page 0 is the oldest now and goes
    EXPECT_EQ(storage.SharedPages().Count(), 4);
    EXPECT_EQ(storage.SharedPages().Find(0), nullptr);
    storage.ReleasePage(storage.GetPage(A, 3, false, kIndexPage));
    EXPECT_EQ(storage.SharedPages().Count(), 3);
}

TEST_F(PageManagerTest, APageReadAfterAnEvictionStartsAsANewPage) {
    // The evicted page object may be reused for the next miss: nothing of
    // its former life may show.
    storage.SetCacheLimit(1);
    TZODPage* first = storage.GetPage(A, 0, false, kIndexPage);
    // The stamp, the encryption flag and the 128-byte buffer all differ from what a newly read
    // page has, so anything carried over to the next page is caught below.
    first->SetSessionStamp(A, 7);
    first->SetEncryptOnWrite(false);
    first->ResizeBuffer(128);
    storage.ReleasePage(first);
    storage.ReleasePage(storage.GetPage(B, 1, false, kIndexPage)); // page 0 goes
    ASSERT_EQ(storage.SharedPages().Find(0), nullptr);

    // Page 2 is the first miss after page 0 was evicted and so the first that could get its
    // object. Page 0 follows to show that its own old settings do not return with its number
    // either.
    for (int32_t n : {2, 0}) { // each evicts the page before it
        TZODPage* page = storage.GetPage(B, n, false, kIndexPage);
        int32_t stamp = 0;
        EXPECT_FALSE(page->GetSessionStamp(A, stamp)) << n;
        EXPECT_TRUE(page->EncryptOnWrite()) << n;
        EXPECT_EQ(page->BufferSize(), 64) << n;
        EXPECT_TRUE(page->OwnsBuffer()) << n;
        EXPECT_EQ(page->DataArea()[0], 0x10 + n) << n;
        EXPECT_EQ(page->UseCount(), 1) << n;
        EXPECT_EQ(page->SessionID(), B) << n;
        EXPECT_TRUE(page->ReadFromDisk()) << n;
        EXPECT_FALSE(page->IsDirty()) << n;
        EXPECT_EQ(page->List(), &storage.SharedPages()) << n;
        storage.ReleasePage(page);
    }
    EXPECT_EQ(storage.SharedPages().Count(), 1);
}

TEST_F(PageManagerTest, ChangedPagesAreNeverEvicted) {
    storage.SetCacheLimit(2);
    Change(A, 0, 0xA0);
    Change(A, 1, 0xA1);
    // Six misses against a limit of 2 put steady pressure on the cache. Changed pages live in the
    // session's list, outside the limit, since dropping one would lose the change.
    for (int32_t n = 2; n < 8; ++n) storage.ReleasePage(storage.GetPage(B, n, false, kIndexPage));
    EXPECT_EQ(storage.SharedPages().Count(), 2);
    EXPECT_EQ(storage.FindSession(A)->ChangedPages.Count(), 2);
    EXPECT_EQ(Seen(A, 0), 0xA0);

    // Applying into a full cache writes the pages without caching them, and
    // leaves no stale copy behind.
    EXPECT_EQ(Seen(B, 1), 0x11);
    storage.ApplyChanges(A);
    EXPECT_EQ(storage.StoredFill(0), 0xA0);
    EXPECT_EQ(storage.StoredFill(1), 0xA1);
    EXPECT_LE(storage.SharedPages().Count(), 2);
    EXPECT_EQ(Seen(B, 1), 0xA1);
}

TEST_F(PageManagerTest, CheckCurrentRefreshesCleanCachedPages) {
    storage.ReleasePage(storage.GetPage(A, 1, false, kIndexPage));
    // Forgets the first read, so the log shows what the repeated take does by itself.
    storage.log.clear();
    storage.ReleasePage(storage.GetPage(A, 1, false, kIndexPage));
    EXPECT_TRUE(storage.log.empty()); // no check asked

    // Index 40 is the first data byte: a 64-byte page with 24 data bytes leaves 40 bytes in front.
    // Writing to the map directly changes the storage without the manager noticing.
    storage.stored[1][40] = 0x5E; // another process wrote the page
    TZODPage* page = storage.GetPage(A, 1, true, kIndexPage);
    // The order counts: the cached copy is questioned first, then read again, and the step after a
    // read runs for a refresh just as it does for a first read.
    EXPECT_EQ(storage.log, (std::vector<std::string>{"refresh 1", "read 1", "after 1"}));
    EXPECT_EQ(page->DataArea()[0], 0x5E);
    storage.ReleasePage(page);

    storage.log.clear();
    storage.current = true; // the descendant vouches for the cached copy
    storage.ReleasePage(storage.GetPage(A, 1, true, kIndexPage));
    EXPECT_TRUE(storage.log.empty());
}

TEST_F(PageManagerTest, CheckCurrentNeverReReadsAPageBeingChanged) {
    TZODPage* page = storage.GetPage(A, 1, false, kIndexPage);
    Scribble(page, 0xC1); // dirty, still held and shared
    storage.stored[1][40] = 0x5E;
    // Asks for a currency check while the page is dirty. A refresh here would overwrite 0xC1 with
    // the stored 0x5E and lose the session's change.
    TZODPage* again = storage.GetPage(A, 1, true, kIndexPage);
    EXPECT_EQ(again, page);
    EXPECT_EQ(again->DataArea()[0], 0xC1);
    EXPECT_EQ(storage.Count("refresh 1"), 0);
    // Nor is a page another session works on refreshed before the refusal.
    EXPECT_EQ(NativeErrorOf([&] { storage.GetPage(B, 1, true, kIndexPage); }), kErrPageUsedByOtherSession);
    EXPECT_EQ(page->DataArea()[0], 0xC1);
    storage.ReleasePage(again);
    // Two takes need two releases; the page moves to ChangedPages at this second one, still as the
    // same object.
    storage.ReleasePage(page);
    EXPECT_EQ(storage.FindSession(A)->ChangedPages.Find(1), page);
}

TEST_F(PageManagerTest, UncommittedPagesAreReported) {
    // Passes by not throwing, since no session has changed a page yet.
    storage.CheckAllCommitted();
    // Uses the system session to show that its pending pages are reported just like those of a
    // user session.
    Change(TZODPageManager::SystemSessionID, 2, 0x20);
    try {
        storage.CheckAllCommitted();
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrUncommittedPages);
        EXPECT_EQ(e.Message(), "Cannot free non-commited pages - Native error: 20089");
    }
    storage.ApplyChanges(TZODPageManager::SystemSessionID);
    storage.CheckAllCommitted();
}

TEST_F(PageManagerTest, CacheLimitFollowsAvailableMemory) {
    // Needs a manager of its own because the fixture overrides the limit with 100. The computed
    // value depends on the machine, so only its bounds can be checked.
    MapPageManager fresh;
    EXPECT_GT(fresh.CacheLimit(), 0);
    EXPECT_LE(fresh.CacheLimit(), TZODPageManager::MaxCacheLimit);
    EXPECT_FALSE(fresh.MultiUser());
    EXPECT_FALSE(fresh.NoChecks());
    EXPECT_EQ(fresh.DataSize(), 24);
    EXPECT_EQ(fresh.GetTotalPageCount(), 0);
}

} // namespace
} // namespace zod
