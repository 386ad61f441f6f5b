// The single-instance test: one running copy of the program per user and
// name. The first copy holds a lock file for the life of its process and
// listens on a local socket beside it; a later copy finds the lock taken,
// connects to the socket to ask the first copy to come forward, and ends.
//
// Files, in the user's runtime folder ($XDG_RUNTIME_DIR, else a private
// "quillory-<uid>" folder in the temporary folder), named after the name
// given: its letters, digits, '.', '-' and '_' (other characters become
// '_', at most 48 of them), '-', 16 hex digits of a hash of the exact name,
// then ".lock" (the lock file, never removed: removing a lock file that
// another process may be opening would let two copies run) or ".sock" (the
// socket, replaced by each new first copy and removed when it ends).
//
// The lock is an open-file-description lock on byte 0 of the lock file: the
// operating system releases it when the process ends in any way, and a
// second lock from another open of the file fails, also in the same
// process. A connection to the socket is the whole request; nothing is sent.
//
// The first copy's program watches ListenHandle with its event loop and
// calls ServeRequests when it is readable; ServeRequests runs the handler
// set with SetBringForwardHandler once per request. One user-interface
// thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {

// The lock file and socket paths for `name` in `folder` (the runtime
// folder when empty); `suffix` is ".lock" or ".sock". Does not touch the
// file system except to create the private runtime folder when needed.
std::string SingleInstancePath(std::string_view name, std::string_view suffix, std::string_view folder = {});

class SingleInstanceLock {
public:
    // Takes the lock for `name` in `folder` (the runtime folder when empty)
    // and listens on the socket. Answers nullptr when another copy holds the
    // lock. When the socket cannot be made (a path too long, a folder that
    // refuses it), the lock is held all the same and no request arrives.
    // Raises EInOutError "Cannot create file ..." when the lock file cannot
    // be opened or created, and "Cannot lock file ..." when the lock fails
    // for another reason than being held.
    static std::unique_ptr<SingleInstanceLock> TryAcquire(std::string_view name, std::string_view folder = {});

    // Stops listening, removes the socket and releases the lock. In a
    // forked child the socket file is left alone: it is the parent's.
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // The listening socket's descriptor, -1 when there is none; readable
    // when a later copy asks this one to come forward.
    int ListenHandle() const noexcept { return listenFd_; }
    const std::string& LockPath() const noexcept { return lockPath_; }
    const std::string& SocketPath() const noexcept { return socketPath_; }

    // The program's reaction to a request: bring its main window forward
    // (restore it when minimised). Nothing when no handler is set.
    void SetBringForwardHandler(std::function<void()> handler) { bringForward_ = std::move(handler); }

    // Accepts every request waiting now, without blocking, and runs the
    // handler once per request; answers the number of requests.
    int ServeRequests();
    // Waits up to `timeout` for a request, then serves as ServeRequests;
    // answers the number of requests (0 after the timeout).
    int WaitAndServe(std::chrono::milliseconds timeout);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // For TryAcquire only (Key is private).
    SingleInstanceLock(Key, int lockFd, std::string lockPath) : lockFd_(lockFd), lockPath_(std::move(lockPath)) {}

private:
    void Listen(std::string socketPath);

    int lockFd_ = -1;
    int listenFd_ = -1;
    int ownerPid_ = 0; // the process that made the socket
    std::string lockPath_;
    std::string socketPath_;
    std::function<void()> bringForward_;
};

// Asks the copy that holds the lock for `name` to come forward; answers
// whether its socket took the request (false when it does not listen yet
// or any more). Never raises.
bool AskRunningInstanceToComeForward(std::string_view name, std::string_view folder = {});

// The program's single-instance test. When no other copy holds the lock
// for `name`, takes it, keeps it for the life of the process (see
// HeldInstanceLock) and answers false; when the lock cannot be made at all,
// also answers false, so that the program runs. When another copy holds it,
// asks that copy to come forward and answers true, whether or not the copy
// could be reached. A later call in the same process answers true.
bool AnotherInstanceRuns(std::string_view name, std::string_view folder = {});

// The lock that AnotherInstanceRuns keeps for the process, nullptr when none.
SingleInstanceLock* HeldInstanceLock();
// Lets go of that lock (for tests, and before the process ends).
void ReleaseHeldInstanceLock();

} // namespace platform::ui
