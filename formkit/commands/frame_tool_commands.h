// FrameToolCommands: what the tool buttons in a form window's frame do, and
// the window's B-notices pane. The window makes one (its child, through
// Install) once its frame exists; it connects itself to the frame's
// buttons:
//
//   sbLock   the form locked or unlocked behind the client's master
//            password (FormLocking), refused outside browse state with
//            kBrowseModeForLock; the return table is reopened so that its
//            before-open handler makes it read-only, and the window goes
//            back to the return it showed.
//   sbNotes  the notes editor on the return's Notes, captioned "Notes for "
//            + Name1, quiet edit meanwhile; a note typed while browsing is
//            posted at once, one typed while adding or editing stays in
//            that pending change. Its hint tells whether a note is there.
//   sbW9     the W-9 date as a tray balloon and the status text.
//
// and, on the 1099-MISC and 1099-NEC windows, the pane `pnBNotices`
// ("B-Notices") at the window's lower right: a click shows "B-Notice
// Information" (the program's TfmBNotice, or one of the window's own) with
// the two dates and PrintBNotice behind its print button. The pane is
// enabled only while the window browses returns (none while the table is
// empty or a return is being added or edited).
//
// Qt's user-interface thread only.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <string_view>

class QEvent;
class QLabel;
class QToolButton;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class FormPasswords;
class TTaxChild;
class TfmBNotice;

class FrameToolCommands final : public QObject {
public:
    static constexpr std::string_view kBrowseModeForLock = "You must be in \"Browse\" mode to set/reset lock status";
    static constexpr std::string_view kFileLocked = "File is locked and cannot be altered";
    static constexpr std::string_view kNotRequired =
        "NOTE: A Second B-Notice is not required.\r\nThis recipient's TIN matches IRS Records";
    static constexpr std::string_view kW9Unknown = "Date W-9 was printed is unknown";
    static constexpr std::string_view kW9PrintedOn = "Form W-9 was printed on ";
    static constexpr std::string_view kW9Title = "W-9 Status";
    // The same texts of a form whose recipients are asked for a W-9S.
    static constexpr std::string_view kW9sUnknown = "Date W-9S was printed is unknown";
    static constexpr std::string_view kW9sPrintedOn = "Form W-9S was printed on ";
    static constexpr std::string_view kW9sTitle = "W-9S Status";
    static constexpr std::string_view kPaneCaption = "B-Notices";
    static constexpr std::string_view kPaneHint = "1st and 2nd B-Notice information|";

    // Makes the commands of `window` as its child; the frame must exist.
    static FrameToolCommands& Install(TTaxChild& window);
    explicit FrameToolCommands(TTaxChild& window);
    ~FrameToolCommands() override;
    FrameToolCommands(const FrameToolCommands&) = delete;
    FrameToolCommands& operator=(const FrameToolCommands&) = delete;

    // Whether the window of `formName` has the B-notices pane: the forms
    // the registry flags for backup-withholding notices.
    static bool HasBNotices(std::string_view formName);

    // The handlers (errors raise; the connections show them).
    void LockClick();
    void NotesClick();
    void NotesMouseEnter();
    void W9Click();
    void BNoticesClick();
    // The second B-notice of the current return: the refusals (a locked
    // form, no TIN, a TIN that matched), the forms printer (Cancel ends
    // the command), the notice printed, B2Date := today and posted, and
    // the dialog shown the new date.
    void PrintBNotice();

    // The pane; nullptr on a window without one.
    QLabel* BNoticesPane() const noexcept { return pane_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfmBNotice& NoticeDialog();
    FormPasswords& Passwords();

    TTaxChild& window_;
    platform::ui::Dialogs& dialogs_;
    QToolButton* notes_ = nullptr;
    QLabel* pane_ = nullptr;
    TfmBNotice* dialog_ = nullptr;
    std::unique_ptr<TfmBNotice> ownDialog_;
    std::unique_ptr<FormPasswords> passwords_;
};

} // namespace formkit
