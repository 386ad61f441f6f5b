// The notice of a save that waits for another process's lock: silent for
// the first half second of the database's clock, then shown once with the
// other running sessions named and polled for Cancel at every attempt; a
// Cancel ends the wait and is told to the error handler once; and whom the
// message names, from the presence files beside the database.
#include "datamodel/lock_wait_notice.h"

#include "datamodel/session_presence.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

constexpr const char* kShown = "ShowLockWait(Waiting for ANN on DESK-1 to finish their work...)";

TEST(LockWaitNoticeTest, ShowsAfterHalfASecondAndPollsItsCancel) {
    struct Case {
        const char* name;
        std::vector<uint32_t> waits; // the engine's reports, in ms of its clock
        int cancelAtPoll;            // 0: never
        std::vector<bool> answers;
        std::vector<std::string> calls; // after WaitOver
        bool cancelled;
    };
    const Case cases[] = {
        {"over before half a second: nothing shown", {0, 40, 480, 499}, 0, {true, true, true, true}, {}, false},
        {"at half a second: shown once, polled at each attempt",
         {0, 499, 500, 540},
         0,
         {true, true, true, true},
         {kShown, "PollLockWaitCancel", "PollLockWaitCancel", "HideLockWait"},
         false},
        {"a late first report shows at once", {900}, 0, {true}, {kShown, "PollLockWaitCancel", "HideLockWait"}, false},
        {"Cancel: the wait gives up and asks no more",
         {0, 500, 540, 580},
         2,
         {true, true, false, false},
         {kShown, "PollLockWaitCancel", "PollLockWaitCancel", "HideLockWait"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMainWindow main;
        main.CancelLockWaitAtPoll(c.cancelAtPoll);
        TLockWaitNotice notice(main, [] { return std::string("ANN on DESK-1"); });
        std::vector<bool> answers;
        for (uint32_t waited : c.waits) answers.push_back(notice.StillWaiting(waited));
        notice.WaitOver();
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(main.Calls(), c.calls);
        EXPECT_EQ(notice.TakeCancelled(), c.cancelled);
        EXPECT_FALSE(notice.TakeCancelled()) << "told once";
    }
}

TEST(LockWaitNoticeTest, ACancelBelongsToItsOwnWaitOnly) {
    RecordingMainWindow main;
    main.CancelLockWaitAtPoll(1);
    TLockWaitNotice notice(main, [] { return std::string("ANN on DESK-1"); });
    EXPECT_FALSE(notice.StillWaiting(600));
    notice.WaitOver();
    // The next wait, not cancelled, is not taken for the earlier one.
    EXPECT_TRUE(notice.StillWaiting(0));
    EXPECT_TRUE(notice.StillWaiting(600));
    notice.WaitOver();
    EXPECT_FALSE(notice.TakeCancelled());
}

TEST(LockWaitNoticeTest, NamesTheOtherRunningSessions) {
    struct Session {
        const char* guid;
        SessionPresenceOwner owner;
    };
    constexpr const char* kOwn = "{00000000-0000-4000-8000-000000000001}";
    struct Case {
        const char* name;
        std::vector<Session> running;
        std::string expected;
    };
    const Case cases[] = {
        {"nobody found", {}, "another user"},
        {"only this run", {{kOwn, {"ME", "DESK-0"}}}, "another user"},
        {"one other", {{kOwn, {"ME", "DESK-0"}}, {"{00000000-0000-4000-8000-000000000002}", {"ANN", "DESK-1"}}},
         "ANN on DESK-1"},
        {"several others",
         {{"{00000000-0000-4000-8000-000000000002}", {"ANN", "DESK-1"}},
          {"{00000000-0000-4000-8000-000000000003}", {"BOB", "DESK-2"}},
          {"{00000000-0000-4000-8000-000000000004}", {"CY", "DESK-3"}}},
         "ANN on DESK-1, BOB on DESK-2 or CY on DESK-3"},
        {"a file without a machine", {{"{00000000-0000-4000-8000-000000000002}", {"ANN", ""}}}, "ANN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempDir folder;
        const std::string database = folder.File("RA2024.zod");
        std::vector<std::unique_ptr<TSessionPresence>> held;
        for (const Session& session : c.running) {
            held.push_back(std::make_unique<TSessionPresence>());
            held.back()->Hold(database, session.guid, session.owner);
        }
        EXPECT_EQ(LockWaitHolderText(database, kOwn), c.expected);
    }
    EXPECT_EQ(LockWaitMessage("ANN on DESK-1"), "Waiting for ANN on DESK-1 to finish their work...");
}

} // namespace
} // namespace datamodel::testing
