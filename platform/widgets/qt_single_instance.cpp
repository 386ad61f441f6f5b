// The single-instance lock over QLockFile and QLocalServer, and the first
// copy's reaction to a later start on Qt's event loop (see
// qt_single_instance.h).
#include "platform/widgets/qt_single_instance.h"

#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"
#include "platform/widgets/qt_text.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

namespace {

constexpr size_t kInstanceNameChars = 48;
// How long a later copy waits for the first copy's socket to take its
// request; a local socket answers at once unless its queue is full.
constexpr int kConnectMilliseconds = 2000;

// FNV-1a, 64 bits: stable across builds and runs, unlike std::hash.
uint64_t InstanceNameHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string InstanceFileBase(std::string_view name) {
    std::string base;
    for (const char c : name.substr(0, kInstanceNameChars)) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        base += safe ? c : '_';
    }
    char hash[20];
    std::snprintf(hash, sizeof hash, "-%016llx", static_cast<unsigned long long>(InstanceNameHash(name)));
    return base + hash;
}

// The runtime folder, ending in '/': $XDG_RUNTIME_DIR when it is set to an
// absolute path, else a folder "quillory-<uid>" of the user's own in the
// temporary folder (created with access for the user alone).
std::string InstanceRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    std::string folder = GetTempPath() + "quillory-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700); // an existing folder is checked below
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) throw EInOutError("Cannot create folder", folder, errno);
    // Somebody else's folder, or a link planted in its place.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) throw EInOutError("Cannot create folder", folder, EACCES);
    return folder + '/';
}

// Takes `lock`, or answers false when a living copy holds it. A lock file
// that no process holds any more (its owner died, or a copy still starting
// was killed before writing its process id) is taken over: QLockFile does it
// for a dead owner it can name, removeStaleLockFile for the rest, and only
// when the file's own locks are free.
bool TakeLock(QLockFile& lock, const std::string& path) {
    errno = 0;
    if (lock.tryLock(0)) return true;
    if (lock.error() == QLockFile::LockFailedError) return lock.removeStaleLockFile() && lock.tryLock(0);
    throw EInOutError("Cannot create file", path, errno != 0 ? errno : EIO);
}

std::unique_ptr<SingleInstanceLock> g_heldInstanceLock;

} // namespace

std::string SingleInstancePath(std::string_view name, std::string_view suffix, std::string_view folder) {
    std::string path = folder.empty() ? InstanceRuntimeFolder() : std::string(folder);
    if (path.back() != '/') path += '/';
    return path + InstanceFileBase(name) + std::string(suffix);
}

SingleInstanceLock::SingleInstanceLock(Key, std::unique_ptr<QLockFile> lock, std::string lockPath)
    : lock_(std::move(lock)), ownerPid_(static_cast<long>(::getpid())), lockPath_(std::move(lockPath)) {}

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::TryAcquire(std::string_view name, std::string_view folder) {
    std::string lockPath = SingleInstancePath(name, ".lock", folder);
    auto lock = std::make_unique<QLockFile>(PathToQString(lockPath));
    lock->setStaleLockTime(0); // a living first copy keeps its lock however long it runs
    if (!TakeLock(*lock, lockPath)) return nullptr;
    auto held = std::make_unique<SingleInstanceLock>(Key{}, std::move(lock), std::move(lockPath));
    held->Listen(SingleInstancePath(name, ".sock", folder));
    return held;
}

void SingleInstanceLock::Listen(std::string socketPath) {
    auto server = std::make_unique<QLocalServer>();
    // A socket left by a copy that ended without cleaning up; holding the
    // lock makes it ours to replace.
    QLocalServer::removeServer(PathToQString(socketPath));
    if (!server->listen(PathToQString(socketPath))) return;
    server_ = std::move(server);
    socketPath_ = std::move(socketPath);
}

SingleInstanceLock::~SingleInstanceLock() {
    if (ownerPid_ != static_cast<long>(::getpid())) {
        // A forked child: the socket and lock files are the parent's, and
        // the objects' own clean-up would remove them. The child lets go of
        // them without it.
        (void)server_.release();
        (void)lock_.release();
        return;
    }
    server_.reset(); // removes the socket
    lock_.reset();   // removes the lock file
}

int SingleInstanceLock::ListenHandle() const noexcept {
    return server_ != nullptr ? static_cast<int>(server_->socketDescriptor()) : -1;
}

int SingleInstanceLock::ServeRequests() {
    if (server_ == nullptr) return 0;
    int served = 0;
    // waitForNewConnection(0) takes a connection that waits without
    // blocking; the event loop may already have taken some.
    while (server_->hasPendingConnections() || server_->waitForNewConnection(0)) {
        while (QLocalSocket* connection = server_->nextPendingConnection()) {
            // Ours once taken; the connection is the whole request.
            const std::unique_ptr<QLocalSocket> request(connection);
            ++served;
            if (bringForward_) bringForward_();
        }
    }
    return served;
}

int SingleInstanceLock::WaitAndServe(std::chrono::milliseconds timeout) {
    if (server_ == nullptr) return 0;
    if (!server_->hasPendingConnections() && !server_->waitForNewConnection(static_cast<int>(timeout.count())))
        return 0;
    return ServeRequests();
}

bool AskRunningInstanceToComeForward(std::string_view name, std::string_view folder) {
    std::string socketPath;
    try {
        socketPath = SingleInstancePath(name, ".sock", folder);
    } catch (const Exception&) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(PathToQString(socketPath));
    const bool reached = socket.waitForConnected(kConnectMilliseconds);
    socket.abort();
    return reached;
}

bool AnotherInstanceRuns(std::string_view name, std::string_view folder) {
    std::unique_ptr<SingleInstanceLock> held;
    try {
        held = SingleInstanceLock::TryAcquire(name, folder);
    } catch (const Exception&) {
        return false; // no lock can be made: run as the first copy
    }
    if (held == nullptr) {
        AskRunningInstanceToComeForward(name, folder);
        return true;
    }
    // A later first-copy lock of another name replaces an earlier one;
    // the program asks for one name only.
    g_heldInstanceLock = std::move(held);
    return false;
}

SingleInstanceLock* HeldInstanceLock() { return g_heldInstanceLock.get(); }

void ReleaseHeldInstanceLock() { g_heldInstanceLock.reset(); }

void BringWindowForward(QWidget& window) {
    // Only the minimised flag goes: a window minimised from its maximised
    // state keeps the maximised flag and comes back maximised, and a
    // maximised window that was merely covered stays maximised.
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

std::unique_ptr<QObject> WatchSingleInstance(SingleInstanceLock& lock, QWidget& window) {
    lock.SetBringForwardHandler([&window] { BringWindowForward(window); });
    auto watcher = std::make_unique<QObject>();
    if (QLocalServer* server = lock.Server())
        QObject::connect(server, &QLocalServer::newConnection, watcher.get(), [&lock] { lock.ServeRequests(); });
    return watcher;
}

} // namespace platform::ui
