// The W-3c options dialog (see w3c_options_dialog.h).
#include "forms/w2/w3c_options_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/tin_routines.h"
#include "engine/access/engine_error.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace forms::w2 {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

constexpr std::string_view kW3cTable = "TW3C";
// The date-filed box's "no date" (shown empty), and what rows saved before
// stored for it.
QDate W3cNoDateFiled() { return {1989, 12, 31}; }
QDate W3cOldNoDateFiled() { return {1990, 1, 1}; }

QLineEdit* W3cUpperEdit(QWidget& parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
    return edit;
}

QLineEdit* W3cAmountEdit(QWidget& parent, const char* name) {
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

std::string W3cText(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

// The program's tax year.
int W3cProgramYear() { return quillory::kTaxYearNumber; }

} // namespace

std::optional<W3cOptionsConflict> W3cOptionsConflictFor(int32_t engineErrorCode) {
    switch (engineErrorCode) {
    case zod::eecTableLocked: return W3cOptionsConflict{"W3C Options table is locked!", true};
    case zod::eecRecordLocked: return W3cOptionsConflict{"W3C Options record is locked by another user!", true};
    case -7:
    case -6:
        return W3cOptionsConflict{"W3C Options were deleted by another user.\r\nFile will now be refreshed!", false,
                                  true};
    case -5:
    case -4:
        return W3cOptionsConflict{"W3C Options were modified by another user and will be refreshed!", false, false,
                                  true};
    default: return std::nullopt;
    }
}

TfmW3COptions::TfmW3COptions(datamodel::TQLDM& module, platform::ui::Dialogs& dialogs, std::string clientId,
                             QWidget* parent)
    : QDialog(parent), module_(module), dialogs_(dialogs), clientId_(std::move(clientId)) {
    setObjectName(QStringLiteral("fmW3COptions"));
    setWindowTitle(ToQString(kW3cOptionsCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* incorrect = new QGroupBox(QStringLiteral(" Complete only those items incorrectly reported on the last form "
                                                   "you filed "),
                                    this);
    auto* incorrectForm = new QFormLayout(incorrect);
    incorrectEin_ = W3cUpperEdit(*incorrect, "edIncorrectEIN", 11);
    establishment_ = W3cUpperEdit(*incorrect, "edIncorrectEstablishment", 4);
    incorrectForm->addRow(QStringLiteral("Employer's incorrect EIN:"), incorrectEin_);
    incorrectForm->addRow(QStringLiteral("Establishment number:"), establishment_);
    layout->addWidget(incorrect);

    auto* decreases = new QGroupBox(QStringLiteral(" Explain decreases here "), this);
    auto* decreasesLayout = new QVBoxLayout(decreases);
    decreases1_ = W3cUpperEdit(*decreases, "edDecreasesLine1", 60);
    decreases2_ = W3cUpperEdit(*decreases, "edDecreasesLine2", 60);
    decreasesLayout->addWidget(decreases1_);
    decreasesLayout->addWidget(decreases2_);
    layout->addWidget(decreases);

    adjustment_ = new QCheckBox(
        QStringLiteral("Check here if an adjustment was made on an employment tax return filed with the IRS: "), this);
    adjustment_->setObjectName(QStringLiteral("chAdjustment"));
    adjustment_->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(adjustment_);
    auto* dateRow = new QHBoxLayout();
    dateRow->addWidget(
        new QLabel(QStringLiteral("If an adjustment was made, enter the date that the return was filed: "), this));
    dateFiled_ = new QDateEdit(this);
    dateFiled_->setObjectName(QStringLiteral("dtDateFiled"));
    dateFiled_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dateFiled_->setCalendarPopup(true);
    // The day before the first date is "no date": the box shows it empty.
    dateFiled_->setDateRange(W3cNoDateFiled(), QDate(W3cProgramYear() + 1, 12, 31));
    dateFiled_->setSpecialValueText(QStringLiteral(" "));
    dateRow->addWidget(dateFiled_);
    dateRow->addStretch(1);
    layout->addLayout(dateRow);

    auto* sickPay = new QGroupBox(
        QStringLiteral(" Income tax W/H by 3rd party sick pay payer (no commas or $ signs) "), this);
    auto* sickPayForm = new QFormLayout(sickPay);
    previousSickPay_ = W3cAmountEdit(*sickPay, "edPSickPay");
    correctedSickPay_ = W3cAmountEdit(*sickPay, "edCSickPay");
    sickPayForm->addRow(QStringLiteral("Previously reported:"), previousSickPay_);
    sickPayForm->addRow(QStringLiteral("Corrected amount:"), correctedSickPay_);
    layout->addWidget(sickPay);

    auto* printed = new QGroupBox(QStringLiteral(" The following information will be printed on Form W-3c "), this);
    auto* printedForm = new QFormLayout(printed);
    employerEin_ = new QLabel(printed);
    employerEin_->setObjectName(QStringLiteral("lbEmployerEIN"));
    employerEstablishment_ = new QLabel(printed);
    employerEstablishment_->setObjectName(QStringLiteral("lbEstablishment"));
    reportingState_ = new QComboBox(printed);
    reportingState_->setObjectName(QStringLiteral("coReportingStates"));
    reportingState_->setMinimumContentsLength(2);
    stateId_ = new QLabel(QStringLiteral("ST / STATE ID"), printed);
    stateId_->setObjectName(QStringLiteral("lbStateId"));
    auto* stateRow = new QHBoxLayout();
    stateRow->addWidget(reportingState_);
    stateRow->addWidget(stateId_, 1);
    printedForm->addRow(QStringLiteral("Employer's EIN:"), employerEin_);
    printedForm->addRow(QStringLiteral("Establishment:"), employerEstablishment_);
    printedForm->addRow(QStringLiteral("Reporting State:"), stateRow);
    layout->addWidget(printed);
    QObject::connect(reportingState_, &QComboBox::currentTextChanged, this,
                     platform::ui::GuardedHandler(dialogs_, [this](const QString&) { ShowReportingStateId(); }));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lbStatus"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(status_, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

TfmW3COptions::~TfmW3COptions() {
    if (table_ && table_->Active()) {
        try {
            if (table_->State() == platform::dsEdit || table_->State() == platform::dsInsert) table_->Cancel();
            table_->Close();
        } catch (const std::exception&) {
            // Going away: the engine's own state stands.
        }
    }
}

void TfmW3COptions::SetReportingStates(std::span<const std::string> states) {
    std::vector<std::string> sorted(states.begin(), states.end());
    std::sort(sorted.begin(), sorted.end());
    reportingState_->clear();
    reportingState_->addItem(QString());
    for (const std::string& state : sorted) reportingState_->addItem(ToQString(state.substr(0, 2)));
}

void TfmW3COptions::LoadClientRow() {
    if (table_ && table_->Active()) table_->Close();
    table_ = std::make_unique<zod::TZODTable>();
    zod::TZODTable& table = *table_;
    table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table.SetTableName(std::string(kW3cTable));
    table.SetIndexName("IX_ID");
    const platform::TDataSetErrorEvent onError = [this](platform::TDataSet& dataSet, platform::EDatabaseError& error,
                                                        platform::TDataAction& action) {
        const auto* engine = dynamic_cast<const zod::EZODEngineError*>(&error);
        EditError(dataSet, action, engine != nullptr ? engine->ErrorCode() : 0, error.Message());
    };
    table.OnEditError = onError;
    table.OnPostError = onError;
    table.Open();
    const platform::Variant key = platform::Variant::FromString(clientId_);
    if (!table.Locate("Id", key, platform::loCaseInsensitive)) {
        table.Append();
        table.FieldByName("Id").SetAsString(clientId_);
        for (const char* column : {"IncorrectEIN", "IncorrectEstablishment", "DecreasesLine1", "DecreasesLine2"})
            table.FieldByName(column).SetAsString("");
        table.FieldByName("Adjustment").SetAsBoolean(false);
        table.FieldByName("PSickPay").SetAsCurrency(0);
        table.FieldByName("CSickPay").SetAsCurrency(0);
        table.Post();
        table.Locate("Id", key, platform::loCaseInsensitive);
    }
    incorrectEin_->setText(ToQString(W3cText(table, "IncorrectEIN")));
    establishment_->setText(ToQString(W3cText(table, "IncorrectEstablishment")));
    decreases1_->setText(ToQString(W3cText(table, "DecreasesLine1")));
    decreases2_->setText(ToQString(W3cText(table, "DecreasesLine2")));
    adjustment_->setChecked(!table.FieldByName("Adjustment").IsNull() && table.FieldByName("Adjustment").AsBoolean());
    const platform::TField& filed = table.FieldByName("DateFiled");
    int year = 0, month = 0, day = 0;
    if (!filed.IsNull() && filed.AsDateTime() > 0) platform::DecodeDate(filed.AsDateTime(), year, month, day);
    // Rows saved before kept the first day of 1990 for "no date".
    if (const QDate stored(year, month, day); stored.isValid() && stored > W3cOldNoDateFiled()) {
        dateFiled_->setDate(stored);
    } else {
        dateFiled_->setDate(dateFiled_->minimumDate());
    }
    previousSickPay_->setText(ToQString(W3cText(table, "PSickPay")));
    correctedSickPay_->setText(ToQString(W3cText(table, "CSickPay")));

    zod::TZODTable& client = module_.Client();
    employerEin_->setText(ToQString(datamodel::FormatTIN(W3cText(client, "TINType"), W3cText(client, "TIN"))));
    employerEstablishment_->setText(ToQString(W3cText(client, "W2EstablishmentNumber")));
    status_->setText(ToQString(clientId_));
    reportingState_->setFocus();
    ShowReportingStateId();
}

std::string TfmW3COptions::ReportingState() const {
    return platform::TrimStr(FromQString(reportingState_->currentText()));
}

std::string TfmW3COptions::ReportingStateId() const {
    const std::string state = ReportingState();
    if (state.empty()) return {};
    zod::TZODTable& ids = module_.Csid();
    if (!ids.Active()) return {};
    const platform::Variant keys[] = {platform::Variant::FromString(clientId_), platform::Variant::FromString(state)};
    if (!ids.Locate("ClientID;State", keys, platform::loCaseInsensitive)) return {};
    return platform::TrimStr(ids.FieldByName("StateID").AsString());
}

std::string TfmW3COptions::ReportingStateText() const {
    const std::string state = ReportingState();
    return state.empty() ? std::string() : state + "/" + ReportingStateId();
}

int64_t TfmW3COptions::PreviousSickPayTax() const {
    return table_ && table_->Active() ? table_->FieldByName("PSickPay").AsCurrency() : 0;
}

int64_t TfmW3COptions::CorrectedSickPayTax() const {
    return table_ && table_->Active() ? table_->FieldByName("CSickPay").AsCurrency() : 0;
}

W3cPrintOptions TfmW3COptions::PrintOptions() const {
    W3cPrintOptions options;
    options.StateLabel = FromQString(stateId_->text());
    options.IncorrectEin = platform::TrimStr(FromQString(incorrectEin_->text()));
    options.IncorrectEstablishment = platform::TrimStr(FromQString(establishment_->text()));
    options.Decreases1 = FromQString(decreases1_->text());
    options.Decreases2 = FromQString(decreases2_->text());
    options.Adjustment = adjustment_->isChecked();
    const QDate date = dateFiled_->date();
    if (date.isValid() && date != dateFiled_->minimumDate())
        options.DateFiled = FromQString(date.toString(QStringLiteral("MM/dd/yyyy")));
    options.PreviousSickPayTax = PreviousSickPayTax();
    options.CorrectedSickPayTax = CorrectedSickPayTax();
    return options;
}

void TfmW3COptions::ShowReportingStateId() { stateId_->setText(ToQString(ReportingStateText())); }

void TfmW3COptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::RunGuarded(dialogs_, [this] { LoadClientRow(); });
}

void TfmW3COptions::accept() {
    platform::ui::RunGuarded(dialogs_, [this] {
        zod::TZODTable& table = *table_;
        table.Edit();
        table.FieldByName("IncorrectEIN").SetAsString(platform::TrimStr(FromQString(incorrectEin_->text())));
        table.FieldByName("IncorrectEstablishment").SetAsString(platform::TrimStr(FromQString(establishment_->text())));
        table.FieldByName("DecreasesLine1").SetAsString(FromQString(decreases1_->text()));
        table.FieldByName("DecreasesLine2").SetAsString(FromQString(decreases2_->text()));
        table.FieldByName("Adjustment").SetAsBoolean(adjustment_->isChecked());
        if (const QDate date = dateFiled_->date(); date.isValid() && date != dateFiled_->minimumDate())
            table.FieldByName("DateFiled").SetAsDateTime(platform::EncodeDate(date.year(), date.month(), date.day()));
        else
            table.FieldByName("DateFiled").Clear();
        for (const auto& [edit, column] : {std::pair{previousSickPay_, "PSickPay"}, std::pair{correctedSickPay_, "CSickPay"}}) {
            const std::string text = platform::TrimStr(FromQString(edit->text()));
            table.FieldByName(column).SetAsString(text.empty() ? std::string("0") : text);
        }
        table.Post();
        QDialog::accept();
    });
}

void TfmW3COptions::reject() {
    if (table_ && table_->Active() &&
        (table_->State() == platform::dsEdit || table_->State() == platform::dsInsert))
        table_->Cancel();
    QDialog::reject();
}

void TfmW3COptions::EditError(platform::TDataSet& dataSet, platform::TDataAction& action, int32_t code,
                              const std::string& message) {
    action = platform::daAbort;
    const std::optional<W3cOptionsConflict> conflict = W3cOptionsConflictFor(code);
    if (!conflict) {
        dialogs_.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error, message,
                                                            platform::ui::DialogButtons::Ok));
        return;
    }
    platform::ui::MessageBoxRequest request;
    request.Text = std::string(conflict->text);
    request.Caption = std::string(kW3cOptionsCaption);
    request.Buttons = conflict->retry ? platform::ui::DialogButtons::RetryCancel : platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Information;
    const platform::ui::DialogResult answer = dialogs_.ShowMessageBox(request);
    if (conflict->retry) {
        if (answer == platform::ui::DialogResult::Retry) action = platform::daRetry;
    } else if (conflict->reopen) {
        dataSet.Close();
        dataSet.Open();
    } else if (conflict->refresh) {
        dataSet.Refresh();
    }
}

} // namespace forms::w2
