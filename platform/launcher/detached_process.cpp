// Detached start by a double fork: the intermediate process makes a new
// session, forks the program's process and exits at once; we reap it. The
// program's process reports a failed exec through a close-on-exec pipe,
// which closes unseen when the exec succeeds. Between fork and exec only
// async-signal-safe calls are made: everything they use is prepared before.
#include "platform/launcher/detached_process.h"

#include "platform/launcher/launcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace platform::launcher {

namespace {

struct LaunchFd {
    int fd = -1;
    ~LaunchFd() {
        if (fd >= 0) ::close(fd);
    }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// In the program's process: every descriptor from 3 up is closed by the
// exec. close_range does it at once; older kernels take the loop.
void MarkDescriptorsCloseOnExec(int highestFd) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd <= highestFd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void ReportAndExit(int reportFd, int error) {
    (void)!::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

} // namespace

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

void StartDetachedProcess(const std::string& executable, const std::vector<std::string>& arguments) {
    std::vector<std::string> argumentCopies;
    argumentCopies.reserve(arguments.size() + 1);
    argumentCopies.push_back(executable);
    argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(argumentCopies.size() + 1);
    for (std::string& argument : argumentCopies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw ELaunchError(SystemErrorText(errno));
    LaunchFd reportRead{pipeFds[0]};
    LaunchFd reportWrite{pipeFds[1]};
    LaunchFd devNull{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    const int highestFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) - 1 : 65535;
    sigset_t noSignals;
    sigemptyset(&noSignals);

    const pid_t middle = ::fork();
    if (middle < 0) throw ELaunchError(SystemErrorText(errno));
    if (middle == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program < 0) ReportAndExit(reportWrite.fd, errno);
        if (program == 0) {
            if (devNull.fd >= 0) ::dup2(devNull.fd, STDIN_FILENO);
            MarkDescriptorsCloseOnExec(highestFd);
            ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
            ::execve(executable.c_str(), argv.data(), environ);
            ReportAndExit(reportWrite.fd, errno);
        }
        ::_exit(0);
    }
    reportWrite.Close();
    devNull.Close();
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t count = 0;
    do {
        count = ::read(reportRead.fd, &childError, sizeof childError);
    } while (count < 0 && errno == EINTR);
    if (count == static_cast<ssize_t>(sizeof childError)) throw ELaunchError(SystemErrorText(childError));
}

} // namespace platform::launcher
