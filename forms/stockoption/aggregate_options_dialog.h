// TfmAggregateOptions "Aggregate Options": the choices of the 3921 and 3922
// aggregate employee statements. The selected employee only (the current
// return's Name1, offered only when it has a TIN), the employee TINs
// truncated (the TruncateSSN preference), the returns marked printed
// (offered only when the window's table may be changed), and the order of
// the statements. Print hands the choices to the window's run; while it
// runs the dialog is busy, its Close button reads "&Cancel" and asks before
// cancelling. The dialog stays open after a run.
//
// Qt's user-interface thread only.
#pragma once

#include "forms/stockoption/aggregate_run.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace forms::stockoption {

class TfmAggregateOptions final : public QDialog {
public:
    static constexpr std::string_view kCaption = "Aggregate Options";
    static constexpr std::string_view kObjectName = "fmAggregateOptions";
    static constexpr std::string_view kTruncate = "&Truncate social security numbers";
    static constexpr std::string_view kMark = "&Mark as printed";
    static constexpr std::string_view kNoTinHint = "Aggregate forms require a Taxpayer ID|";
    static constexpr std::string_view kPrintingAborted = "Printing aborted";

    // `formName` "3921"; `noun` "employee"; `truncateTins` the TruncateSSN
    // preference (read when the dialog shows, written back through
    // `storeTruncate` when it closes changed).
    TfmAggregateOptions(platform::ui::Dialogs& dialogs, std::string_view formName, std::string_view noun,
                        QWidget* parent = nullptr);
    ~TfmAggregateOptions() override;
    TfmAggregateOptions(const TfmAggregateOptions&) = delete;
    TfmAggregateOptions& operator=(const TfmAggregateOptions&) = delete;

    // The current return: its Name1, TIN and TIN type.
    void SetCurrent(std::string_view name1, std::string_view tin, std::string_view tinType);
    // The window's order: IX_TIN, IX_NAMECONTROL and IX_NAME1 choose the
    // sorting; any other keeps the last choice.
    void SetIndexName(std::string_view indexName);
    void SetMarkAllowed(bool allowed);
    void SetTruncatePreference(bool truncate);
    bool TruncatePreference() const noexcept { return truncatePreference_; }

    // The choices as checked now.
    AggregateChoices Choices() const;
    bool SelectedOnly() const;

    // Print's run; the dialog is busy meanwhile.
    std::function<void(TfmAggregateOptions& dialog)> OnPrint;
    // The preference changed at close.
    std::function<void(bool truncate)> StoreTruncate;

    bool Cancelled() const noexcept { return cancelled_; }
    void SetBusy(bool busy);

    QCheckBox& RecipientBox() const { return *cbRecipientName_; }
    QCheckBox& TruncateBox() const { return *cbSuppressTIN_; }
    QCheckBox& MarkBox() const { return *cbMark_; }
    QPushButton& PrintButton() const { return *bPrint_; }
    QPushButton& CloseButton() const { return *bClose_; }
    QRadioButton& SortButton(AggregateSort sort) const;
    QLabel& TinLabel() const { return *lbTIN_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ShowTin();
    void CloseClicked();

    platform::ui::Dialogs& dialogs_;
    std::string tin_;
    std::string tinType_;
    bool truncatePreference_ = false;
    bool markAllowed_ = true;
    bool cancelled_ = false;
    bool busy_ = false;
    QGroupBox* gbRecordType_ = nullptr;
    QCheckBox* cbRecipientName_ = nullptr;
    QLabel* lbTIN_ = nullptr;
    QCheckBox* cbSuppressTIN_ = nullptr;
    QCheckBox* cbMark_ = nullptr;
    QGroupBox* rgSortingPreference_ = nullptr;
    QButtonGroup* sorting_ = nullptr;
    QPushButton* bPrint_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QLabel* pnPrinting_ = nullptr;
};

} // namespace forms::stockoption
