// Corrections from the source filer's returns (see original_returns.h):
// the fetch dialog over the originals, the Type 1 and Type 2 buttons and
// the two copies.
#include "formkit/window/original_returns.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/message_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/description/return_field_copy.h"
#include "formkit/description/role_fields.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <array>
#include <string>
#include <vector>

namespace formkit {
namespace {

// Never carried from an original into a correction, beside the form's
// correction and printed roles. RGuid stays the record's own.
constexpr std::array<std::string_view, 4> kOriginalSkippedFields = {"Counter", "Summary", "Mag", "RGuid"};
// Goes with the type filter in CreateIdentifyingReturn, so it holds just the one name to be kept
// out whatever the field's type.
constexpr std::array<std::string_view, 1> kIdentifyingSkippedFields = {"RGuid"};

// The message-box indexes of datamodel::ShowMessageBox.
constexpr int32_t kOriginalOkButton = 1;
constexpr int32_t kOriginalYesNoButtons = 4;
constexpr int32_t kOriginalInformationIcon = 2;
constexpr int32_t kOriginalWarningIcon = 3;
constexpr int32_t kOriginalQuestionIcon = 4;

// The originals' grid; the Account column only for a form whose account
// role the originals hold.
std::vector<platform::ui::TDataSetColumn> OriginalReturnColumns(const zod::TZODTable& originals,
                                                                const RoleColumns& roles) {
    std::vector<platform::ui::TDataSetColumn> columns = {{"Counter", 7, "ID #", false},
                                                         {"Name1", 32, "Name", false},
                                                         {"NameControl", 10, "Name Control", false},
                                                         {"TIN", 11, "Taxpayer ID", false}};
    // The role's column name comes from the form's description, not from the table, so it is
    // looked up first; without the check the grid could get a column with no field behind it.
    if (FindRoleField(originals, roles.account) != nullptr)
        columns.push_back({std::string(roles.account), 20, "Account", false});
    return columns;
}

std::vector<FetchSearchChoice> OriginalSearchChoices(const zod::TZODTable& originals, const RoleColumns& roles) {
    std::vector<FetchSearchChoice> choices = {{"ID #", "IX_DEFAULT"},
                                              {"Name", "IX_NAME1"},
                                              {"Name Control", "IX_NAMECONTROL"},
                                              {"Taxpayer ID", "IX_TIN"}};
    // Same condition as the Account column of the grid, so the search list and the grid offer the
    // account together or not at all.
    if (FindRoleField(originals, roles.account) != nullptr) choices.push_back({"Account", "IX_ACCOUNT"});
    return choices;
}

// Sets the Boolean field of role `column` of `returns` to `value`; nothing
// for a form without the role.
void SetRoleFlag(platform::TDataSet& returns, std::string_view column, bool value) {
    if (platform::TField* field = FindRoleField(returns, column)) field->SetAsBoolean(value);
}

// Empty when the client table is closed or SourceId is NULL or blank; the locator's constructor
// treats an empty id as missing originals.
std::string OriginalClientSourceId(TTaxChild& window) {
    zod::TZODTable& clients = window.Services().DataModule.Client();
    if (!clients.Active()) return {};
    const std::array key{platform::Variant::FromString(window.Fields().ClientId)};
    const platform::Variant value = clients.Lookup("Id", key, "SourceId");
    return value.IsNull() ? std::string() : platform::TrimStr(platform::VarToText(value));
}

// The window's record takes the copy: edited or inserted as it is, a new
// one in browse state.
platform::TDataSet& OriginalTargetRecord(TTaxChild& window) {
    platform::TDataSet& returns = window.GetDataSet();
    // A record already being edited or inserted is overwritten in place. Type2Click relies on
    // this: it calls Insert itself, and the copy that follows must not start another record.
    if (returns.State() != platform::dsEdit && returns.State() != platform::dsInsert) returns.Insert();
    return returns;
}

void OriginalFinishCopy(TTaxChild& window, platform::TDataSet& returns) {
    // Must follow the field copy: Id is in neither skip list, so the copy may have brought the
    // source filer's Id, which is replaced here.
    returns.FieldByName("Id").SetAsString(window.Fields().ClientId);
    // Computed from the record as it now stands, hence after the copied fields and the Id are in
    // place.
    window.Fields().TinMatchKey = RecordTinMatchKey(returns);
}

} // namespace

// Also used when the client names no source filer; the text then ends after "source filer " with
// nothing behind it.
std::string MissingOriginalsText(std::string_view formName, std::string_view sourceId) {
    return "Original " + std::string(formName) + " forms do not exist for source filer " + std::string(sourceId);
}

std::string EmptyOriginalsText(std::string_view formName, std::string_view sourceId) {
    return "Source table\r\r" + std::string(formName) + " (for client \"" + std::string(sourceId) + "\")\r\ris empty";
}

OriginalReturnLocator::OriginalReturnLocator(TTaxChild& window, OriginalReturnMode mode)
    : window_(window), mode_(mode), originals_(std::make_unique<zod::TZODTable>()) {
    platform::ui::Dialogs& dialogs = window.Services().Desktop.dialogs;
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(window.FormType());
    sourceId_ = OriginalClientSourceId(window);
    // 3. The source filer's table, on the locate index.
    const std::string tableName = (info != nullptr ? std::string(info->TablePrefix) : std::string()) + sourceId_;
    TaxChildFields& fields = window.Fields();
    // An index chosen in an earlier locate is kept; the window's own index serves just as the
    // starting value.
    if (fields.FetchIndex.empty()) fields.FetchIndex = window.ReturnTable().GetIndexName();
    // 4.
    zod::TZODDatabase& database = window.Services().DataModule.ZEVIRezuZaduBase();
    // ErrorAbort raises, so past this check `info` is set and the table exists. The empty id is
    // tested first, because the table name would then be the bare prefix.
    if (sourceId_.empty() || info == nullptr || !database.TableExists(tableName))
        datamodel::ErrorAbort(dialogs, MissingOriginalsText(window.FormName(), sourceId_));
    originals_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    originals_->SetTableName(tableName);
    originals_->SetReadOnly(true);
    originals_->SetIndexName(fields.FetchIndex);
    // 5.
    originals_->Open();
    // Emptiness shows only once the table is open. It is closed here by hand because the
    // destructor does not run for an object whose constructor throws.
    if (originals_->IsEmpty()) {
        originals_->Close();
        datamodel::ErrorAbort(dialogs, EmptyOriginalsText(window.FormName(), sourceId_));
    }
    // 1-2. The dialog.
    const RoleColumns& roles = window.Description().roles;
    // Built after Open, as the columns and search choices depend on which fields the table has.
    // The dialog works on the same cursor the copies read, so the row located in it is the row
    // copied.
    dialog_ = std::make_unique<TFetchDialog>(*originals_, OriginalReturnColumns(*originals_, roles),
                                             OriginalSearchChoices(*originals_, roles), dialogs, &window);
    dialog_->SetCaption(kLocateOriginalCaption);
    // In this mode the two user buttons take the place of OK and Cancel, and each handler does its
    // own copying. The handlers capture `this`, which stays valid because the class cannot be
    // copied and owns the dialog.
    if (mode == OriginalReturnMode::CorrectedG) {
        dialog_->SetUserButtons(kType1Caption, kType2Caption);
        dialog_->SetOkCancelVisible(false);
        dialog_->OnUserButton1 = [this] { Type1Click(); };
        dialog_->OnUserButton2 = [this] { Type2Click(); };
    } else {
        dialog_->SetUserButtons({}, {});
        dialog_->SetOkCancelVisible(true);
    }
    // Written through to the window, so the sort order outlives this locator and the next one
    // opens on it.
    dialog_->OnSortChange = [this](const std::string& indexName) { window_.Fields().FetchIndex = indexName; };
}

OriginalReturnLocator::~OriginalReturnLocator() {
    // The dialog refers to the table, so it goes first; left to the member destructors it would
    // still exist during the Close below.
    dialog_.reset();
    try {
        originals_->Close();
    } catch (...) {
        // A read-only cursor has nothing to lose.
    }
}

// The copy comes before the close, so an error in it leaves the dialog open. Run makes no further
// copy in this mode.
void OriginalReturnLocator::Type1Click() {
    CopyOriginalReturn(window_, *originals_, OriginalReturnMode::CorrectedG);
    dialog_->CloseWithOk();
}

void OriginalReturnLocator::Type2Click() {
    platform::ui::Dialogs& dialogs = window_.Services().Desktop.dialogs;
    // 1.
    CreateIdentifyingReturn(window_, *originals_);
    platform::TDataSet& returns = window_.GetDataSet();
    // The identifying record has to be stored before the question, since a Yes inserts the next
    // record in the same table. An error raised here skips the question and the close.
    returns.Post();
    // 2-4.
    const int32_t answer = datamodel::ShowMessageBox(dialogs, kIdentifyingCreatedText, kTwoTransactionCaption,
                                                     kOriginalYesNoButtons, 1, kOriginalQuestionIcon);
    if (answer == datamodel::IDYES) {
        // The originals' cursor has not been moved since the first copy, so both records of the
        // pair come from the same original.
        returns.Insert();
        // The mode is given outright because mode_ is CorrectedG here; the second record needs
        // CORR(C).
        CopyOriginalReturn(window_, *originals_, OriginalReturnMode::CorrectedC);
        datamodel::ShowMessageBox(dialogs, kCorrectionCreatedText, kTwoTransactionCaption, kOriginalOkButton, 1,
                                  kOriginalInformationIcon);
    } else {
        datamodel::ShowMessageBox(dialogs, kCorrectionNotCreatedText, kTwoTransactionCaption, kOriginalOkButton, 1,
                                  kOriginalWarningIcon);
    }
    // 5.
    dialog_->CloseWithOk();
}

bool OriginalReturnLocator::Run(const FetchDialogRun& run) {
    if (RunFetchDialog(*dialog_, run) != QDialog::Accepted) return false;
    // For CorrectedG the button handlers have already copied; a second copy here would overwrite
    // the record they left.
    if (mode_ == OriginalReturnMode::CorrectedC) CopyOriginalReturn(window_, *originals_, mode_);
    return true;
}

std::unique_ptr<OriginalReturnLocator> OpenOriginalReturns(TTaxChild& window, OriginalReturnMode mode) {
    return std::make_unique<OriginalReturnLocator>(window, mode);
}

void CopyOriginalReturn(TTaxChild& window, const platform::TDataSet& original, OriginalReturnMode mode) {
    platform::TDataSet& returns = OriginalTargetRecord(window);
    const RoleColumns& roles = window.Description().roles;
    // 1-2.
    std::vector<std::string_view> skipped(kOriginalSkippedFields.begin(), kOriginalSkippedFields.end());
    // A form without one of these roles has an empty name for it, which is left out of the list.
    for (const std::string_view role : {roles.correctedG, roles.correctedC, roles.printed})
        if (!role.empty()) skipped.push_back(role);
    CopyReturnFields(original, returns, skipped);
    OriginalFinishCopy(window, returns);
    // 3.
    const bool general = mode == OriginalReturnMode::CorrectedG;
    // Both flags are written, so a record that held the other one ends with exactly one set:
    // CORR(G) true, copied again as CorrectedC, becomes CORR(G) false and CORR(C) true.
    SetRoleFlag(returns, roles.correctedG, general);
    SetRoleFlag(returns, roles.correctedC, !general);
}

void CreateIdentifyingReturn(TTaxChild& window, const platform::TDataSet& original) {
    platform::TDataSet& returns = window.GetDataSet();
    // 1.
    returns.Cancel();
    returns.Insert();
    SetRoleFlag(returns, window.Description().roles.correctedG, true);
    // 2. Names, addresses and dates; the amounts stay empty.
    CopyReturnFields(original, returns, kIdentifyingSkippedFields, [](const platform::TField& field) {
        // Fields of other types, amounts among them, stay as Insert left them; "Foreign" is let
        // through by name.
        return field.DataType() == platform::ftString || field.DataType() == platform::ftDate ||
               platform::AnsiSameText(field.FieldName(), "Foreign");
    });
    // 3.
    OriginalFinishCopy(window, returns);
}

bool LocateOriginalReturn(TTaxChild& window, OriginalReturnMode mode, const FetchDialogRun& run) {
    // The locator lives for this call alone, so the originals are closed on return and also when
    // Run throws.
    const std::unique_ptr<OriginalReturnLocator> locator = OpenOriginalReturns(window, mode);
    return locator->Run(run);
}

} // namespace formkit
