// The filer's state identification number look-up (see filer_state_number.h).
#include "formkit/description/filer_state_number.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

#include <array>

namespace formkit {

std::string FilerStateNumber(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state) {
    // Only the state is trimmed and upper-cased; the client id goes into the key as given.
    const std::string code = platform::AnsiUpperCase(platform::TrimStr(state));
    if (code.empty() || !stateIds.Active()) return {};
    // The order of the values must match the column order in "ClientID;State".
    const std::array key{platform::Variant::FromString(std::string(clientId)), platform::Variant::FromString(code)};
    const platform::Variant value = stateIds.Lookup("ClientID;State", key, "StateID");
    // Null stands for a missing row and for a row whose StateID is null; both give an empty text.
    return value.IsNull() ? std::string() : platform::VarToText(value);
}

std::vector<std::string> FilerStateNumbers(platform::TDataSet& stateIds, std::string_view clientId) {
    std::vector<std::string> numbers;
    // The walk moves the table's cursor, so it is not started while a row is being edited or
    // inserted.
    if (!stateIds.Active() || stateIds.State() != platform::dsBrowse) return numbers;
    const std::string client = platform::TrimStr(clientId);
    // The walk is not seen by the table's controls, and ends where it began.
    struct Restore {
        platform::TDataSet& table;
        platform::TBookmark mark;
        // Runs on the normal return and when a field read throws. The exception is caught because
        // one leaving a destructor during unwinding would end the program.
        ~Restore() {
            try {
                if (!mark.empty() && table.BookmarkValid(mark)) table.GotoBookmark(mark);
            } catch (...) {
                // The row may have gone meanwhile: the table stays where it is.
            }
            // Stands outside the try block so that it balances DisableControls even when the
            // return to the row fails, and comes after that return so that the controls do not
            // follow the jump.
            table.EnableControls();
        }
    } restore{stateIds, stateIds.GetBookmark()};
    stateIds.DisableControls();
    for (stateIds.First(); !stateIds.Eof(); stateIds.Next()) {
        // Both ids are trimmed but the comparison is case-sensitive.
        if (platform::TrimStr(stateIds.FieldByName("ClientID").AsString()) != client) continue;
        std::string number = platform::TrimStr(stateIds.FieldByName("StateID").AsString());
        if (!number.empty()) numbers.push_back(std::move(number));
    }
    return numbers;
}

// Uses the same key as FilerStateNumber, so both answer for the same row; a null StateIndicator
// counts as not taxable.
bool FilerStateTaxable(platform::TDataSet& stateIds, std::string_view clientId, std::string_view state) {
    const std::string code = platform::AnsiUpperCase(platform::TrimStr(state));
    if (code.empty() || !stateIds.Active()) return false;
    const std::array key{platform::Variant::FromString(std::string(clientId)), platform::Variant::FromString(code)};
    const platform::Variant value = stateIds.Lookup("ClientID;State", key, "StateIndicator");
    return !value.IsNull() && platform::VarToBool(value);
}

} // namespace formkit
