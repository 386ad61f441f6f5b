// The covered individuals' export of the 1095 windows (see
// covered_individuals_export.h).
#include "forms/aca/covered_individuals_export.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/description/form_description.h"
#include "formkit/window/tax_child.h"
#include "forms/aca/aca_hooks.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "platform/variant/variant.h"
#include "quillory/tax_year.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <fstream>
#include <string>

namespace forms::aca {
namespace covered_individuals_export {
namespace {

constexpr std::array<std::string_view, 13> kMonths = {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kTitles =
    "\"#\",\"Covered Individual\",\"SSN\",\"DOB\",\"All\",\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\",\"Jul\","
    "\"Aug\",\"Sep\",\"Oct\",\"Nov\",\"Dec\"";
constexpr int kCounterDigits = 6;
constexpr std::string_view kFolderTitle = "Select the folder for this export";

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FieldText(const platform::TDataSet& rows, std::string_view field) {
    return platform::TrimStr(rows.FieldByName(field).AsString());
}

// One covered individual's line.
std::string Line(const platform::TDataSet& rows, int64_t number) {
    std::string line = Quoted(std::to_string(number));
    line += "," + Quoted(datamodel::JoinWithBlanks(FieldText(rows, "FirstName"), FieldText(rows, "MiddleInitial"),
                                                   FieldText(rows, "LastName"), FieldText(rows, "Suffix")));
    const std::string tin = FieldText(rows, "TIN");
    line += "," + Quoted(tin.empty() ? tin : datamodel::FormatTIN("SSN", tin));
    const platform::TField& birth = rows.FieldByName("BirthDate");
    line += "," + Quoted(birth.IsNull() ? std::string() : platform::FormatDateTime("mm/dd/yyyy", birth.AsDateTime()));
    for (const std::string_view month : kMonths) line += std::string(",") + (rows.FieldByName(month).AsBoolean() ? "X" : "");
    return line;
}

} // namespace
} // namespace covered_individuals_export

std::string CoveredIndividualsExportName(std::string_view clientId, std::string_view formName,
                                         const std::optional<CoveredExportReturn>& selected) {
    using namespace covered_individuals_export;
    std::string name = "RA" + std::string(quillory::kTaxYear) + "_" + std::string(clientId) + "_" + std::string(formName);
    if (selected) {
        std::string counter = std::to_string(selected->Counter);
        if (counter.size() < static_cast<size_t>(kCounterDigits))
            counter.insert(0, static_cast<size_t>(kCounterDigits) - counter.size(), '0');
        name += "_" + selected->LastName + "_" + counter;
    }
    return name + "_CI.CSV";
}

std::string CoveredIndividualsCsv(const std::string& detailTable, const std::optional<std::string>& rguid) {
    using namespace covered_individuals_export;
    zod::TZODTable rows;
    rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    rows.SetTableName(detailTable);
    rows.SetIndexName("IX_GUID");
    rows.Open();
    std::string text = std::string(kTitles) + "\r\n";
    int64_t number = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rguid && FieldText(rows, "RGuid") != *rguid) continue;
        text += Line(rows, ++number) + "\r\n";
    }
    rows.Close();
    return text;
}

TfmExportCoveredIndividuals::TfmExportCoveredIndividuals(platform::ui::Dialogs& dialogs, std::string exportFolder,
                                                         QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), exportFolder_(std::move(exportFolder)) {
    using platform::ui::ToQString;
    setObjectName(ToQString(kObjectName));
    setWindowTitle(QStringLiteral("Covered Individuals Export Options"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* selectedRow = new QHBoxLayout;
    selectedCaption_ = new QLabel(QStringLiteral("Responsible Individual (Selected):"), this);
    selectedCaption_->setObjectName(QStringLiteral("RzLabel1"));
    selectedName_ = new QLabel(this);
    selectedName_->setObjectName(QStringLiteral("RzGlyphStatus1"));
    selectedCount_ = new QLabel(this);
    selectedCount_->setObjectName(QStringLiteral("RzGlyphStatus2"));
    selectedCount_->setToolTip(QStringLiteral("Covered individuals"));
    selectedRow->addWidget(selectedCaption_);
    selectedRow->addWidget(selectedName_, 1);
    selectedRow->addWidget(selectedCount_);
    layout->addLayout(selectedRow);
    auto* allRow = new QHBoxLayout;
    allCaption_ = new QLabel(QStringLiteral("ALL RESPONSIBLE INDIVIDUALS = "), this);
    allCaption_->setObjectName(QStringLiteral("RzGlyphStatus4"));
    totalCount_ = new QLabel(this);
    totalCount_->setObjectName(QStringLiteral("RzGlyphStatus3"));
    totalCount_->setToolTip(QStringLiteral("Covered individuals"));
    allRow->addWidget(allCaption_);
    allRow->addWidget(totalCount_, 1);
    layout->addLayout(allRow);
    auto* group = new QGroupBox(QStringLiteral(" &Export Covered Individuals for  "), this);
    group->setObjectName(QStringLiteral("rgExportOption"));
    auto* items = new QVBoxLayout(group);
    selectedItem_ = new QRadioButton(QStringLiteral("The selected responsible individual"), group);
    allItem_ = new QRadioButton(QStringLiteral("All responsible individuals"), group);
    items->addWidget(selectedItem_);
    items->addWidget(allItem_);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    for (QRadioButton* item : {selectedItem_, allItem_})
        connect(item, &QRadioButton::toggled, this, [this] { ok_->setEnabled(ItemIndex() >= 0); });
    connect(ok_, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmExportCoveredIndividuals::SetFormName(std::string_view formName) {
    if (formName != "1095-C") return;
    selectedCaption_->setText(QStringLiteral("Selected Employee:"));
    allCaption_->setText(QStringLiteral("ALL EMPLOYEES = "));
    selectedItem_->setText(QStringLiteral("The selected employee"));
    allItem_->setText(QStringLiteral("All employees"));
}

void TfmExportCoveredIndividuals::SetSelectedName(std::string_view name) {
    selectedName_->setText(platform::ui::ToQString(name));
}

void TfmExportCoveredIndividuals::SetSelectedCount(int32_t count) {
    selectedCount_->setText(QString::number(count));
    selectedItem_->setEnabled(count > 0);
    QFont font = selectedName_->font();
    font.setStrikeOut(count == 0);
    selectedName_->setFont(font);
}

void TfmExportCoveredIndividuals::SetTotalCount(int32_t count) {
    totalCount_->setText(QString::number(count));
    allItem_->setEnabled(count > 0);
}

int TfmExportCoveredIndividuals::ItemIndex() const {
    if (selectedItem_->isChecked()) return kSelected;
    if (allItem_->isChecked()) return kAll;
    return -1;
}

void TfmExportCoveredIndividuals::OkClicked() {
    using namespace covered_individuals_export;
    const std::optional<std::string> folder =
        dialogs_.AskFolder(platform::ui::FolderRequest{std::string(kFolderTitle), exportFolder_});
    if (!folder) return;
    folder_ = *folder;
    accept();
}

void ExportCoveredIndividuals(const formkit::FormCommandContext& context) {
    if (context.window == nullptr) return;
    formkit::TTaxChild& window = *context.window;
    platform::ui::Dialogs& dialogs = context.services.Desktop.dialogs;
    const std::string clientId = context.services.Program.ActiveClientID;
    const std::string table = formkit::DetailTableName(context.form, clientId);
    if (table.empty()) return;
    if (formkit::TDetailGrid* grid = window.DetailGrid()) grid->PostPending();
    platform::TDataSet& returns = context.returns;
    const bool onReturn = returns.Active() && !returns.IsEmpty();
    const std::string rguid = onReturn ? platform::TrimStr(returns.FieldByName("RGuid").AsString()) : std::string();
    // The counts: the current return's rows and every row of the client.
    int32_t selected = 0;
    int32_t total = 0;
    {
        zod::TZODTable rows;
        rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        rows.SetTableName(table);
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ++total;
            if (!rguid.empty() && platform::TrimStr(rows.FieldByName("RGuid").AsString()) == rguid) ++selected;
        }
    }
    if (total == 0) datamodel::ErrorAbort(dialogs, kNoCoveredIndividuals);
    const std::string formName = window.FormName();
    TfmExportCoveredIndividuals dialog(dialogs, context.services.Program.ExportFolder, &window);
    dialog.SetFormName(formName);
    const formkit::DataSetRecordView record(returns);
    dialog.SetSelectedName(onReturn ? PersonName(record) : std::string());
    dialog.SetSelectedCount(selected);
    dialog.SetTotalCount(total);
    if (dialog.exec() != QDialog::Accepted) throw platform::EAbort();
    const bool one = dialog.ItemIndex() == TfmExportCoveredIndividuals::kSelected;
    std::string folder = dialog.Folder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::optional<CoveredExportReturn> which;
    if (one)
        which = CoveredExportReturn{platform::TrimStr(returns.FieldByName("LastName").AsString()),
                                    returns.FieldByName("Counter").AsInteger()};
    const std::string name = CoveredIndividualsExportName(clientId, formName, which);
    const std::string text = CoveredIndividualsCsv(table, one ? std::optional<std::string>(rguid) : std::nullopt);
    {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw platform::Exception("Unable to write " + folder + name);
    }
    constexpr int32_t kButtonsOk = 1;
    constexpr int32_t kDefaultFirst = 0;
    constexpr int32_t kIconInformation = 2;
    datamodel::ShowMessageBox(dialogs, "File: " + name + "\r\n\r\nPath: " + folder, kExportSuccessful, kButtonsOk,
                              kDefaultFirst, kIconInformation);
}

} // namespace forms::aca
