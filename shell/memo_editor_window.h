// TMemodg ("Notes"): the modal window in which the user edits the note (a
// memo field) of the current record of a data set, with a font size and a
// bold setting that are remembered in the settings store. TMemoDialog
// (memo_dialog.h) makes one for each showing, binds it and frees it; the
// window is not meant to be kept.
//
// The memo is a TDBMemo on the window's own data source. What the user
// types goes into the record (the key puts a browsing data set into edit
// state); OK leaves the record in edit state for the caller to post, and
// Cancel (or Escape, or the close box) asks before it drops the changes:
// the text shown at showing comes back, the data set's edit is cancelled
// only when the data set was browsing at showing (an edit the caller had
// started stays open), and the font comes back.
//
// Font settings: key RegKey ("ZELMMEMODLG" when empty) of the settings
// store, section "Memo", "FontSize" (integer, 8) and "FontBold" (Boolean,
// False); read at showing, written by OK when either differs from the
// values shown at first.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/dataset_types.h"
#include "platform/ui/services.h"
#include "platform/widgets/db_memo.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::ui {
class Dialogs;
class ScreenProbe;
} // namespace platform::ui

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace shell {

// What the notes editor works with; every reference must outlive the
// window (and the TMemoDialog that keeps it).
struct MemoEditorContext {
    // The Reset and Cancel questions, and the errors of the window's
    // buttons.
    platform::ui::Dialogs& Dialogs;
    // Where the font settings are kept.
    platform::settings::SettingsStore& Settings;
    // The window takes its size from the primary screen.
    platform::ui::ScreenProbe& Screen;
    // Shows help topic `helpTopic`. Empty: the Help button stays disabled.
    std::function<void(int32_t helpTopic)> ShowHelp;
};

// The context over a window's services, with `showHelp` for the Help
// button.
MemoEditorContext MemoEditorContextOf(const platform::ui::Services& services,
                                      std::function<void(int32_t helpTopic)> showHelp);

class TMemodg : public QDialog {
public:
    static constexpr std::string_view kCaption = "Notes";
    static constexpr std::string_view kReadOnlySuffix = " (Read Only)";
    static constexpr std::string_view kDefaultRegKey = "ZELMMEMODLG";
    static constexpr std::string_view kSettingsSection = "Memo";
    static constexpr std::string_view kFontSizeValue = "FontSize";
    static constexpr std::string_view kFontBoldValue = "FontBold";
    static constexpr int32_t kDefaultFontSize = 8;
    // The sizes offered, in the list's order; a stored size that is not
    // one of them selects the first.
    static constexpr std::array<std::string_view, 6> kFontSizes = {"8", "10", "12", "14", "18", "24"};
    static constexpr std::string_view kBoldOffHint = "Turn BOLD off|";
    static constexpr std::string_view kBoldOnHint = "Turn BOLD on|";
    static constexpr std::string_view kResetHint = "Reset changes...|";
    // Asked (with "?" added, Yes/No, after a beep) before Reset.
    static constexpr std::string_view kResetQuestion = "Reset changes!\r\nAre you sure";

    // Builds the controls: caption "Notes", Reset disabled, half the
    // primary screen's height and four fifths of its width, which are also
    // the smallest size. The memo is on DataSource(), with no data set yet.
    explicit TMemodg(MemoEditorContext context, QWidget* parent = nullptr);
    ~TMemodg() override;
    TMemodg(const TMemodg&) = delete;
    TMemodg& operator=(const TMemodg&) = delete;

    // --- Set up before showing ---
    // The settings key of the font settings; empty becomes "ZELMMEMODLG"
    // at showing.
    void SetRegKey(std::string_view key) { regKey_ = std::string(key); }
    const std::string& RegKey() const noexcept { return regKey_; }
    // The window's caption; an empty caption keeps the one it has.
    void SetCaption(std::string_view caption);
    // The help topic of the Help button; 0: none (the button is disabled).
    void SetHelpTopic(int32_t topic) { helpTopic_ = topic; }
    int32_t HelpTopic() const noexcept { return helpTopic_; }
    // The window's data source, whose data set holds the note.
    platform::TDataSource& DataSource() noexcept { return dataSource_; }
    platform::ui::TDBMemo& Memo() const noexcept { return *memo_; }

    // --- The font ---
    // Reads the stored size and bold flag and shows them. Settings that
    // cannot be read leave the defaults.
    void LoadFontSettings();
    // Writes the size and bold flag shown; the store's errors pass on
    // (platform::settings::ERegistryException, the file layer's errors).
    void SaveFontSettings();
    // Selects `size` in the list (the first entry when the list has no
    // such size) and applies it to the memo.
    void SetFontSize(int32_t size);
    // Puts the bold button down (up) and shows the memo in bold (regular).
    void SetBold(bool bold);
    int32_t FontSize() const;
    bool Bold() const;

    // --- The commands ---
    // Reset: asks kResetQuestion; on Yes (for a memo that is not read-only)
    // the text shown at showing and the first font come back, Reset is
    // disabled and the memo focused.
    void ResetClick();
    // OK (also F8 anywhere in the window): writes the font settings when
    // they differ from the first ones, puts the memo's text into the record
    // and closes with QDialog::Accepted. A failure leaves the window open
    // and passes on.
    void OkClick();
    // Whether the window may close otherwise (Cancel, Escape, the close
    // box): without a change of text or font, yes; with one, only when the
    // user answers Yes to "Okay to cancel?", after which the changes are
    // dropped (see the top of this file). No focuses the memo.
    bool CloseQuery();
    // The help topic through the context's ShowHelp.
    void HelpClick();

    // --- State, for the caller and the tests ---
    // The text when shown, with CR LF between lines.
    std::string SavedLines() const;
    int32_t InitialFontSize() const noexcept { return initialFontSize_; }
    bool InitialBold() const noexcept { return initialBold_; }
    // The user typed into the record since showing.
    bool Changed() const noexcept { return changed_; }
    // Closing other than by OK asks first.
    bool AskOnClose() const noexcept { return askOnClose_; }
    // True until the window has been shown; typing is not counted then.
    bool Loading() const noexcept { return loading_; }
    // The data source's state when shown.
    platform::TDataSetState EntryState() const noexcept { return entryState_; }

    QLabel& FontSizeLabel() const noexcept { return *lbFontSize_; }
    QComboBox& FontSizeBox() const noexcept { return *coFontSize_; }
    QToolButton& BoldButton() const noexcept { return *bBold_; }
    QPushButton& ResetButton() const noexcept { return *bReset_; }
    QPushButton& OkButton() const noexcept { return *bOkay_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }

    // Every close clears Changed.
    void done(int result) override;
    // Closing other than by OK goes through CloseQuery.
    void reject() override;

protected:
    // The first showing: the font settings, the initial values, the read-
    // only caption, the saved text and entry state, the Help button.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ApplyFont();
    void MemoChange();
    bool FontChanged() const;
    bool DataSetEditing() const;
    // Puts the saved text back into the memo (and the record, when it is
    // being edited).
    void RestoreSavedLines();

    MemoEditorContext context_;
    // Detached from its data set in the destructor, before the memo goes.
    platform::TDataSource dataSource_;
    std::string caption_{kCaption};
    std::string regKey_;
    int32_t helpTopic_ = 0;
    QString savedLines_;
    int32_t initialFontSize_ = kDefaultFontSize;
    bool initialBold_ = false;
    bool changed_ = false;
    bool askOnClose_ = true;
    bool loading_ = true;
    bool shown_ = false;
    platform::TDataSetState entryState_ = platform::dsInactive;

    platform::ui::TDBMemo* memo_ = nullptr;
    QLabel* lbFontSize_ = nullptr;
    QComboBox* coFontSize_ = nullptr;
    QToolButton* bBold_ = nullptr;
    QPushButton* bReset_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
};

} // namespace shell
