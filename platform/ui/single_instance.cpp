// The single-instance lock over a lock file and a Unix-domain socket (see
// single_instance.h).
#include "platform/ui/single_instance.h"

#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ui {

namespace {

constexpr size_t kInstanceNameChars = 48;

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

bool FillSocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

void CloseDescriptor(int fd) {
    if (fd >= 0) ::close(fd); // a close that fails has released the descriptor all the same
}

std::unique_ptr<SingleInstanceLock> g_heldInstanceLock;

} // namespace

std::string SingleInstancePath(std::string_view name, std::string_view suffix, std::string_view folder) {
    std::string path = folder.empty() ? InstanceRuntimeFolder() : std::string(folder);
    if (path.back() != '/') path += '/';
    return path + InstanceFileBase(name) + std::string(suffix);
}

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::TryAcquire(std::string_view name, std::string_view folder) {
    std::string lockPath = SingleInstancePath(name, ".lock", folder);
    int fd;
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EInOutError("Cannot create file", lockPath, errno);

    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        CloseDescriptor(fd);
        if (error == EAGAIN || error == EACCES) return nullptr;
        throw EInOutError("Cannot lock file", lockPath, error);
    }
    auto held = std::make_unique<SingleInstanceLock>(Key{}, fd, std::move(lockPath));
    held->Listen(SingleInstancePath(name, ".sock", folder));
    return held;
}

void SingleInstanceLock::Listen(std::string socketPath) {
    sockaddr_un address;
    if (!FillSocketAddress(socketPath, address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A socket left by a copy that ended without cleaning up; holding the
    // lock makes it ours to replace.
    ::unlink(socketPath.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        CloseDescriptor(fd);
        return;
    }
    listenFd_ = fd;
    socketPath_ = std::move(socketPath);
    ownerPid_ = static_cast<int>(::getpid());
}

SingleInstanceLock::~SingleInstanceLock() {
    if (listenFd_ >= 0) {
        CloseDescriptor(listenFd_);
        if (ownerPid_ == static_cast<int>(::getpid())) ::unlink(socketPath_.c_str());
    }
    CloseDescriptor(lockFd_); // releases the lock
}

int SingleInstanceLock::ServeRequests() {
    if (listenFd_ < 0) return 0;
    int served = 0;
    for (;;) {
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break; // EAGAIN: nothing more waits
        }
        CloseDescriptor(connection);
        ++served;
        if (bringForward_) bringForward_();
    }
    return served;
}

int SingleInstanceLock::WaitAndServe(std::chrono::milliseconds timeout) {
    if (listenFd_ < 0) return 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{listenFd_, POLLIN, 0};
        const int rc = ::poll(&poller, 1, static_cast<int>(left.count() > 0 ? left.count() : 0));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return 0;
        return ServeRequests();
    }
}

bool AskRunningInstanceToComeForward(std::string_view name, std::string_view folder) {
    std::string socketPath;
    try {
        socketPath = SingleInstancePath(name, ".sock", folder);
    } catch (const Exception&) {
        return false;
    }
    sockaddr_un address;
    if (!FillSocketAddress(socketPath, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    CloseDescriptor(fd);
    return rc == 0;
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

} // namespace platform::ui
