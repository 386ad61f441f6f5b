// The search for the filers that issued returns to a TIN, and the consent
// questions of the account and taxpayer-database commands (see
// filers_by_tin_search.h).
#include "formkit/window/filers_by_tin_search.h"

#include "clients/locate/locate_filers_window.h"
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/message_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/wait_cursor.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace formkit {
namespace filers_by_tin_search {

// Finds the returns issued to one TIN by putting the same question to each return table of the
// database, and lists them in the filer-list window. LocateFilersByTIN checks the connection and
// the TIN, FindFilersByTIN picks the tables, and SearchTable turns matching rows into FilerReturn
// entries. All tables share the data module's one work query, so each search must leave it closed
// for the next. This length serves both the test for SSN tables and the lower bound on a return
// table's name. The consent questions at the end are independent of the search.
constexpr std::size_t kPrefixLength = 4;

// `name` as a quoted identifier of the statement.
std::string QuotedName(std::string_view name) {
    // A table name cannot be bound as a parameter, so it is quoted, with inner quotes doubled: A"B
    // becomes "A""B".
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// substr stops at the end of a shorter name, so "TW" simply compares unequal instead of throwing.
// The comparison is case-sensitive.
bool IsSsnTable(std::string_view tableName) { return tableName.substr(0, kPrefixLength) == kSsnTablePrefix; }

// The statement for `tableName`; the TIN is its parameter TIN. A return
// whose Void flag was never set is not void.
std::string SearchStatement(std::string_view tableName) {
    const std::string table = QuotedName(tableName);
    // The two statements select different columns; SearchTable must choose by the same IsSsnTable
    // test, or it would ask for a field the result lacks.
    if (IsSsnTable(tableName))
        return "SELECT T1.\"Id\", T1.\"Void\", T1.\"Counter\", T1.\"SSN\" FROM " + table +
               " T1 WHERE T1.\"SSN\" = :TIN AND (T1.\"Void\" = FALSE OR T1.\"Void\" IS NULL)";
    return "SELECT T1.\"Id\", T1.\"Void\", T1.\"Counter\", T1.\"TinType\", T1.\"TIN\" FROM " + table +
           " T1 WHERE T1.\"TIN\" = :TIN AND (T1.\"Void\" = FALSE OR T1.\"Void\" IS NULL)";
}

// The work query closed, whatever leaves the scope.
struct ClosedAfter {
    zod::TZODQuery& Query;
    ~ClosedAfter() { Query.Close(); }
};

// Adds the rows of `tableName` to `found`; the engine's errors pass on.
void SearchTable(zod::TZODQuery& query, std::string_view tableName, std::string_view tin,
                 std::vector<FilerReturn>& found) {
    query.Close();
    query.ClearSQL();
    query.SetSQL(SearchStatement(tableName));
    // Set after the SQL, since the parameter TIN comes from the statement's text.
    query.ParamByName("TIN").SetAsString(std::string(tin));
    // Made before Open, so the query is also closed when Open or the reading of a row throws.
    const ClosedAfter closedAfter{query};
    query.Open();
    const bool ssnTable = IsSsnTable(tableName);
    for (query.First(); !query.Eof(); query.Next()) {
        // SSN tables are asked for no TinType, so the type FormatTIN needs is fixed here.
        const std::string tinType = ssnTable ? std::string("SSN") : query.FieldByName("TinType").AsString();
        const std::string number = query.FieldByName(ssnTable ? "SSN" : "TIN").AsString();
        found.push_back(FilerReturn{query.FieldByName("Id").AsString(), std::string(tableName),
                                    query.FieldByName("Counter").AsInteger(), datamodel::FormatTIN(tinType, number)});
    }
}

} // namespace filers_by_tin_search

bool IsReturnTableName(std::string_view tableName) {
    // The name must be longer than the prefix: a bare "TW2C", exactly four characters, is refused
    // before the registry is asked.
    return tableName.size() > filers_by_tin_search::kPrefixLength && datamodel::FindFormTypeByTableName(tableName) >= 0;
}

std::vector<FilerReturn> FindFilersByTIN(datamodel::TQLDM& dataModule, std::string_view tin) {
    std::vector<FilerReturn> found;
    zod::TZODDatabase& database = dataModule.ZEVIRezuZaduBase();
    if (!database.GetConnected()) return found;
    zod::TZODStringList tables;
    database.GetTablesList(tables);
    // Sorting makes the order of the results independent of the order in which the engine lists
    // its tables.
    std::sort(tables.begin(), tables.end());
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    for (const std::string& table : tables) {
        if (!IsReturnTableName(table)) continue;
        try {
            filers_by_tin_search::SearchTable(query, table, tin, found);
        } catch (const std::exception&) {
            // A table that cannot be read (locked, damaged, of another
            // layout) is left out; the others are still searched.
        }
    }
    return found;
}

void LocateFilersByTIN(TTaxChild& form, std::string_view tin) {
    const TaxChildServices& services = form.Services();
    datamodel::TQLDM& dataModule = services.DataModule;
    // Leaves before the tray is touched, so without a connection the command has no visible
    // effect.
    if (!dataModule.ZEVIRezuZaduBase().GetConnected()) return;
    FormHost& main = services.MainWindow;
    main.ShowTrayMessage({}, {});
    // Trimming serves only this blank test; the TIN is searched and shown as it was passed in.
    if (platform::TrimView(tin).empty()) {
        main.ShowTrayMessage(kSearchErrorTitle, std::string(kSearchNoTinText) + form.Fields().RecordNoun);
        return;
    }
    // Fetched before any searching, so a program without this window fails at once with
    // std::logic_error.
    clients::TfmLocateFilers* filers = &RequiredDialog(services.Dialogs.LocateFilers, "filer-list window");

    filers->ClearFilers();
    filers->SetTIN(tin);
    main.ShowTrayMessage(kSearchTitle, std::string(kSearchText) + std::string(tin));
    {
        // The inner scope ends the hourglass before exec, so the user does not meet the modal
        // window under a wait cursor.
        const WaitCursor hourglass;
        for (const FilerReturn& filer : FindFilersByTIN(dataModule, tin))
            filers->AddFiler(filer.ClientId, filer.TableName, filer.Counter, filer.TaxpayerId);
    }
    filers->exec();
    main.ShowTrayMessage({}, {});
}

std::string AssignAccountsQuestion(std::string_view recordNoun) {
    // For the noun "recipient" the first line ends "to each recipient ", with the space before the
    // line break.
    return "A unique 10 character account number will be assigned to each " + std::string(recordNoun) +
           " \r\nfor whom an account number has not already been assigned.";
}

std::string UpdateTaxpayerDatabaseQuestion(std::string_view recordNoun) {
    return "Each " + std::string(recordNoun) + "'s record will be copied to the shared taxpayer database.";
}

// Only asks; no account number is assigned here, so the caller acts on the answer.
bool ConfirmAssignAccounts(TTaxChild& form) {
    return datamodel::ConfirmProceed(form.Services().Desktop.dialogs, AssignAccountsQuestion(form.Fields().RecordNoun));
}

bool ConfirmUpdateTaxpayerDatabase(TTaxChild& form) {
    return datamodel::ConfirmProceed(form.Services().Desktop.dialogs,
                                     UpdateTaxpayerDatabaseQuestion(form.Fields().RecordNoun));
}

} // namespace formkit
