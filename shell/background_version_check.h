// BackgroundVersionCheck: the version check (version_check.h) run beside
// the user-interface thread, so that a slow or silent server never freezes
// a window. Start hands the request to a worker thread, which asks the
// server through the client it was given; the answer comes back through
// this object's event queue, on the user-interface thread, to the handler
// given to Start.
//
// At most one check is in flight per object: Start refuses a second one
// until the answer of the first was handled (or dropped).
//
// The object belongs to the window that runs the check (a member or a Qt
// child). Cancel, or the object's end, drops the answer of the check in
// flight: its handler never runs, so a window that closed is not touched
// by a late answer. The end also asks the request to stop (the libcurl
// client gives up within about a second) and waits for the worker, so the
// client must outlive this object only, never a detached thread.
//
// The requests of all checks pass through their clients one at a time (a
// client serves one thread at a time). User-interface thread only, apart
// from the worker inside.
#pragma once

#include "platform/http/http_client.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace shell {

class BackgroundVersionCheck : public QObject {
public:
    struct Answer {
        // false: the request failed (no network, refused, time-out, an
        // answer that is no version), and Failure holds the client's
        // message; true: Newest is FetchNewestVersion's answer.
        bool Reached = false;
        std::string Newest;
        std::string Failure;
    };
    // Runs on the user-interface thread. It should end its own errors
    // (platform::ui::RunGuarded); one that leaves it reaches the
    // application's last-resort guard.
    using AnswerHandler = std::function<void(const Answer& answer)>;

    explicit BackgroundVersionCheck(QObject* parent = nullptr);
    // Drops the answer in flight, asks its request to stop and waits for
    // the worker.
    ~BackgroundVersionCheck() override;
    BackgroundVersionCheck(const BackgroundVersionCheck&) = delete;
    BackgroundVersionCheck& operator=(const BackgroundVersionCheck&) = delete;

    // Asks `url` (VersionCheckUrl(), taken by the caller on this thread)
    // for the newest version through `client`, with `options` (their stop
    // token is replaced by this object's). False, and nothing started,
    // while a check is in flight. `client` must outlive this object.
    bool Start(platform::http::HttpClient& client, std::string_view url,
               const platform::http::HttpRequestOptions& options, AnswerHandler onAnswer);
    // A check was started and its answer is neither handled nor dropped.
    bool Running() const noexcept { return running_; }
    // Drops the answer of the check in flight and asks its request to
    // stop; the worker ends on its own. Nothing when none is in flight.
    void Cancel();

private:
    void Deliver(uint64_t check, const Answer& answer);

    bool running_ = false;
    uint64_t check_ = 0;
    AnswerHandler onAnswer_;
    std::jthread worker_;
};

} // namespace shell
