// A second run of the program beside a test: a child made by fork() that
// takes hold of something on a file the test shares with it (its session
// row, an active client), tells the test that it holds it, keeps it until
// the test releases it, and then reports what it sees. The child runs only
// the work it is given and ends with _exit (see ForkedChild in
// process_runner.h): no test teardown, no destructors of the test's objects,
// nothing of the test framework. A child that ends before it holds makes
// the test fail with how it ended instead of waiting; one still held when
// the object goes is killed and reaped.
//
// Usage, on the test's thread:
//   qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
//       ... take hold ...
//       holder.HoldUntilReleased();
//       return std::string(what the child sees now);
//   });
//   ASSERT_TRUE(other.WaitUntilHeld());
//   ... the test's checks while the child holds ...
//   EXPECT_TRUE(qytest::EndedWith(other.Release(), "expected report"));
#pragma once

#include "tests/engine/storage/disk/process_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qytest {

class SecondProcess {
public:
    // The child's side of the handshake, handed to its work.
    class Holder {
    public:
        // Tells the test that this process holds what it came for, then
        // waits until the test releases it (or ends). Call it once.
        void HoldUntilReleased();

    private:
        friend class SecondProcess;
        int readyFd_ = -1;                           // the ready pipe's write end, in the child
        zod::testing::StartGate* release_ = nullptr; // opened by the parent
    };

    // The child's work: takes hold, calls HoldUntilReleased, and returns its
    // report. An exception ends the child with code 99 and its text as the
    // report.
    using Work = std::function<std::string(Holder& holder)>;

    // Forks the child, which runs `work` and ends. Make it while this
    // process holds no storage object of the shared file.
    explicit SecondProcess(const Work& work);
    // Kills a child that was not released and reaps it.
    ~SecondProcess();
    SecondProcess(const SecondProcess&) = delete;
    SecondProcess& operator=(const SecondProcess&) = delete;

    // Waits until the child holds. Fails, with how the child ended, when it
    // could not be made or ended first (the child is reaped then).
    ::testing::AssertionResult WaitUntilHeld();

    // Lets the child go on and waits for its end: its exit code or signal
    // and its report.
    zod::testing::ChildEnd Release();

private:
    int readyFds_[2] = {-1, -1};
    zod::testing::StartGate release_;
    Holder holder_;
    std::unique_ptr<zod::testing::ForkedChild> child_;
};

// Succeeds when the child exited with code 0 and reported `report`;
// otherwise says how it ended and what it reported.
::testing::AssertionResult EndedWith(const zod::testing::ChildEnd& end, std::string_view report);

} // namespace qytest
