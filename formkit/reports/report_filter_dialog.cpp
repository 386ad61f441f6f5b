// The filter dialog before a control report (see report_filter_dialog.h).
#include "formkit/reports/report_filter_dialog.h"

#include "datamodel/message_routines.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace formkit {
namespace {

using platform::ui::DialogResult;
using platform::ui::ToQString;

// Builds a modal dialog from a ReportFilterForm and turns what the user ticks into
// ReportFilterChoices. The constructor makes only the groups the description asks for, so person_
// and type_ can stay null, while ranges_ gets one entry per described range in the same order;
// later code relies on that shared index. SetPerson supplies the person box's text and TIN and so
// belongs before ShowModal. OK runs Accept, which closes the dialog only when no range is
// reversed, and Choices then reads the widgets.
constexpr int kReportFilterRows = 15;

// The stem "chFrom" with number 2 gives "chFrom2".
QString NumberedName(const char* stem, std::size_t number) {
    return QString::fromLatin1(stem) + QString::number(static_cast<qulonglong>(number));
}

platform::TDateTime ReportFilterDateOf(const QDate& date) {
    return platform::EncodeDate(date.year(), date.month(), date.day());
}

// Base is the background of the entry field. Turning the mark off sets plain white, not the colour
// the palette had before.
void Colour(QDateEdit& edit, bool yellow) {
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, yellow ? QColor(Qt::yellow) : QColor(Qt::white));
    edit.setPalette(palette);
}

} // namespace

ReportFilterDialog::ReportFilterDialog(const ReportFilterForm& form, platform::ui::Dialogs& dialogs,
                                       std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), form_(form), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmReportFilter"));
    setWindowTitle(ToQString(form.caption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // Every widget below is owned by the dialog.
    if (!form.personGroup.empty()) {
        auto* group = new QGroupBox(ToQString(form.personGroup), this);
        person_ = new QCheckBox(group);
        person_->setObjectName(QStringLiteral("cbWinnerName"));
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(person_);
        layout->addWidget(group);
    }
    const int year = quillory::kTaxYearNumber;
    for (std::size_t index = 0; index < form.ranges.size(); ++index) {
        const std::size_t number = index + 1;
        auto* group = new QGroupBox(ToQString(form.ranges[index].caption), this);
        auto* grid = new QGridLayout(group);
        Range range;
        // The last two parameters are references to pointers, so the new widgets land directly in
        // the members of range.
        const auto picker = [&](const char* boxName, const char* editName, const char* label, QDate start,
                                int row, QCheckBox*& box, QDateEdit*& edit) {
            box = new QCheckBox(ToQString(label), group);
            box->setObjectName(NumberedName(boxName, number));
            edit = new QDateEdit(start, group);
            edit->setObjectName(NumberedName(editName, number));
            edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            edit->setCalendarPopup(true);
            grid->addWidget(box, row, 0);
            grid->addWidget(edit, row, 1);
        };
        // The edits start out spanning the whole tax year, but the boxes start unticked, so these
        // dates restrict nothing until the user ticks an end.
        picker("chFrom", "dowFrom", "From:", QDate(year, 1, 1), 0, range.fromBox, range.from);
        picker("chTo", "dowTo", "To:", QDate(year, 12, 31), 1, range.toBox, range.to);
        // The code list sits in the first range's group.
        if (index == 0 && !form.codes.empty()) {
            auto* label = new QLabel(ToQString(form.codeLabel), group);
            QFont underlined = label->font();
            underlined.setUnderline(true);
            label->setFont(underlined);
            type_ = new QComboBox(group);
            type_->setObjectName(QStringLiteral("cbType"));
            type_->setMaxVisibleItems(kReportFilterRows);
            // The item for every code must stay first: Choices recognises it by index 0, not by
            // its data.
            type_->addItem(ToQString(form.allCodes), QString());
            // The code travels as item data and the caption as the visible text; Choices reads
            // both back from the current item.
            for (const CodeText& code : form.codes) type_->addItem(ToQString(code.text), ToQString(code.code));
            // Rows 0 and 1 of the grid hold the From and To pickers.
            grid->addWidget(label, 2, 0);
            grid->addWidget(type_, 2, 1);
        }
        // Stored only now because push_back copies the struct, and the pickers have filled in its
        // pointers by this point.
        ranges_.push_back(range);
        layout->addWidget(group);
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("bHelp"));
    // OK does not close the dialog itself; Accept may refuse and leave it open for correction.
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });
    // The callback is captured by value, since the constructor's parameter no longer exists when
    // the button is clicked.
    connect(helpButton, &QPushButton::clicked, this, [help, topic = form.help] {
        if (help && topic != 0) help(topic);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ReportFilterDialog::~ReportFilterDialog() = default;

void ReportFilterDialog::SetPerson(std::string_view name, std::string_view tin) {
    tin_ = platform::TrimStr(tin);
    if (person_ == nullptr) return;
    person_->setText(ToQString(name));
    // A tick left from an earlier return must not carry over to the new person.
    person_->setChecked(false);
    // With a blank TIN there is nothing to filter by, so the box is disabled, and Choices skips a
    // disabled box.
    person_->setEnabled(!tin_.empty());
    person_->setToolTip(tin_.empty() ? QString() : ToQString("TIN: " + tin_));
}

// Focus goes to the first ticked end, looking at From before To in each range; with nothing
// ticked, Qt's own focus order applies.
platform::ui::DialogResult ReportFilterDialog::ShowModal() {
    for (const Range& range : ranges_) {
        if (range.fromBox->isChecked()) {
            range.from->setFocus();
            break;
        }
        if (range.toBox->isChecked()) {
            range.to->setFocus();
            break;
        }
    }
    // Closing the window or pressing Esc ends exec with a code other than Ok and so counts as
    // Cancel.
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

// Reads the widgets afresh on each call, both for the check in Accept and for the final answer.
ReportFilterChoices ReportFilterDialog::Choices() const {
    ReportFilterChoices choices;
    for (std::size_t index = 0; index < ranges_.size(); ++index) {
        const Range& range = ranges_[index];
        ReportDateRangeChoice choice{.column = std::string(form_.ranges[index].column)};
        // An unticked end stays unset even though its edit shows a date.
        if (range.fromBox->isChecked()) choice.from = ReportFilterDateOf(range.from->date());
        if (range.toBox->isChecked()) choice.to = ReportFilterDateOf(range.to->date());
        // Added even with both ends open, so that an index from InvalidReportRange also fits
        // ranges_ and form_.ranges.
        choices.ranges.push_back(std::move(choice));
    }
    // Index 0 is the item for every code and -1 means no selection; neither gives a code choice.
    if (type_ != nullptr && type_->currentIndex() > 0)
        choices.code = ReportCodeChoice{std::string(form_.codeColumn),
                                        platform::ui::FromQString(type_->currentData().toString()),
                                        platform::ui::FromQString(type_->currentText())};
    if (person_ != nullptr && person_->isEnabled() && person_->isChecked())
        choices.person = ReportPersonChoice{std::string(form_.tinColumn), tin_, std::string(form_.personTitle)};
    return choices;
}

void ReportFilterDialog::Accept() {
    for (const Range& range : ranges_) {
        // Marks from an earlier refused attempt are cleared first, so that only the range at fault
        // now shows yellow.
        Colour(*range.from, false);
        Colour(*range.to, false);
    }
    // Only the first reversed range is reported; with From 06/10 and To 06/01 both edits turn
    // yellow, and a further bad range shows up at the next OK.
    if (const std::optional<std::size_t> bad = InvalidReportRange(Choices())) {
        const Range& range = ranges_[*bad];
        Colour(*range.from, true);
        Colour(*range.to, true);
        range.from->setFocus();
        const std::string_view own = form_.ranges[*bad].invalidRange;
        // The stop is added here, so the texts are kept without one: the shared text appears as
        // "Invalid date range."
        datamodel::ShowErrorMessage(dialogs_, std::string(own.empty() ? kReportFilterInvalidRange : own) + ".");
        return;
    }
    done(static_cast<int>(DialogResult::Ok));
}

} // namespace formkit
