// FakeFormHost: a host of form windows for tests that need no main window.
// It records each call that reaches it as a short text, in order
// ("ShowReturnCount(2)", "ShowTrayMessage(Title|Text)", "CloseActiveFormWindow",
// ...), keeps the few values a host holds (the program values, the PDF
// index, the record toolbar's state, the meter), owns a plain widget the
// windows' dialogs open over, and lets the test activate a form window
// (Activate) as a click on its frame does in the program.
#pragma once

#include "datamodel/program_values.h"
#include "datamodel/running_runs.h"
#include "formkit/window/form_host.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

// Overrides fall into two groups: those that add a text to calls_, and those that set a value,
// return one or do nothing at all. The second group leaves no trace in Calls(), so a test checks
// it through the matching getter where there is one. The host holds a QWidget and a QLabel by
// value, so a QApplication must exist before it is constructed.
class FakeFormHost final : public FormHost {
public:
    // The program values are kept by reference, so the caller's object must outlive the host, and
    // changes made through Program() show up in it.
    explicit FakeFormHost(datamodel::ProgramValues& program) : program_(program) {}

    // ---- datamodel::MainWindowServices.
    void StopMessageTimer() override { Record("StopMessageTimer"); }
    void StartMessageTimer() override { Record("StartMessageTimer"); }
    void ShowTrayMessage(std::string_view title, std::string_view text) override {
        Record("ShowTrayMessage(" + std::string(title) + "|" + std::string(text) + ")");
    }
    // The title alone is recorded; the text and both numbers are dropped, so a test cannot check
    // them through Calls().
    void AnnounceLongOperation(std::string_view title, std::string_view, int32_t, int32_t) override {
        Record("AnnounceLongOperation(" + std::string(title) + ")");
    }
    void SaveSettings(std::string_view section) override { Record("SaveSettings(" + std::string(section) + ")"); }
    std::string GetPlatformName() override { return "WINNT"; }
    void ShowStatusMessage(std::string_view text) override { Record("ShowStatusMessage(" + std::string(text) + ")"); }
    void SetMessageColor(uint32_t) override {}
    void ClearStatusMessage() override { Record("ClearStatusMessage"); }
    // Progress goes back to 0 with each start: after SetMeterProgress(12), StartMeter(40) reads as
    // 0 of 40. HideMeter leaves both values, so they can still be read once the work is over.
    void StartMeter(int32_t totalParts) override {
        meterTotal_ = totalParts;
        meterProgress_ = 0;
    }
    void SetMeterProgress(int32_t partsComplete) override { meterProgress_ = partsComplete; }
    void HideMeter() override {}
    void SetBusyCursor(bool) override {}
    void PostAltKey(char) override {}
    void ShowLockWait(std::string_view) override {}
    // Each poll answers no, so a lock wait under test is never cancelled from here.
    bool PollLockWaitCancel() override { return false; }
    void HideLockWait() override {}
    datamodel::RunningRuns& Runs() override { return runs_; }

    // ---- FormHost.
    datamodel::ProgramValues& Program() override { return program_; }
    const std::string& ApplicationTitle() const override { return title_; }
    // The widget is a member, so Qt deletes any dialog still parented to it when the host is
    // destroyed. A dialog held elsewhere must be gone before the host is.
    QWidget* DialogParent() override { return &parent_; }
    bool Closing() const override { return false; }
    std::string HelpFile() override { return {}; }
    std::string InstallationHint() override { return {}; }
    void ShowHelpContext(int32_t topic) override { Record("ShowHelpContext(" + std::to_string(topic) + ")"); }
    void OpenPostalServiceHome() override { Record("OpenPostalServiceHome"); }
    void OrderForms(std::string_view searchText) override { Record("OrderForms(" + std::string(searchText) + ")"); }
    void ShowReturnCount(int32_t count) override { Record("ShowReturnCount(" + std::to_string(count) + ")"); }
    // Whether the status applies is the one argument kept; the text and the number are not
    // recorded.
    void ShowTINMatchingStatus(bool applies, std::string_view, int32_t) override {
        Record(applies ? "ShowTINMatchingStatus(1)" : "ShowTINMatchingStatus(0)");
    }
    void HideBalloon() override { Record("HideBalloon"); }
    void ShowMessageWindow(std::string_view text) override { Record("ShowMessageWindow(" + std::string(text) + ")"); }
    QLabel& MessagesPane() const override { return messages_; }
    int32_t MeterProgress() const override { return meterProgress_; }
    int32_t MeterTotal() const override { return meterTotal_; }
    void CopyToClipboard(std::string_view text) override { Record("CopyToClipboard(" + std::string(text) + ")"); }
    int32_t FormWindowCount() const override { return active_ != nullptr ? 1 : 0; }
    QWidget* ActiveFormWindow() const override { return active_; }
    // Neither this call nor CloseActiveFormWindow changes active_. After a recorded close,
    // ActiveFormWindow() still returns the same window and FormWindowCount() is still 1, until the
    // test calls Activate(nullptr).
    void ActivateFormWindow(QWidget&) override { Record("ActivateFormWindow"); }
    void CloseActiveFormWindow() override { Record("CloseActiveFormWindow"); }
    // The returned connection is empty, so disconnecting it ends nothing. A watch lasts until its
    // context object is destroyed.
    QMetaObject::Connection WatchFormActivation(QObject& context,
                                                std::function<void(QWidget* window)> activated) override {
        watchers_.push_back({QPointer<QObject>(&context), std::move(activated)});
        return {};
    }
    void ShowChildMenus(std::span<QMenu* const> menus) override {
        Record("ShowChildMenus(" + std::to_string(menus.size()) + ")");
    }
    void HideChildMenus(std::span<QMenu* const> menus) override {
        Record("HideChildMenus(" + std::to_string(menus.size()) + ")");
    }
    void PopupFormsMenu(const QPoint&) override { Record("PopupFormsMenu"); }
    void CheckFormPassword(int32_t, std::string_view, std::string_view) override { Record("CheckFormPassword"); }
    void NotifyTinMatchingPosted() override { Record("NotifyTinMatchingPosted"); }
    void ShowClientManagement() override { Record("ShowClientManagement"); }
    // The page is written as its enum number and the flag as 1 or 0, so page number 2 with true
    // gives "RequestClientPage(2|1)".
    void RequestClientPage(shell::ClientPage page, bool value) override {
        Record("RequestClientPage(" + std::to_string(static_cast<int>(page)) + "|" + (value ? "1" : "0") + ")");
    }
    void EditTransmitter(std::string_view control) override { Record("EditTransmitter(" + std::string(control) + ")"); }
    void ShowFormActions(std::span<QAction* const> actions) override {
        Record("ShowFormActions(" + std::to_string(actions.size()) + ")");
    }
    void HideFormActions(std::span<QAction* const> actions) override {
        Record("HideFormActions(" + std::to_string(actions.size()) + ")");
    }
    void HighlightDueDates(bool highlight, bool) override {
        Record(std::string("HighlightDueDates(") + (highlight ? "1" : "0") + ")");
    }
    bool RecordToolbarEnabled() const override { return toolbarEnabled_; }
    void SetRecordToolbarEnabled(bool enabled) override { toolbarEnabled_ = enabled; }
    void CollapseToolPanel() override { Record("CollapseToolPanel"); }
    void RestoreToolPanel() override { Record("RestoreToolPanel"); }
    std::vector<std::string>& PdfIndex() override { return pdfIndex_; }
    void ResetPdfWriterSettings() override {}
    void SetExplorerFolder(std::string_view folder) override { Record("SetExplorerFolder(" + std::string(folder) + ")"); }

    // ---- The test's side.
    // Makes `window` the active form window (nullptr: none), as the
    // program's window area does when the user clicks a form window.
    void Activate(QWidget* window) {
        // Set before the watchers run, so a callback that asks for ActiveFormWindow() already sees
        // the new window.
        active_ = window;
        // The loop runs over a copy because a callback may call WatchFormActivation, and growing
        // watchers_ would invalidate the iteration. A watcher added that way first hears of the
        // next activation. The copied QPointers still follow their objects, so a context destroyed
        // by an earlier callback is skipped.
        for (const Watcher& watcher : std::vector<Watcher>(watchers_))
            if (watcher.Context != nullptr) watcher.Activated(window);
    }
    // The calls recorded so far, and the ones whose text starts with
    // `prefix`.
    const std::vector<std::string>& Calls() const noexcept { return calls_; }
    // The match is case-sensitive and can span several methods: "ShowForm" finds both
    // ShowFormActions and ShowFormInstructions, while "ShowFormActions(" finds one. An empty
    // prefix returns every call. The result is a copy, so it survives ClearCalls(), unlike the
    // reference from Calls().
    std::vector<std::string> CallsStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls_)
            if (call.starts_with(prefix)) found.push_back(call);
        return found;
    }
    // Empties the record alone; the active window, the watchers, the meter and the toolbar state
    // carry over into the next part of a test.
    void ClearCalls() { calls_.clear(); }
    void ShowFormInstructions() override { Record("ShowFormInstructions"); }

private:
    struct Watcher {
        QPointer<QObject> Context;
        std::function<void(QWidget*)> Activated;
    };
    void Record(std::string call) { calls_.push_back(std::move(call)); }

    datamodel::ProgramValues& program_;
    datamodel::RunningRuns runs_;
    std::string title_ = "Quillory";
    QWidget parent_;
    // Mutable because MessagesPane() is const yet hands out a label that callers may change.
    mutable QLabel messages_;
    std::vector<Watcher> watchers_;
    // Not owned, and not reset when the window is destroyed, so a test activates another window or
    // nullptr before it deletes this one.
    QWidget* active_ = nullptr;
    std::vector<std::string> pdfIndex_;
    std::vector<std::string> calls_;
    int32_t meterProgress_ = 0;
    int32_t meterTotal_ = 0;
    bool toolbarEnabled_ = true;
};

} // namespace formkit::testing
