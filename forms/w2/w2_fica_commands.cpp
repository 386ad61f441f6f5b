// The W-2 window's Compute FICA commands (see w2_fica_commands.h).
#include "forms/w2/w2_fica_commands.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <array>
#include <string>

namespace forms::w2 {
namespace {

platform::Variant ClientValue(const formkit::FormCommandContext& context, std::string_view column) {
    zod::TZODTable& clients = context.services.DataModule.Client();
    if (!clients.Active()) return {};
    const std::array key{platform::Variant::FromString(context.services.Program.ActiveClientID)};
    return clients.Lookup("Id", key, column);
}

// The current-year database's transaction.
class ModuleTransaction final : public FicaRunTransaction {
public:
    explicit ModuleTransaction(datamodel::TQLDM& module) : module_(module) {}
    void Start() override { module_.StartTransaction(); }
    void Commit() override { module_.Commit(); }
    void Rollback() override { module_.Rollback(); }

private:
    datamodel::TQLDM& module_;
};

} // namespace

FicaEmployer ActiveEmployer(const formkit::FormCommandContext& context) {
    FicaEmployer employer;
    const platform::Variant compute = ClientValue(context, "W2ComputeFICA");
    employer.computeFica = !compute.IsNull() && platform::VarToBool(compute);
    const platform::Variant kind = ClientValue(context, "W2TypeOfEmployer");
    const std::string code = kind.IsNull() ? std::string() : platform::TrimStr(platform::VarToText(kind));
    employer.kindOfPayer = code.empty() ? ' ' : code.front();
    return employer;
}

bool ComputeFicaEnabled(const formkit::FormCommandContext& context) {
    return FicaOffered(ActiveEmployer(context));
}

bool ComputeFicaForAllEnabled(const formkit::FormCommandContext& context) {
    platform::TDataSet& returns = context.returns;
    return ComputeFicaEnabled(context) && returns.Active() && returns.CanModify() &&
           returns.State() == platform::dsBrowse && !returns.IsEmpty();
}

void ComputeFicaForCurrent(const formkit::FormCommandContext& context) {
    platform::TDataSet& returns = context.returns;
    if (!returns.Active()) return;
    if (!returns.CanModify()) {
        context.services.MainWindow.ShowTrayMessage(kComputeFicaTitle, kFileLockedText);
        return;
    }
    const FicaEmployer employer = ActiveEmployer(context);
    if (!FicaOffered(employer)) return;
    if (returns.State() == platform::dsBrowse) {
        if (context.quietEdit) context.quietEdit();
        returns.Edit();
    }
    ApplyFica(returns, employer);
}

void ComputeFicaForAllEmployees(const formkit::FormCommandContext& context) {
    if (!ComputeFicaForAllEnabled(context)) return;
    const formkit::TaxChildServices& services = context.services;
    services.Desktop.dialogs.Beep(platform::ui::DialogBeep::Default);
    if (!datamodel::ConfirmProceed(services.Desktop.dialogs, kComputeFicaForAllQuestion)) return;
    platform::TDataSet& returns = context.returns;
    auto* table = dynamic_cast<zod::TZODTable*>(&returns);
    const std::string index = table != nullptr ? table->GetIndexName() : std::string();
    const platform::TBookmark position = returns.GetBookmark();
    formkit::FormHost& main = services.MainWindow;
    int32_t step = 0;
    main.SetBusyCursor(true);
    main.StartMeter(returns.RecordCount());
    if (context.updating) context.updating(true);
    returns.DisableControls();
    bool done = false;
    try {
        if (table != nullptr) table->SetIndexName("IX_DEFAULT");
        ModuleTransaction transaction(services.DataModule);
        ComputeFicaForAll(returns, ActiveEmployer(context), transaction, [&main, &step] {
            main.SetMeterProgress(++step);
            return true;
        });
        done = true;
    } catch (...) {
        services.DataModule.Rollback();
        if (context.updating) context.updating(false);
        returns.EnableControls();
        main.SetBusyCursor(false);
        main.HideMeter();
        if (table != nullptr) table->SetIndexName(index);
        returns.Refresh();
        throw;
    }
    if (context.updating) context.updating(false);
    if (table != nullptr) table->SetIndexName(index);
    try {
        returns.GotoBookmark(position);
    } catch (const std::exception&) {
        returns.Refresh();
    }
    returns.EnableControls();
    main.SetBusyCursor(false);
    main.HideMeter();
    if (done) main.ShowTrayMessage(context.caption, kFicaComputedText);
}

} // namespace forms::w2
