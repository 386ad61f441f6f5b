// TrptW2cRegister: the W-2c Register Listing, two lines per W-2c (the year
// corrected, the correct SSN, the employee's name and street; then the
// city line, "VOID" for a VOID W-2c, the previously reported name and the
// incorrect SSN in brackets, and the foreign country), closed by the
// number of employees and the hash of the correct SSNs of the W-2cs that
// are not VOID. The W-2c has no Missing TIN variant.
//
// User-interface thread only (see formkit/reports/register_report.h).
#pragma once

#include "formkit/reports/register_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::w2 {

class TrptW2cRegister final : public formkit::TrptRegister {
public:
    explicit TrptW2cRegister(const formkit::RegisterSources& sources);

    // The sort line of the cursor's index; the design text for an index
    // without one.
    static std::string SubtitleOf(std::string_view indexName);
};

// The W-2c description's register listing.
std::unique_ptr<formkit::TrptRegister> MakeW2cRegister(const formkit::RegisterSources& sources);

} // namespace forms::w2
