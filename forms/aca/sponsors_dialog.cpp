// The "Sponsor Management" window (see sponsors_dialog.h).
#include "forms/aca/sponsors_dialog.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_panel_editors.h"
#include "formkit/window/tax_child_services.h"
#include "forms/aca/sponsor_file.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/telephone_entry.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/warning_log_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace forms::aca {
namespace {

constexpr std::string_view kImportCaption = "Import Sponsors";
constexpr std::string_view kImportFilter =
    "Text files (*.TXT)|*.TXT|Comma separated files (*.CSV)|*.CSV|All files (*.*)|*.*";
// The message boxes' button and icon indexes (datamodel::ShowMessageBox).
constexpr int32_t kOkButton = 1;
constexpr int32_t kYesNoCancelButtons = 5;
constexpr int32_t kErrorIcon = 0;
constexpr int32_t kInformationIcon = 2;
constexpr int32_t kQuestionIcon = 4;

// The hints of the navigator's buttons, in the order of its buttons.
constexpr std::string_view kNavigatorHints[] = {
    "First sponsor", "Prior sponsor", "Next sponsor",   "Last sponsor",   "New sponsor",
    "Delete sponsor", "Edit sponsor", "Save changes", "Cancel changes",
};
constexpr int kHelpImage = 42;

// A box of the current sponsor: its label, name, column, hint and how it
// takes what is typed.
enum class SponsorEntry { Plain, Named, Id, Ein, Telephone };
struct SponsorBox {
    const char* label;
    const char* name;
    const char* field;
    std::string_view hint;
    SponsorEntry entry = SponsorEntry::Plain;
};
constexpr SponsorBox kIdBox{"Sponsor ID:", "edSponsorID", "Id",
                            "A unique alphanumeric identifier you assign to each sponsor|", SponsorEntry::Id};
constexpr SponsorBox kNameBoxes[] = {
    {"", "edSponsorName1", "Name1", "Name line 1|", SponsorEntry::Named},
    {"", "edSponsorName2", "Name2", "Name line 2|", SponsorEntry::Named},
    {"EIN:", "edSponsorEIN", "EIN", "Enter as 9 digits~(no dashes)|", SponsorEntry::Ein},
    {"Telephone:", "edSponsorPhone", "Telephone", "", SponsorEntry::Telephone},
};
constexpr SponsorBox kStreetBoxes[] = {
    {"", "edSponsorStreet1", "Street1", "Delivery address~(Street or P.O. Box)|", SponsorEntry::Named},
    {"", "edSponsorStreet2", "Street2", "Location address~(Suite, room number, etc.)|", SponsorEntry::Named},
};
constexpr SponsorBox kCityBox{"City or Town", "edSponsorCity", "City", "", SponsorEntry::Named};
// The domestic address's boxes after the city, then the foreign ones
// before the country.
constexpr SponsorBox kDomesticBoxes[] = {
    {"ST", "edSponsorState", "State", ""},
    {"Zip", "edSponsorZip", "Zip", ""},
    {"Ext.", "edSponsorZipExt", "ZipExt", ""},
};
constexpr SponsorBox kForeignBoxes[] = {
    {"Foreign State or Province", "edSponsorForeignState", "ForeignState", ""},
    {"Postal Code", "edSponsorPostalCode", "PostalCode", ""},
};

// The colour of an address box: the window colour while it may be typed
// in, the button face while it is disabled.
void SponsorBoxColour(QWidget& box, bool enabled) {
    const QPalette standard = QApplication::palette(&box);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    box.setPalette(palette);
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

} // namespace

TfmSponsors::TfmSponsors(datamodel::TQLDM& module, datamodel::ProgramValues& program,
                         const platform::ui::Services& desktop, formkit::FormHost* host, QWidget* parent)
    : QDialog(parent), module_(module), program_(program), dialogs_(desktop.dialogs), host_(host),
      warningLog_(std::make_unique<shell::TfmErrorLog>(desktop, program.PdfFolder, this)) {
    // A window of its own over this modal one, so that it can be read,
    // printed and closed while this one runs.
    warningLog_->setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("fmSponsors"));
    setWindowTitle(QStringLiteral("Sponsor Management"));
    zod::TZODTable& sponsors = module_.Sponsors();
    if (!sponsors.Active()) sponsors.Open();
    platform::TDataSource& source = module_.SponsorsDS();

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Sponsor Register"), this);
    heading->setObjectName(QStringLiteral("lbSponsorRegister"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("TotalSponsors"));
    layout->addWidget(total_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("SponsorGrid"));
    platform::ui::SetUpRecordGrid(*grid_);
    model_ = std::make_unique<platform::ui::TDataSetTableModel>(
        sponsors,
        std::vector<platform::ui::TDataSetColumn>{
            {"Id", 10, "Sponsor ID"}, {"Name1", 30, "Name"}, {"TaxpayerID", 11, "EIN"}},
        dialogs_);
    model_->SetEditingAllowed(false);
    grid_->setModel(model_.get());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    QObject::connect(grid_, &QTableView::clicked, this,
                     platform::ui::GuardedHandler(dialogs_, [this](const QModelIndex& index) {
                         if (index.isValid()) model_->PositionDataSet(index.row());
                     }));

    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("pnSponsor"));
    BuildBoxes(*boxes);
    layout->addWidget(boxes);

    auto* bar = new QHBoxLayout();
    navigator_ = new platform::ui::TDBNavigator(dialogs_, this);
    navigator_->setObjectName(QStringLiteral("wwDBNavigator1"));
    navigator_->SetDataSource(&source);
    for (std::size_t at = 0; at < platform::ui::kNavigateButtonCount; ++at)
        shell::SetHint(navigator_->Button(static_cast<platform::ui::TNavigateBtn>(at)), kNavigatorHints[at]);
    bar->addWidget(navigator_);
    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("nbHelp"));
    help->setIcon(shell::MenuImage(kHelpImage));
    help->setAutoRaise(true);
    shell::SetHint(*help, "Help");
    bar->addWidget(help);
    bar->addStretch(1);
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setObjectName(QStringLiteral("btImport"));
    shell::SetHint(*import_, "Import Sponsors");
    export_ = new QPushButton(QStringLiteral("E&xport"), this);
    export_->setObjectName(QStringLiteral("btExport"));
    shell::SetHint(*export_, "Export Sponsors");
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("btClose"));
    bar->addWidget(import_);
    bar->addWidget(export_);
    bar->addWidget(close_);
    layout->addLayout(bar);
    QObject::connect(import_, &QPushButton::clicked, this,
                     platform::ui::GuardedHandler(dialogs_, [this](bool) { Import(); }));
    QObject::connect(export_, &QPushButton::clicked, this,
                     platform::ui::GuardedHandler(dialogs_, [this](bool) { Export(); }));
    QObject::connect(close_, &QPushButton::clicked, this, [this] { close(); });
    QObject::connect(help, &QToolButton::clicked, this, platform::ui::GuardedHandler(dialogs_, [this](bool) {
                         if (host_ != nullptr) host_->ShowHelpContext(kHelpContext);
                     }));
    for (int at = 0; at < static_cast<int>(platform::ui::kNavigateButtonCount); ++at)
        QObject::connect(&navigator_->Button(static_cast<platform::ui::TNavigateBtn>(at)), &QToolButton::clicked,
                         this, platform::ui::GuardedHandler(dialogs_, [this](bool) { Reload(); }));
    // A new sponsor starts at its ID; an edit at the first name line (at
    // the ID while there is no sponsor).
    QObject::connect(&navigator_->Button(platform::ui::TNavigateBtn::nbInsert), &QToolButton::clicked, this,
                     [this] { id_->setFocus(); });
    QObject::connect(&navigator_->Button(platform::ui::TNavigateBtn::nbEdit), &QToolButton::clicked, this, [this] {
        zod::TZODTable& table = module_.Sponsors();
        if (!table.Active()) return;
        if (table.RecordCount() > 0) name1_->setFocus();
        else id_->setFocus();
    });
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return program_.PrefEnterIsTab; }, [this] { return program_.PrefAutoMaticReturn; });
    Reload();
}

void TfmSponsors::BuildBoxes(QWidget& boxes) {
    platform::TDataSource& source = module_.SponsorsDS();
    const bool capitalize = program_.PrefCapitalizeFirst;
    const auto edit = [&](QWidget& owner, const SponsorBox& box) {
        platform::ui::TDBEdit* made =
            box.entry == SponsorEntry::Named ? new formkit::TBoxNameEdit(&owner) : new platform::ui::TDBEdit(&owner);
        made->setObjectName(QString::fromLatin1(box.name));
        made->SetDataSource(&source);
        made->SetDataField(box.field);
        // The name and address boxes capitalise each word after the
        // preference; every other box, and these without it, upper case.
        if (box.entry == SponsorEntry::Named && capitalize) made->setProperty(formkit::kCapitalizeFirstProperty, true);
        else made->SetCharCase(platform::ui::TEditCharCase::Upper);
        switch (box.entry) {
        case SponsorEntry::Id:
            made->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), made));
            break;
        case SponsorEntry::Ein:
            made->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), made));
            break;
        case SponsorEntry::Telephone:
            platform::ui::SetTelephoneEntry(*made, platform::ui::TelephoneText::AsTyped);
            break;
        case SponsorEntry::Plain:
        case SponsorEntry::Named:
            break;
        }
        if (!box.hint.empty()) shell::SetHint(*made, box.hint);
        return made;
    };
    const auto label = [](QWidget& owner, const SponsorBox& box, QWidget& buddy) {
        auto* made = new QLabel(QString::fromLatin1(box.label), &owner);
        made->setObjectName(QStringLiteral("lb") + QString::fromLatin1(box.name).mid(2));
        made->setBuddy(&buddy);
        return made;
    };

    auto* grid = new QGridLayout(&boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    id_ = edit(boxes, kIdBox);
    id_->setFixedWidth(90);
    grid->addWidget(label(boxes, kIdBox, *id_), 0, 0);
    grid->addWidget(id_, 0, 1);

    auto* name = new QGroupBox(QStringLiteral(" Sponsor's &Name, EIN and Telephone "), &boxes);
    name->setObjectName(QStringLiteral("gbSponsorName"));
    auto* nameGrid = new QGridLayout(name);
    name1_ = edit(*name, kNameBoxes[0]);
    nameGrid->addWidget(name1_, 0, 0, 1, 4);
    nameGrid->addWidget(edit(*name, kNameBoxes[1]), 1, 0, 1, 4);
    for (int at = 2; at < 4; ++at) {
        platform::ui::TDBEdit* box = edit(*name, kNameBoxes[at]);
        nameGrid->addWidget(label(*name, kNameBoxes[at], *box), 2, (at - 2) * 2);
        nameGrid->addWidget(box, 2, (at - 2) * 2 + 1);
    }
    grid->addWidget(name, 1, 0, 1, 3);

    auto* street = new QGroupBox(QStringLiteral(" Sponsor's Street &Address "), &boxes);
    street->setObjectName(QStringLiteral("gbSponsorAddress"));
    auto* streetLines = new QVBoxLayout(street);
    for (const SponsorBox& box : kStreetBoxes) streetLines->addWidget(edit(*street, box));
    grid->addWidget(street, 2, 0, 1, 3);

    foreign_ = new platform::ui::TDBCheckBox(&boxes);
    foreign_->setObjectName(QStringLiteral("chSponsorForeign"));
    foreign_->setText(QStringLiteral("&Foreign Address"));
    foreign_->SetDataSource(&source);
    foreign_->SetDataField("Foreign");
    shell::SetHint(*foreign_, "Indicates a foreign address|");
    grid->addWidget(foreign_, 3, 0, 1, 3);
    QObject::connect(foreign_, &QCheckBox::toggled, this, [this](bool checked) { ShowForeignAddress(checked); });

    auto* place = new QGroupBox(QStringLiteral(" &City or town, state or province, ZIP or postal code, Country "), &boxes);
    place->setObjectName(QStringLiteral("gbCityStateZip"));
    auto* placeGrid = new QGridLayout(place);
    platform::ui::TDBEdit* city = edit(*place, kCityBox);
    placeGrid->addWidget(label(*place, kCityBox, *city), 0, 0);
    placeGrid->addWidget(city, 1, 0);
    int column = 1;
    for (const SponsorBox& box : kDomesticBoxes) {
        platform::ui::TDBEdit* made = edit(*place, box);
        QLabel* caption = label(*place, box, *made);
        placeGrid->addWidget(caption, 0, column);
        placeGrid->addWidget(made, 1, column++);
        domestic_.push_back(caption);
        domestic_.push_back(made);
    }
    column = 0;
    for (const SponsorBox& box : kForeignBoxes) {
        platform::ui::TDBEdit* made = edit(*place, box);
        QLabel* caption = label(*place, box, *made);
        placeGrid->addWidget(caption, 2, column);
        placeGrid->addWidget(made, 3, column++);
        abroad_.push_back(caption);
        abroad_.push_back(made);
    }
    auto* country = new formkit::TStateCombo(place);
    country->setObjectName(QStringLiteral("edSponsorCountry"));
    country->SetDataSource(&source);
    country->SetDataField("CountryCode");
    country->SetList(&module_.Country(), "Code", "Country");
    country->ShowDropDownButton();
    auto* countryLabel = new QLabel(QStringLiteral("CC"), place);
    countryLabel->setObjectName(QStringLiteral("lbSponsorCountry"));
    countryLabel->setBuddy(country);
    placeGrid->addWidget(countryLabel, 2, column);
    placeGrid->addWidget(country, 3, column);
    abroad_.push_back(countryLabel);
    abroad_.push_back(country);
    grid->addWidget(place, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

void TfmSponsors::ShowForeignAddress(bool foreign) {
    for (QWidget* box : domestic_) {
        box->setEnabled(!foreign);
        SponsorBoxColour(*box, !foreign);
    }
    for (QWidget* box : abroad_) {
        box->setEnabled(foreign);
        SponsorBoxColour(*box, foreign);
    }
}

TfmSponsors::~TfmSponsors() {
    if (grid_ != nullptr) grid_->setModel(nullptr);
}

void TfmSponsors::Reload() {
    // A sponsor being added or edited stays as it is until it is posted.
    const zod::TZODTable& sponsors = module_.Sponsors();
    if (!sponsors.Active() || sponsors.State() == platform::dsBrowse) model_->Refresh();
    UpdateState();
}

void TfmSponsors::UpdateState() {
    zod::TZODTable& sponsors = module_.Sponsors();
    const bool open = sponsors.Active();
    const bool browsing = open && sponsors.State() == platform::dsBrowse;
    const int count = open ? static_cast<int>(sponsors.RecordCount()) : 0;
    total_->setText(platform::ui::ToQString("Sponsors = " + std::to_string(count)));
    import_->setEnabled(browsing);
    export_->setEnabled(browsing && count > 0);
    close_->setEnabled(browsing || !open);
    // An existing sponsor keeps its ID.
    id_->setEnabled(!open || sponsors.State() != platform::dsEdit);
    ShowForeignAddress(foreign_->isChecked());
}

void TfmSponsors::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    if (host_ != nullptr) host_->ShowMessageWindow(kNavigatorMessage);
    platform::ui::ApplyAutoSelect(this, program_.PrefAutoSelect);
}

bool TfmSponsors::MayClose() {
    zod::TZODTable& sponsors = module_.Sponsors();
    if (sponsors.Active() && (sponsors.State() == platform::dsEdit || sponsors.State() == platform::dsInsert)) {
        datamodel::ShowMessageBox(dialogs_, "Save or Cancel changes before closing.", "Error", kOkButton, 1,
                                  kErrorIcon);
        return false;
    }
    if (host_ != nullptr) host_->ShowMessageWindow({});
    return true;
}

void TfmSponsors::closeEvent(QCloseEvent* event) {
    if (MayClose()) event->accept();
    else event->ignore();
}

void TfmSponsors::reject() {
    if (MayClose()) QDialog::reject();
}

void TfmSponsors::Import() {
    const int32_t erase = datamodel::ShowMessageBox(
        dialogs_, "Do you want to erase existing sponsors prior to importing?", kImportCaption, kYesNoCancelButtons,
        1, kQuestionIcon);
    if (erase == datamodel::IDCANCEL) return;
    platform::ui::FileRequest request;
    request.Title = std::string(kImportCaption);
    request.Folder = program_.PrefImportFolder;
    request.Filter = std::string(kImportFilter);
    const std::optional<std::string> file = dialogs_.AskOpenFile(request);
    if (!file) return;
    program_.PrefImportFolder = FolderOf(*file);
    const std::vector<std::string> lines = ReadTextLines(*file);
    std::vector<SponsorRecord> sponsors;
    try {
        sponsors = ReadSponsorLines(lines);
    } catch (const datamodel::EBadImportFile&) {
        datamodel::ShowMessageBox(
            dialogs_, platform::Format(datamodel::LoadStr(datamodel::kStrNotValidImportFile), *file, "\"Sponsor\""),
            datamodel::LoadStr(datamodel::kStrImportFailed), kOkButton, 1, kErrorIcon);
        return;
    } catch (const datamodel::EBadImportData& bad) {
        datamodel::ShowMessageBox(dialogs_,
                                  platform::Format(datamodel::LoadStr(datamodel::kStrBadImportData), *file,
                                                   datamodel::LoadStr(datamodel::kStrBadSchema), bad.what()),
                                  datamodel::LoadStr(datamodel::kStrImportFailed), kOkButton, 1, kErrorIcon);
        return;
    } catch (const ESponsorRefused& refused) {
        datamodel::ErrorAbort(dialogs_, refused.what());
    }
    const std::string counted =
        "\"" + FileNameOf(*file) + "\" contains " + std::to_string(lines.size()) + " record(s).";
    if (datamodel::ConfirmImport(dialogs_, counted) != datamodel::IDYES) return;
    zod::TZODTable& table = module_.Sponsors();
    SponsorImportTotals totals;
    try {
        totals = ImportSponsors(table, sponsors, erase == datamodel::IDYES,
                                {[this] { module_.StartTransaction(); }, [this] { module_.Commit(); },
                                 [this] { module_.Rollback(); }});
    } catch (...) {
        Reload();
        throw;
    }
    importLog_ = totals.Log;
    table.First();
    Reload();
    grid_->setFocus();
    shell::TfmErrorLog& log = *warningLog_;
    log.ClearAndClose();
    log.SetCaption(FileNameOf(*file) + ": Warning Log");
    for (const std::string& line : importLog_) log.AddWarning(line);
    if (!importLog_.empty()) log.show();
}

void TfmSponsors::Export() {
    const std::string folder = program_.ExportFolder;
    const std::string path = (std::filesystem::path(folder) / std::string(kSponsorExportName)).string();
    if (!datamodel::ConfirmProceed(dialogs_, "Sponsors will be exported to \r\n\r\n" + path)) return;
    WriteTextLines(path, SponsorExportLines(module_.Sponsors()));
    Reload();
    datamodel::ShowMessageBox(dialogs_,
                              "File: " + std::string(kSponsorExportName) + "\r\n\r\nPath: " + folder,
                              "Export successful", kOkButton, 1, kInformationIcon);
}

} // namespace forms::aca

namespace forms::aca {

void RunSponsorManagement(const formkit::FormCommandContext& context) {
    const formkit::TaxChildServices& services = context.services;
    formkit::FormHost& main = services.MainWindow;
    main.StopMessageTimer();
    {
        struct TimerRestart {
            formkit::FormHost& main;
            ~TimerRestart() { main.StartMessageTimer(); }
        } restart{main};
        TfmSponsors sponsors(services.DataModule, services.Program, services.Desktop, &main);
        sponsors.exec();
    }
    if (context.returns.Active() && context.returns.State() == platform::dsBrowse) context.returns.Refresh();
}

} // namespace forms::aca
