// The W-2c window's import of the filed W-2s and its swap (see
// w2c_commands.h).
#include "forms/w2/w2c_commands.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "efile/w2c_corrections.h"
#include "engine/access/table.h"
#include "formkit/description/paired_columns.h"
#include "formkit/window/tax_child_services.h"
#include "forms/w2/w2_to_w2c.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <memory>
#include <vector>

namespace forms::w2 {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

std::string ClientText(datamodel::TQLDM& module, std::string_view column) {
    zod::TZODTable& client = module.Client();
    const platform::TField* field = client.Active() ? client.FindField(column) : nullptr;
    return field != nullptr ? platform::TrimStr(field->AsString()) : std::string();
}

bool Asked(platform::ui::Dialogs& dialogs, std::string text) {
    dialogs.Beep(platform::ui::DialogBeep::Default);
    return dialogs.ShowMessageBox(platform::ui::MessageDialog(DialogType::Confirmation, std::move(text),
                                                              DialogButtons::YesNo)) == DialogResult::Yes;
}

void Tell(platform::ui::Dialogs& dialogs, std::string_view text, std::string_view caption) {
    platform::ui::MessageBoxRequest request =
        platform::ui::MessageDialog(DialogType::Information, std::string(text), DialogButtons::Ok);
    request.Caption = std::string(caption);
    dialogs.ShowMessageBox(request);
}

// Sets the window's Importing flag for its life.
class ImportingRun {
public:
    explicit ImportingRun(bool* flag) : flag_(flag) {
        if (flag_ != nullptr) *flag_ = true;
    }
    ~ImportingRun() {
        if (flag_ != nullptr) *flag_ = false;
    }
    ImportingRun(const ImportingRun&) = delete;
    ImportingRun& operator=(const ImportingRun&) = delete;

private:
    bool* flag_;
};

// Runs `body` in one transaction of `module` with the window's Importing
// flag set: committed when it ends, rolled back (with the data set's
// pending change) when it throws.
template <typename Body>
void InOneTransaction(const formkit::FormCommandContext& context, Body&& body) {
    datamodel::TQLDM& module = context.services.DataModule;
    platform::TDataSet& returns = context.returns;
    const ImportingRun importing(context.importing);
    module.StartTransaction();
    try {
        body();
        module.Commit();
    } catch (...) {
        if (returns.State() == platform::dsInsert || returns.State() == platform::dsEdit) returns.Cancel();
        module.Rollback();
        returns.Refresh();
        throw;
    }
}

// The pairs of kW2cSwapPairs that belong to corrections of `w2c`: a box
// that is no correction keeps its previously reported amount and stays no
// correction; box 5 is swapped only when it is a correction of its own.
std::vector<formkit::ColumnPair> W2cCorrectedPairs(const formkit::RecordView& w2c) {
    const W2cRecordValues values(w2c);
    std::vector<formkit::ColumnPair> pairs;
    for (const formkit::ColumnPair& pair : kW2cSwapPairs) {
        const bool corrected = pair.kind == formkit::ColumnValueKind::Amount
                                   ? efile::W2cBoxCorrected(values, pair.previous.substr(1))
                                   : efile::W2cColumnReported(values, pair.previous);
        if (corrected) pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

std::string ImportOriginalsQuestion(std::string_view taxYear, int count) {
    return "Original W-2s to be imported for reporting year " + std::string(taxYear) + " = " +
           std::to_string(count) + "\r\n\r\nOkay to proceed?";
}

std::string ClientStateId(datamodel::TQLDM& module, std::string_view clientId, std::string_view state) {
    const std::string_view code = platform::TrimView(state);
    if (code.empty()) return {};
    zod::TZODTable& ids = module.Csid();
    if (!ids.Active()) return {};
    const platform::Variant keys[] = {platform::Variant::FromString(std::string(platform::TrimView(clientId))),
                                      platform::Variant::FromString(std::string(code))};
    if (!ids.Locate("ClientID;State", keys, platform::loCaseInsensitive)) return {};
    return platform::TrimStr(ids.FieldByName("StateID").AsString());
}

void ImportOriginalW2Forms(const formkit::FormCommandContext& context) {
    datamodel::TQLDM& module = context.services.DataModule;
    platform::ui::Dialogs& dialogs = context.services.Desktop.dialogs;
    const std::string clientId = context.services.Program.ActiveClientID;
    const std::string taxYear = ClientText(module, "TaxYear");

    zod::TZODTable w2s;
    w2s.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    w2s.SetTableName("T0W2" + clientId);
    w2s.SetReadOnly(true);
    w2s.Open();
    int count = 0;
    for (w2s.First(); !w2s.Eof(); w2s.Next())
        if (!formkit::DataSetRecordView(w2s).Flag("Void")) ++count;
    if (!Asked(dialogs, ImportOriginalsQuestion(taxYear, count))) return;

    platform::TDataSet& returns = context.returns;
    InOneTransaction(context, [&] {
        for (w2s.First(); !w2s.Eof(); w2s.Next()) {
            const formkit::DataSetRecordView w2(w2s);
            if (w2.Flag("Void")) continue;
            returns.Append();
            formkit::WriteColumns(returns, W2cValuesFromW2(w2, true));
            for (const char* line : {"1", "2"}) {
                const std::string state = "PState" + std::string(line);
                returns.FieldByName(state + "ID").SetAsString(
                    ClientStateId(module, clientId, returns.FieldByName(state).AsString()));
            }
            returns.FieldByName("Year").SetAsString(taxYear);
            returns.Post();
        }
    });
    Tell(dialogs, kImportOriginalsDone, kImportOriginalsCaption);
}

void SwapPreviousAndCorrected(const formkit::FormCommandContext& context) {
    platform::ui::Dialogs& dialogs = context.services.Desktop.dialogs;
    if (!Asked(dialogs, std::string(kSwapQuestion))) return;
    platform::TDataSet& returns = context.returns;
    // Bookmarks first: a swap moves a return along an index on its
    // previously reported state.
    std::vector<platform::TBookmark> marks;
    for (returns.First(); !returns.Eof(); returns.Next()) marks.push_back(returns.GetBookmark());
    InOneTransaction(context, [&] {
        for (const platform::TBookmark& mark : marks) {
            returns.GotoBookmark(mark);
            returns.Edit();
            const formkit::DataSetRecordView w2c(returns);
            formkit::WriteColumns(returns, formkit::SwappedColumns(w2c, W2cCorrectedPairs(w2c)));
            returns.Post();
        }
    });
    Tell(dialogs, kSwapDone, kSwapCaption);
}

} // namespace forms::w2
