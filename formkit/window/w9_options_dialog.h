// TfmW9Options "Form W-9 Options": what the bulk TIN response window's
// "Print &W-9" prints. Either the selected recipient alone, or every row
// answered with the checked response codes; and whether a first B-notice
// goes with the W-9 of a recipient answered with code 3.
//
// Rules of the items: "Response Code 5" is never offered (a duplicate
// request is sent again, not asked for a W-9). "Selected Recipient Only"
// is offered unless the selected recipient's TIN matched (code 0) or was a
// duplicate request (code 5 with a TIN other than "000000000"); then the
// recipient pane is struck out with the reason as its hint. Checking
// "Selected Recipient Only" clears the other items and names the
// recipient's code in the main window's message window; a code other than
// 3 also clears and disables "First B-Notice". Checking any other item
// clears "Selected Recipient Only".
//
// Qt's user-interface thread only.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// What the dialog's OK hands on.
struct W9NoticeChoice {
    bool SelectedOnly = false;
    // The response codes checked ("1", "2", "3" for "Response Codes 1-3").
    std::vector<std::string> Codes;
    bool FirstBNotice = false;
};

// The services the dialog asks of the main window; an empty one does
// nothing.
struct W9OptionsHooks {
    // Shows `text` in the main window's message window; a blank text hides
    // it.
    std::function<void(std::string_view text)> ShowMessageWindow;
    // Presets the forms search text and opens the forms ordering page.
    std::function<void(std::string_view searchText)> OrderForms;
};

class TfmW9Options : public QDialog {
public:
    static constexpr std::string_view kCaption = "Form W-9 Options";
    // The check items, in order.
    enum Item { kSelectedOnly, kCodes1To3, kCode4, kCode5, kCode6, kCode7, kCode8, kItemCount };
    static constexpr std::array<std::string_view, kItemCount> kItemCaptions = {
        "Selected Recipient Only", "Response Codes 1-3", "Response Code 4", "Response Code 5",
        "Response Code 6",         "Response Code 7",    "Response Code 8"};
    static constexpr std::string_view kFirstBNotice = "First B-Notice";
    static constexpr std::string_view kMatchesHint = "Recipient's TIN matches IRS records|";
    static constexpr std::string_view kDuplicateHint = "Duplicate TIN matching request|";
    static constexpr std::string_view kEnvelopesSearchText = "VB94D";

    TfmW9Options(platform::ui::Dialogs& dialogs, W9OptionsHooks hooks, QWidget* parent = nullptr);
    ~TfmW9Options() override;
    TfmW9Options(const TfmW9Options&) = delete;
    TfmW9Options& operator=(const TfmW9Options&) = delete;

    // The selected recipient's name in the pane.
    void SetSelectedRecipient(std::string_view name);
    // The selected recipient's result code followed by its TIN ("3482913706").
    void SetSelectedResponse(std::string_view codeAndTin);

    // The check state of an item; whether it is offered.
    bool Checked(Item item) const;
    void SetChecked(Item item, bool checked);
    bool ItemEnabled(Item item) const;
    bool FirstBNotice() const;
    void SetFirstBNotice(bool checked);
    bool FirstBNoticeEnabled() const;
    // The recipient pane is struck out, and its hint.
    bool RecipientStruckOut() const;
    std::string RecipientHint() const;

    // What OK hands on now: none when nothing is checked.
    std::optional<W9NoticeChoice> Choice() const;

    // "Envelopes": asks whether W-9 envelopes are needed; Yes orders them.
    void EnvelopesClick();

protected:
    void done(int result) override;

private:
    void ItemClicked(int item);

    platform::ui::Dialogs& dialogs_;
    W9OptionsHooks hooks_;
    std::string code_;
    QLabel* pnRecipient_ = nullptr;
    QGroupBox* gbItems_ = nullptr;
    std::array<QCheckBox*, kItemCount> items_{};
    QGroupBox* gbLegend_ = nullptr;
    QCheckBox* cbFirstBNotice_ = nullptr;
    QPushButton* bEnvelopes_ = nullptr;
    QPushButton* bOk_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

// The dialog shown modally at `x`, `y` (screen; negative: where Qt puts
// it): the choice of OK, or none for Cancel or an OK with nothing checked.
std::optional<W9NoticeChoice> AskW9Options(TfmW9Options& dialog, int x, int y);

} // namespace formkit
