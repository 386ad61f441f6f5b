// The client activity count (see client_activity_count.h).
#include "clients/client_activity_count.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/index_defs.h"
#include "platform/text/ansi_case.h"

#include <exception>
#include <string>
#include <unordered_set>

namespace clients {
namespace client_activity_count {
namespace {

// The tables of one year's database, upper case: a table not listed is
// counted 0 without being opened.
class YearTables {
public:
    YearTables(zod::TZODDatabase& database, std::string databaseName) {
        table_.SetDatabaseName(std::move(databaseName));
        try {
            if (!database.GetConnected()) return;
            zod::TZODStringList names;
            database.GetTablesList(names);
            for (const std::string& name : names) names_.insert(platform::AnsiUpperCase(name));
        } catch (const std::exception&) {
            // A year that cannot be listed counts 0 throughout.
            names_.clear();
        }
    }
    ~YearTables() { CloseQuietly(); }
    YearTables(const YearTables&) = delete;
    YearTables& operator=(const YearTables&) = delete;

    // The returns of `tableName`, void ones left out when `excludeVoids`;
    // 0 for a table that is missing or cannot be read.
    int32_t Count(const std::string& tableName, bool excludeVoids) {
        if (!names_.contains(platform::AnsiUpperCase(tableName))) return 0;
        try {
            table_.SetTableName(tableName);
            table_.SetFilter(excludeVoids ? std::string(kActivityVoidFilter) : std::string());
            table_.SetFiltered(excludeVoids);
            table_.Open();
            int32_t count = 0;
            if (excludeVoids) {
                for (table_.First(); !table_.Eof(); table_.Next()) ++count;
            } else {
                count = table_.RecordCount();
            }
            table_.Close();
            return count;
        } catch (const std::exception&) {
            CloseQuietly();
            return 0;
        }
    }

private:
    void CloseQuietly() noexcept {
        try {
            if (table_.Active()) table_.Close();
        } catch (...) {
            // The count is 0 whatever the table's state.
        }
    }

    zod::TZODTable table_;
    std::unordered_set<std::string> names_;
};

std::string TextOf(zod::TZODTable& table, std::string_view column) {
    const platform::TField* field = table.FindField(std::string(column));
    return field == nullptr || field->IsNull() ? std::string() : field->AsString();
}

} // namespace
} // namespace client_activity_count

void DefineActivityMemoryTable(zod::TZODTable& memory) {
    memory.FieldDefs().Clear();
    memory.FieldDefs().Add("Counter", platform::ftAutoInc);
    memory.FieldDefs().Add("Id", platform::ftString, kActivityIdWidth);
    memory.FieldDefs().Add("Name", platform::ftString, kActivityNameWidth);
    memory.FieldDefs().Add("TaxpayerID", platform::ftString, kActivityTinWidth);
    memory.FieldDefs().Add("Form", platform::ftString, kActivityFormWidth);
    memory.FieldDefs().Add("CCount", platform::ftInteger);
    memory.FieldDefs().Add("PCount", platform::ftInteger);
    memory.IndexDefs().Clear();
    memory.IndexDefs().Add(std::string(kActivityIndexName), "Counter", platform::ixPrimary | platform::ixUnique);
}

ActivityCountEnd CountClientActivity(const ActivityCountServices& services, zod::TZODTable& clients,
                                     zod::TZODTable& memory, bool excludeVoids) {
    namespace count = client_activity_count;
    datamodel::TQLDM& dataModule = services.DataModule;
    count::YearTables current(dataModule.ZEVIRezuZaduBase(), std::string(datamodel::kCurrentYearDatabaseName));
    count::YearTables prior(dataModule.DOVUYearDataBase(), std::string(datamodel::kPriorYearDatabaseName));
    for (clients.First(); !clients.Eof(); clients.Next()) {
        const std::string id = count::TextOf(clients, "Id");
        services.MainWindow.SetMessageColor(kActivityNavy);
        services.MainWindow.ShowStatusMessage(std::string(kActivityWorkingOn) + id);
        if (services.ProcessEvents) services.ProcessEvents();
        if (services.TerminateRequested && services.TerminateRequested()) {
            services.MainWindow.ClearStatusMessage();
            datamodel::ErrorAbort(services.Dialogs, kActivityTerminated);
        }
        bool firstRow = true;
        for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
            if (form.PriorYearPrefix.empty()) continue;
            if (services.ShuttingDown && services.ShuttingDown()) return ActivityCountEnd::ShuttingDown;
            if (services.ProcessEvents) services.ProcessEvents();
            const int32_t priorCount = prior.Count(std::string(form.PriorYearPrefix) + id, excludeVoids);
            const int32_t currentCount = current.Count(std::string(form.TablePrefix) + id, excludeVoids);
            if (priorCount <= 0 && currentCount <= 0) continue;
            memory.Append();
            memory.FieldByName("Id").SetAsString(id);
            if (firstRow) {
                memory.FieldByName("Name").SetAsString(count::TextOf(clients, "Name1"));
                memory.FieldByName("TaxpayerID")
                    .SetAsString(datamodel::FormatTIN(count::TextOf(clients, "TINType"), count::TextOf(clients, "TIN"),
                                                      services.SuppressDashes));
                firstRow = false;
            }
            memory.FieldByName("Form").SetAsString(std::string(form.FormName));
            memory.FieldByName("CCount").SetAsInteger(currentCount);
            memory.FieldByName("PCount").SetAsInteger(priorCount);
            memory.Post();
        }
    }
    return ActivityCountEnd::Finished;
}

} // namespace clients
