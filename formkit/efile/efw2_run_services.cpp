// The wage-file writer's services of a W-2 run (see efw2_run_services.h).
#include "formkit/efile/efw2_run_services.h"

#include "datamodel/client_naics_code.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/efile/existing_filers_window.h"
#include "formkit/window/form_host.h"
#include "efile/idaho_reconciliation.h"
#include "efile/maryland_reconciliation.h"
#include "efile/west_virginia_reconciliation.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/tax_child_services.h"

#include <memory>
#include <string_view>

namespace formkit {

// Builds the set of callbacks through which the wage-file writer reaches windows and the database.
// The callbacks hold a reference to `services` and read it when they are called, not when they are
// made. The active client is therefore the one at the moment totals or a code are stored, so it
// must not change during a run.
efile::Efw2Services MakeEfw2RunServices(const TaxChildServices& services) {
    efile::Efw2Services run{.Dialogs = services.Desktop.dialogs};
    // Makes a new window for each call and hands its ownership to the caller. The reconciliation
    // callbacks below return plain pointers to windows that already exist, which the caller must
    // not delete.
    run.MakeExistingFilersDialog = [&services]() -> std::unique_ptr<efile::ExistingFilersDialog> {
        return std::make_unique<TfrmAppend>(services.Desktop, services.Program, services.MainWindow,
                                            services.MainWindow.DialogParent());
    };
    run.PostStateTotals = [&services](std::string_view kind, int32_t count, platform::Currency wages,
                                      platform::Currency tax) {
        // The data module takes the amounts as scaled integers, hence Scaled() on both.
        services.DataModule.PostPA1667Totals(services.Program.ActiveClientID, kind, count, wages.Scaled(),
                                             tax.Scaled());
    };
    run.WestVirginia = [&services]() -> efile::WestVirginiaReconciliation* {
        return OptionalDialog(services.Dialogs.WestVirginia);
    };
    run.Maryland = [&services]() -> efile::MarylandReconciliation* {
        return OptionalDialog(services.Dialogs.Maryland);
    };
    run.Idaho = [&services]() -> efile::IdahoReconciliation* {
        return OptionalDialog(services.Dialogs.Idaho);
    };
    run.StoreNaicsCode = [&services](std::string_view code) {
        datamodel::StoreClientNaicsCode(services.DataModule, services.Program.ActiveClientID, code);
    };
    return run;
}

} // namespace formkit
