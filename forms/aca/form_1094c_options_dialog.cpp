// The "1094-C Options" dialog of the 1095-C window (see
// form_1094c_options_dialog.h).
#include "forms/aca/form_1094c_options_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/engine_error.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/form_1094c_data.h"
#include "forms/aca/sponsor_file.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace forms::aca {
namespace {

// Serves twice: as the tool tip of btImport_ and as the title of the file dialog that
// btImportClick opens. The ALE hint below is used the same way by btImportALEClick.
constexpr std::string_view kOptionsImport1094CHint = "Import Transmittal 1094-C";
constexpr std::string_view kOptionsImportALEHint = "Import ALE Group Members";
constexpr std::string_view kOptionsUnexpected = "Unexpected error. Close this window and try again";
constexpr std::string_view kOptionsNotMember = "Employer is not a member of an ALE Group";
// Must keep its "%s": OptionsPartTwoText looks it up and replaces it, and std::string::replace
// throws std::out_of_range when the search finds nothing.
constexpr std::string_view kOptionsPartTwoText =
    "If this is the Authoritative Transmittal, the total number of Forms 1095-C includes the %s form(s) filed "
    "with this transmittal, including those filed for any individuals who enrolled in the employer-sponsored "
    "self-insured plan, as well as any Forms 1095-C filed with a separate transmittal by or on behalf of the "
    "employer.";
constexpr int32_t kOptionsOk = 1;
constexpr int32_t kOptionsInformation = 2;
constexpr int32_t kOptionsWarning = 3;
// Zero-based index of the Part IV tab in pages_. It depends on the order of the addTab calls in
// BuildControls, so a page added or moved before Part IV changes it.
constexpr int kOptionsPartFour = 3;

// Replaces the two characters of "%s" by the count in decimal: 12 gives "includes the 12 form(s)
// filed with this transmittal".
std::string OptionsPartTwoText(int count) {
    std::string text(kOptionsPartTwoText);
    text.replace(text.find("%s"), 2, std::to_string(count));
    return text;
}

// A caption in red while the focus is in what it names, else in the
// window-text colour of its style.
void PaintCue(QWidget* caption, bool on) {
    if (caption == nullptr) return;
    QPalette palette = caption->palette();
    // QApplication::palette gives the default palette for this kind of widget, not the one set on
    // the caption. Reading the plain colour from the caption itself would return red once it had
    // been painted red.
    const QPalette plain = QApplication::palette(caption);
    // Both text roles are set so that one function serves labels, group boxes and the check box,
    // whichever of the two the style draws the caption with.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, on ? QColor(Qt::red) : plain.color(role));
    caption->setPalette(palette);
}

// The "Y" or "N" of column (a) bold and underlined while its box has the
// focus.
void MarkCue(QLabel* caption, bool on) {
    if (caption == nullptr) return;
    QFont font = caption->font();
    font.setBold(on);
    font.setUnderline(on);
    caption->setFont(font);
}

// True while the row holds changes that are neither posted nor cancelled. Apply, Cancel, closing,
// showing and both imports decide by this test whether there is something to post or to drop.
bool OptionsEditing(const platform::TDataSet& table) {
    return table.State() == platform::dsEdit || table.State() == platform::dsInsert;
}

} // namespace

// Opens the client's row first, then attaches the data source, builds the controls on it and
// starts watching keys and focus. The client ID is trimmed and fixed here, so the dialog stays
// with the client that was active when it was made.
Tfm1094COptions::Tfm1094COptions(formkit::TTaxChild& window)
    : QDialog(&window), window_(window), module_(window.Services().DataModule),
      program_(window.Services().Program), dialogs_(window.Services().Desktop.dialogs),
      clientId_(platform::TrimStr(window.Services().Program.ActiveClientID)),
      table_(std::make_unique<zod::TZODTable>()), source_(std::make_unique<platform::TDataSource>()) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(std::string(kCaption) + " - " + clientId_));
    table_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table_->SetTableName(std::string(k1094CTable));
    // One handler serves failed edits and failed posts. The engine's error code is taken when the
    // error is an engine error, else 0 is passed on. The action is a reference, so what EditError
    // writes to it is the answer the data set gets.
    const platform::TDataSetErrorEvent onError = [this](platform::TDataSet& dataSet, platform::EDatabaseError& error,
                                                        platform::TDataAction& action) {
        const auto* engine = dynamic_cast<const zod::EZODEngineError*>(&error);
        EditError(dataSet, action, engine != nullptr ? engine->ErrorCode() : 0, error.Message());
    };
    table_->OnEditError = onError;
    table_->OnPostError = onError;
    Open1094CRow(*table_, clientId_);
    source_->SetDataSet(table_.get());
    // Set after the data set is attached and before the controls exist. A state change that
    // arrives in between ends at the null test in StateChanged, and the explicit call after
    // BuildControls brings the buttons up to date.
    source_->OnStateChange = [this](platform::TDataSource&) { StateChanged(); };
    BuildControls();
    StateChanged();
    // The two preferences are passed as functions that read program_ when called, not as copied
    // values, so a later change of a preference is seen by a dialog that already exists.
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return program_.PrefEnterIsTab; }, [this] { return program_.PrefAutoMaticReturn; });
    // The signal is application-wide, so it also reports focus moving to other windows. Such a
    // widget is turned into nullptr, which clears the cues. The dialog is not its own ancestor, so
    // focus on the dialog itself clears them too.
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        UpdateFocusCues(now != nullptr && isAncestorOf(now) ? now : nullptr);
    });
}

// The focus watch goes first: Qt deletes the child widgets in the base class destructor, after the
// members of this class are gone, and a focus change at that point would run UpdateFocusCues on
// destroyed vectors.
Tfm1094COptions::~Tfm1094COptions() {
    QObject::disconnect(focusWatch_);
    try {
        // An edit still pending is dropped without a question. Exceptions are swallowed because
        // one leaving a destructor would end the program.
        if (table_->Active() && OptionsEditing(*table_)) table_->Cancel();
    } catch (...) {
    }
    // Detached before the members are destroyed, so that a state change raised while the source
    // and the table go down does not reach StateChanged.
    source_->OnStateChange = nullptr;
}

// Builds the four pages and the bottom bar, then connects the signals. Object names are part of
// the logic: eventFilter, showEvent and btApplyClick find controls by "cb" or "ed" plus the field
// name, so a renamed control is no longer found.
void Tfm1094COptions::BuildControls() {
    // Wraps a handler so that what it throws is caught before it reaches Qt's signal code. This
    // includes the EAbort with which btApplyClick and btImportALEClick break off.
    const auto guarded = [this](auto handler) { return platform::ui::GuardedHandler(dialogs_, handler); };
    const auto check = [this](QWidget* parent, const char* name, const char* caption, std::string_view field) {
        auto* box = new platform::ui::TDBCheckBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setText(QString::fromLatin1(caption));
        box->SetDataSource(source_.get());
        box->SetDataField(field);
        // Shown here: an error never unwinds through Qt's frames.
        box->OnError = [this] { platform::ui::ShowDataSetError(dialogs_); };
        return box;
    };
    const auto edit = [this](QWidget* parent, const std::string& name, std::string_view field) {
        auto* box = new platform::ui::TDBEdit(parent);
        box->setObjectName(platform::ui::ToQString(name));
        box->SetDataSource(source_.get());
        box->SetDataField(field);
        // Applies to the total of Part II and the monthly counts of Part III alike: six
        // characters, so the largest count that can be typed is 999999.
        box->setMaxLength(6);
        box->OnError = [this] { platform::ui::ShowDataSetError(dialogs_); };
        return box;
    };

    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pages_);

    // Part I.
    auto* partOne = new QWidget(pages_);
    auto* one = new QVBoxLayout(partOne);
    auto* computedRow = new QHBoxLayout();
    computedRow->addWidget(new QLabel(QStringLiteral("Total number of Forms 1095-C submitted with this transmittal =>"),
                                      partOne));
    lbFormsComputed_ = new QLabel(QStringLiteral("0"), partOne);
    lbFormsComputed_->setObjectName(QStringLiteral("lbFormsComputed"));
    computedRow->addWidget(lbFormsComputed_);
    computedRow->addStretch();
    one->addLayout(computedRow);
    auto* employer = new QGroupBox(QStringLiteral(" ALE Member (Employer) "), partOne);
    auto* employerLayout = new QVBoxLayout(employer);
    lbEmployer_ = new QLabel(employer);
    lbEmployer_->setObjectName(QStringLiteral("lbEmployer"));
    employerLayout->addWidget(lbEmployer_);
    one->addWidget(employer);
    auto* corrected = new QGroupBox(QStringLiteral(" &Corrected "), partOne);
    corrected->setObjectName(QStringLiteral("gbCorrected"));
    // Registers the group for UpdateFocusCues, which paints its title while the focus is on a
    // control inside it. A new group box needs the same line to get the cue.
    cueGroups_.push_back(corrected);
    auto* correctedLayout = new QVBoxLayout(corrected);
    auto* cbCorrected = check(corrected, "cbCorrected", "Corrected", "Corrected");
    correctedLayout->addWidget(cbCorrected);
    one->addWidget(corrected);
    auto* dge = new QGroupBox(QStringLiteral(" &Designated Government Entity (DGE) "), partOne);
    dge->setObjectName(QStringLiteral("gbDGE"));
    cueGroups_.push_back(dge);
    auto* dgeLayout = new QHBoxLayout(dge);
    auto* cbDGE = check(dge, "cbDGE", "Check if you are a DGE filing on behalf of the employer", "DGE");
    dgeLayout->addWidget(cbDGE);
    bManageDGE_ = new QPushButton(QStringLiteral("Manage"), dge);
    bManageDGE_->setObjectName(QStringLiteral("bManageDGE"));
    dgeLayout->addWidget(bManageDGE_);
    one->addWidget(dge);
    // Stands outside any group box, so it is kept in a member and UpdateFocusCues paints the box's
    // own caption when it has the focus.
    cbATran_ = check(partOne, "cbATran", "If this is the Authoritative Transmittal, check this box =>", "ATran");
    one->addWidget(cbATran_);
    auto* explanation = new QLabel(
        QStringLiteral("An ALE member filing more than one Form 1094-C must designate one of them as the "
                       "Authoritative Transmittal, reporting aggregate employer-level data for all of its "
                       "full-time employees."),
        partOne);
    explanation->setWordWrap(true);
    one->addWidget(explanation);
    one->addStretch();
    pages_->addTab(partOne, QStringLiteral(" Part I "));

    // Part II.
    auto* partTwo = new QWidget(pages_);
    auto* two = new QVBoxLayout(partTwo);
    auto* totalRow = new QHBoxLayout();
    totalRow->addWidget(
        new QLabel(QStringLiteral("Total number of Forms 1095-C filed by and/or on behalf of ALE Member =>"), partTwo));
    // Named "ed" plus the field name because btApplyClick looks it up as "edTotalALE" to put the
    // focus on a refused total.
    totalRow->addWidget(edit(partTwo, "edTotalALE", "TotalALE"));
    totalRow->addStretch();
    two->addLayout(totalRow);
    // Left empty here; the SetComputedFormCount call at the end of this method gives it its text.
    rzLabel2_ = new QLabel(partTwo);
    rzLabel2_->setObjectName(QStringLiteral("RzLabel2"));
    rzLabel2_->setWordWrap(true);
    two->addWidget(rzLabel2_);
    auto* group = new QGroupBox(QStringLiteral(" Aggretated ALE &Group Member "), partTwo);
    group->setObjectName(QStringLiteral("gbMGroup"));
    cueGroups_.push_back(group);
    auto* groupLayout = new QHBoxLayout(group);
    auto* cbMGroup = check(group, "cbMGroup", "Employer is a member of an Aggregated ALE group", "MGroup");
    groupLayout->addWidget(cbMGroup);
    bManageALE_ = new QPushButton(QStringLiteral("Manage"), group);
    bManageALE_->setObjectName(QStringLiteral("bManageALE"));
    groupLayout->addWidget(bManageALE_);
    two->addWidget(group);
    auto* certifications = new QGroupBox(QStringLiteral(" &Certifications of Eligibility "), partTwo);
    certifications->setObjectName(QStringLiteral("gbCertifications"));
    cueGroups_.push_back(certifications);
    auto* certificationsLayout = new QGridLayout(certifications);
    certificationsLayout->addWidget(check(certifications, "cbQOM", "Qualifying Offer Method", "QOM"), 0, 0);
    // Two disabled boxes bound to no field, placed in grid columns 1 and 2. That is why the next
    // real box goes into column 3.
    for (int reserved = 0; reserved < 2; ++reserved) {
        auto* box = new QCheckBox(QStringLiteral("Reserved"), certifications);
        box->setEnabled(false);
        certificationsLayout->addWidget(box, 0, reserved + 1);
    }
    certificationsLayout->addWidget(check(certifications, "cbOM98", "98% Offer Method", "OM98"), 0, 3);
    two->addWidget(certifications);
    two->addStretch();
    pages_->addTab(partTwo, QStringLiteral(" Part II "));

    // Part III.
    auto* partThree = new QWidget(pages_);
    auto* three = new QVBoxLayout(partThree);
    auto* monthly = new QGroupBox(QStringLiteral(" ALE Member Information - Monthly "), partThree);
    auto* grid = new QGridLayout(monthly);
    const char* captions[] = {"(a) MEC Offer Indicator", "(b) F/T Employee Count", "(c) Total Employee Count",
                              "(d) ALE Group Indicator", "(e) Reserved"};
    // The column captions, each named after the suffix of its columns.
    const char* columnNames[] = {"lbMEC", "lbFTC", "lbTEC", "lbAGI", "lbReserved"};
    // Compared by starts_with in UpdateFocusCues, so "MEC" covers both MECY and MECN. The reserved
    // column is empty and must stay out of cueColumns_: any suffix starts with an empty string, so
    // its caption would turn red with every other column.
    const char* columnSuffixes[] = {"MEC", "FTC", "TEC", "AGI", ""};
    for (int column = 0; column < 5; ++column) {
        auto* caption = new QLabel(QString::fromLatin1(captions[column]), monthly);
        caption->setObjectName(QString::fromLatin1(columnNames[column]));
        // The MEC caption spans grid columns 1 and 2, above "Y" and "N". This shifts the rest by
        // one: caption 1 goes to grid column 3, caption 4 to column 6.
        if (column == 0) grid->addWidget(caption, 0, 1, 1, 2);
        else grid->addWidget(caption, 0, column + 2);
        if (*columnSuffixes[column] != 0) cueColumns_.emplace_back(columnSuffixes[column], caption);
    }
    lbYes_ = new QLabel(QStringLiteral("Y"), monthly);
    lbYes_->setObjectName(QStringLiteral("lbMECY"));
    grid->addWidget(lbYes_, 1, 1);
    lbNo_ = new QLabel(QStringLiteral("N"), monthly);
    lbNo_->setObjectName(QStringLiteral("lbMECN"));
    grid->addWidget(lbNo_, 1, 2);
    for (std::size_t row = 0; row < kMonthPrefixes.size(); ++row) {
        // Grid row 0 holds the captions and row 1 the "Y" and "N", so the "12 Months" row is at 2
        // and the first month at 3.
        const int at = static_cast<int>(row) + 2;
        // The prefix must be exactly three characters long, as UpdateFocusCues splits the field
        // name after the third.
        const std::string prefix(kMonthPrefixes[row]);
        // The row's caption stands for its panel: a click on it focuses
        // the row's first box.
        auto* rowCaption =
            new QLabel(platform::ui::ToQString(row == 0 ? "12 Months" : std::string(kMonthNames[row])), monthly);
        rowCaption->setObjectName(platform::ui::ToQString("pn" + prefix));
        // Marks the label as a row caption for eventFilter, which builds the name of the box to
        // focus from this value: "JAN" leads to "cbJANMECY".
        rowCaption->setProperty("row1094C", platform::ui::ToQString(prefix));
        rowCaption->installEventFilter(this);
        cueRows_.emplace_back(prefix, rowCaption);
        grid->addWidget(rowCaption, at, 0);
        int column = 1;
        // The order must match the captions above, since the controls fill grid columns 1 to 5 one
        // after the other. Prefix and suffix together form the field name, such as "JANFTC".
        for (std::string_view suffix : {"MECY", "MECN", "FTC", "TEC", "AGI"}) {
            const std::string field = prefix + std::string(suffix);
            QWidget* control = nullptr;
            if (suffix == "FTC" || suffix == "TEC") {
                control = edit(monthly, "ed" + field, field);
            } else {
                auto* box = check(monthly, ("cb" + field).c_str(), "", field);
                control = box;
                // AGI is a single box, while MECY and MECN form a pair. The clicked signal is used
                // because Qt sends it for the user's clicks and not when code sets the check mark,
                // so showing a row does not run the clearing. The field is captured by value, as
                // it ends with this loop pass.
                if (suffix != "AGI")
                    QObject::connect(box, &QCheckBox::clicked, this, guarded([this, field](bool) {
                                         Clear1094CPartner(*table_, field);
                                     }));
            }
            // The tag has two readers: eventFilter applies the "12 Months" rules to this column
            // when the focus leaves, and UpdateFocusCues derives the row and column captions from
            // it.
            control->setProperty("column1094C", platform::ui::ToQString(field));
            control->installEventFilter(this);
            grid->addWidget(control, at, column++);
        }
    }
    three->addWidget(monthly);
    pages_->addTab(partThree, QStringLiteral(" Part III "));

    // Part IV.
    auto* partFour = new QWidget(pages_);
    auto* four = new QVBoxLayout(partFour);
    auto* membersRow = new QHBoxLayout();
    totalALEMembers_ = new QLabel(QStringLiteral("0"), partFour);
    totalALEMembers_->setObjectName(QStringLiteral("TotalALEMembers"));
    membersRow->addWidget(totalALEMembers_);
    membersRow->addWidget(new QLabel(QStringLiteral("Members"), partFour));
    bManageALE2_ = new QPushButton(QStringLiteral("Manage"), partFour);
    bManageALE2_->setObjectName(QStringLiteral("bManageALE2"));
    membersRow->addWidget(bManageALE2_);
    auto* importALE = new QPushButton(QStringLiteral("Import"), partFour);
    importALE->setObjectName(QStringLiteral("btImportALE"));
    importALE->setToolTip(platform::ui::ToQString(kOptionsImportALEHint));
    membersRow->addWidget(importALE);
    membersRow->addStretch();
    four->addLayout(membersRow);
    auto* list = new QTreeWidget(partFour);
    list->setObjectName(QStringLiteral("lvALE"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("ALE Group Member"), QStringLiteral("EIN")});
    list->setColumnWidth(0, 300);
    four->addWidget(list);
    lvALE_ = list;
    pages_->addTab(partFour, QStringLiteral(" Part IV "));

    // The bottom bar.
    auto* bar = new QHBoxLayout();
    // Adds each button to the bar at once, so the order of the calls below is the order on the
    // screen, with the stretch between the two groups.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    QPushButton* help = button("bHelp", "Instructions");
    QPushButton* prev = button("bPrevTab", "<");
    prev->setToolTip(QStringLiteral("Prior tab"));
    QPushButton* next = button("bNextTab", ">");
    next->setToolTip(QStringLiteral("Next tab"));
    btImport_ = button("btImport", "&Import");
    btImport_->setToolTip(platform::ui::ToQString(kOptionsImport1094CHint));
    bar->addStretch();
    btApply_ = button("btApply", "&Apply");
    QPushButton* ok = button("btOK", "&OK");
    btCancel_ = button("btCancel", "Cancel");
    layout->addLayout(bar);
    QObject::connect(help, &QPushButton::clicked, this, guarded([this](bool) { bHelpClick(); }));

    QObject::connect(bManageDGE_, &QPushButton::clicked, this, guarded([this](bool) { bManageDGEClick(); }));
    QObject::connect(bManageALE_, &QPushButton::clicked, this, guarded([this](bool) { bManageALEClick(); }));
    QObject::connect(bManageALE2_, &QPushButton::clicked, this, guarded([this](bool) { bManageALEClick(); }));
    // The clicked signal carries the new check state and is not sent when a row is merely shown.
    // For that case showEvent sets the Manage buttons from the fields.
    QObject::connect(cbDGE, &QCheckBox::clicked, this, [this](bool on) { bManageDGE_->setEnabled(on); });
    QObject::connect(cbMGroup, &QCheckBox::clicked, this, [this](bool on) {
        bManageALE_->setEnabled(on);
        bManageALE2_->setEnabled(on);
    });
    // Changes the label alone and leaves computed_ as it is. With 25 computed forms a tick shows 0
    // and removing it shows 25 again, while Apply goes on checking against 25.
    QObject::connect(cbCorrected, &QCheckBox::clicked, this, [this](bool on) {
        if (on) lbFormsComputed_->setText(QStringLiteral("0"));
        else SetComputedFormCount(computed_);
    });
    QObject::connect(prev, &QPushButton::clicked, this, guarded([this](bool) { bPrevTabClick(); }));
    QObject::connect(next, &QPushButton::clicked, this, guarded([this](bool) { bNextTabClick(); }));
    QObject::connect(btImport_, &QPushButton::clicked, this, guarded([this](bool) { btImportClick(); }));
    QObject::connect(importALE, &QPushButton::clicked, this, guarded([this](bool) { btImportALEClick(); }));
    QObject::connect(btApply_, &QPushButton::clicked, this, guarded([this](bool) { btApplyClick(); }));
    QObject::connect(ok, &QPushButton::clicked, this, guarded([this](bool) { btOKClick(); }));
    QObject::connect(btCancel_, &QPushButton::clicked, this, guarded([this](bool) { btCancelClick(); }));
    // Connected after the pages are added: QTabWidget reports a change of page when it gets its
    // first tab, and TabChanged would then use btImport_ before it exists.
    QObject::connect(pages_, &QTabWidget::currentChanged, this, guarded([this](int page) { TabChanged(page); }));
    SetComputedFormCount(0);
}

// Receives the events of the row captions and of the Part III controls, and tells them apart by
// their property tags. A press on a caption is consumed; a focus loss is acted on and then passed
// on, so that the control still handles it itself.
bool Tfm1094COptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant row = watched->property("row1094C");
        if (row.isValid()) {
            const QString first = QStringLiteral("cb") + row.toString() + QStringLiteral("MECY");
            if (auto* box = findChild<QWidget*>(first)) box->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const QVariant column = watched->property("column1094C");
        if (column.isValid())
            platform::ui::RunGuarded(dialogs_, [&] {
                // The typed text must be in the record before the monthly rules read the column.
                // Check boxes fail the cast and need no such step. The guard keeps exceptions out
                // of Qt's event delivery.
                if (auto* edit = dynamic_cast<platform::ui::TDBEdit*>(watched)) edit->UpdateRecord();
                Apply1094CAllMonths(*table_, platform::ui::FromQString(column.toString()));
            });
    }
    return QDialog::eventFilter(watched, event);
}

// Repaints all cues on each call instead of remembering the last one, so no stale red caption can
// remain, whichever way the focus moved.
void Tfm1094COptions::UpdateFocusCues(const QWidget* focused) {
    for (QWidget* group : cueGroups_) PaintCue(group, focused != nullptr && group->isAncestorOf(focused));
    PaintCue(cbATran_, focused != nullptr && focused == cbATran_);
    // The Part III column the focus is in ("JANFTC": row "JAN", "FTC").
    std::string column;
    if (focused != nullptr) {
        const QVariant tagged = focused->property("column1094C");
        if (tagged.isValid()) column = platform::ui::FromQString(tagged.toString());
    }
    // "JANMECY" splits into "JAN" and "MECY". For a control without the tag both parts are empty,
    // and the emptiness tests below then keep the row and column captions plain.
    const std::string prefix = column.size() > 3 ? column.substr(0, 3) : std::string();
    const std::string suffix = column.size() > 3 ? column.substr(3) : std::string();
    for (const auto& [rowPrefix, caption] : cueRows_) PaintCue(caption, !prefix.empty() && rowPrefix == prefix);
    for (const auto& [columnSuffix, caption] : cueColumns_)
        PaintCue(caption, !suffix.empty() && suffix.starts_with(columnSuffix));
    MarkCue(lbYes_, suffix == "MECY");
    MarkCue(lbNo_, suffix == "MECN");
}

// The action starts as abort and becomes retry only when the conflict allows it and the user
// chooses Retry. After a reopen or refresh it remains abort: the row is loaded anew and the failed
// change is not repeated. An error with no known conflict shows the engine's own message.
void Tfm1094COptions::EditError(platform::TDataSet& dataSet, platform::TDataAction& action, int32_t code,
                                const std::string& message) {
    action = platform::daAbort;
    const std::optional<T94CConflict> conflict = T94CConflictFor(code);
    if (!conflict) {
        dialogs_.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error, message,
                                                            platform::ui::DialogButtons::Ok));
        return;
    }
    platform::ui::MessageBoxRequest request;
    request.Text = std::string(conflict->Text);
    request.Caption = platform::ui::FromQString(windowTitle());
    request.Buttons = conflict->Retry ? platform::ui::DialogButtons::RetryCancel : platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Information;
    const platform::ui::DialogResult answer = dialogs_.ShowMessageBox(request);
    if (conflict->Retry) {
        if (answer == platform::ui::DialogResult::Retry) action = platform::daRetry;
    } else if (conflict->Reopen) {
        Open1094CRow(*table_, clientId_);
    } else if (conflict->Refresh) {
        dataSet.Refresh();
    }
}

// Stores the count as well as showing it. Apply, showEvent and the Corrected box use the stored
// value later.
void Tfm1094COptions::SetComputedFormCount(int count) {
    computed_ = count;
    lbFormsComputed_->setText(QString::number(count));
    rzLabel2_->setText(platform::ui::ToQString(OptionsPartTwoText(count)));
}

// Opens the shared member table if necessary and leaves it open. The list is rebuilt from nothing
// and has kMaxALEMembers rows whatever was loaded: with 3 members the label says 3 and the rows
// after the third are blank.
void Tfm1094COptions::ShowALEMembers() {
    zod::TZODTable& members = module_.ALEGroup();
    if (!members.Active()) members.Open();
    const std::vector<TALEMember> loaded = LoadALEMembers(members, true);
    totalALEMembers_->setText(QString::number(loaded.size()));
    lvALE_->clear();
    for (int slot = 0; slot < kMaxALEMembers; ++slot) {
        // Constructing the item with the tree as parent appends it and gives it to the tree, which
        // deletes it at the next clear().
        auto* item = new QTreeWidgetItem(lvALE_);
        if (static_cast<std::size_t>(slot) < loaded.size()) {
            item->setText(0, platform::ui::ToQString(loaded[slot].Name1));
            item->setText(1, platform::ui::ToQString(loaded[slot].EIN));
        }
    }
}

// Called on state changes and on page changes, as either can alter the result. The row must be in
// browse state because btImportClick starts an edit of its own and cancels it on failure, which
// would take the user's pending changes along.
void Tfm1094COptions::UpdateImportButton() {
    btImport_->setEnabled(table_->Active() && table_->State() == platform::dsBrowse &&
                          pages_->currentIndex() != kOptionsPartFour);
}

void Tfm1094COptions::StateChanged() {
    // BuildControls sets btApply_ near its end, so a null pointer here means the controls are not
    // built yet.
    if (btApply_ == nullptr) return;
    UpdateImportButton();
    const bool editing = table_->Active() && OptionsEditing(*table_);
    btApply_->setEnabled(editing);
    // The caption follows what btCancelClick will do: undo the pending edit, or close the dialog
    // when there is none.
    btCancel_->setText(editing ? QStringLiteral("Restore") : QStringLiteral("Cancel"));
}

void Tfm1094COptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::RunGuarded(dialogs_, [this] {
        raise();
        // The row is read again at each showing unless an edit is pending, which reopening the
        // table would lose.
        if (!table_->Active() || !OptionsEditing(*table_)) Open1094CRow(*table_, clientId_);
        zod::TZODTable& client = module_.Client();
        lbEmployer_->setText(platform::ui::ToQString(client.Active() ? client.FieldByName("Name1").AsString() : ""));
        bManageDGE_->setEnabled(table_->FieldByName("DGE").AsBoolean());
        const bool member = table_->FieldByName("MGroup").AsBoolean();
        bManageALE_->setEnabled(member);
        bManageALE2_->setEnabled(member);
        // Proposes the computed count for a total that is still 0, and posts it at once so the
        // dialog does not start with a pending edit. With 40 computed, a total of 0 becomes 40,
        // while 55 stays. The stored value remains even if the user then cancels.
        if (computed_ > 0 && table_->State() == platform::dsBrowse && table_->FieldByName("TotalALE").AsInteger() == 0) {
            table_->Edit();
            table_->FieldByName("TotalALE").SetAsInteger(computed_);
            table_->Post();
        }
        // Comes after Edit1094COptions has put the computed count into the label, and replaces it
        // for a corrected transmittal.
        if (table_->FieldByName("Corrected").AsBoolean()) lbFormsComputed_->setText(QStringLiteral("0"));
        pages_->setCurrentIndex(0);
        StateChanged();
        if (auto* dge = findChild<QWidget*>(QStringLiteral("cbDGE"))) dge->setFocus();
    });
}

// Clearing the status first removes the "not a member" message when the user leaves Part IV. The
// members are loaded anew each time that page is entered.
void Tfm1094COptions::TabChanged(int page) {
    window_.Services().MainWindow.ClearStatusMessage();
    UpdateImportButton();
    if (page != kOptionsPartFour) return;
    if (!table_->FieldByName("MGroup").AsBoolean()) window_.Services().MainWindow.ShowStatusMessage(kOptionsNotMember);
    ShowALEMembers();
}

void Tfm1094COptions::bPrevTabClick() {
    // Adding the count before the modulo keeps the value from going negative: from page 0 of 4, (0
    // + 4 - 1) % 4 is 3, the last page. The change of page also runs TabChanged.
    pages_->setCurrentIndex((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
    pages_->setFocus();
}

void Tfm1094COptions::bNextTabClick() {
    // Wraps forward: from page 3 of 4, (3 + 1) % 4 is 0.
    pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count());
    pages_->setFocus();
}

// Checks the row and posts it. A refusal ends in EAbort and not in a plain return, so that
// btOKClick does not go on to close the dialog.
void Tfm1094COptions::btApplyClick() {
    // An edit that still has the focus may hold text that is not in the record yet. It is written
    // first so that the check and the post see it.
    if (auto* edit = dynamic_cast<platform::ui::TDBEdit*>(focusWidget())) edit->UpdateRecord();
    if (const std::optional<Apply1094CRefusal> refusal = Check1094CApply(*table_, computed_)) {
        // The page is changed before the focus is set, since a control on a hidden page cannot
        // take the focus.
        pages_->setCurrentIndex(refusal->Page);
        datamodel::ShowMessageBox(dialogs_, refusal->Text, refusal->Caption, kOptionsOk, 1, kOptionsWarning);
        // Rebuilds the object name given in BuildControls: TotalALE is an edit and gives
        // "edTotalALE"; another field is taken to be a check box, so ATran gives "cbATran".
        const std::string name = (refusal->FocusField == "TotalALE" ? "ed" : "cb") + refusal->FocusField;
        if (auto* box = findChild<QWidget*>(platform::ui::ToQString(name))) box->setFocus();
        throw platform::EAbort();
    }
    if (OptionsEditing(*table_)) table_->Post();
}

void Tfm1094COptions::btOKClick() {
    // Must come first: when it throws, accept() is not reached and the dialog stays open with the
    // user's entries.
    btApplyClick();
    accept();
}

// With no edit pending it closes through the base class, as the question in MayClose would have
// nothing to ask about. With one pending it undoes the changes after a confirmation and leaves the
// dialog open.
void Tfm1094COptions::btCancelClick() {
    if (!OptionsEditing(*table_)) {
        QDialog::reject();
        return;
    }
    if (datamodel::ConfirmCancelChanges(dialogs_)) table_->Cancel();
}

// Answers whether the dialog may close, asking the user only when changes are pending. The edit is
// cancelled here because the dialog is merely hidden: showEvent keeps a pending edit, so the
// dropped changes would otherwise be back at the next showing.
bool Tfm1094COptions::MayClose() {
    window_.Services().MainWindow.ClearStatusMessage();
    if (!table_->Active() || !OptionsEditing(*table_)) return true;
    if (!datamodel::ConfirmCancelChanges(dialogs_)) return false;
    table_->Cancel();
    return true;
}

void Tfm1094COptions::reject() {
    // Stays false if MayClose throws, so an error leaves the dialog open. Qt also calls reject()
    // for the Escape key, which therefore gets the same question.
    bool may = false;
    platform::ui::RunGuarded(dialogs_, [&] { may = MayClose(); });
    if (may) QDialog::reject();
}

void Tfm1094COptions::closeEvent(QCloseEvent* event) {
    bool may = false;
    platform::ui::RunGuarded(dialogs_, [&] { may = MayClose(); });
    // The base class calls reject() on a visible dialog, so MayClose runs a second time. By then
    // the edit has been cancelled, and the user is not asked twice.
    if (may) QDialog::closeEvent(event);
    else event->ignore();
}

void Tfm1094COptions::bManageDGEClick() {
    // The page is requested before EditClient is called, so that the request is already in place
    // when the client edit starts.
    window_.Services().MainWindow.RequestClientPage(shell::ClientPage::DGE, true);
    window_.EditClient();
}

void Tfm1094COptions::bHelpClick() { window_.Services().MainWindow.ShowFormInstructions(); }

void Tfm1094COptions::bManageALEClick() {
    window_.Services().MainWindow.RequestClientPage(shell::ClientPage::ALEGroup, true);
    window_.EditClient();
    // The client edit can change the group, so the list of Part IV is loaded again once EditClient
    // returns.
    ShowALEMembers();
}

// Replaces the row's values by those of the client's line in a chosen file. The first test makes
// sure the open row belongs to this client; the steps after it rely on ErrorAbort not returning.
void Tfm1094COptions::btImportClick() {
    if (platform::TrimStr(table_->FieldByName("Id").AsString()) != clientId_) datamodel::ErrorAbort(dialogs_, kOptionsUnexpected);
    platform::ui::FileRequest request;
    request.Title = std::string(kOptionsImport1094CHint);
    request.Folder = program_.PrefTextDirectory;
    request.Filter = std::string(kImportFilter);
    const std::optional<std::string> file = dialogs_.AskOpenFile(request);
    if (!file) return;
    // Remembered as soon as a file is chosen, even if its content is then refused. Both imports
    // start in this folder.
    program_.PrefTextDirectory = std::filesystem::path(*file).parent_path().string();
    {
        // The block ends the wait cursor before the success message is shown.
        const formkit::WaitCursor wait;
        try {
            // The file is read and the line found before Edit, so a file refused at that stage
            // leaves the row in browse state and unchanged.
            const std::vector<std::string> lines = ReadTextLines(*file);
            const std::vector<std::string> fields = Find1094CImportLine(lines, clientId_, *file);
            table_->Edit();
            Take1094CImportFields(*table_, fields);
            table_->Post();
        } catch (const E1094CImport& refused) {
            // The error can come from before or after Edit, hence the test. Without the cancel, a
            // half-filled row would stay in edit state and could be applied.
            if (OptionsEditing(*table_)) table_->Cancel();
            datamodel::ErrorAbort(dialogs_, refused.what());
        } catch (...) {
            if (OptionsEditing(*table_)) table_->Cancel();
            throw;
        }
    }
    datamodel::ShowMessageBox(dialogs_, "Import successful!", platform::ui::FromQString(windowTitle()), kOptionsOk, 1,
                              kOptionsInformation);
}

// Reads the whole file and asks the user first, then replaces the client's group. Until the
// transaction starts, each way out leaves the stored members as they were.
void Tfm1094COptions::btImportALEClick() {
    if (platform::TrimStr(table_->FieldByName("Id").AsString()) != clientId_) datamodel::ErrorAbort(dialogs_, kOptionsUnexpected);
    zod::TZODQuery& query = module_.ZODWorkQuery();
    // The work query belongs to the data module and is shared, so it is closed and emptied on each
    // way out, including a cancelled file dialog and an exception. Errors are swallowed because
    // this destructor may run while another exception is under way.
    struct QueryReset {
        zod::TZODQuery& query;
        ~QueryReset() {
            try {
                query.Close();
                query.ClearSQL();
            } catch (...) {
            }
        }
    } reset{query};
    // Needed only for the question below, which adds the warning about replacement when the client
    // already has members.
    int existing = 0;
    {
        const formkit::WaitCursor wait;
        query.Close();
        query.ClearSQL();
        query.SetSQL("SELECT COUNT(*) AS R FROM ALEGroup WHERE CLIENTID = :CLIENTID");
        query.ParamByName("CLIENTID").SetAsString(clientId_);
        query.Open();
        existing = query.FieldByName("R").AsInteger();
        query.Close();
    }
    platform::ui::FileRequest request;
    request.Title = std::string(kOptionsImportALEHint);
    request.Folder = program_.PrefTextDirectory;
    request.Filter = std::string(kImportFilter);
    const std::optional<std::string> file = dialogs_.AskOpenFile(request);
    if (!file) return;
    program_.PrefTextDirectory = std::filesystem::path(*file).parent_path().string();
    std::vector<ALEImportMember> members;
    try {
        members = ReadALEImportLines(ReadTextLines(*file), clientId_, *file);
    } catch (const E1094CImport& refused) {
        datamodel::ErrorAbort(dialogs_, refused.what());
    }
    std::string question = "Total ALE group members ready for import = " + std::to_string(members.size());
    if (existing > 0) question += "\r\n\r\nExisting group members will be purged and replaced.";
    // Asked before StartTransaction, so that no transaction stays open while the program waits for
    // the user.
    if (!datamodel::ConfirmProceed(dialogs_, question)) throw platform::EAbort();

    // The old members and the new ones in one transaction: a member refused
    // leaves the group as it was.
    zod::TZODTable& group = module_.ALEGroup();
    if (!group.Active()) group.Open();
    const formkit::WaitCursor wait;
    // Outside the try block: if the transaction cannot be started, there is nothing to roll back.
    module_.StartTransaction();
    try {
        query.ClearSQL();
        query.SetSQL("DELETE FROM ALEGroup WHERE CLIENTID = :CLIENTID");
        query.ParamByName("CLIENTID").SetAsString(clientId_);
        query.ExecSQL();
        // The DELETE went through the query and not through this open table, so the table is
        // refreshed to let go of the removed rows before new ones are appended.
        group.Refresh();
        for (const ALEImportMember& member : members) {
            group.Append();
            group.FieldByName("ClientID").SetAsString(clientId_);
            group.FieldByName("Name1").SetAsString(member.Name1);
            group.FieldByName("Name2").SetAsString(member.Name2);
            group.FieldByName("TIN").SetAsString(member.TIN);
            group.FieldByName("NameControl").SetAsString(member.NameControl);
            group.FieldByName("MFTE").SetAsInteger(member.MFTE);
            group.Post();
        }
        // Inside the try block, so that a failing commit is rolled back like a refused member.
        module_.Commit();
    } catch (...) {
        // A member refused by Post leaves the table in insert state, so that record is dropped
        // before the rollback. The refresh and the new listing then show the old members again,
        // and the error goes on to the caller.
        if (OptionsEditing(group)) group.Cancel();
        module_.Rollback();
        group.Refresh();
        ShowALEMembers();
        throw;
    }
    group.Refresh();
    ShowALEMembers();
}

// Finds the dialog by the object name its constructor sets, so repeated calls for one window
// return the same dialog. A new one is owned by the window, its Qt parent, and callers must not
// delete it.
Tfm1094COptions& Form1094COptionsOf(formkit::TTaxChild& window) {
    if (auto* found = window.findChild<Tfm1094COptions*>(platform::ui::ToQString(Tfm1094COptions::kObjectName)))
        return *found;
    // The window keeps its dialog as a child until it closes.
    return *new Tfm1094COptions(window);
}

// The order matters: the window counts its returns first, the count goes to the dialog, and only
// then is the dialog shown, because showEvent uses it to fill an empty total.
bool Edit1094COptions(formkit::TTaxChild& window, bool efile) {
    window.Count1094Returns(efile);
    Tfm1094COptions& dialog = Form1094COptionsOf(window);
    dialog.SetComputedFormCount(window.Fields().Count1094);
    dialog.ShowALEMembers();
    return dialog.exec() == QDialog::Accepted;
}

void RunEdit1094COptions(const formkit::FormCommandContext& context) {
    // Does nothing without a window. Whether the dialog closed with OK is of no interest to the
    // menu command, so the result is dropped.
    if (context.window != nullptr) Edit1094COptions(*context.window, false);
}

} // namespace forms::aca
