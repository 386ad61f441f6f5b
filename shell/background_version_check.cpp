// The version check on a worker thread, its answer queued back to the
// user-interface thread (see background_version_check.h).
#include "shell/background_version_check.h"

#include "shell/version_check.h"

#include <QMetaObject>

#include <exception>
#include <mutex>
#include <utility>

namespace shell {

namespace {

// One request at a time through the clients of the checks: a client
// serves one thread at a time, and the windows share the program's one.
std::mutex& VersionRequestMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

BackgroundVersionCheck::BackgroundVersionCheck(QObject* parent) : QObject(parent) {}

BackgroundVersionCheck::~BackgroundVersionCheck() {
    Cancel();
    // std::jthread's end asks the stop again and joins: the request ends
    // within about a second. A queued answer goes with this object.
}

bool BackgroundVersionCheck::Start(platform::http::HttpClient& client, std::string_view url,
                                   const platform::http::HttpRequestOptions& options, AnswerHandler onAnswer) {
    if (running_) return false;
    // A worker of a cancelled check is told to stop already; replacing it
    // waits for its end.
    worker_ = std::jthread();
    running_ = true;
    onAnswer_ = std::move(onAnswer);
    const uint64_t check = ++check_;
    worker_ = std::jthread([this, &client, address = std::string(url), request = options, check](std::stop_token stop) mutable {
        request.Stop = std::move(stop);
        Answer answer;
        try {
            const std::lock_guard lock(VersionRequestMutex());
            answer.Newest = FetchNewestVersion(client, address, request);
            answer.Reached = true;
        } catch (const std::exception& error) {
            answer.Failure = error.what();
        } catch (...) {
            answer.Failure = "Request failed.";
        }
        // Queued to this object: Qt drops the call when the object is gone
        // first, and the end of the object waits for this thread.
        QMetaObject::invokeMethod(
            this, [this, check, answer = std::move(answer)] { Deliver(check, answer); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundVersionCheck::Cancel() {
    if (!running_) return;
    running_ = false;
    onAnswer_ = nullptr;
    worker_.request_stop();
}

void BackgroundVersionCheck::Deliver(uint64_t check, const Answer& answer) {
    // The answer of a cancelled check, overtaken by a newer one.
    if (!running_ || check != check_) return;
    running_ = false;
    // The handler may end this object (its window closes): nothing of it is
    // touched after the call.
    const AnswerHandler onAnswer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    onAnswer(answer);
}

} // namespace shell
