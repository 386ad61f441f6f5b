// The tip-of-the-day component and its window.
#include "shell/tips.h"

#include "platform/settings/settings_key.h"
#include "platform/settings/settings_value.h"
#include "platform/settings/user_settings.h"
#include "platform/widgets/qt_dialogs.h"
#include "quillory/tax_year.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <optional>
#include <memory>

namespace shell {

namespace {

// The tip area at least; it grows to hold the tallest tip.
constexpr int kMinimumTipWidth = 360;
constexpr int kMinimumTipHeight = 90;

constexpr std::string_view kShowAtStartValue = "ShowAtStart";
constexpr std::string_view kLastTipValue = "LastTip";

// The integer of a stored value: an integer value, or a string holding
// one; std::nullopt otherwise.
std::optional<int64_t> TipsStoredInteger(const platform::settings::SettingsValue* value) {
    if (value == nullptr) return std::nullopt;
    if (value->Kind == platform::settings::ValueKind::Integer) return value->Integer;
    if (!value->IsString()) return std::nullopt;
    int64_t number = 0;
    const char* first = value->Text.data();
    const char* last = first + value->Text.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) return std::nullopt;
    return number;
}

} // namespace

// ---- TTipForm

TTipForm::TTipForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TipForm"));
    // Every widget below is owned by the window.
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("lbHeader"));
    QFont headerFont = header_->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 2);
    header_->setFont(headerFont);
    tipText_ = new QLabel(this);
    tipText_->setObjectName(QStringLiteral("lbTip"));
    tipText_->setWordWrap(true);
    tipText_->setMinimumSize(kMinimumTipWidth, kMinimumTipHeight);
    tipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tipText_->setFrameShape(QFrame::StyledPanel);
    tipText_->setAutoFillBackground(true);
    tipText_->setMargin(8);
    showOnStartup_ = new QCheckBox(QStringLiteral("Show Tips on Startup"), this);
    showOnStartup_->setObjectName(QStringLiteral("cbShowTips"));
    next_ = new QPushButton(QStringLiteral("Next Tip"), this);
    next_->setObjectName(QStringLiteral("btNext"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("btClose"));
    close_->setDefault(true);
    connect(next_, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(close_, &QPushButton::clicked, this, [this] { OkClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showOnStartup_);
    buttons->addStretch(1);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addWidget(tipText_, 1);
    layout->addLayout(buttons);
}

TTipForm::~TTipForm() = default;

void TTipForm::SetTips(std::vector<std::string> tips) {
    tips_ = std::move(tips);
    FitTallestTip();
}

void TTipForm::FitTallestTip() {
    // Word-wrapped text needs more lines the narrower it is: the tallest
    // tip at the narrowest the area gets is the height it keeps. A shown
    // window does not grow by itself when "Next Tip" brings a longer tip.
    const QString shown = tipText_->text();
    const int width = tipText_->minimumWidth();
    int tallest = 0;
    for (const std::string& tip : tips_) {
        tipText_->setText(platform::ui::DialogText(tip));
        tallest = std::max(tallest, tipText_->heightForWidth(width));
    }
    tipText_->setText(shown);
    tipText_->setMinimumHeight(std::max(tallest, kMinimumTipHeight));
}

void TTipForm::StartAt(uint16_t n) {
    if (tips_.empty()) return;
    current_ = static_cast<uint16_t>(n % static_cast<uint16_t>(tips_.size()));
}

void TTipForm::showEvent(QShowEvent* event) {
    if (tips_.empty()) SetTips({std::string(kNoTips)});
    next_->setEnabled(tips_.size() > 1);
    ShowCurrent();
    QDialog::showEvent(event);
}

void TTipForm::NextClick() {
    if (tips_.empty()) return;
    current_ = static_cast<uint16_t>((current_ + 1U) % tips_.size());
    ShowCurrent();
}

void TTipForm::OkClick() { accept(); }

void TTipForm::ShowCurrent() {
    if (current_ < tips_.size()) tipText_->setText(platform::ui::DialogText(tips_[current_]));
}

// ---- TTips

TTips::TTips(platform::settings::SettingsStore& settings)
    : settings_(settings), tipBackground_(QApplication::palette().color(QPalette::Base)) {}

bool TTips::ReadTipState() {
    platform::settings::SettingsKey& key = settings_.CreateKey(registryKey_);
    const std::optional<int64_t> showAtStart = TipsStoredInteger(key.FindValue(kShowAtStartValue));
    const std::optional<int64_t> lastTip = TipsStoredInteger(key.FindValue(kLastTipValue));
    theLastTip_ = lastTip ? static_cast<uint16_t>(*lastTip + 1) : 0;
    return showAtStart ? *showAtStart != 0 : true;
}

void TTips::WriteTipState(bool showAtStart, uint16_t lastTip) {
    platform::settings::SettingsStore& store = settings_;
    platform::settings::SettingsKey& key = store.CreateKey(registryKey_);
    key.SetValue(kShowAtStartValue, platform::settings::SettingsValue::OfInteger(showAtStart ? 1 : 0));
    key.SetValue(kLastTipValue, platform::settings::SettingsValue::OfInteger(lastTip));
    store.Flush();
}

bool TTips::Execute(QWidget* owner) {
    auto form = std::make_unique<TTipForm>(owner);
    form->HeaderLabel()->setText(platform::ui::DialogText(header_));
    form->setWindowTitle(platform::ui::DialogText(title_));
    QPalette palette = form->TipText()->palette();
    palette.setColor(QPalette::Window, tipBackground_);
    form->TipText()->setPalette(palette);
    form->ShowOnStartup()->setChecked(ReadTipState());
    form->SetTips(tips_);
    form->StartAt(theLastTip_);
    const bool closed = form->exec() == QDialog::Accepted;
    WriteTipState(form->ShowOnStartup()->isChecked(), form->Current());
    return closed;
}

void SetUpProgramTips(TTips& tips) {
    tips.SetTips(DefaultTips());
    tips.SetRegistryKey("QUILLORY\\Tips");
    tips.SetTitle("Quillory's Tip of the Day");
    tips.SetHeader(std::string(quillory::kTaxFormPreparationTitle));
}

} // namespace shell
