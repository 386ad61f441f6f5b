// TZODPageManager checked against a simple model: thousands of random
// operations (read, change, hold, add, free, apply, cancel) by three
// sessions over the std::map storage double with a small cache, compared
// after every step with a model of the stored images and each session's
// private images. The model knows nothing of lists or stamps: it says what
// each session must see, what the storage must hold, and which calls must
// be refused.
#include "engine/storage/pages/page_manager.h"

#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace zod {
namespace {

using testing::MapPageManager;
using testing::Scribble;

// Each step draws a session and an operation, runs it on the real manager and books the expected
// effect in plain maps, so a refusal or an image the maps did not foresee fails the test. A change
// moves from a held page to the session's private images on release, and from there to the common
// stored images on apply; cancel drops the private ones. An apply also makes other sessions' holds
// of the old shared copy stale. Whether a call must be refused is worked out before the call, and
// a refused call leaves the model as it was.
constexpr uint16_t kType = 12;
// Run picks an entry with Pick(3), so that number has to follow the length of this array.
constexpr int32_t kSessions[] = {0, 1, TZODPageManager::SystemSessionID};

// The one page a session may keep across steps. Its origin decides which calls are refused
// meanwhile: a shared hold blocks other sessions and the holder's apply, a changed-page hold
// blocks the holder's apply and cancel.
struct Held {
    TZODPage* page = nullptr;
    int32_t pageNo = -1;
    bool fromShared = false; // else from the session's changed pages
    bool stale = false;      // the cache dropped it while held
    std::optional<uint8_t> fill; // changed while held
};

struct SessionModel {
    std::map<int32_t, uint8_t> privateFill; // changed, not applied
    // Kept in call order, as is freed, because CheckInvariants compares both element by element
    // with the session record's arrays.
    std::vector<int32_t> added;
    std::vector<int32_t> freed;
    std::optional<Held> held;
};

class PageCacheModel {
public:
    // Page n starts with fill n + 1, so the ten pages differ from each other and from a
    // zero-filled image. The model and the storage double must start out equal.
    explicit PageCacheModel(uint32_t seed) : random_(seed) {
        for (int32_t n = 0; n < 10; ++n) {
            stored_[n] = static_cast<uint8_t>(n + 1);
            storage_.Store(n, kType, static_cast<uint8_t>(n + 1));
        }
        // Four is well below the ten stored pages, so reads keep pushing the cache past its limit.
        // The model needs no rule for that, as dropping an unused clean copy must not show.
        storage_.SetCacheLimit(4);
    }

    void Run(int steps) {
        // Stops at the first failure: once model and manager disagree, later mismatches would only
        // be consequences of it.
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            step_ = step;
            const int32_t s = kSessions[Pick(3)];
            // The case labels are weights out of 20: reads get 5, writes 4, a free only 1, and the
            // default takes 18 and 19 for cancel.
            switch (Pick(20)) {
            case 0: case 1: case 2: case 3: case 4: Read(s); break;
            case 5: case 6: case 7: case 8: Write(s); break;
            case 9: case 10: Hold(s); break;
            case 11: case 12: ReleaseHeld(s); break;
            case 13: case 14: Add(s); break;
            case 15: Free(s); break;
            case 16: case 17: Apply(s); break;
            default: Cancel(s); break;
            }
            CheckInvariants();
        }
        // All holds go before the first apply, since a live hold would get that apply refused. A
        // release can also turn a held change into a private one, which the apply then has to
        // store.
        for (int32_t s : kSessions) ReleaseHeld(s);
        for (int32_t s : kSessions) Apply(s);
        CheckInvariants();
        storage_.CheckAllCommitted();
    }

private:
    // Uses the raw generator output with a modulo, so a seed replays the same steps on every
    // standard library. Adding or removing a draw anywhere changes the whole sequence after it.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    // Yields 1 to 255. Zero is left out because the storage double zero-fills new pages, and a
    // lost write could then pass for a correct one.
    uint8_t NewFill() { return static_cast<uint8_t>(1 + Pick(255)); }
    // Creates the session's entry on first use. References to it stay valid while other sessions
    // are added, as std::map does not move its elements.
    SessionModel& Of(int32_t s) { return sessions_[s]; }

    // A page `s` may touch: stored or added by itself, not doomed by others.
    std::optional<int32_t> VisiblePage(int32_t s) {
        std::vector<int32_t> candidates;
        // The count test comes first so that doomed_[n] is read only for existing keys and never
        // inserts one. A page the session freed itself stays a candidate until its apply.
        for (const auto& [n, fill] : stored_)
            if (!doomed_.count(n) || doomed_[n] == s) candidates.push_back(n);
        // Added pages are not in stored_ before the apply, so no number gets into the list twice.
        for (int32_t n : Of(s).added) candidates.push_back(n);
        if (candidates.empty()) return std::nullopt;
        return candidates[static_cast<size_t>(Pick(static_cast<int>(candidates.size())))];
    }

    // Another session holds the shared copy `s` would get.
    bool BlockedByOther(int32_t s, int32_t n) {
        // A session with its own changed copy is served from that one, so holds on the shared copy
        // do not matter to it.
        if (Of(s).privateFill.count(n)) return false;
        for (auto& [t, m] : sessions_)
            if (t != s && m.held && m.held->pageNo == n && m.held->fromShared && !m.held->stale) return true;
        return false;
    }

    // A stale hold does not count: the next GetPage for that number must return another image than
    // the one still held.
    bool HoldsLive(int32_t s, int32_t n) {
        const auto& h = Of(s).held;
        return h && h->pageNo == n && !h->stale;
    }

    // The newest image wins: the change on the live hold, then the private image, then the stored
    // one. With stored 4, private 9 and a held change to 20, the session must see 20; after a
    // cancel without a hold it sees 4 again.
    uint8_t Expected(int32_t s, int32_t n) {
        SessionModel& m = Of(s);
        if (HoldsLive(s, n) && m.held->fill) return *m.held->fill;
        auto it = m.privateFill.find(n);
        return it != m.privateFill.end() ? it->second : stored_.at(n);
    }

    void ExpectFill(const TZODPage* page, uint8_t fill, const char* what) {
        for (int32_t i = 0; i < page->DataSize(); ++i)
            if (page->DataArea()[i] != fill) {
                ADD_FAILURE() << "step " << step_ << " " << what << ": page " << page->PageNo() << " byte " << i
                              << " is " << int{page->DataArea()[i]} << ", expected " << int{fill};
                // One report per page is enough; a wrong image would otherwise give a failure for
                // each of its 24 data bytes.
                return;
            }
    }

    // Takes page n for s as the model predicts; nullptr when refused.
    TZODPage* Take(int32_t s, int32_t n) {
        const bool blocked = BlockedByOther(s, n);
        TZODPage* page = nullptr;
        try {
            // The third argument is drawn at random, so the same expectations must hold for both
            // of its values.
            page = storage_.GetPage(s, n, Pick(2) == 0, kType);
        } catch (const EZODException& e) {
            EXPECT_TRUE(blocked) << "step " << step_ << ": unexpected " << e.what();
            EXPECT_EQ(e.NativeError(), kErrPageUsedByOtherSession) << "step " << step_;
            return nullptr;
        }
        EXPECT_FALSE(blocked) << "step " << step_ << ": session " << s << " got page " << n << " held by another";
        // Taking a page the session already holds must give the same object, which is why Write
        // can book its change on the hold.
        if (HoldsLive(s, n)) {
            EXPECT_EQ(page, Of(s).held->page) << "step " << step_;
        }
        ExpectFill(page, Expected(s, n), "read");
        return page;
    }

    void Read(int32_t s) {
        auto n = VisiblePage(s);
        if (!n) return;
        if (TZODPage* page = Take(s, *n)) storage_.ReleasePage(page);
    }

    void Write(int32_t s) {
        auto n = VisiblePage(s);
        if (!n) return;
        TZODPage* page = Take(s, *n);
        if (page == nullptr) return;
        const uint8_t fill = NewFill();
        Scribble(page, fill);
        storage_.ReleasePage(page);
        if (HoldsLive(s, *n)) Of(s).held->fill = fill; // still held: the change waits for that release
        else Of(s).privateFill[*n] = fill;
    }

    void Hold(int32_t s) {
        SessionModel& m = Of(s);
        if (m.held) return;
        auto n = VisiblePage(s);
        if (!n) return;
        // Read before Take, from the model alone: without a private image the page has to come
        // from the shared cache.
        const bool fromShared = m.privateFill.count(*n) == 0;
        TZODPage* page = Take(s, *n);
        if (page == nullptr) return;
        m.held = Held{page, *n, fromShared, false, std::nullopt};
        if (Pick(2) == 0) {
            m.held->fill = NewFill();
            Scribble(page, *m.held->fill);
        }
    }

    void ReleaseHeld(int32_t s) {
        SessionModel& m = Of(s);
        if (!m.held) return;
        // Copied because the reset below destroys the original, while the page pointer and fill
        // are still needed.
        Held h = *m.held;
        m.held.reset();
        storage_.ReleasePage(h.page);
        // Changes made on a stale page are lost, so they never become a private image.
        if (!h.stale && h.fill) m.privateFill[h.pageNo] = *h.fill;
    }

    void Add(int32_t s) {
        std::set<int32_t> allocated;
        for (const auto& [n, fill] : stored_) allocated.insert(n);
        for (auto& [t, m] : sessions_) allocated.insert(m.added.begin(), m.added.end());
        // The lowest number neither stored nor added by any session. Freed pages stay in stored_
        // until applied, so their numbers are not reused yet: with 0 to 9 stored and 10 added by
        // one session, the next add gets 11, even if 3 is waiting to be freed.
        int32_t expected = 0;
        while (allocated.count(expected)) ++expected;

        TZODPage* page = storage_.AddPage(s, kType);
        EXPECT_EQ(page->PageNo(), expected) << "step " << step_;
        const uint8_t fill = NewFill();
        Scribble(page, fill);
        storage_.ReleasePage(page);
        Of(s).privateFill[page->PageNo()] = fill;
        Of(s).added.push_back(page->PageNo());
    }

    void Free(int32_t s) {
        std::vector<int32_t> candidates;
        for (const auto& [n, fill] : stored_) {
            // A page already freed by any session, this one included, is no candidate, so no page
            // is freed twice.
            bool touchedByOthers = doomed_.count(n) != 0;
            for (auto& [t, m] : sessions_)
                if (t != s && (m.privateFill.count(n) || (m.held && m.held->pageNo == n))) touchedByOthers = true;
            if (!touchedByOthers) candidates.push_back(n);
        }
        if (candidates.empty()) return;
        const int32_t n = candidates[static_cast<size_t>(Pick(static_cast<int>(candidates.size())))];
        storage_.FreePage(s, n);
        Of(s).freed.push_back(n);
        // The page stays in stored_, as the storage must keep it until the apply; the mark only
        // hides it from other sessions.
        doomed_[n] = s;
    }

    // Holders of shared copies of page n other than s lose them.
    void StaleOthers(int32_t s, int32_t n) {
        // Holders of their own changed copy keep it. A typical stale hold: session 0 changes page
        // 3, session 1 then holds the shared copy, and session 0 applies.
        for (auto& [t, m] : sessions_)
            if (t != s && m.held && m.held->pageNo == n && m.held->fromShared) m.held->stale = true;
    }

    void Apply(int32_t s) {
        SessionModel& m = Of(s);
        int32_t expectedError = 0;
        // A live shared hold refuses the apply whatever page it is. A live hold of a changed page
        // refuses it too, unless the session freed that page, since then there is nothing to
        // write. Stale holds do not count.
        if (m.held && !m.held->stale) {
            const bool freedBySelf = std::count(m.freed.begin(), m.freed.end(), m.held->pageNo) != 0;
            if (m.held->fromShared) expectedError = kErrSessionPagesNotReleased;
            else if (!freedBySelf) expectedError = kErrApplyPageInUse;
        }
        try {
            storage_.ApplyChanges(s);
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), expectedError) << "step " << step_ << ": " << e.what();
            return;
        }
        EXPECT_EQ(expectedError, 0) << "step " << step_ << ": apply of session " << s << " not refused";
        // Freed pages go first: one that was also changed must lose its private image here, or the
        // loop below would put it back into stored_.
        for (int32_t n : m.freed) {
            stored_.erase(n);
            doomed_.erase(n);
            m.privateFill.erase(n);
            StaleOthers(s, n);
            if (m.held && m.held->pageNo == n) m.held->stale = true; // its changed copy is gone
        }
        // Added pages enter stored_ here as well, because Add gave each a private image. If two
        // sessions changed the same page, the later apply wins.
        for (const auto& [n, fill] : m.privateFill) {
            stored_[n] = fill;
            StaleOthers(s, n);
        }
        m.privateFill.clear();
        m.added.clear();
        m.freed.clear();
        CheckStorage();
    }

    void Cancel(int32_t s) {
        SessionModel& m = Of(s);
        // Only a live hold of a changed page stands in the way. A shared hold survives the cancel
        // along with its fill, which becomes a private change when it is released.
        const bool refused = m.held && !m.held->stale && !m.held->fromShared;
        try {
            storage_.CancelChanges(s);
        } catch (const EZODException& e) {
            EXPECT_TRUE(refused) << "step " << step_ << ": " << e.what();
            EXPECT_EQ(e.NativeError(), kErrCancelPageInUse);
            return;
        }
        EXPECT_FALSE(refused) << "step " << step_ << ": cancel of a held changed page not refused";
        // The pages become visible to the other sessions again.
        for (int32_t n : m.freed) doomed_.erase(n);
        m.privateFill.clear();
        m.added.clear();
        m.freed.clear();
        CheckStorage();
    }

    void CheckStorage() {
        // The storage double allocates added pages at once, while stored_ gets them on apply, so
        // the pending ones of all sessions are subtracted.
        ASSERT_EQ(storage_.stored.size() - AddedCount(), stored_.size()) << "step " << step_;
        for (const auto& [n, fill] : stored_) {
            ASSERT_EQ(storage_.stored.count(n), 1u) << "step " << step_ << " page " << n;
            EXPECT_EQ(storage_.StoredFill(n), fill) << "step " << step_ << " page " << n;
        }
    }

    static std::vector<int32_t> Numbers(const TZODIntegerArray& numbers) {
        return std::vector<int32_t>(numbers.Items(), numbers.Items() + numbers.Count());
    }

    size_t AddedCount() {
        size_t count = 0;
        for (auto& [t, m] : sessions_) count += m.added.size();
        return count;
    }

    // The pages of `list` in ascending page number, each found under its
    // number, no number twice, and as many in use order.
    std::vector<TZODPage*> PagesOf(const TZODSortedPageList& list) {
        std::vector<TZODPage*> pages;
        list.SortedPages(pages);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(static_cast<int32_t>(pages.size()), list.Count()) << "step " << step_;
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i]->List(), &list) << "step " << step_;
            EXPECT_EQ(list.Find(pages[i]->PageNo()), pages[i]) << "step " << step_;
            if (i > 0) {
                EXPECT_LT(pages[i - 1]->PageNo(), pages[i]->PageNo()) << "step " << step_ << ": number twice";
            }
        }
        size_t used = 0;
        for (TZODPage* page = list.LeastRecentlyUsed(); page != nullptr; page = list.NextMoreRecent(*page)) ++used;
        EXPECT_EQ(used, pages.size()) << "step " << step_;
        return pages;
    }

    void CheckInvariants() {
        for (const TZODPage* page : PagesOf(storage_.SharedPages())) {
            ASSERT_EQ(stored_.count(page->PageNo()), 1u) << "step " << step_ << ": cached page not stored";
            // A page in use may already carry a change that is not released yet, so only unused
            // copies must be clean and equal to the stored image.
            if (page->UseCount() == 0) {
                EXPECT_FALSE(page->IsDirty()) << "step " << step_;
                ExpectFill(page, stored_.at(page->PageNo()), "shared copy");
            }
        }
        int32_t detached = 0;
        for (auto& [s, m] : sessions_) {
            TZODPageSessionRecord* record = storage_.FindSession(s);
            // A session without a record is fine as long as the model has no pending work for it.
            if (record == nullptr) {
                EXPECT_TRUE(m.privateFill.empty() && m.added.empty() && m.freed.empty()) << "step " << step_;
                continue;
            }
            std::vector<int32_t> keys;
            for (const TZODPage* page : PagesOf(record->ChangedPages)) {
                keys.push_back(page->PageNo());
                EXPECT_TRUE(page->IsDirty()) << "step " << step_;
                auto it = m.privateFill.find(page->PageNo());
                // A live hold may be ahead of the private image, which is updated only on release,
                // so its bytes are not compared here.
                if (it != m.privateFill.end() && !HoldsLive(s, page->PageNo())) ExpectFill(page, it->second, "private");
            }
            std::vector<int32_t> expectedKeys;
            for (const auto& [n, fill] : m.privateFill) expectedKeys.push_back(n);
            // Both sides are in ascending page number, one from the sorted list and the other from
            // the map.
            EXPECT_EQ(keys, expectedKeys) << "step " << step_ << " session " << s;
            EXPECT_EQ(Numbers(record->AddedPages), m.added) << "step " << step_;
            EXPECT_EQ(Numbers(record->FreedPages), m.freed) << "step " << step_;
            const bool sharedHold = m.held && m.held->fromShared && !m.held->stale;
            // At most 1, since Read, Write and Add release their page within the step and only a
            // hold outlasts it.
            EXPECT_EQ(record->SharedPagesInUse, sharedHold ? 1 : 0) << "step " << step_ << " session " << s;
            if (m.held && m.held->stale) ++detached;
        }
        // A dropped page must be kept by the manager until its holder releases it, so there is one
        // detached page for each stale hold.
        EXPECT_EQ(storage_.DetachedPageCount(), detached) << "step " << step_;
    }

    MapPageManager storage_;
    std::mt19937 random_;
    // The applied state every session shares; pages added but not yet applied are missing here.
    std::map<int32_t, uint8_t> stored_;
    std::map<int32_t, SessionModel> sessions_;
    std::map<int32_t, int32_t> doomed_; // page freed (not yet applied) -> session
    int step_ = 0;
};

TEST(PageManagerModelTest, RandomOperationsOfThreeSessionsMatchTheModel) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        PageCacheModel model(seed);
        model.Run(3000);
        // Skips the remaining seeds, so the log ends with the seed and step that failed.
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
} // namespace zod
