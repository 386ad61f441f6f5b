// The Pennsylvania REV-1667 reconciliation window (see rev1667_window.h).
#include "forms/state_reconciliation/rev1667_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "engine/access/table.h"
#include "formkit/description/form_amounts.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/printing/form_printer.h"
#include "forms/state_reconciliation/rev1667_figure_edit.h"
#include "forms/state_reconciliation/rev1667_form_tokens.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/launcher/launcher.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"
#include "shell/menu_images.h"
#include "shell/preferences/preferences_storage.h"
#include "shell/printer_choice.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <utility>

namespace formkit {
namespace {

// Name of the stored setting that holds the upload folder, read in sbCSVClick. Renaming it would
// make folders that users have already stored go unread.
constexpr std::string_view kRev1667FolderValue = "RIRIDEDIR";
constexpr std::string_view kRev1667TotalFormat = ",0.00;(,0.00)";

// The Client row's text of `column`.
std::string Rev1667ClientText(const platform::TDataSet& client, std::string_view column) {
    return client.FieldByName(column).AsString();
}

// `label` in red or in the window's text colour.
void Rev1667PaintTotal(QLabel& label, bool red) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    label.setPalette(palette);
}

} // namespace

// The order matters. The table is opened on its id index, the data source is created before the
// controls that bind to it, and the handlers are attached after the controls exist, because they
// write to the buttons and labels. The two calls at the end set the first state, since changes
// made before the handlers were attached went unreported.
TfmRev1667::TfmRev1667(Rev1667Services services, QWidget* parent) : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("fmRev1667"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    zod::TZODTable& table = services_.DataModule.PA1667();
    // The table belongs to the data module and may have been left open by another user on a
    // different index, so it is closed before the index is chosen. SetClient's FindKey searches by
    // that index.
    if (table.Active()) table.Close();
    table.SetIndexName("IX_ID");
    table.Open();
    dsPA1667_ = std::make_unique<platform::TDataSource>();
    dsPA1667_->SetDataSet(&table);
    BuildControls();
    dsPA1667_->OnStateChange = [this](platform::TDataSource&) { StateChanged(); };
    dsPA1667_->OnDataChange = [this](platform::TDataSource&, platform::TField*) { DataChanged(); };
    StateChanged();
    CheckBalance();
}

TfmRev1667::~TfmRev1667() {
    // Cancel and Close below change the table's state. With the handlers still attached, that
    // would call StateChanged and CheckBalance on widgets already deleted.
    dsPA1667_->OnStateChange = nullptr;
    dsPA1667_->OnDataChange = nullptr;
    keyPreview_.reset();
    // The bound controls go before their data source.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    zod::TZODTable& table = services_.DataModule.PA1667();
    // An edit still pending at this point is dropped, not posted. Exceptions are held back because
    // a destructor must not let them out.
    try {
        if (Editing()) table.Cancel();
        table.Close();
    } catch (const std::exception&) {
        // A table that cannot be closed stays for the next user to close.
    }
}

// ---- The controls

Rev1667FigureEdit* TfmRev1667::AddEdit(QWidget* parent, std::string_view column, bool counts, bool yellow) {
    // The column name serves as both object name and bound field, so each edit can be found by the
    // column it shows. The data source must already exist, and the edit is owned by `parent`.
    auto* edit =
        new Rev1667FigureEdit(counts ? Rev1667FigureEdit::Kind::Count : Rev1667FigureEdit::Kind::Amount, parent);
    edit->setObjectName(platform::ui::ToQString(column));
    edit->SetDataSource(dsPA1667_.get());
    edit->SetDataField(column);
    edit->OnError = [this] { platform::ui::ShowDataSetError(services_.Desktop.dialogs); };
    // Room for "(999,999,999.99)".
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("(999,999,999.99)")) + 16);
    if (yellow) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(Qt::yellow));
        edit->setPalette(palette);
    }
    return edit;
}

QGroupBox* TfmRev1667::BuildEntityGroup() {
    auto* group = new QGroupBox(QStringLiteral(" Entity Information "), this);
    group->setObjectName(QStringLiteral("gbEntity"));
    auto* grid = new QGridLayout(group);
    // Makes an empty value label whose text can be selected with the mouse for copying. SetClient
    // and SetAccountId fill these labels later.
    const auto value = [group](const char* name) {
        auto* label = platform::ui::Named(new QLabel(group), name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    name1_ = value("Name1");
    lbTIN_ = new QLabel(QStringLiteral("EIN: "), group);
    lbTIN_->setObjectName(QStringLiteral("lbTIN"));
    tin_ = value("TIN");
    lbPAAccountID_ = value("lbPAAccountID");
    id_ = value("Id");
    taxYear_ = value("TaxYear");
    grid->addWidget(name1_, 0, 0, 1, 4);
    grid->addWidget(lbTIN_, 1, 0);
    grid->addWidget(tin_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("State ID: "), group), 1, 2);
    grid->addWidget(lbPAAccountID_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Client: "), group), 2, 0);
    grid->addWidget(id_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Year: "), group), 2, 2);
    grid->addWidget(taxYear_, 2, 3);
    sbMYPATH_ = new QPushButton(QStringLiteral("myPATH"), group);
    sbMYPATH_->setObjectName(QStringLiteral("sbMYPATH"));
    sbMYPATH_->setToolTip(QStringLiteral("Pennsylvania Department of Revenue myPATH"));
    // Spans the three text rows in a column of its own. The stretch given to column 3 below puts
    // spare width into the State ID and Year values.
    grid->addWidget(sbMYPATH_, 0, 4, 3, 1, Qt::AlignVCenter);
    grid->setColumnStretch(3, 1);
    connect(sbMYPATH_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Desktop.dialogs, [this](auto&&...) { sbMYPATHClick(); }));
    return group;
}

// Builds one group of four edits whose columns are `prefix` plus a one-letter suffix: "T9R" gives
// T9RE, T9RO, T9RC and T9RT. Figures() reads the same names, so a change to a prefix or suffix
// must be made in both places.
QGroupBox* TfmRev1667::BuildFormGroup(std::string_view caption, std::string_view prefix) {
    auto* group = new QGroupBox(platform::ui::ToQString(caption), this);
    group->setObjectName(platform::ui::ToQString(std::string("gb") + std::string(prefix)));
    auto* grid = new QGridLayout(group);
    struct Row {
        std::string_view suffix, label;
        bool counts, yellow;
    };
    // E and O are whole counts, C and T are amounts. The flags choose the edit's kind and its
    // yellow background, so just the "By Other Methods" count keeps the normal colour.
    const std::array<Row, 4> rows = {{{"E", "Through myPATH ...", true, true},
                                      {"O", "By Other Methods ...", true, false},
                                      {"C", "Compensation ...", false, true},
                                      {"T", "PA Withholding ...", false, true}}};
    int line = 0;
    for (const Row& row : rows) {
        Rev1667FigureEdit* edit = AddEdit(group, std::string(prefix) + std::string(row.suffix), row.counts, row.yellow);
        auto* label = new QLabel(platform::ui::ToQString(row.label), group);
        label->setBuddy(edit);
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        ++line;
    }
    return group;
}

QGroupBox* TfmRev1667::BuildQuarterGroup() {
    gbReconciliation_ = new QGroupBox(platform::ui::ToQString(efile::kRev1667ReconciliationCaption), this);
    gbReconciliation_->setObjectName(QStringLiteral("gbReconciliation"));
    auto* grid = new QGridLayout(gbReconciliation_);
    grid->addWidget(new QLabel(QStringLiteral("Compensation"), gbReconciliation_), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("PA Tax Withheld"), gbReconciliation_), 0, 2, Qt::AlignRight);
    // Grid row 0 holds the headings, so quarter index 0 goes to row 1 and binds to Q1C and Q1T,
    // and index 3 goes to row 4 with Q4C and Q4T. The totals follow in row 5.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const std::string number = std::to_string(quarter + 1);
        grid->addWidget(new QLabel(platform::ui::ToQString("Quarter " + number), gbReconciliation_), quarter + 1, 0);
        quarterWages_[quarter] = AddEdit(gbReconciliation_, "Q" + number + "C", false, false);
        quarterTax_[quarter] = AddEdit(gbReconciliation_, "Q" + number + "T", false, false);
        grid->addWidget(quarterWages_[quarter], quarter + 1, 1);
        grid->addWidget(quarterTax_[quarter], quarter + 1, 2);
    }
    gsTotal_ = new QToolButton(gbReconciliation_);
    gsTotal_->setObjectName(QStringLiteral("gsTotal"));
    gsTotal_->setText(QStringLiteral("TOTAL"));
    gsTotal_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    gsTotal_->setAutoRaise(true);
    // This button carries the balance picture beside the word TOTAL, set by CheckBalance. Without
    // a focus policy it stays out of the tab order between the edits and the buttons below.
    gsTotal_->setFocusPolicy(Qt::NoFocus);
    // The totals are plain labels, not bound edits: CheckBalance writes their text and colour
    // whenever the row changes.
    totalC_ = new QLabel(gbReconciliation_);
    totalC_->setObjectName(QStringLiteral("TotalC"));
    totalC_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalT_ = new QLabel(gbReconciliation_);
    totalT_->setObjectName(QStringLiteral("TotalT"));
    totalT_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(gsTotal_, 5, 0);
    grid->addWidget(totalC_, 5, 1);
    grid->addWidget(totalT_, 5, 2);
    return gbReconciliation_;
}

void TfmRev1667::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The entity group has to be built in this method before the buttons are set up, because it
    // creates sbMYPATH_, which is used further down.
    layout->addWidget(BuildEntityGroup());
    auto* forms = new QGridLayout();
    // The ampersands give the groups the Alt keys W, R, M and N, and the check box below uses A. A
    // new caption needs a letter that is still free.
    forms->addWidget(BuildFormGroup(" &W-2 Forms ", "W2"), 0, 0);
    forms->addWidget(BuildFormGroup(" 1099-&R Forms ", "T9R"), 0, 1);
    forms->addWidget(BuildFormGroup(" 1099-&MISC Forms ", "T9M"), 1, 0);
    forms->addWidget(BuildFormGroup(" 1099-&NEC Forms ", "T9N"), 1, 1);
    layout->addLayout(forms);
    layout->addWidget(BuildQuarterGroup());

    auto* bottom = new QHBoxLayout();
    sbPrint_ = new QPushButton(QStringLiteral("Print"), this);
    sbPrint_->setObjectName(QStringLiteral("sbPrint"));
    sbPrint_->setToolTip(QStringLiteral("Print Form REV-1667"));
    sbCSV_ = new QPushButton(QStringLiteral("CSV"), this);
    sbCSV_->setObjectName(QStringLiteral("sbCSV"));
    sbCSV_->setToolTip(QStringLiteral("Write the REV-1667 upload file"));
    cbAmended_ = new platform::ui::TDBCheckBox(this);
    cbAmended_->setObjectName(QStringLiteral("cbAmended"));
    cbAmended_->setText(QStringLiteral("&Amended"));
    cbAmended_->SetDataSource(dsPA1667_.get());
    cbAmended_->SetDataField("Amended");
    cbAmended_->OnError = [this] { platform::ui::ShowDataSetError(services_.Desktop.dialogs); };
    bApply_ = new QPushButton(QStringLiteral("Save"), this);
    bApply_->setObjectName(QStringLiteral("bApply"));
    bCancel_ = new QPushButton(QStringLiteral("Close"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would click one of them.
    // Turning this off leaves Enter to the key preview and its preferences.
    bApply_->setAutoDefault(false);
    bCancel_->setAutoDefault(false);
    sbPrint_->setAutoDefault(false);
    sbCSV_->setAutoDefault(false);
    sbMYPATH_->setAutoDefault(false);
    bottom->addWidget(sbPrint_);
    bottom->addWidget(sbCSV_);
    bottom->addWidget(cbAmended_);
    bottom->addStretch(1);
    bottom->addWidget(bApply_);
    bottom->addWidget(bCancel_);
    layout->addLayout(bottom);

    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    connect(bApply_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { bApplyClick(); }));
    connect(bCancel_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { bCancelClick(); }));
    connect(sbPrint_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { sbPrintClick(); }));
    connect(sbCSV_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { sbCSVClick(); }));

    // The preferences are read through the reference at each call, not copied when the window is
    // built. The program values must therefore outlive keyPreview_.
    datamodel::ProgramValues& program = services_.Program;
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [&program] { return program.PrefEnterIsTab; }, [&program] { return program.PrefAutoMaticReturn; });
    // findChildren sees just the edits that exist at this moment, so this stays after all the
    // groups are built. An edit added later would miss eventFilter.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

// ---- The client

void TfmRev1667::SetClient(std::string_view id) {
    // The trimmed, upper-case id is the search key for both tables, and sbPrintClick puts it in
    // the print title.
    clientId_ = platform::AnsiUpperCase(platform::TrimView(id));
    const std::array<platform::Variant, 1> key = {platform::Variant::FromString(clientId_)};
    // The row must already exist; the picker sees to that with PostPA1667Totals before it opens
    // this window. The constructor has set the id index this search needs.
    services_.DataModule.PA1667().FindKey(key);

    zod::TZODTable& client = services_.DataModule.Client();
    if (!client.Active()) client.Open();
    // The Client table is shared with the rest of the program, so its index and current client are
    // noted here and put back below. An empty table has no row to read, hence the empty id.
    const std::string previousIndex = client.GetIndexName();
    const std::string previousId = client.IsEmpty() ? std::string() : Rev1667ClientText(client, "Id");
    client.SetIndexName("CLIENT");
    // Cleared first, so an id that is not found leaves blank fields instead of the data of a
    // client set earlier.
    client_ = efile::Rev1667Client{};
    if (client.FindKey(key)) {
        client_.Id = Rev1667ClientText(client, "Id");
        client_.TIN = Rev1667ClientText(client, "TIN");
        client_.TINType = Rev1667ClientText(client, "TINType");
        client_.TaxYear = Rev1667ClientText(client, "TaxYear");
        client_.Name1 = Rev1667ClientText(client, "Name1");
        client_.Name2 = Rev1667ClientText(client, "Name2");
        client_.Street1 = Rev1667ClientText(client, "Street1");
        client_.Street2 = Rev1667ClientText(client, "Street2");
        client_.Street3 = Rev1667ClientText(client, "Street3");
        client_.City = Rev1667ClientText(client, "City");
        client_.State = Rev1667ClientText(client, "State");
        client_.Zip = Rev1667ClientText(client, "Zip");
        client_.ZipExt = Rev1667ClientText(client, "ZipExt");
        client_.Foreign = client.FieldByName("Foreign").AsBoolean();
        client_.ForeignState = Rev1667ClientText(client, "MMREFForeignState");
        client_.PostalCode = Rev1667ClientText(client, "MMREFPostalCode");
        client_.CountryCode = Rev1667ClientText(client, "MMREFCountryCode");
    }
    // The index goes back before the row is located, so that the move takes place in the order the
    // other users of the table had.
    client.SetIndexName(previousIndex);
    if (!previousId.empty()) client.Locate("Id", platform::Variant::FromString(previousId), {});

    name1_->setText(platform::ui::ToQString(client_.Name1));
    const std::string tinType = client_.TINType;
    // The colon is added just for a type that is not blank: "EIN" shows as "EIN: ", while a blank
    // type leaves no stray colon.
    lbTIN_->setText(platform::ui::ToQString(platform::TrimView(tinType).empty() ? tinType : tinType + ": "));
    tin_->setText(platform::ui::ToQString(client_.TIN));
    id_->setText(platform::ui::ToQString(client_.Id));
    taxYear_->setText(platform::ui::ToQString(client_.TaxYear));
    // Refreshes the buttons, totals and picture for the row just found, whether or not the search
    // itself reported a data change.
    StateChanged();
    CheckBalance();
}

void TfmRev1667::SetAccountId(std::string_view value) {
    // The id is kept as handed in, for the form's "~AID" token and the upload line. It is not
    // checked against the client's record here.
    accountId_ = std::string(value);
    lbPAAccountID_->setText(platform::ui::ToQString(accountId_));
}

efile::Rev1667Figures TfmRev1667::Figures() const {
    const platform::TDataSet& row = services_.DataModule.PA1667();
    efile::Rev1667Figures figures;
    // The braces fill Rev1667FormFigures by position, so the order E, O, C, T must match the order
    // of its members. The lambda is defined above the check for a row but reads no field until it
    // is called below it.
    const auto form = [&row](std::string_view prefix) {
        const std::string p(prefix);
        return efile::Rev1667FormFigures{row.FieldByName(p + "E").AsInteger(), row.FieldByName(p + "O").AsInteger(),
                                         platform::Currency::FromScaled(row.FieldByName(p + "C").AsCurrency()),
                                         platform::Currency::FromScaled(row.FieldByName(p + "T").AsCurrency())};
    };
    // With a closed or empty table the default figures are returned, and no field is read.
    if (!row.Active() || row.IsEmpty()) return figures;
    figures.W2 = form("W2");
    figures.T9R = form("T9R");
    figures.T9M = form("T9M");
    figures.T9N = form("T9N");
    for (size_t quarter = 0; quarter < 4; ++quarter) {
        const std::string number = std::to_string(quarter + 1);
        figures.QC[quarter] = platform::Currency::FromScaled(row.FieldByName("Q" + number + "C").AsCurrency());
        figures.QT[quarter] = platform::Currency::FromScaled(row.FieldByName("Q" + number + "T").AsCurrency());
    }
    figures.Amended = row.FieldByName("Amended").AsBoolean();
    return figures;
}

// ---- State and balance

bool TfmRev1667::Editing() const {
    const platform::TDataSetState state = services_.DataModule.PA1667().State();
    // A new row that was never posted counts as editing too, so closing the window asks about it
    // just as for a changed row.
    return state == platform::dsEdit || state == platform::dsInsert;
}

// Three cases come out of this. Editing enables Save and shows "Cancel"; browsing enables Print
// and CSV and shows "Close"; any other state, such as a closed table, disables all three and shows
// "Close". Print and CSV thus work on posted figures.
void TfmRev1667::StateChanged() {
    const bool editing = Editing();
    const bool browsing = services_.DataModule.PA1667().State() == platform::dsBrowse;
    bApply_->setEnabled(editing);
    bCancel_->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    sbPrint_->setEnabled(browsing);
    sbCSV_->setEnabled(browsing);
}

void TfmRev1667::DataChanged() {
    // Key searches (FindKey) report their key buffer's changes too; only a
    // row's data counts.
    const platform::TDataSetState state = services_.DataModule.PA1667().State();
    if (state == platform::dsBrowse || state == platform::dsEdit || state == platform::dsInsert) CheckBalance();
}

void TfmRev1667::CheckBalance() {
    const platform::TDataSet& row = services_.DataModule.PA1667();
    const platform::TDataSetState state = row.State();
    // The fields are read just in these states and with a row present. Otherwise the totals fall
    // back to a default Currency, so the window can be refreshed at any time.
    const bool hasRow =
        (state == platform::dsBrowse || state == platform::dsEdit || state == platform::dsInsert) && !row.IsEmpty();
    const auto total = [&row, hasRow](std::string_view column) {
        return hasRow ? platform::Currency::FromScaled(row.FieldByName(column).AsCurrency()) : platform::Currency();
    };
    const platform::Currency totalC = total("TotalC");
    const platform::Currency totalT = total("TotalT");
    // TotalC is held against TotalQC and TotalT against TotalQT, all four read from the row and
    // not added up here. The two results stay apart so that each label gets its own colour and
    // sbCSVClick can tell which side is off.
    balance_ = efile::Rev1667Balance{.Compensation = efile::Rev1667Balances(totalC, total("TotalQC")),
                                     .Tax = efile::Rev1667Balances(totalT, total("TotalQT"))};
    totalC_->setText(platform::ui::ToQString(FormatAmountPicture(kRev1667TotalFormat, totalC)));
    totalT_->setText(platform::ui::ToQString(FormatAmountPicture(kRev1667TotalFormat, totalT)));
    Rev1667PaintTotal(*totalC_, !balance_.Compensation);
    Rev1667PaintTotal(*totalT_, !balance_.Tax);
    // A single side that does not balance is enough for the unbalanced picture, even though just
    // that side's total turns red.
    glyphImage_ = balance_.Balanced() ? kBalancedImage : kUnbalancedImage;
    gsTotal_->setIcon(shell::MenuImage(glyphImage_));
}

// ---- Showing and the ways out

void TfmRev1667::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Events from the window system, such as a restore, change nothing in the row and need no
    // refresh.
    if (event->spontaneous()) return;
    StateChanged();
    CheckBalance();
}

void TfmRev1667::bApplyClick() {
    services_.DataModule.PA1667().Post();
    // Reached when Post has not thrown. The state change has then disabled Save, which had the
    // focus, so the focus moves on to the button that now reads "Close".
    bCancel_->setFocus(Qt::OtherFocusReason);
}

void TfmRev1667::bCancelClick() {
    // While editing, the button drops the changes and leaves the window open, without a question.
    // A second click finds nothing being edited and closes it.
    if (Editing()) {
        services_.DataModule.PA1667().Cancel();
        return;
    }
    done(QDialog::Rejected);
}

// QDialog sends Escape and the title bar's close button through reject() to done(), so the
// question about unsaved changes covers those ways out too. Returning early skips QDialog::done
// and keeps the window open with the edit still pending.
void TfmRev1667::done(int result) {
    if (Editing()) {
        if (!datamodel::ConfirmCancelChanges(services_.Desktop.dialogs)) return;
        services_.DataModule.PA1667().Cancel();
    }
    // Passes an empty title and text, so the message shown after printing does not stay behind
    // when the window closes.
    services_.MainWindow.ShowTrayMessage({}, {});
    QDialog::done(result);
}

bool TfmRev1667::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Reacts just to the edit that has the focus, since the filter is installed on all of
        // them. The key is not consumed: the base class decides the result and the edit still
        // receives it.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit == focusWidget())
            platform::ui::ParkMouseAtEditEnd(edit);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Printing

void TfmRev1667::sbPrintClick() {
    platform::print::Printer& printer = services_.Desktop.printer;
    TaxChildFields fields;
    // Cancel in the printer dialog ends here silently.
    SetupFormPrinter(printer, services_.Desktop.dialogs, services_.Program, fields);

    const std::string title = std::string(kPrintTitlePrefix) + clientId_;
    {
        // The block ends the hourglass and the canvas before the tray message appears. An
        // exception inside it skips that message, so it is not shown for a failed print.
        const WaitCursor hourglass;
        const std::string file = shell::PrintJobFile(services_.Program, shell::IsPdfPrinterSelected(printer), title);
        platform::print::PrinterCanvas canvas(printer, file, title);
        // The image is 7.5 x 7 inches, half an inch from the paper's
        // top-left corner.
        const platform::print::PrinterCanvas::Rect rect =
            PanelRect(fields, 0, 0, 0.5, 0.5, 7.5, 7.0, canvas.ClipRect());
        // Takes the client, the account id and the row's figures once, so all tokens of the page
        // come from the same reading. The lambda below refers to `values`, which therefore has to
        // live until ReplayFormImage returns.
        const Rev1667TokenValues values{client_, accountId_, Figures()};
        const TokenValues tokens = [&values](std::string_view token) { return Rev1667TokenValue(values, token); };
        datamodel::TQLDM& module = services_.DataModule;
        // ReplayFormImage gets its image through this function and its texts through `tokens`, so
        // it needs to know neither the data module nor this form.
        const FormImageLoader loader = [&module](std::string_view id, platform::print::TMetafile& image) {
            return module.LoadFormOverlay(id, image);
        };
        ReplayFormImage(loader, canvas, kFormImage, rect, tokens);
        canvas.EndDoc();
    }
    services_.MainWindow.ShowTrayMessage(title, kPrintComplete);
}

// ---- The upload file

void TfmRev1667::sbCSVClick() {
    // Checked again here although StateChanged disables the button while editing: the file must
    // hold posted figures, not half-typed ones.
    if (services_.DataModule.PA1667().State() != platform::dsBrowse) return;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    // Works out the balance from the row as it is now, so the decision does not rest on an earlier
    // notification.
    CheckBalance();
    if (!balance_.Balanced()) {
        // Compensation is looked at first: if both sides are off, the focus goes to quarter 1's
        // compensation, and to its tax only when the compensation agrees. The focus is set before
        // the message because the steps below count on ErrorAbort leaving the method.
        Rev1667FigureEdit* first = !balance_.Compensation ? quarterWages_[0] : quarterTax_[0];
        first->setFocus(Qt::OtherFocusReason);
        datamodel::ErrorAbort(dialogs, efile::kRev1667UnbalancedMessage);
    }
    const platform::settings::RegIniFile ini(services_.Desktop.settings, shell::kPreferencesRootKey);
    // The program's IrsFolder is the default for when no folder has been stored under this name.
    const std::string folder = ini.ReadString(datamodel::kTransmittalSettingsSection, kRev1667FolderValue, services_.Program.IrsFolder);
    const std::string path = efile::Rev1667UploadFileName(folder, client_.Id);
    std::string line;
    // The line is built completely before anything is written, so a refusal leaves a file from an
    // earlier run untouched. Just ERev1667Refusal becomes a message here; other exceptions go on
    // to the guarded handler.
    try {
        line = efile::Rev1667UploadLine(client_, accountId_, Figures());
    } catch (const efile::ERev1667Refusal& refusal) {
        datamodel::ErrorAbort(dialogs, refusal.Message());
    }
    efile::WriteRev1667UploadFile(path, line);
    // Shown after the write has returned, so a write that throws does not announce a file. The
    // text ends with the full path, which tells the user where to find it.
    platform::ui::MessageBoxRequest box;
    box.Text = std::string(kOutputWritten) + path;
    box.Caption = std::string(kCaption);
    box.Buttons = platform::ui::DialogButtons::Ok;
    box.Icon = platform::ui::DialogIcon::Information;
    dialogs.ShowMessageBox(box);
}

void TfmRev1667::sbMYPATHClick() {
    // The address is looked up by its page constant, so a changed address is corrected in the
    // shell's list and not in this window.
    services_.Desktop.launcher.OpenUrl(shell::WebPageAddress(shell::kPennsylvaniaMyPathPage));
}

} // namespace formkit
