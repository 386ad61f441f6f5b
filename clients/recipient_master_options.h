// TfmRecipientMasterOptions: the options dialog of the recipient and the
// employee master reports. It asks for the report layout (Simple,
// Standard, Complete), the order (name, taxpayer id, ZIP code) and whether
// taxpayer ids are truncated to their last four digits. One instance
// serves the whole run; the caller prepares it with SetMaster before every
// use, shows it modally and reads GetLayout, GetIndexName and the
// "Truncate TINs" box.
//
// OK refuses the orders a master cannot give (the employee master has no
// ZIP code order; the Simple recipient layout prints no ZIP code) with an
// information box titled "Configuration Error" and keeps the dialog open.
//
// Qt's user-interface thread only; the dialog service must outlive the
// dialog.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

class TfmRecipientMasterOptions : public QDialog {
public:
    static constexpr std::string_view kDesignCaption = "Reporting Options";
    static constexpr std::string_view kRecipientCaption = "Recipient Master Reporting Options";
    static constexpr std::string_view kEmployeeCaption = "Employee Master Reporting Options";
    static constexpr std::string_view kRefusalTitle = "Configuration Error";
    static constexpr std::string_view kEmployeeZipRefusal =
        "The Employee Master can only be ordered by \"Name\" or \"Taxpayer ID\".";
    static constexpr std::string_view kSimpleZipRefusal =
        "The \"Simple\" Report Layout cannot be ordered by \"Zip Code\".";

    // The layouts and orders, as the radio groups' indexes.
    static constexpr int kSimpleLayout = 0;
    static constexpr int kStandardLayout = 1;
    static constexpr int kCompleteLayout = 2;
    static constexpr int kOrderByName = 0;
    static constexpr int kOrderByTin = 1;
    static constexpr int kOrderByZip = 2;

    // Made with layout Standard and order Taxpayer ID, for recipients.
    explicit TfmRecipientMasterOptions(platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmRecipientMasterOptions() override;
    TfmRecipientMasterOptions(const TfmRecipientMasterOptions&) = delete;
    TfmRecipientMasterOptions& operator=(const TfmRecipientMasterOptions&) = delete;

    // "R": recipients (caption kRecipientCaption, layout Complete, order
    // Taxpayer ID); "E": employees (kEmployeeCaption, Complete, Name). Any
    // other kind is taken as "R".
    void SetMaster(std::string_view kind);
    const std::string& Master() const noexcept { return master_; }

    // The chosen layout's index (0..2).
    int GetLayout() const;
    // The chosen order's index (0..2).
    int GetOrder() const;
    // The index of the master's table for the chosen order: recipients
    // "IX_NAME1", "RECIPIENT", "IX_ZIP"; employees "IX_NAME", "EMPLOYEE",
    // "EMPLOYEE".
    std::string GetIndexName() const;
    // The index of `kind`'s table for `order` (see GetIndexName).
    static std::string_view IndexNameOf(std::string_view kind, int order);
    // The refusal OK gives for this master, layout and order; empty when
    // the choice is accepted.
    static std::string_view RefusalOf(std::string_view kind, int layout, int order);

    void SetLayout(int layout);
    void SetOrder(int order);

    // OK: the refusal, or the dialog closes with Accepted.
    void OkClick();
    int ShowModal() { return exec(); }

    // The controls, for the tests and the caller.
    QGroupBox& LayoutGroup() const noexcept { return *rgLayout_; }
    QGroupBox& OrderGroup() const noexcept { return *rgOrder_; }
    QRadioButton& LayoutButton(int index) const;
    QRadioButton& OrderButton(int index) const;
    QCheckBox& TruncateTINs() const noexcept { return *cbTruncateTINs_; }
    QPushButton& OkButton() const noexcept { return *okButton_; }
    QPushButton& CancelButton() const noexcept { return *cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    platform::ui::Dialogs& dialogs_;
    std::string master_ = "R";
    QGroupBox* rgLayout_ = nullptr;
    QGroupBox* rgOrder_ = nullptr;
    QRadioButton* layoutButtons_[3] = {};
    QRadioButton* orderButtons_[3] = {};
    QCheckBox* cbTruncateTINs_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace clients
