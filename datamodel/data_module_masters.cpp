// The data module's taxpayer masters: posting a return's payee into
// Recipient or its employee into Employee, and filling a return from an
// entry chosen in a master's lookup.
#include "datamodel/data_module.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/dataset/data_set.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/variant/variant.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace datamodel {

namespace {

constexpr std::array<std::string_view, 17> kRecipientFields = {
    "TIN",    "TINType", "Name1",     "Name2", "NameControl", "Foreign", "Street",        "Street2",       "Street3",
    "Apartment", "City", "State",     "Zip",   "ZipExt",      "DeliveryPoint", "BulkTinResult", "Email"};

constexpr std::array<std::string_view, 18> kEmployeeFields = {
    "TIN",    "TINType", "FirstName", "MiddleInitial", "LastName",     "Suffix",
    "Foreign", "Street", "Street2",   "City",          "State",        "Zip",
    "ZipExt", "DeliveryPoint", "ForeignState", "ForeignPostalCode", "CountryCode", "Email"};

bool MasterFieldBlank(platform::TDataSet& dataSet, std::string_view name) {
    platform::TField* field = dataSet.FindField(name);
    return field == nullptr || platform::TrimView(field->AsString()).empty();
}

// True when every field both data sets have holds the same value.
bool SameMasterFields(platform::TDataSet& a, platform::TDataSet& b, std::span<const std::string_view> names) {
    for (std::string_view name : names) {
        platform::TField* left = a.FindField(name);
        platform::TField* right = b.FindField(name);
        if (left == nullptr || right == nullptr) continue;
        if (!(left->AsVariant() == right->AsVariant())) return false;
    }
    return true;
}

// Copies the named fields from `source` into `target` (in insert or edit
// mode), skipping fields one lacks and values the target refuses.
void CopyMasterFields(platform::TDataSet& source, platform::TDataSet& target, std::span<const std::string_view> names) {
    for (std::string_view name : names) {
        platform::TField* from = source.FindField(name);
        platform::TField* to = target.FindField(name);
        if (from == nullptr || to == nullptr) continue;
        try {
            to->SetAsVariant(from->AsVariant());
        } catch (...) {
            // A value the target field refuses stays out of the copy.
        }
    }
}

// Restarts the message timer when the master write ends.
class TimerOffWhileWriting {
public:
    explicit TimerOffWhileWriting(MainWindowServices& mainWindow) : mainWindow_(mainWindow) {
        mainWindow_.StopMessageTimer();
    }
    ~TimerOffWhileWriting() { mainWindow_.StartMessageTimer(); }
    TimerOffWhileWriting(const TimerOffWhileWriting&) = delete;
    TimerOffWhileWriting& operator=(const TimerOffWhileWriting&) = delete;

private:
    MainWindowServices& mainWindow_;
};

// Keeps a master's edit and post error events away for a scope: a write
// into the master that follows a stored return says nothing to the user
// (the return is saved; the master is a convenience kept on the side).
class MasterErrorsQuiet {
public:
    explicit MasterErrorsQuiet(zod::TZODTable& master)
        : master_(master), onEditError_(std::move(master.OnEditError)), onPostError_(std::move(master.OnPostError)) {
        master_.OnEditError = nullptr;
        master_.OnPostError = nullptr;
    }
    ~MasterErrorsQuiet() {
        master_.OnEditError = std::move(onEditError_);
        master_.OnPostError = std::move(onPostError_);
    }
    MasterErrorsQuiet(const MasterErrorsQuiet&) = delete;
    MasterErrorsQuiet& operator=(const MasterErrorsQuiet&) = delete;

private:
    zod::TZODTable& master_;
    platform::TDataSetErrorEvent onEditError_;
    platform::TDataSetErrorEvent onPostError_;
};

// Leaves the master out of its insert or edit state; never raises.
void CancelMasterQuietly(zod::TZODTable& master) noexcept {
    try {
        master.Cancel();
    } catch (...) {
        // The master stays as the engine left it; the next write starts anew.
    }
}

// The shared posting of a return's taxpayer into a master; answers true
// when the master was written. Another desktop may write the same taxpayer
// at the same moment: an insert that meets its entry is tried once more as
// an edit of it, and a write that still fails leaves the master as it is,
// without a message, since the return itself is stored.
bool PostToMaster(MainWindowServices& mainWindow, platform::TDataSet& returnTable, int32_t counter,
                  zod::TZODTable& master,
                  std::string_view indexName, std::span<const std::string_view> fields,
                  std::span<const std::string_view> required) {
    if (!returnTable.Active()) return false;
    platform::TField* counterField = returnTable.FindField("Counter");
    if (counterField == nullptr || counterField->AsInteger() != counter) return false;
    for (std::string_view name : required)
        if (MasterFieldBlank(returnTable, name)) return false;
    if (!master.Active()) return false;

    master.SetIndexName(indexName);
    const std::array<platform::Variant, 1> key = {returnTable.FieldByName("TIN").AsVariant()};
    bool found = master.FindKey(key);
    if (found && SameMasterFields(returnTable, master, fields)) return false;

    TimerOffWhileWriting timerOff(mainWindow);
    MasterErrorsQuiet quiet(master);
    constexpr int kAttempts = 2;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            if (attempt > 1) {
                master.Refresh();
                found = master.FindKey(key);
                if (found && SameMasterFields(returnTable, master, fields)) return false;
            }
            if (found)
                master.Edit();
            else
                master.Insert();
            CopyMasterFields(returnTable, master, fields);
            master.Post();
            return true;
        } catch (...) {
            CancelMasterQuietly(master);
        }
    }
    return false;
}

// The shared filling of a return from a master entry; `overwritten` names
// what an existing return would lose. A missing lookup raises 30339 naming
// `operation`.
bool FillFromMaster(platform::ui::Dialogs& dialogs, platform::TDataSet& returnTable, zod::TZODTable& master,
                    const MasterLookup& lookup, std::span<const std::string_view> fields,
                    std::string_view overwritten, const char* operation) {
    if (!lookup) {
        throw zod::EZODException::CreateFmt(zod::kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                            operation, "TQLDM");
    }
    if (!master.Active()) return false;
    if (!lookup(master)) return false;
    if (!returnTable.CanModify()) ErrorAbort(dialogs, "File is locked and cannot be altered");
    if (returnTable.State() == platform::dsBrowse) returnTable.Insert();
    if (returnTable.State() == platform::dsEdit) {
        const std::string question = std::string("You are currently in an \"Edit\" mode!\r\n\r\n") +
                                     std::string(overwritten) + " information will be overwritten!\r\n\r\n" +
                                     "Are you sure?";
        // Yes and No, No preselected, the warning icon.
        if (ShowMessageBox(dialogs, question, "Warning", 4, 2, 3) != IDYES) return false;
    }
    if (returnTable.State() != platform::dsInsert && returnTable.State() != platform::dsEdit) return false;
    CopyMasterFields(master, returnTable, fields);
    return true;
}

// Whether a return table of this name carries state withholding that a
// recipient's Withhold flag calls for: 1099-MISC, 1099-NEC and W-2G.
bool TakesStateWithholdingNotice(std::string_view tableName) {
    for (std::string_view prefix : {"T00A", "T0NE", "T00W"})
        if (tableName.starts_with(prefix)) return true;
    return false;
}

std::string MasterReturnTableName(platform::TDataSet& dataSet) {
    if (auto* table = dynamic_cast<zod::TZODTable*>(&dataSet)) return table->GetTableName();
    return {};
}

} // namespace

void TQLDM::PostToRecipientMaster(platform::TDataSet& returnTable, int32_t counter) {
    static constexpr std::array<std::string_view, 2> required = {"TIN", "Name1"};
    if (PostToMaster(collaborators_.MainWindow, returnTable, counter, Recipient(), "RECIPIENT", kRecipientFields, required))
        recipientMasterCurrent_ = false;
}

void TQLDM::PostToEmployeeMaster(platform::TDataSet& returnTable, int32_t counter) {
    static constexpr std::array<std::string_view, 3> required = {"TIN", "LastName", "FirstName"};
    if (PostToMaster(collaborators_.MainWindow, returnTable, counter, Employee(), "EMPLOYEE", kEmployeeFields, required))
        employeeMasterCurrent_ = false;
}

bool TQLDM::FillFromRecipientLookup(platform::TDataSet& returnTable) {
    zod::TZODTable& master = Recipient();
    if (!FillFromMaster(collaborators_.Dialogs, returnTable, master, collaborators_.RecipientLookup, kRecipientFields, "Taxpayer",
                        "FillFromRecipientLookup"))
        return false;
    if (TakesStateWithholdingNotice(MasterReturnTableName(returnTable))) {
        platform::TField* withhold = master.FindField("Withhold");
        if (withhold != nullptr && withhold->AsBoolean()) {
            collaborators_.Dialogs.Beep(platform::ui::DialogBeep::Default);
            collaborators_.MainWindow.SetMessageColor(kMessageColorRed);
            collaborators_.MainWindow.ShowStatusMessage("STATE W/H REQUIRED FOR " + master.FieldByName("Name1").AsString());
        } else {
            collaborators_.MainWindow.ClearStatusMessage();
        }
    }
    return true;
}

bool TQLDM::FillFromEmployeeLookup(platform::TDataSet& returnTable) {
    return FillFromMaster(collaborators_.Dialogs, returnTable, Employee(), collaborators_.EmployeeLookup, kEmployeeFields, "Employee",
                          "FillFromEmployeeLookup");
}

} // namespace datamodel
