// The "1095-B Register Listing" and "1095-C Register Listing": two lines
// per return (control number, origin of policy or employee ID, the name,
// the SSN and street, then "VOID" for a void return, the second street
// line, the 1095-B's date of birth and the city line with " DP: " and
// the delivery point), closed by the number of returns recorded and the
// hash of the SSNs of the returns that are not void. Its Missing TIN
// variant lists only the returns whose SSN is empty ("1095-B Missing TIN
// Register"); the filter stays on the listing's own cursor.
//
// User-interface thread only (see formkit/reports/register_report.h).
#pragma once

#include "formkit/reports/register_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::aca {

class TrptAcaRegister final : public formkit::TrptRegister {
public:
    static constexpr std::string_view kTotalResponsible = "Total responsible individuals recorded:";
    static constexpr std::string_view kTotalEmployees = "Total employees recorded:";
    static constexpr std::string_view kHashOfSsn = "Hash of social security:";
    static constexpr std::string_view kVoidText = "VOID";
    static constexpr std::string_view kMissingTinFilter = "TIN = ''";

    // `responsible`: the 1095-B's listing, else the 1095-C's.
    TrptAcaRegister(const formkit::RegisterSources& sources, bool responsible);

    void SetMissingTIN(bool value);
    bool MissingTIN() const { return missingTin_; }

    // The sort line of the cursor's index `indexName`; empty for an index
    // without one.
    static std::string SubtitleOf(std::string_view indexName, bool responsible);

private:
    bool missingTin_ = false;
};

std::unique_ptr<formkit::TrptRegister> Make1095BRegister(const formkit::RegisterSources& sources);
std::unique_ptr<formkit::TrptRegister> Make1095CRegister(const formkit::RegisterSources& sources);

} // namespace forms::aca
