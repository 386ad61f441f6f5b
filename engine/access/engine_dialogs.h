// The engine's two small windows, over the program's dialog service
// (platform/ui/dialogs.h): the password prompt a database shows when its
// file rejects the password it holds, and the wait window shown while a
// database is repaired or a table is copied, imported or restructured.
//
// The wait window's user creates it, sets the progress to 0, calls Start
// with its text and normally Show at once; otherwise the window shows
// itself when its show timer fires 500 ms after Start (the user calls Poll
// while it processes pending messages), unless it was finished meanwhile or
// the progress already stands above 50. During the work the user sets the
// progress, calls Poll and stops when Aborted is set; pressing Abort does
// not close the window, Finish does. Background mode hides the window until
// the user restores the application, which starts it again with its text.
//
// One user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace zod {

// The password window's texts.
inline constexpr std::string_view kPasswordDialogCaption = "Database authentication";
inline constexpr std::string_view kPasswordDialogLabel = "Password:";

// The dialogs of components made without a dialog service: a stateless
// platform::ui::HeadlessDialogs shared by the process.
platform::ui::Dialogs& NoWindowDialogs();

// Asks for a database's password with `name` shown above the edit (a
// database passes an empty name). On OK stores the entered text in
// `databasePassword` and answers true; Cancel or closing the window answers
// false and leaves the password as it was.
bool ShowPasswordDialog(platform::ui::Dialogs& dialogs, std::string& databasePassword, std::string_view name);

class TZODWaitWindow {
public:
    static constexpr std::string_view kCaption = "Please Wait...";
    static constexpr std::string_view kInitialText = "Wait...";
    static constexpr std::string_view kAbortCaption = "Abort";
    static constexpr std::string_view kBackgroundModeCaption = "Background Mode";
    // The show timer's interval, and the progress above which it does not
    // show the window any more.
    static constexpr uint32_t kShowDelayMs = 500;
    static constexpr int32_t kShowProgressLimit = 50;

    // The window shows through `dialogs`, which must outlive it.
    explicit TZODWaitWindow(platform::ui::Dialogs& dialogs) : dialogs_(dialogs) {}
    // Closes the window when it is still shown.
    ~TZODWaitWindow();
    TZODWaitWindow(const TZODWaitWindow&) = delete;
    TZODWaitWindow& operator=(const TZODWaitWindow&) = delete;

    // Shows `text`, clears Aborted, Shown and Closed and arms the show
    // timer (its 500 ms count from now, by the current clock).
    void Start(std::string_view text);
    // Makes the window visible at once: stops the show timer and shows the
    // text through the dialog service (another call shows the current text
    // again).
    void Show();
    // Lets the show timer fire when its time has come: it stops and shows
    // the window unless Finish was called or the progress is above 50.
    void Poll();
    // The progress bar, 0 to 100 (values outside are bounded).
    void SetProgress(int32_t percent);
    // Replaces the text; shown at once when the window is visible.
    void SetText(std::string_view text);
    // The Abort button: sets Aborted only.
    void Abort() { aborted_ = true; }
    // The "Background Mode" button: hides the window (the application is
    // minimised); RestoreFromBackground is the application's restore.
    void EnterBackgroundMode();
    void RestoreFromBackground();
    // The work is over: hides the window and sets Closed.
    void Finish();

    bool Aborted() const { return aborted_; }
    bool Shown() const { return shown_; }
    bool Closed() const { return closed_; }
    bool InBackground() const { return background_; }
    bool ShowTimerEnabled() const { return timerEnabled_; }
    int32_t Progress() const { return progress_; }
    const std::string& Text() const { return text_; }

private:
    platform::ui::Dialogs& dialogs_;
    void Hide();

    std::string text_{kInitialText};
    int32_t progress_ = 0;
    bool aborted_ = false;
    bool shown_ = false;
    bool closed_ = false;
    bool background_ = false;
    bool timerEnabled_ = false;
    uint32_t timerStart_ = 0;
};

} // namespace zod
