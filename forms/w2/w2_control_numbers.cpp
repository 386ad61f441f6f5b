// Assign Control Numbers (see w2_control_numbers.h).
#include "forms/w2/w2_control_numbers.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/return_maintenance.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <array>
#include <chrono>
#include <memory>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace forms::w2 {
namespace control_numbers {
namespace {

// Draws before a run gives up on finding an unused number.
constexpr int kMaxDraws = 1000;

bool Flag(const platform::TDataSet& returns, std::string_view column) {
    const platform::TField* field = returns.FindField(column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

// A generator seeded from the clock.
ControlNumberDraw ClockDraw() {
    auto engine = std::make_shared<std::mt19937>(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [engine] {
        return std::uniform_int_distribution<int32_t>(0, formkit::ReturnMaintenance::kMaxAccountDraw)(*engine);
    };
}

} // namespace
} // namespace control_numbers

int32_t GiveControlNumbers(platform::TDataSet& returns, const ControlNumberDraw& draw,
                           const std::function<void()>& step) {
    std::unordered_set<std::string> taken;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const std::string control = platform::TrimStr(returns.FieldByName("Control").AsString());
        if (!control.empty()) taken.insert(control);
    }
    int32_t given = 0;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (step) step();
        platform::TField& control = returns.FieldByName("Control");
        if (!platform::TrimStr(control.AsString()).empty() || control_numbers::Flag(returns, "Void")) continue;
        const std::string lastName = returns.FieldByName("LastName").AsString();
        std::string number;
        for (int draws = 0;; ++draws) {
            if (draws == control_numbers::kMaxDraws)
                throw std::runtime_error("No unused control number could be drawn.");
            number = formkit::ReturnMaintenance::AccountNumber(lastName, draw());
            if (taken.insert(number).second) break;
        }
        returns.Edit();
        control.SetAsString(number);
        returns.Post();
        ++given;
    }
    return given;
}

bool AssignControlNumbersEnabled(const formkit::FormCommandContext& context) {
    platform::TDataSet& returns = context.returns;
    if (!returns.Active() || !returns.CanModify() || returns.State() != platform::dsBrowse || returns.IsEmpty())
        return false;
    zod::TZODTable& clients = context.services.DataModule.Client();
    if (!clients.Active()) return false;
    const std::array key{platform::Variant::FromString(context.services.Program.ActiveClientID)};
    const platform::Variant allowed = clients.Lookup("Id", key, "W2SetControl");
    return !allowed.IsNull() && platform::VarToBool(allowed);
}

void AssignControlNumbers(const formkit::FormCommandContext& context, const ControlNumberDraw& draw) {
    const formkit::TaxChildServices& services = context.services;
    if (!datamodel::ConfirmProceed(services.Desktop.dialogs, kAssignControlNumbersQuestion)) return;
    const ControlNumberDraw drawn = draw ? draw : control_numbers::ClockDraw();
    platform::TDataSet& returns = context.returns;
    auto* table = dynamic_cast<zod::TZODTable*>(&returns);
    const std::string index = table != nullptr ? table->GetIndexName() : std::string();
    const platform::TBookmark position = returns.GetBookmark();
    formkit::FormHost& main = services.MainWindow;
    datamodel::TQLDM& module = services.DataModule;
    std::exception_ptr error;
    int32_t step = 0;
    try {
        if (context.updating) context.updating(true);
        main.SetBusyCursor(true);
        main.StartMeter(returns.RecordCount());
        returns.DisableControls();
        if (table != nullptr) table->SetIndexName("IX_DEFAULT");
        module.StartTransaction();
        main.StopMessageTimer();
        GiveControlNumbers(returns, drawn, [&main, &step] { main.SetMeterProgress(++step); });
        module.Commit();
    } catch (...) {
        error = std::current_exception();
    }
    // The cleanup runs whatever happened; its own failures give way to the
    // run's error.
    try {
        module.Rollback();
    } catch (const std::exception&) {
    }
    if (returns.State() != platform::dsBrowse) returns.Cancel();
    if (context.updating) context.updating(false);
    returns.EnableControls();
    main.SetBusyCursor(false);
    main.HideMeter();
    try {
        if (table != nullptr) table->SetIndexName(index);
        returns.GotoBookmark(position);
    } catch (const std::exception&) {
        returns.Refresh();
    }
    main.StartMessageTimer();
    if (error) std::rethrow_exception(error);
    datamodel::ShowInformation(services.Desktop.dialogs, main, kControlNumbersAssigned);
}

void AssignControlNumbersCommand(const formkit::FormCommandContext& context) {
    if (!AssignControlNumbersEnabled(context)) return;
    AssignControlNumbers(context, {});
}

} // namespace forms::w2
