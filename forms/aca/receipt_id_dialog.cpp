// The "Receipt ID" dialog of ACA corrections (see receipt_id_dialog.h): the
// list of accepted production transmissions, Select and Cancel.
#include "forms/aca/receipt_id_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/air_correction.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/window/active_client_text.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace formkit {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// The statuses of an accepted transmission, in the order they are read.
constexpr std::array<std::string_view, 2> kAcceptedStatuses = {"E", "A"};
// Only production transmissions can be corrected.
constexpr std::string_view kProductionFiling = "P";

// Empties the work query's text when the listing ends, whatever happened.
struct ReceiptQueryReset {
    zod::TZODQuery& Query;
    ~ReceiptQueryReset() {
        try {
            Query.Close();
            Query.ClearSQL();
        } catch (...) {
        }
    }
};

} // namespace

std::vector<AcaReceiptRow> AcceptedAcaReceipts(datamodel::TQLDM& dataModule, std::string_view clientId,
                                               std::string_view formType, std::string_view taxYear) {
    std::vector<AcaReceiptRow> rows;
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    const ReceiptQueryReset reset{query};
    for (std::string_view status : kAcceptedStatuses) {
        query.Close();
        query.ClearSQL();
        query.SetSQL("SELECT RECEIPTID, FILEPATH, FILESPEC FROM TRANSMISSIONS WHERE ID = :ID AND FORMTYPE = :FORMTYPE "
                     "AND TAXYEAR = :TAXYEAR AND TSTATUS = :TSTATUS AND FTYPE = :FTYPE");
        query.ParamByName("ID").SetAsString(std::string(clientId));
        query.ParamByName("FORMTYPE").SetAsString(std::string(formType));
        query.ParamByName("TAXYEAR").SetAsString(std::string(taxYear));
        query.ParamByName("TSTATUS").SetAsString(std::string(status));
        query.ParamByName("FTYPE").SetAsString(std::string(kProductionFiling));
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            rows.push_back({platform::TrimStr(query.FieldByName("RECEIPTID").AsString()),
                            platform::TrimStr(query.FieldByName("FILEPATH").AsString()) +
                                platform::TrimStr(query.FieldByName("FILESPEC").AsString())});
    }
    return rows;
}

TfmReceiptID::TfmReceiptID(datamodel::TQLDM& dataModule, datamodel::ProgramValues& program,
                           platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      dataModule_(dataModule),
      program_(program),
      dialogs_(dialogs) {
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(kCaption));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Select Receipt ID:"), this);
    cbReceiptID_ = new QComboBox(this);
    cbReceiptID_->setObjectName(QStringLiteral("cbReceiptID"));
    cbReceiptID_->setMaxVisibleItems(kVisibleRows);
    cbReceiptID_->setMinimumContentsLength(24);
    label->setBuddy(cbReceiptID_);
    const auto toolButton = [this](const char* name, const char* text, std::string_view hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(text));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        shell::SetHint(*button, hint);
        return button;
    };
    btRefreshList_ = toolButton("btRefreshList", "Refresh", "Refresh|");
    btnOK_ = toolButton("btnOK", "Select", "Select|");
    btnCancel_ = toolButton("btnCancel", "Cancel", "Cancel|");

    auto* row = new QHBoxLayout;
    row->addWidget(cbReceiptID_, 1);
    row->addWidget(btRefreshList_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(btRefreshList_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](auto&&...) { btRefreshListClick(); }));
    connect(btnOK_, &QToolButton::clicked, this, platform::ui::GuardedHandler(dialogs_, [this](auto&&...) { btnOKClick(); }));
    connect(btnCancel_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(dialogs_, [this](auto&&...) { btnCancelClick(); }));
}

TfmReceiptID::~TfmReceiptID() = default;

void TfmReceiptID::SetFormType(std::string_view formType) {
    formType_ = std::string(formType);
    setWindowTitle(ToQString(formType_));
    LoadReceiptIds();
}

void TfmReceiptID::LoadReceiptIds() {
    const QString remembered = cbReceiptID_->currentText();
    cbReceiptID_->clear();
    receiptList_.clear();
    const std::vector<AcaReceiptRow> rows = AcceptedAcaReceipts(
        dataModule_, program_.ActiveClientID, formType_, ActiveClientText(dataModule_.Client(), program_.ActiveClientID, "TaxYear"));
    std::vector<std::string> ids;
    for (const AcaReceiptRow& row : rows) {
        ids.push_back(row.ReceiptId);
        receiptList_.push_back(row.ReceiptId + row.File);
    }
    std::sort(ids.begin(), ids.end());
    std::sort(receiptList_.begin(), receiptList_.end());
    for (const std::string& id : ids) cbReceiptID_->addItem(ToQString(id));
    cbReceiptID_->setCurrentIndex(remembered.isEmpty() ? -1 : cbReceiptID_->findText(remembered));
}

void TfmReceiptID::btRefreshListClick() {
    cbReceiptID_->setCurrentIndex(-1);
    LoadReceiptIds();
    if (cbReceiptID_->count() > 0 && cbReceiptID_->currentIndex() < 0) cbReceiptID_->showPopup();
}

void TfmReceiptID::btnOKClick() {
    receiptId_ = cbReceiptID_->currentIndex() < 0 ? std::string() : FromQString(cbReceiptID_->currentText());
    receiptFile_.clear();
    xrefFile_.clear();
    if (platform::TrimStr(receiptId_).empty()) datamodel::ErrorAbort(dialogs_, kReceiptRequired);
    for (const std::string& entry : receiptList_)
        if (entry.starts_with(receiptId_)) receiptFile_ = entry.substr(receiptId_.size());
    if (!receiptFile_.empty()) {
        const size_t separator = receiptFile_.find_last_of("\\/");
        const std::string folder = separator == std::string::npos ? std::string() : receiptFile_.substr(0, separator + 1);
        xrefFile_ = folder + receiptId_ + ".csv";
    }
    accept();
}

void TfmReceiptID::btnCancelClick() { reject(); }

void TfmReceiptID::reject() {
    receiptId_.clear();
    receiptFile_.clear();
    xrefFile_.clear();
    QDialog::reject();
}

efile::TCorrectedSubmissionInfoGrp TfmReceiptID::ReadCorrectedSubmissionInfo() const {
    return efile::ReadCorrectedSubmissionInfo(dialogs_, receiptFile_);
}

} // namespace formkit
