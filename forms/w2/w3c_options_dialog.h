// TfmW3COptions ("W-3c Additional Information"): the figures of the W-3c
// that no W-2c holds (the employer's incorrect EIN and establishment, the
// explanation of decreases, an adjustment on an employment tax return and
// its date, the third-party sick pay tax previously reported and
// corrected) kept in the client's row of TW3C, and the reporting state the
// W-3c is printed for with the client's state id for it.
//
// The client's row is found by its client id (a bound value, never a
// filter text) and made, empty, the first time the dialog opens for the
// client. OK writes the boxes into the row; Cancel leaves it as it was.
// Conflicts with other users are told in the dialog's own words
// (W3cOptionsConflictText) and a lock may be retried.
//
// Qt's user-interface thread only.
#pragma once

#include "forms/w2/w3c_totals_record.h"
#include "platform/dataset/dataset_types.h"
#include "platform/ui/dialogs.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace forms::w2 {

inline constexpr std::string_view kW3cOptionsCaption = "W-3c Additional Information";

// How the dialog answers an engine error of its row: the message, whether
// Retry is offered (a lock), and whether the table is opened again (a row
// deleted) or refreshed (a row changed) after it. std::nullopt: the
// error's own message.
struct W3cOptionsConflict {
    std::string_view text;
    bool retry = false;
    bool reopen = false;
    bool refresh = false;
};
std::optional<W3cOptionsConflict> W3cOptionsConflictFor(int32_t engineErrorCode);

class TfmW3COptions final : public QDialog {
public:
    // `module` and `dialogs` outlive the dialog; `clientId` is the W-2c
    // window's client.
    TfmW3COptions(datamodel::TQLDM& module, platform::ui::Dialogs& dialogs, std::string clientId,
                  QWidget* parent = nullptr);
    ~TfmW3COptions() override;

    // The states the reporting-state list offers (the W-3c printing fills
    // it with the states of the W-2c file), sorted.
    void SetReportingStates(std::span<const std::string> states);

    // Opens the TW3C table, finds (or makes and posts) the client's row and
    // shows it in the boxes. Runs when the dialog shows; the engine's
    // errors pass on.
    void LoadClientRow();

    // The trimmed reporting state; the client's state id for it (empty
    // without a row); "state/id", or empty without a state.
    std::string ReportingState() const;
    std::string ReportingStateId() const;
    std::string ReportingStateText() const;
    // The sick pay boxes in ten-thousandths.
    int64_t PreviousSickPayTax() const;
    int64_t CorrectedSickPayTax() const;
    // What the W-3c prints of the dialog, as it shows it (the date
    // empty while it shows the earliest date it offers).
    W3cPrintOptions PrintOptions() const;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EditError(platform::TDataSet& dataSet, platform::TDataAction& action, int32_t code,
                   const std::string& message);
    void ShowReportingStateId();

    datamodel::TQLDM& module_;
    platform::ui::Dialogs& dialogs_;
    std::string clientId_;
    std::unique_ptr<zod::TZODTable> table_;
    QLineEdit* incorrectEin_ = nullptr;
    QLineEdit* establishment_ = nullptr;
    QLineEdit* decreases1_ = nullptr;
    QLineEdit* decreases2_ = nullptr;
    QCheckBox* adjustment_ = nullptr;
    QDateEdit* dateFiled_ = nullptr;
    QLineEdit* previousSickPay_ = nullptr;
    QLineEdit* correctedSickPay_ = nullptr;
    QLabel* employerEin_ = nullptr;
    QLabel* employerEstablishment_ = nullptr;
    QComboBox* reportingState_ = nullptr;
    QLabel* stateId_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace forms::w2
