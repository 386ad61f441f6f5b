// The single-instance test: one running copy of the program per user and
// name. The first copy holds a QLockFile for the life of its process and
// listens on a QLocalServer socket beside it; a later copy finds the lock
// taken, connects to the socket to ask the first copy to come forward, and
// ends. The first copy's main window then comes back from minimised to the
// state it had before (normal or maximised), raised and active.
//
// Files, in the user's runtime folder ($XDG_RUNTIME_DIR, else a private
// "quillory-<uid>" folder in the temporary folder), named after the name
// given: its letters, digits, '.', '-' and '_' (other characters become
// '_', at most 48 of them), '-', 16 hex digits of a hash of the exact name,
// then ".lock" (the lock file: QLockFile's, holding the owner's process id;
// removed when the lock is let go) or ".sock" (the socket, replaced by each
// new first copy and removed when it ends).
//
// The lock file is never considered stale by its age (staleLockTime 0): a
// lock file is taken over only when no process holds it any more, either
// because the process it names has died or because the file's own locks
// are free (removeStaleLockFile), so a copy killed in any way does not keep
// the next start from running. A connection to the socket is the whole
// request; nothing is sent.
//
// Take the lock after the QApplication is made, so that its event loop can
// serve requests (WatchSingleInstance); ServeRequests and WaitAndServe work
// without an event loop. Qt's user-interface thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QLocalServer;
class QLockFile;
class QObject;
class QWidget;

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
    // be made for another reason than being held.
    static std::unique_ptr<SingleInstanceLock> TryAcquire(std::string_view name, std::string_view folder = {});

    // Stops listening, removes the socket and lets go of the lock (its file
    // goes). In a forked child both are left alone: they are the parent's.
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // The listening socket's descriptor, -1 when there is none.
    int ListenHandle() const noexcept;
    const std::string& LockPath() const noexcept { return lockPath_; }
    const std::string& SocketPath() const noexcept { return socketPath_; }

    // The program's reaction to a request: bring its main window forward.
    // Nothing when no handler is set.
    void SetBringForwardHandler(std::function<void()> handler) { bringForward_ = std::move(handler); }

    // Takes every request waiting now, without blocking, and runs the
    // handler once per request; answers the number of requests.
    int ServeRequests();
    // Waits up to `timeout` for a request, then serves as ServeRequests;
    // answers the number of requests (0 after the timeout).
    int WaitAndServe(std::chrono::milliseconds timeout);

    // The server, for the event loop's watch (nullptr without a socket).
    QLocalServer* Server() const noexcept { return server_.get(); }

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // For TryAcquire only (Key is private).
    SingleInstanceLock(Key, std::unique_ptr<QLockFile> lock, std::string lockPath);

private:
    void Listen(std::string socketPath);

    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    long ownerPid_ = 0; // the process that took the lock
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

// Restores `window` to its normal or maximised state when minimised, and
// brings it to the front.
void BringWindowForward(QWidget& window);

// Serves `lock`'s requests from the event loop with BringWindowForward on
// `window`, for as long as the returned watcher lives (it must not outlive
// the lock or the window). A lock without a socket gives a watcher that
// never fires.
std::unique_ptr<QObject> WatchSingleInstance(SingleInstanceLock& lock, QWidget& window);

} // namespace platform::ui
