// The second run of the program beside a test (second_process.h): the fork,
// the ready pipe the child writes one byte to once it holds, the release
// gate it waits on, and the reaping.
#include "tests/support/second_process.h"

#include <cerrno>
#include <string>

#include <unistd.h>

namespace qytest {
namespace {

void SecondProcessClose(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string SecondProcessEndText(const zod::testing::ChildEnd& end) {
    std::string text = end.Exited ? "exit code " + std::to_string(end.ExitCode)
                                  : "signal " + std::to_string(end.Signal);
    return text + ", report \"" + end.Report + "\"";
}

} // namespace

void SecondProcess::Holder::HoldUntilReleased() {
    const char held = 'H';
    while (::write(readyFd_, &held, 1) < 0 && errno == EINTR) {
    }
    SecondProcessClose(readyFd_);
    release_->WaitInChild();
}

SecondProcess::SecondProcess(const Work& work) {
    if (!release_.Valid() || ::pipe(readyFds_) != 0) {
        readyFds_[0] = readyFds_[1] = -1;
        return;
    }
    holder_.readyFd_ = readyFds_[1];
    holder_.release_ = &release_;
    child_ = std::make_unique<zod::testing::ForkedChild>(
        [this, &work](const std::function<void(const std::string&)>& report) {
            SecondProcessClose(readyFds_[0]);
            report(work(holder_));
            return 0;
        });
    // Only the child writes to the ready pipe: its end (or its byte) is
    // what the parent reads.
    SecondProcessClose(readyFds_[1]);
    holder_.readyFd_ = -1;
}

SecondProcess::~SecondProcess() {
    child_.reset();
    SecondProcessClose(readyFds_[0]);
    SecondProcessClose(readyFds_[1]);
}

::testing::AssertionResult SecondProcess::WaitUntilHeld() {
    if (child_ == nullptr || !child_->Started()) {
        return ::testing::AssertionFailure() << "the second process could not be made";
    }
    char held = 0;
    ssize_t n = 0;
    while ((n = ::read(readyFds_[0], &held, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1) return ::testing::AssertionSuccess();
    const zod::testing::ChildEnd end = child_->Wait();
    return ::testing::AssertionFailure() << "the second process ended before it held: " << SecondProcessEndText(end);
}

zod::testing::ChildEnd SecondProcess::Release() {
    release_.Open();
    if (child_ == nullptr) return {};
    return child_->Wait();
}

::testing::AssertionResult EndedWith(const zod::testing::ChildEnd& end, std::string_view report) {
    if (end.Exited && end.ExitCode == 0 && end.Report == report) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the second process ended with " << SecondProcessEndText(end)
                                         << ", expected exit code 0, report \"" << report << "\"";
}

} // namespace qytest
