// RecordingHelpViewer: the help viewer of tests. Shows nothing; records
// each request as one line: "Contents(<file>)", "Context(<file>|<context>)",
// "Quit(<file>)". Available() answers what SetAvailable set (true at
// first), HasHelpFile what SetHelpFilePresent set (true at first, for a
// named file). One thread.
#pragma once

#include "platform/ui/help_viewer.h"

#include <string>
#include <vector>

namespace platform::ui {

class RecordingHelpViewer final : public HelpViewer {
public:
    bool Available() override { return available_; }
    bool HasHelpFile(std::string_view helpFile) override { return helpFilePresent_ && !helpFile.empty(); }
    void ShowContents(std::string_view helpFile) override;
    void ShowContext(std::string_view helpFile, int32_t context) override;
    void Quit(std::string_view helpFile) override;

    void SetAvailable(bool available) { available_ = available; }
    void SetHelpFilePresent(bool present) { helpFilePresent_ = present; }
    // The requests so far, oldest first.
    const std::vector<std::string>& Requests() const noexcept { return requests_; }
    void Clear() { requests_.clear(); }

private:
    bool available_ = true;
    bool helpFilePresent_ = true;
    std::vector<std::string> requests_;
};

} // namespace platform::ui
