// TfmParse: "Quillory Name Parsing Utility", the dialog of the W-2 text
// import that splits a person's full name into first, middle and last name
// (the rules: name_parser.h). The import puts each line's names in, asks
// ParseFullName, and shows the dialog when the parse cannot be trusted or
// no name format has been chosen yet; the user picks the format (the
// warning memo then shows and the name is parsed again), corrects the
// parts if need be and clicks Accept, or Abort to end the import.
//
// The program makes one dialog at start ("fmParse") and keeps it for the
// run; ClearNames before an import's first line lets the format chosen for
// one line hold for the rest of the import.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/description/name_parser.h"
#include "platform/ui/dialogs.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace formkit {

class TfmParse final : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmParse";
    static constexpr std::string_view kCaption = "Quillory Name Parsing Utility";
    static constexpr std::string_view kFormatRequired = "Specify the \"Name Format\" to be used during this session!";
    // The three lines of the warning memo.
    static constexpr std::string_view kWarningLine1 =
        "The full name specified below may not have parsed properly.  Verify the accuracy of the First, ";
    static constexpr std::string_view kWarningLine2 =
        "Middle, and Last names, and correct them if necessary.  Then click \"Accept\" to accept them, ";
    static constexpr std::string_view kWarningLine3 = "or click \"Abort\" to end this import session.";

    // The prompt of Accept without a format goes through `dialogs`, which
    // must outlive the dialog.
    explicit TfmParse(platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmParse() override;
    TfmParse(const TfmParse&) = delete;
    TfmParse& operator=(const TfmParse&) = delete;

    // Empties the four edits, selects no name format and hides the warning.
    void ClearNames();
    void SetFullName(std::string_view text);
    void SetFirstName(std::string_view text);
    void SetMiddleName(std::string_view text);
    void SetLastName(std::string_view text);
    // The edits' texts, trimmed.
    std::string GetFullName() const;
    std::string GetFirstName() const;
    std::string GetMiddleName() const;
    std::string GetLastName() const;
    // A suffix the caller parks here and reads back; never shown.
    void SetSuffix(std::string_view text) { suffix_ = std::string(text); }
    const std::string& GetSuffix() const noexcept { return suffix_; }

    // The chosen format; NameFormat::None when none is.
    NameFormat Format() const;
    // ParseFullName of name_parser.h on the edits in the chosen format: the
    // edits show the result (the full name cleaned); answers whether the
    // parts can be taken as they are.
    bool ParseFullName();

    // Shows the dialog modally: datamodel::mrOk after Accept,
    // datamodel::mrAbort after Abort, datamodel::mrCancel when it is
    // closed otherwise.
    int32_t ShowModal();

    // ---- Commands (the controls' clicks).
    // Choosing a format: the group loses its highlight, the warning shows
    // and Reformat runs.
    void NameFormatClick();
    // Clears first, middle and last name; without a format it acts as
    // Accept, else it parses the full name again.
    void ReformatClick();
    // Without a format: a beep, the warning kFormatRequired and the format
    // group highlighted (the window colour); else closes with
    // datamodel::mrOk.
    void AcceptClick();
    // Closes with datamodel::mrAbort.
    void AbortClick();

    // Whether the format group is highlighted (Accept without a format).
    bool FormatHighlighted() const noexcept { return formatHighlighted_; }

    // ---- Controls.
    QLineEdit& FullNameEdit() const noexcept { return *Fullname_; }
    QLineEdit& FirstNameEdit() const noexcept { return *Firstname_; }
    QLineEdit& MiddleNameEdit() const noexcept { return *Middlename_; }
    QLineEdit& LastNameEdit() const noexcept { return *Lastname_; }
    QRadioButton& FormatButton(NameFormat format) const;
    QGroupBox& FormatGroup() const noexcept { return *NameFormat_; }
    QPushButton& ReformatButton() const noexcept { return *bReformat_; }
    QPushButton& AcceptButton() const noexcept { return *bAccept_; }
    QPushButton& AbortButton() const noexcept { return *bAbort_; }
    QPlainTextEdit& WarningMemo() const noexcept { return *Memo1_; }

protected:
    // Brings the window to the top, beeps and focuses Accept.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void HighlightFormatGroup(bool highlighted);

    platform::ui::Dialogs& dialogs_;
    std::string suffix_;
    bool formatHighlighted_ = false;
    QLineEdit* Fullname_ = nullptr;
    QLineEdit* Firstname_ = nullptr;
    QLineEdit* Middlename_ = nullptr;
    QLineEdit* Lastname_ = nullptr;
    QGroupBox* NameFormat_ = nullptr;
    QButtonGroup* formatButtons_ = nullptr;
    QRadioButton* firstMiddleLast_ = nullptr;
    QRadioButton* lastFirstMiddle_ = nullptr;
    QPushButton* bReformat_ = nullptr;
    QPushButton* bAccept_ = nullptr;
    QPushButton* bAbort_ = nullptr;
    QPlainTextEdit* Memo1_ = nullptr;
};

} // namespace formkit
