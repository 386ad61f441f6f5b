// The tray hints of the State ID page (see filer_state_id_hints.h).
#include "clients/filer/filer_state_id_hints.h"

#include "datamodel/string_resources.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace clients {

namespace {

// "99" is the state list's entry for the New Jersey family leave insurance
// plan number.
constexpr std::array<FilerStateIdHint, 21> kFilerStateIdHints = {{
    {"AL", "Alabama Withholding Tax Account Number", "Numbers 700000 and above - R followed by 9 digits"},
    {"AS", "American Samoa", "Enter your Territorial ID Number"},
    {"AR", "Arkansas ID Number", "", datamodel::kStrArkansasStateIdHint},
    {"GA", "Georgia State Control Number", "7-digits followed by 2 letter state withholding ID"},
    {"GU", "Guam", "Enter your Territorial ID Number"},
    {"IA", "Iowa Withholding Permit Number", "9 or 12 digit number assigned by Iowa Dept. of Revenue"},
    {"IN", "Indiana Taxpayer ID", "10-digit TID# followed by the 3-digit LOC#"},
    {"MD", "Maryland Central Registration Number", "8-digit tax withholding account number"},
    {"ME", "Maine Withholding Account Number", "9-digit FEIN plus 2-digit suffix"},
    {"MO", "Missouri Withholding Account Number", "8-digit tax withholding account number"},
    {"MP", "N. Mariana Islands", "Enter your Territorial ID Number"},
    {"NC", "North Carolina Employer ID", "9-digit NC Employer ID"},
    {"NJ", "New Jersey Taxpayer ID", "9-digit FEIN plus 3-digit suffix"},
    {"99", "New Jersey Family Leave Insurance", "Family Leave Insurance Plan ID Number"},
    {"OK", "Oklahoma Withholding Account Number", "Example: WTH-99999999-01"},
    {"OR", "Oregon Taxpayer ID (BIN)", "8-digit business id number"},
    {"PA", "Pennsylvania Withholding Account Number", "Enter 8-digit employer withholding number"},
    {"UT", "Utah Withholding Tax License Number", "This number is located on the employer's TC-96 form"},
    {"VI", "Virgin Islands (US)", "Enter your Territorial ID Number"},
    {"VT", "Vermont Withholding Account Number", "", datamodel::kStrVermontStateIdHint},
    {"WI", "Wisconsin Withholding Number", "15-digit withholding tax number"},
}};

} // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it
// and pointers into it. The order is that of the table, with "99" between "NJ" and "OK".
std::span<const FilerStateIdHint> FilerStateIdHints() { return kFilerStateIdHints; }

// Compares the whole code exactly: "IA" is found, while "ia" or "IA " gives nullptr, so the caller
// trims and upper-cases first. An empty state matches no entry. The result points into the
// constant table and must not be freed.
const FilerStateIdHint* FindFilerStateIdHint(std::string_view state) {
    const auto found = std::find_if(std::begin(kFilerStateIdHints), std::end(kFilerStateIdHints),
                                    [state](const FilerStateIdHint& hint) { return hint.State == state; });
    // Turns the iterator into a plain pointer to the entry.
    return found == std::end(kFilerStateIdHints) ? nullptr : &*found;
}

std::string FilerStateIdHintText(const FilerStateIdHint& hint) {
    // A number other than 0 wins over Text: "AR" and "VT" carry an empty Text and load theirs from
    // the string table, while "GA" has TextId 0 and uses its own. The caller gets its own copy.
    return std::string(hint.TextId != 0 ? datamodel::LoadStr(hint.TextId) : hint.Text);
}

} // namespace clients
