// RecordingLauncher: the launcher of tests. Starts nothing; records each
// request as one line:
//   "OpenDocument(<path>)", "OpenUrl(<url>)", "ExploreFolder(<folder>)",
//   "StartProgram(<program>|<argument>|<argument>...)", "PlaySound(<path>)".
// Told to fail, every request is still recorded and then raises
// ELaunchError with the given message (PlaySound, which never raises, only
// records). One thread.
#pragma once

#include "platform/launcher/launcher.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::launcher {

class RecordingLauncher final : public Launcher {
public:
    void OpenDocument(std::string_view path) override;
    void OpenUrl(std::string_view url) override;
    void ExploreFolder(std::string_view folder) override;
    void StartProgram(std::string_view program, const std::vector<std::string>& arguments) override;
    void PlaySound(std::string_view path) override;

    // The requests so far, oldest first.
    const std::vector<std::string>& Requests() const noexcept { return requests_; }
    void Clear() { requests_.clear(); }
    // From now on every request raises ELaunchError(`message`);
    // std::nullopt ends the failures.
    void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }

private:
    void Record(std::string request);

    std::vector<std::string> requests_;
    std::optional<std::string> failure_;
};

} // namespace platform::launcher
