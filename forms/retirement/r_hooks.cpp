// The 1099-R window's hooks (see r_hooks.h).
#include "forms/retirement/r_hooks.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/fire_writer.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/window/tax_panel.h"
#include "forms/retirement/distribution_codes.h"
#include "forms/retirement/r_state_distribution_report.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/launcher/launcher.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/help_web_pages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace forms::retirement {
namespace {

// A cent in ten-thousandths.
constexpr int64_t kOneCent = 100;

// Box 7's colours (0x00BBGGRR) and type sizes, plain and marked.
constexpr int32_t kCodeWhite = 0x00FFFFFF;
// The bytes run blue, green, red, so 0x0000FFFF is full red and green without blue. Read in the
// usual red-first order it would be cyan. It has to agree with the Qt::yellow that RecordChanged
// gives the editor.
constexpr int32_t kCodeYellow = 0x0000FFFF;
constexpr int kCodePoints = 10;
constexpr int kMarkedCodePoints = 11;

// Box 2b's arrows: the Symbol font's characters 220 and 222, the double
// arrows pointing left and right.
constexpr std::string_view kArrowLeft = "\xE2\x87\x90";
constexpr std::string_view kArrowRight = "\xE2\x87\x92";
// The room an arrow's label leaves beside its arrow.
constexpr int kArrowMargin = 2;

// IRS Notice 2010-84, on amounts allocable to an in-plan Roth rollover.
constexpr std::string_view kRothRolloverNotice = "www.irs.gov/pub/irs-drop/n-10-84.pdf";

constexpr std::string_view kNotDeterminedText =
    "The \"Taxable amount not determined\" indicator cannot be checked\r\nif the taxable amount of the gross "
    "distribution is specified, unless\r\nthe distribution is from a traditional IRA, SEP IRA, or SIMPLE IRA";

// Opens the PDF through the desktop launcher and sends nothing to a printer itself. The error text
// quotes the path as it was built, not the resolved one, so the user sees where the file was
// expected.
void PrintInstructions(const formkit::FormCommandContext& context) {
    const std::string path = RecipientInstructionsPath(context.services.Program.AppFolder);
    // The built path has FORMS and PDF in capitals. On a case-sensitive file system the names on
    // disk may be spelled otherwise, so both the test and the launch use the resolved spelling.
    const std::string found = platform::ResolvePathIgnoringCase(path);
    std::error_code error;
    // With the error_code overload a failed lookup gives false instead of throwing, so an
    // unreadable path ends in the same message as an absent file.
    if (!std::filesystem::is_regular_file(found, error))
        datamodel::ErrorAbort(context.services.Desktop.dialogs,
                              "1099-R instruction file\r\n\r\n" + path + "\r\n\r\nnot found");
    context.services.Desktop.launcher.OpenDocument(found);
}

// MenuItems returns a span over this array, so it must keep static storage.
constexpr formkit::FormMenuItem kMenuItems[] = {
    {.menu = formkit::FormMenu::File, .caption = "Print Recipient Instructions...",
     .name = "muMainFilePrintInstructions", .run = &PrintInstructions},
    {.menu = formkit::FormMenu::File, .caption = "State && Local Distribution Report",
     .name = "muMainFileStateLocalDistributionReport", .run = &DistributionReportMenuCommand, .shortcut = "Ctrl+S",
     .enabled = &DistributionReportEnabled},
};

// Box 7's editor and its box in `window`.
QWidget* CodeEditor(const formkit::TTaxChild& window) { return window.EditorOf("DistCode"); }
// Gives null when box 7 has no editor or when the editor's direct parent is not a TTaxPanel, so
// callers test the result. Putting another widget between the two would turn off the box's
// colouring.
formkit::TTaxPanel* CodePanel(const formkit::TTaxChild& window) {
    QWidget* editor = CodeEditor(window);
    return editor != nullptr ? dynamic_cast<formkit::TTaxPanel*>(editor->parentWidget()) : nullptr;
}

// Box 2b's arrows: beside each of its two check boxes, between the box and
// its caption's lines, a label (named `name`) showing the arrow
// TaxableArrow gives while that check box has the focus, empty otherwise.
void BuildTaxableArrow(formkit::TTaxChild& window, std::string_view field, const char* name) {
    QWidget* check = window.EditorOf(field);
    QWidget* panel = check != nullptr ? check->parentWidget() : nullptr;
    if (panel == nullptr || panel->layout() == nullptr) return;
    // The row that holds the check box beside its caption's lines.
    QBoxLayout* row = nullptr;
    // Looks only one level down, at layouts nested directly in the panel's layout. An item that
    // holds a widget has a null layout(), which qobject_cast passes through as null.
    for (int index = 0; index < panel->layout()->count() && row == nullptr; ++index)
        if (auto* inner = qobject_cast<QBoxLayout*>(panel->layout()->itemAt(index)->layout()))
            if (inner->indexOf(check) >= 0) row = inner;
    if (row == nullptr) return;
    auto* arrow = new QLabel(panel); // owned by the box
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics = arrow->fontMetrics();
    const auto advance = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    // The width is reserved for the wider arrow even while the label is empty, so the row does not
    // shift as focus comes and goes. With arrows 12 and 13 pixels wide the minimum is 13 + 2 = 15.
    arrow->setMinimumWidth(std::max(advance(kArrowLeft), advance(kArrowRight)) + kArrowMargin);
    arrow->clear();
    // Inserting at the check box's own index puts the arrow just before it and moves the check box
    // one place along.
    row->insertWidget(row->indexOf(check), arrow, 0, Qt::AlignVCenter);
    // The arrow is the connection's context object, so Qt drops the connection when the label is
    // destroyed. The lambda keeps `field` as a view, so callers must pass text that outlives the
    // window, as the literals in Created do.
    QObject::connect(qApp, &QApplication::focusChanged, arrow,
                     [arrow, check = QPointer<QWidget>(check), field](QWidget*, QWidget* now) {
                         // The QPointer turns null once the check box is gone, and `now` is null
                         // when no widget has the focus. Without the first test those two nulls
                         // would compare equal and light the arrow.
                         const bool focused = now != nullptr && now == check.data();
                         // The arrows are beyond the program's own character set.
                         const std::string_view text = TaxableArrow(focused ? field : std::string_view());
                         arrow->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                     });
}

} // namespace

const RHooks kRHooks;

bool TaxableShownAsZero(const formkit::RecordView& record) {
    return PrintZeroTaxable(record.Text("DistCode"), record.Amount("Gross"));
}

std::string_view TaxableArrow(std::string_view field) {
    if (field == "TaxableNotDetermined") return kArrowLeft;
    if (field == "TotalDist") return kArrowRight;
    return {};
}

std::optional<formkit::EntryCheckFailure> NotDeterminedFailure(const formkit::RecordView& record) {
    // Amounts are compared in ten-thousandths: 0.01 is 100 and can fail, while zero and negative
    // amounts pass whatever the two flags say.
    if (record.Amount("Taxable") < kOneCent || !record.Flag("TaxableNotDetermined") || record.Flag("IRASEP"))
        return std::nullopt;
    formkit::EntryCheckFailure failure;
    failure.Text = std::string(kNotDeterminedText);
    failure.FocusField = "TaxableNotDetermined";
    return failure;
}

// For the folder "/app" and the tax year 2023 this gives "/app/FORMS/2023/RI2023.PDF". The
// separator is added here, so the folder comes without a trailing slash.
std::string RecipientInstructionsPath(std::string_view appFolder) {
    return std::string(appFolder) + "/FORMS/" + std::string(quillory::kTaxYear) + "/RI" +
           std::string(quillory::kTaxYear) + ".PDF";
}

bool DistributionCodeMarked(const formkit::RecordView& record) {
    return IsBadDistributionCode(record.Text("DistCode"));
}

std::optional<formkit::EntryCheckFailure> RHooks::CheckPost(platform::TDataSet& record,
                                                            const formkit::FormDescription& /*form*/,
                                                            const formkit::PostCheckContext& /*context*/) const {
    return NotDeterminedFailure(formkit::DataSetRecordView(record));
}

void RHooks::Created(formkit::TTaxChild& window) const {
    // Box 7 keeps its own type: the box's caption size is not handed to it.
    if (formkit::TTaxPanel* panel = CodePanel(window)) panel->SetBroadcastFontSize(false);
    // Tested apart from the panel, since an editor may exist without a TTaxPanel as its parent.
    // RecordChanged starts from the editor's current font, so the family set here carries through
    // its later changes.
    if (QWidget* editor = CodeEditor(window)) {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(kCodePoints);
        editor->setFont(font);
    }
    BuildTaxableArrow(window, "TaxableNotDetermined", "lbArrow2b");
    BuildTaxableArrow(window, "TotalDist", "lbArrow2bTotal");
}

// Sets every attribute in both directions, because the same widgets show one return after another.
// Moving from a refused code to an accepted one takes box 7 from yellow, 11 point, bold and struck
// out back to white, 10 point and plain.
void RHooks::RecordChanged(formkit::TTaxChild& window, const formkit::RecordView& record) const {
    QWidget* editor = CodeEditor(window);
    formkit::TTaxPanel* panel = CodePanel(window);
    if (editor == nullptr || panel == nullptr) return;
    const bool marked = DistributionCodeMarked(record);
    panel->SetColor(marked ? kCodeYellow : kCodeWhite);
    // Edits a copy of the current palette so that only the Base colour changes and the other roles
    // stay.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, marked ? QColor(Qt::yellow) : QColor(Qt::white));
    editor->setPalette(palette);
    QFont font = editor->font();
    font.setPointSize(marked ? kMarkedCodePoints : kCodePoints);
    font.setBold(marked);
    font.setStrikeOut(marked);
    editor->setFont(font);
}

// True means the double click was dealt with here. Box 7 returns true even when no box of the form
// has a help number above zero, in which case nothing opens.
bool RHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    if (field == "DistCode") {
        // Box 7's help topic: the list of distribution codes.
        for (const formkit::Box& box : context.form.boxes)
            if (box.field == field && box.help > 0) context.services.MainWindow.ShowHelpContext(box.help);
        return true;
    }
    if (field != "InRothRollover") return false;
    context.services.Desktop.launcher.OpenUrl(shell::WebPageAddress(kRothRolloverNotice));
    return true;
}

std::span<const formkit::FormMenuItem> RHooks::MenuItems() const { return kMenuItems; }

// The order matters: `gross` refers to the slot itself, so a negative amount is already zero when
// code A copies it. With IRA/SEP, 1000 gives 1000 in both slots and -50 gives zero in both.
// Without it code A is overwritten with zero, yet a negative gross is still cleared.
void FillIraAmounts(bool iraSep, std::span<platform::Currency, 19> amounts) {
    platform::Currency& gross = amounts[formkit::FireAmountSlot('1')];
    if (gross.Scaled() < 0) gross = platform::Currency();
    amounts[formkit::FireAmountSlot('A')] = iraSep ? gross : platform::Currency();
}

// Changes the payee's amounts in place and reads the gross distribution from them, not from
// `record`, so code 1 must be filled in before this call.
void RHooks::FireExtras(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                        efile::TMagBase& payee) const {
    FillIraAmounts(record.Flag("IRASEP"), payee.Amounts);
}

} // namespace forms::retirement
