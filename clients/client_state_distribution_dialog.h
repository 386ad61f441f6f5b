// TfmClientStateDistribution: the form choice of the client/state
// distribution. Modal, always on top, captioned " Client/State
// Distribution ": the radio group " Select a Form " (three columns, filled
// by the caller with the form names, each enabled or not), the check box
// "Reporting year 2024 only" (checked; the year filter), "OK" (enabled
// once a form is chosen; stores the chosen form name and accepts) and
// "Cancel". The caller makes one per use and frees it afterwards.
//
// Qt's user-interface thread only.
#pragma once

#include <QDialog>

#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace clients {

class TfmClientStateDistribution : public QDialog {
public:
    static constexpr std::string_view kCaption = " Client/State Distribution ";
    static constexpr std::string_view kGroupCaption = " Select a Form ";
    static constexpr std::string_view kYearFormat = "Reporting year %s only";
    static constexpr std::string_view kYearHint = "Remove the checkmark for ALL reporting years|";
    static constexpr int kColumns = 3;

    explicit TfmClientStateDistribution(QWidget* parent = nullptr);
    ~TfmClientStateDistribution() override;
    TfmClientStateDistribution(const TfmClientStateDistribution&) = delete;
    TfmClientStateDistribution& operator=(const TfmClientStateDistribution&) = delete;

    // Replaces the group's items by `forms`, in order, row by row over the
    // three columns; item i is enabled when enabled[i] (a missing entry
    // enables it). No item is chosen afterwards.
    void SetForms(std::span<const std::string_view> forms, std::span<const bool> enabled);

    // The form name OK stored; empty before.
    const std::string& ChosenForm() const noexcept { return chosenForm_; }
    // "2024" while the year box is checked, else empty.
    std::string YearFilter() const;

    QGroupBox& FormGroup() const { return *group_; }
    // The group's items, in order.
    const std::vector<QRadioButton*>& FormItems() const noexcept { return items_; }
    QCheckBox& YearBox() const { return *yearBox_; }
    QPushButton& OkButton() const { return *okButton_; }
    QPushButton& CancelButton() const { return *cancelButton_; }

private:
    void OkClick();
    void ItemChosen();

    QGroupBox* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::vector<QRadioButton*> items_;
    QCheckBox* yearBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::string chosenForm_;
};

} // namespace clients
