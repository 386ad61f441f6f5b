// The desktop launcher with stand-in programs on a private search path:
// each stand-in reports its name and arguments through a FIFO, so the test
// sees what was started without waiting on the clock. Also the launcher's
// own checks and the errors of programs that cannot start.
#include "platform/widgets/qt_desktop_launcher.h"

#include "tests/platform/launcher/launcher_test_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qt_desktop_launcher_test {
namespace {

using platform::widgets::QtDesktopLauncher;
using platform::launcher::ELaunchError;

// Upper bound of a wait for a started program that never reports: only a
// failing test ever reaches it.
constexpr int kReportGuardMilliseconds = 30000;

// A FIFO this test holds open for reading and writing, so that programs
// open it at once in either direction.
class ReportFifo {
public:
    explicit ReportFifo(std::string path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed";
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~ReportFifo() {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& Path() const { return path_; }

    // The next line written to the FIFO, without its end; "<no report>" when
    // none comes within the guard.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        for (;;) {
            pollfd poller{fd_, POLLIN, 0};
            if (::poll(&poller, 1, kReportGuardMilliseconds) <= 0) return "<no report>";
            if (::read(fd_, &c, 1) != 1) return "<no report>";
            if (c == '\n') return line;
            line += c;
        }
    }
    void WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

private:
    std::string path_;
    int fd_ = -1;
};

class QtDesktopLauncherTest : public ::testing::Test {
protected:
    QtDesktopLauncherTest() : report_(folder_.File("report")), launcher_(folder_.File("bin")) {
        std::filesystem::create_directory(folder_.File("bin"));
    }

    // A stand-in program `name` in the search path's folder that writes
    // "name|arg|arg..." to the report FIFO.
    void AddStandIn(const std::string& name) {
        folder_.Write("bin/" + name,
                      "#!/bin/sh\n{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf '|%s' \"$a\"; done; "
                      "printf '\\n'; } > '" +
                          report_.Path() + "'\n",
                      true);
    }

    launcher_test::TestFolder folder_;
    ReportFifo report_;
    QtDesktopLauncher launcher_;
};

TEST_F(QtDesktopLauncherTest, HandsEachRequestToItsProgramWithTheArgumentsIntact) {
    for (const char* name : {"xdg-open", "tool", "aplay"}) AddStandIn(name);
    const std::string document = folder_.Write("my doc.pdf", "%PDF");
    const std::string sound = folder_.Write("ding.wav", "RIFF");
    struct Case {
        const char* what;
        std::function<void(QtDesktopLauncher&)> request;
        std::string expected;
    };
    const Case cases[] = {
        {"document", [&](QtDesktopLauncher& l) { l.OpenDocument(document); }, "xdg-open|" + document},
        {"url", [](QtDesktopLauncher& l) { l.OpenUrl("https://example.test/a?b=1&c=2"); },
         "xdg-open|https://example.test/a?b=1&c=2"},
        {"folder", [&](QtDesktopLauncher& l) { l.ExploreFolder(folder_.Path()); }, "xdg-open|" + folder_.Path()},
        {"program", [](QtDesktopLauncher& l) { l.StartProgram("tool", {"-x", "two words", ""}); },
         "tool|-x|two words|"},
        {"program by path", [&](QtDesktopLauncher& l) { l.StartProgram(folder_.File("bin/tool"), {"a"}); }, "tool|a"},
        {"sound", [&](QtDesktopLauncher& l) { l.PlaySound(sound); }, "aplay|" + sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request(launcher_);
        EXPECT_EQ(report_.ReadLine(), c.expected);
    }
}

TEST_F(QtDesktopLauncherTest, TheFirstSoundPlayerFoundIsUsed) {
    AddStandIn("aplay");
    AddStandIn("paplay");
    const std::string sound = folder_.Write("ding.wav", "RIFF");
    launcher_.PlaySound(sound);
    EXPECT_EQ(report_.ReadLine(), "paplay|" + sound);
}

TEST_F(QtDesktopLauncherTest, RequestsThatCannotBeHandedOverRaiseTheSystemsWords) {
    const std::string kNoOpener =
        "The program xdg-open that opens documents on this desktop was not found: install the package xdg-utils.";
    const std::string file = folder_.Write("plain.txt", "x");
    const std::string missing = folder_.File("missing.pdf");
    struct Case {
        const char* what;
        std::function<void(QtDesktopLauncher&)> request;
        std::string message;
    };
    const Case cases[] = {
        {"missing document", [&](QtDesktopLauncher& l) { l.OpenDocument(missing); }, "File not found: " + missing},
        {"empty document", [](QtDesktopLauncher& l) { l.OpenDocument(""); }, "File not found: "},
        {"missing folder", [&](QtDesktopLauncher& l) { l.ExploreFolder(missing); }, "No such file or directory"},
        {"file as folder", [&](QtDesktopLauncher& l) { l.ExploreFolder(file); }, "Not a directory"},
        // Without the desktop's opener the message names it and its package.
        {"no opener", [](QtDesktopLauncher& l) { l.OpenUrl("https://example.test"); }, kNoOpener},
        {"no opener for a document", [&](QtDesktopLauncher& l) { l.OpenDocument(file); }, kNoOpener},
        {"no opener for a folder", [&](QtDesktopLauncher& l) { l.ExploreFolder(folder_.Path()); }, kNoOpener},
        {"program not on the path", [](QtDesktopLauncher& l) { l.StartProgram("qy-no-such-program", {}); },
         "No such file or directory"},
        {"missing program path", [&](QtDesktopLauncher& l) { l.StartProgram(missing, {}); },
         "No such file or directory"},
        {"not executable", [&](QtDesktopLauncher& l) { l.StartProgram(file, {}); }, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.request(launcher_);
            ADD_FAILURE() << "no error raised";
        } catch (const ELaunchError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST_F(QtDesktopLauncherTest, SoundsWithoutFileOrPlayerAreSilentlySkipped) {
    EXPECT_NO_THROW(launcher_.PlaySound(folder_.File("missing.wav")));
    EXPECT_NO_THROW(launcher_.PlaySound(folder_.Write("ding.wav", "RIFF")));
    EXPECT_NO_THROW(launcher_.PlaySound(""));
}

TEST_F(QtDesktopLauncherTest, StartProgramReturnsWhileTheProgramRuns) {
    EXPECT_NO_THROW(QtDesktopLauncher().StartProgram("/bin/true", {}));

    // The program waits for a line that the test writes only after the
    // start returned; a start that waited for the program would not return.
    ReportFifo go(folder_.File("go"));
    auto started = std::async(std::launch::async, [&] {
        QtDesktopLauncher().StartProgram(
            "/bin/sh", {"-c", "read line < \"$0\"; echo \"got $line\" > \"$1\"", go.Path(), report_.Path()});
    });
    const bool returnedFirst =
        started.wait_for(std::chrono::milliseconds(kReportGuardMilliseconds)) == std::future_status::ready;
    go.WriteLine("go");
    started.get();
    EXPECT_TRUE(returnedFirst);
    EXPECT_EQ(report_.ReadLine(), "got go");
}

} // namespace
} // namespace qt_desktop_launcher_test
