// The single-instance lock between real processes: a second copy asks the
// first to come forward and is told that a copy runs; the lock goes with
// the process that held it, however it ends; and a copy that holds the lock
// without listening yet still turns a second copy away.
#include "platform/widgets/qt_single_instance.h"

#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"
#include "platform/widgets/qt_text.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::ui {
namespace single_instance_test {
namespace {

using namespace std::chrono_literals;

// Long enough for any loaded machine; the waits end as soon as the other
// process has acted.
constexpr auto kProcessTimeout = 20s;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = GetTempPath() + "qy_single_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        name_ = "QUILLORY - Taxform Preparation for 2024 / test " + std::to_string(::getpid());
    }
    void TearDown() override {
        ReleaseHeldInstanceLock();
        std::filesystem::remove_all(folder_);
    }

    // Runs `body` in a forked copy of this process, whose exit code is
    // body's answer (98 when it raised). The child leaves with _exit, so
    // nothing of this process (the held lock included) is cleaned up by it.
    static pid_t Fork(const std::function<int()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 98;
            try {
                code = body();
            } catch (...) {
            }
            ::_exit(code);
        }
        return pid;
    }

    // The exit code of child `pid`, -1 when it did not exit normally.
    static int ExitCode(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string folder_;
    std::string name_;
};

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToComeForward) {
    ASSERT_FALSE(AnotherInstanceRuns(name_, folder_));
    SingleInstanceLock* held = HeldInstanceLock();
    ASSERT_NE(held, nullptr);
    ASSERT_GE(held->ListenHandle(), 0);
    int broughtForward = 0;
    held->SetBringForwardHandler([&] { ++broughtForward; });

    const pid_t second = Fork([&] { return AnotherInstanceRuns(name_, folder_) ? 1 : 0; });
    ASSERT_GT(second, 0);
    EXPECT_EQ(held->WaitAndServe(kProcessTimeout), 1);
    EXPECT_EQ(ExitCode(second), 1) << "the second copy must be told that a copy runs";
    EXPECT_EQ(broughtForward, 1);
    // Nothing further waits.
    EXPECT_EQ(held->ServeRequests(), 0);
}

// A copy that dies while holding the lock (no clean-up at all, its socket
// file left behind) does not keep a new start from running, and the new
// first copy is reachable through a fresh socket.
TEST_F(SingleInstanceTest, LockEndsWithTheProcessThatHeldIt) {
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t first = Fork([&] {
        const bool another = AnotherInstanceRuns(name_, folder_);
        const char answer = another ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) return 97;
        char never;
        return static_cast<int>(::read(hold[0], &never, 1)); // blocks until killed
    });
    ASSERT_GT(first, 0);
    pollfd poller{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&poller, 1, static_cast<int>(std::chrono::milliseconds(kProcessTimeout).count())), 1);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'n') << "the child was the first copy";

    EXPECT_TRUE(AnotherInstanceRuns(name_, folder_)) << "while the first copy lives";
    EXPECT_EQ(HeldInstanceLock(), nullptr);

    ::kill(first, SIGKILL);
    EXPECT_EQ(ExitCode(first), -1);
    for (const int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
    EXPECT_TRUE(std::filesystem::exists(SingleInstancePath(name_, ".sock", folder_)));

    ASSERT_FALSE(AnotherInstanceRuns(name_, folder_)) << "the dead copy's lock must be gone";
    SingleInstanceLock* held = HeldInstanceLock();
    ASSERT_NE(held, nullptr);
    int broughtForward = 0;
    held->SetBringForwardHandler([&] { ++broughtForward; });
    const pid_t second = Fork([&] { return AnotherInstanceRuns(name_, folder_) ? 1 : 0; });
    EXPECT_EQ(held->WaitAndServe(kProcessTimeout), 1);
    EXPECT_EQ(ExitCode(second), 1);
    EXPECT_EQ(broughtForward, 1);
}

// Within one process the lock behaves as between two: a second test for
// the same name answers that a copy runs, and reaches the first's handler.
TEST_F(SingleInstanceTest, SecondTestInTheSameProcessFindsTheFirst) {
    ASSERT_FALSE(AnotherInstanceRuns(name_, folder_));
    int broughtForward = 0;
    HeldInstanceLock()->SetBringForwardHandler([&] { ++broughtForward; });
    EXPECT_EQ(SingleInstanceLock::TryAcquire(name_, folder_), nullptr);
    EXPECT_TRUE(AnotherInstanceRuns(name_, folder_));
    EXPECT_EQ(HeldInstanceLock()->ServeRequests(), 1);
    EXPECT_EQ(broughtForward, 1);

    // Another name is another program.
    auto other = SingleInstanceLock::TryAcquire(name_ + " (other)", folder_);
    EXPECT_NE(other, nullptr);
}

// A first copy still starting (lock taken, socket not yet made) cannot be
// reached, and the second copy ends all the same.
TEST_F(SingleInstanceTest, FirstCopyNotListeningYetStillTurnsTheSecondAway) {
    const std::string lockPath = SingleInstancePath(name_, ".lock", folder_);
    QLockFile lock(platform::ui::PathToQString(lockPath));
    lock.setStaleLockTime(0);
    ASSERT_TRUE(lock.tryLock(0));

    const pid_t second = Fork([&] {
        const bool reached = AskRunningInstanceToComeForward(name_, folder_);
        const bool another = AnotherInstanceRuns(name_, folder_);
        return (reached ? 2 : 0) + (another ? 1 : 0);
    });
    EXPECT_EQ(ExitCode(second), 1) << "not reached, but told that a copy runs";
    lock.unlock();

    // Released: this process becomes the first copy.
    EXPECT_FALSE(AnotherInstanceRuns(name_, folder_));
}

// A copy killed after making its lock file but before writing its process
// id leaves a file that names nobody; nothing holds it, so it is taken over.
TEST_F(SingleInstanceTest, LockFileThatNamesNobodyAndIsNotHeldIsTakenOver) {
    const std::string lockPath = SingleInstancePath(name_, ".lock", folder_);
    std::ofstream(lockPath) << "";
    ASSERT_TRUE(std::filesystem::exists(lockPath));
    EXPECT_FALSE(AnotherInstanceRuns(name_, folder_));
    ASSERT_NE(HeldInstanceLock(), nullptr);
}

// When no lock file can be made the program runs as the first copy.
TEST_F(SingleInstanceTest, NoLockFileMeansFirstCopy) {
    const std::string missing = folder_ + "/missing/folder";
    EXPECT_THROW(SingleInstanceLock::TryAcquire(name_, missing), EInOutError);
    EXPECT_FALSE(AnotherInstanceRuns(name_, missing));
    EXPECT_EQ(HeldInstanceLock(), nullptr);
}

TEST_F(SingleInstanceTest, FileNamesAreSafeAndKeepNamesApart) {
    const std::string path = SingleInstancePath("QUILLORY - Taxform Preparation for 2024", ".lock", folder_);
    const std::string file = std::filesystem::path(path).filename().string();
    EXPECT_EQ(file.substr(0, file.size() - 22), "QUILLORY_-_Taxform_Preparation_for_2024");
    EXPECT_EQ(file.substr(file.size() - 5), ".lock");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder_));

    // Names that differ only in characters a file name cannot keep, or in
    // letter case, are different programs.
    EXPECT_NE(SingleInstancePath("a/b", ".lock", folder_), SingleInstancePath("a_b", ".lock", folder_));
    EXPECT_NE(SingleInstancePath("Quillory", ".lock", folder_), SingleInstancePath("QUILLORY", ".lock", folder_));

    // A long name is cut, and still works end to end.
    const std::string longName(300, 'x');
    const std::string longFile = std::filesystem::path(SingleInstancePath(longName, ".sock", folder_)).filename();
    EXPECT_EQ(longFile.size(), 48u + 17u + 5u);
    auto held = SingleInstanceLock::TryAcquire(longName, folder_);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(AskRunningInstanceToComeForward(longName, folder_));
    EXPECT_EQ(held->ServeRequests(), 1);
}

TEST_F(SingleInstanceTest, EndingTheFirstCopyRemovesItsSocket) {
    auto held = SingleInstanceLock::TryAcquire(name_, folder_);
    ASSERT_NE(held, nullptr);
    const std::string socketPath = held->SocketPath();
    EXPECT_TRUE(std::filesystem::exists(socketPath));
    held.reset();
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    EXPECT_FALSE(AskRunningInstanceToComeForward(name_, folder_));
    // The lock file goes with the lock; a new copy takes it.
    EXPECT_FALSE(std::filesystem::exists(SingleInstancePath(name_, ".lock", folder_)));
    EXPECT_NE(SingleInstanceLock::TryAcquire(name_, folder_), nullptr);
}

// Without a folder the files go to the runtime folder, and the test works
// there as anywhere.
TEST_F(SingleInstanceTest, DefaultFolderIsTheRuntimeFolder) {
    ASSERT_FALSE(AnotherInstanceRuns(name_));
    SingleInstanceLock* held = HeldInstanceLock();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->LockPath(), SingleInstancePath(name_, ".lock"));
    int broughtForward = 0;
    held->SetBringForwardHandler([&] { ++broughtForward; });
    EXPECT_TRUE(AnotherInstanceRuns(name_));
    EXPECT_EQ(held->ServeRequests(), 1);
    EXPECT_EQ(broughtForward, 1);
    const std::string lockPath = held->LockPath();
    ReleaseHeldInstanceLock();
    EXPECT_FALSE(std::filesystem::exists(lockPath));
}

// A child of the first copy that ends normally (its exit handlers run)
// must not take the first copy's socket with it.
TEST_F(SingleInstanceTest, ForkedChildLeavesTheParentsSocketAlone) {
    ASSERT_FALSE(AnotherInstanceRuns(name_, folder_));
    const pid_t child = Fork([] {
        ReleaseHeldInstanceLock();
        return 0;
    });
    EXPECT_EQ(ExitCode(child), 0);
    EXPECT_TRUE(AskRunningInstanceToComeForward(name_, folder_));
    EXPECT_EQ(HeldInstanceLock()->ServeRequests(), 1);
}

} // namespace
} // namespace single_instance_test
} // namespace platform::ui
