// Tools > Locate Filers by TIN of a form window: every client's return of
// every form that was issued (not void) to one TIN, listed in the filer-list
// window (clients/locate/locate_filers_window.h); and the two consent questions of
// the window's account-number and taxpayer-database commands.
//
// The search reads the current-year database's table list and keeps the
// per-client return tables: a name longer than four characters whose first
// four are the table prefix of a form of the registry (FormTypes). The
// ACA detail tables (T5BD, T5CD), the W-3c table and the shared tables are
// never searched. Each table is asked through the data module's work query
// with the TIN bound as a parameter (W-2c tables by their SSN column); a
// table whose query fails is skipped. Nothing is changed.
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace formkit {

class TTaxChild;

inline constexpr std::string_view kSearchErrorTitle = "Search Error";
inline constexpr std::string_view kSearchNoTinText = "A TIN has not been specified for this ";
inline constexpr std::string_view kSearchTitle = "Search Filers";
inline constexpr std::string_view kSearchText = "Filers issuing returns to TIN ";
// The table prefix whose returns hold the TIN in their SSN column.
inline constexpr std::string_view kSsnTablePrefix = "TW2C";

// One return found: the client, its table, its counter and its TIN
// formatted with dashes.
struct FilerReturn {
    std::string ClientId;
    std::string TableName;
    int32_t Counter = 0;
    std::string TaxpayerId;
    bool operator==(const FilerReturn&) const = default;
};

// Whether `tableName` is a per-client return table (see the top).
bool IsReturnTableName(std::string_view tableName);

// The not-void returns (a Void flag never set counts as not void) to `tin`
// in every return table of `dataModule`'s current-year database, tables in sorted order and each table's rows in
// the order the engine gives them. Empty when the database is not
// connected. The table list's own failure passes on.
std::vector<FilerReturn> FindFilersByTIN(datamodel::TQLDM& dataModule, std::string_view tin);

// The command (only while the current-year database is connected): a
// blank TIN puts kSearchErrorTitle / kSearchNoTinText + record noun in the tray
// and ends; else the program's filer-list window ("fmLocateFilers",
// through Services().Dialogs) is cleared, named after `tin`, filled with
// FindFilersByTIN under the hourglass and shown modally; the tray is
// cleared at the start and the end. Raises std::logic_error when the
// program has no filer-list window.
void LocateFilersByTIN(TTaxChild& form, std::string_view tin);

// The consent questions (datamodel::ConfirmProceed); true on Yes.
// "A unique 10 character account number will be assigned to each " + noun
// + " " + line break + "for whom an account number has not already been
// assigned."
bool ConfirmAssignAccounts(TTaxChild& form);
// "Each " + noun + "'s record will be copied to the shared taxpayer
// database."
bool ConfirmUpdateTaxpayerDatabase(TTaxChild& form);

// The two questions' texts for `recordNoun`.
std::string AssignAccountsQuestion(std::string_view recordNoun);
std::string UpdateTaxpayerDatabaseQuestion(std::string_view recordNoun);

} // namespace formkit
