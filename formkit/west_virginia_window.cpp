// The West Virginia IT-103 reconciliation window (see
// west_virginia_window.h).
#include "formkit/west_virginia_window.h"

#include "datamodel/main_window_services.h"
#include "formkit/numeric_edit.h"
#include "platform/datetime/number_text.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {
namespace {

constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterNames = {"wvQ1TaxDue", "wvQ2TaxDue",
                                                                            "wvQ3TaxDue", "wvQ4TaxDue"};
constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterLabels = {
    "First Quarter Tax Due:", "Second Quarter Tax Due:", "Third Quarter Tax Due:", "Fourth Quarter Tax Due:"};

// A box that only shows what it is given: no typing, no tab stop.
void WvMakeShowOnly(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}

} // namespace

TWVW2::TWVW2(datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    // A dialog border: no help or resizing grips.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
}

TWVW2::~TWVW2() = default;

void TWVW2::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    // The payer's identity, as the writer passes it.
    auto* header = new QGridLayout();
    wvYear_ = new QLineEdit(this);
    wvYear_->setObjectName(QStringLiteral("wvYear"));
    wvEIN_ = new QLineEdit(this);
    wvEIN_->setObjectName(QStringLiteral("wvEIN"));
    wvAccountNumber_ = new QLineEdit(this);
    wvAccountNumber_->setObjectName(QStringLiteral("wvAccountNumber"));
    const std::array<std::pair<std::string_view, QLineEdit*>, 3> headerBoxes = {
        {{"Year:", wvYear_}, {"FEIN:", wvEIN_}, {"WV Account No.", wvAccountNumber_}}};
    int column = 0;
    for (const auto& [caption, box] : headerBoxes) {
        auto* label = new QLabel(platform::ui::ToQString(caption), this);
        label->setBuddy(box);
        header->addWidget(label, 0, column++);
        header->addWidget(box, 0, column++);
    }
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);
    layout->addLayout(header);
    connect(wvYear_, &QLineEdit::textEdited, this, [this](const QString& text) {
        year_ = platform::ui::FromQString(text);
    });
    connect(wvEIN_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ein_ = platform::ui::FromQString(text);
    });
    connect(wvAccountNumber_, &QLineEdit::textEdited, this, [this](const QString& text) {
        accountNumber_ = platform::ui::FromQString(text);
    });

    // The reconciliation.
    gbReconciliation_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    auto* boxes = new QFormLayout(gbReconciliation_);
    boxes->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto addBox = [&](std::string_view name, std::string_view caption, NumericEdit* box) {
        box->setObjectName(platform::ui::ToQString(name));
        // Room for the largest amount, "(999,999,999.99)".
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("(999,999,999.99)")) + 16);
        boxes->addRow(platform::ui::ToQString(caption), box);
        return box;
    };
    WVW2s_ = addBox("WVW2s", "Statements Transmitted:",
                    new NumericEdit(kCountFormat, platform::Currency::FromScaled(999'999 * platform::Currency::kScale),
                                    gbReconciliation_));
    wvWithheld_ = addBox("wvWithheld", "Total Tax Withheld:",
                         new NumericEdit(kAmountFormat, kMaximumAmount, gbReconciliation_));
    for (int i = 0; i < kQuarters; ++i) {
        NumericEdit* box = addBox(kWvQuarterNames[i], kWvQuarterLabels[i],
                                  new NumericEdit(kAmountFormat, kMaximumAmount, gbReconciliation_));
        box->SetOnChange([this, i] { QuarterChanged(i); });
        wvQuarterTaxDue_[i] = box;
    }
    wvTotalDue_ = addBox("wvTotalDue", "Total Annual Tax Due:",
                         new NumericEdit(kAmountFormat, kMaximumAmount, gbReconciliation_));
    for (NumericEdit* shown : {WVW2s_, wvWithheld_, wvTotalDue_}) WvMakeShowOnly(shown);
    wvTotalDue_->SetValue(platform::Currency());
    layout->addWidget(gbReconciliation_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
    connect(btnOK_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    setTabOrder(wvYear_, wvEIN_);
    setTabOrder(wvEIN_, wvAccountNumber_);
    setTabOrder(wvAccountNumber_, wvQuarterTaxDue_[0]);
    for (int i = 1; i < kQuarters; ++i) setTabOrder(wvQuarterTaxDue_[i - 1], wvQuarterTaxDue_[i]);
    setTabOrder(wvQuarterTaxDue_[kQuarters - 1], btnOK_);
    setTabOrder(btnOK_, btnCancel_);

    // Enter moves on, whatever the preferences say; a key typed in an edit
    // parks the mouse pointer at its end.
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(this, [] { return true; }, [] { return false; });
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

// ---- The values

void TWVW2::SetYear(std::string_view year) {
    year_ = std::string(year);
    wvYear_->setText(platform::ui::ToQString(year_));
}

void TWVW2::SetEIN(std::string_view ein) {
    ein_ = std::string(ein);
    wvEIN_->setText(platform::ui::ToQString(ein_));
}

void TWVW2::SetAccountNumber(std::string_view accountNumber) {
    accountNumber_ = std::string(accountNumber);
    wvAccountNumber_->setText(platform::ui::ToQString(accountNumber_));
}

void TWVW2::SetStatementCount(int32_t count) {
    statementCount_ = count;
    WVW2s_->SetValue(platform::Currency::FromScaled(int64_t{count} * platform::Currency::kScale));
}

void TWVW2::SetWithheld(platform::Currency withheld) {
    wvWithheld_->SetValue(withheld);
    withheld_ = wvWithheld_->Value();
}

platform::Currency TWVW2::QuarterTaxDue(int quarter) const {
    if (quarter < 1 || quarter > kQuarters) return platform::Currency();
    return quarters_[quarter - 1];
}

void TWVW2::SetQuarterTaxDue(int quarter, platform::Currency value) {
    if (quarter < 1 || quarter > kQuarters) return;
    wvQuarterTaxDue_[quarter - 1]->SetValue(value);
}

platform::Currency TWVW2::TotalDue() const {
    int64_t total = 0;
    for (const NumericEdit* box : wvQuarterTaxDue_) total += box->Value().Scaled();
    return platform::Currency::FromScaled(total);
}

std::string TWVW2::TotalDueText() const { return platform::CurrToStr(wvTotalDue_->Value().Scaled()); }

void TWVW2::QuarterChanged(int index) {
    quarters_[index] = wvQuarterTaxDue_[index]->Value();
    wvTotalDue_->SetValue(TotalDue());
}

// ---- Showing and the ways out

bool TWVW2::ShowModal() { return exec() == QDialog::Accepted; }

void TWVW2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    // The quarters of an earlier payer never carry over.
    for (NumericEdit* box : wvQuarterTaxDue_) box->Clear();
    wvQuarterTaxDue_[0]->setFocus(Qt::OtherFocusReason);
    mainWindow_.ShowTrayMessage(kTrayTitle, kTrayText);
}

void TWVW2::done(int result) {
    mainWindow_.ShowTrayMessage({}, {});
    QDialog::done(result);
}

bool TWVW2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit == focusWidget())
            platform::ui::ParkMouseAtEditEnd(edit);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit
