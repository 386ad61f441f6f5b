// TfmTransmitterInformation's actions on the Transmitter row: Roll Forward
// from the prior year's database, copying the transmitter's name and
// address to the company, the "IRS TEST" binding of the login edits, Submit
// Password of the fill-in security, and what entering and leaving the
// edits shows (the telephone hint, the TCC note, the Caps Lock warning, the
// password notes, the copy button) or fills in (the submitter's EIN).
#include "shell/transmitter_information_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>
#include <utility>

namespace shell {
namespace {

using platform::ui::FromQString;

// The transmitter's name and address, and the company's columns they go to.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTransmitterActionsCompanyCopy = {{
    {"Name1", "CompanyName1"},
    {"Name2", "CompanyName2"},
    {"Address", "CompanyAddress"},
    {"City", "CompanyCity"},
    {"State", "CompanyState"},
    {"Zip", "CompanyZip"},
}};

// The login columns: production, then test.
constexpr std::array<std::string_view, 3> kTransmitterActionsLogin = {"TUID", "TPSWD", "TPIN"};
constexpr std::array<std::string_view, 3> kTransmitterActionsTestLogin = {"TTUID", "TTPSWD", "TTPIN"};

void TransmitterActionsDisconnectPriorYear(datamodel::TQLDM& dm) {
    if (dm.DOVUYearDataBase().GetConnected()) dm.DOVUYearDataBase().Close();
}

// The busy cursor while the roll forward runs, put back however it ends.
class TransmitterActionsBusyCursor {
public:
    explicit TransmitterActionsBusyCursor(datamodel::MainWindowServices& window) : window_(window) {
        window_.SetBusyCursor(true);
    }
    ~TransmitterActionsBusyCursor() { window_.SetBusyCursor(false); }
    TransmitterActionsBusyCursor(const TransmitterActionsBusyCursor&) = delete;
    TransmitterActionsBusyCursor& operator=(const TransmitterActionsBusyCursor&) = delete;

private:
    datamodel::MainWindowServices& window_;
};

std::string TransmitterActionsTrimUpper(const QString& text) {
    return datamodel::TrimStr(FromQString(text.trimmed().toUpper()));
}

} // namespace

void TfmTransmitterInformation::PutRowInEdit() {
    zod::TZODTable& table = context_.DataModule.Transmitter();
    if (table.State() != platform::dsBrowse) return;
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
}

void TfmTransmitterInformation::bRollForwardClick() {
    datamodel::TQLDM& dm = context_.DataModule;
    platform::ui::Dialogs& dialogs = context_.Services.dialogs;
    TransmitterActionsBusyCursor busy(context_.MainWindow);
    TransmitterActionsDisconnectPriorYear(dm);
    zod::TZODTable& prior = dm.RollForwardTable();
    try {
        prior.Close();
        prior.SetTableName("Transmitter");
        prior.Open();
    } catch (const platform::Exception&) {
        TransmitterActionsDisconnectPriorYear(dm);
        datamodel::ErrorAbort(dialogs, kRollForwardFailed);
    }
    zod::TZODTable& transmitter = dm.Transmitter();
    try {
        if (RowEditing()) {
            dialogs.Beep(platform::ui::DialogBeep::Default);
            if (datamodel::ConfirmImport(dialogs, kChangesLost) != datamodel::IDYES) throw platform::EAbort();
        }
        PutRowInEdit();
        if (!prior.IsEmpty()) {
            for (int i = 0; i < prior.FieldCount(); ++i) {
                const platform::TField& from = prior.Fields()[i];
                platform::TField* to = transmitter.FindField(from.FieldName());
                if (to == nullptr || to->Calculated() || from.Calculated()) continue;
                try {
                    to->SetAsVariant(from.AsVariant());
                } catch (const platform::Exception&) {
                    // This one value stays out of the copy.
                }
            }
        }
        transmitter.Post();
    } catch (...) {
        prior.Close();
        TransmitterActionsDisconnectPriorYear(dm);
        throw;
    }
    prior.Close();
    TransmitterActionsDisconnectPriorYear(dm);
    sbPrint4419_->setText(platform::ui::ToQString(TccCaption()));
    UpdateRollForward();
}

void TfmTransmitterInformation::bCopyNameAddressClick() {
    zod::TZODTable& table = context_.DataModule.Transmitter();
    if (!table.Active()) return;
    PutRowInEdit();
    for (const auto& [from, to] : kTransmitterActionsCompanyCopy)
        table.FieldByName(to).SetAsString(table.FieldByName(from).AsString());
    if (platform::ui::TDBEdit* company = Edit("CompanyName1")) company->setFocus(Qt::OtherFocusReason);
}

void TfmTransmitterInformation::ApplyIrsTest() {
    const bool test = cbIrsTest_->isChecked();
    const auto& columns = test ? kTransmitterActionsTestLogin : kTransmitterActionsLogin;
    const std::array<platform::ui::TDBEdit*, 3> edits = {edIrsUserId_, edIrsPassword_, edIrsPin_};
    for (size_t i = 0; i < edits.size(); ++i)
        if (edits[i]->DataField() != columns[i]) edits[i]->SetDataField(columns[i]);
    if (test) {
        std::string title = FromQString(gbIrsLogin_->title());
        std::erase(title, '&');
        context_.MainWindow.ShowTrayMessage(datamodel::TrimStr(title), kIrsTestText);
    } else {
        context_.MainWindow.ShowTrayMessage("", "");
    }
}

void TfmTransmitterInformation::bSubmitPasswordClick() {
    platform::ui::Dialogs& dialogs = context_.Services.dialogs;
    zod::TZODTable& table = context_.DataModule.Transmitter();
    const std::string current = TransmitterActionsTrimUpper(edCurrentPassword_->text());
    const std::string fresh = TransmitterActionsTrimUpper(edNewPassword_->text());
    const std::string verify = TransmitterActionsTrimUpper(edVerifyPassword_->text());
    const std::string recorded =
        table.Active() && !table.IsEmpty()
            ? TransmitterActionsTrimUpper(platform::ui::ToQString(table.FieldByName("FPSWD").AsString()))
            : std::string();
    if (current != recorded) {
        edCurrentPassword_->setFocus(Qt::OtherFocusReason);
        datamodel::ErrorAbort(dialogs, current.empty() ? kPasswordMissing : kPasswordMismatch);
    }
    if (fresh != verify) datamodel::ErrorAbort(dialogs, kVerifyMismatch);
    PutRowInEdit();
    table.FieldByName("FPSWD").SetAsString(fresh);
    if (!bApplyClick()) return;
    context_.MainWindow.ShowTrayMessage(kPasswordTrayTitle, fresh.empty() ? kPasswordErased : kPasswordRecorded);
}

void TfmTransmitterInformation::FocusChanged(QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* widget) { return widget != nullptr && isAncestorOf(widget); };
    if (!inside(old) && !inside(now)) return;

    bCopyNameAddress_->setVisible(now != nullptr && gbCompany_->isAncestorOf(now));
    lbCaseSensitive_->setVisible(now == edIrsPassword_);
    lbFillInNote_->setVisible(now == edNewPassword_);

    QWidget* telephones[] = {Edit("ContactTelephone"), Edit("SubmitterTelephone")};
    const auto isTelephone = [&telephones](QWidget* widget) {
        return widget != nullptr && (widget == telephones[0] || widget == telephones[1]);
    };
    QWidget* tcc = Edit("TCC");

    Guarded([&] {
        // Leaving: the submitter's EIN defaults to the transmitter's.
        if ((old == Edit("TIN") || old == Edit("PIN")) && RowEditing()) {
            zod::TZODTable& table = context_.DataModule.Transmitter();
            if (datamodel::TrimStr(table.FieldByName("EIN").AsString()).empty())
                table.FieldByName("EIN").SetAsString(table.FieldByName("TIN").AsString());
        }
        if (isTelephone(old) && !isTelephone(now)) context_.MainWindow.ClearStatusMessage();
        if (old == tcc && now != tcc) context_.MainWindow.ShowTrayMessage("", "");

        // Entering.
        if (isTelephone(now)) context_.MainWindow.ShowStatusMessage(kTelephoneHint);
        if (now == tcc && old != tcc)
            context_.MainWindow.ShowTrayMessage(kTccTrayTitle, "To E-File " + std::string(kTccForms) + " forms");
        if (now == edIrsPassword_ && old != edIrsPassword_) context_.Host.WarnCapsLock();
        if (now != nullptr && gbIrsLogin_->isAncestorOf(now) && (old == nullptr || !gbIrsLogin_->isAncestorOf(old)))
            ApplyIrsTest();
    });
}

} // namespace shell
