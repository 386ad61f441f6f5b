// TrptW2Register: the W-2 Register Listing, two lines per W-2 (control
// number over employee ID, name over payment entity, the SSN over
// "<< VOID >>" for a VOID W-2, street over the city line with the
// delivery point, and the two state lines' states and localities), closed
// by the number of employees and the hash of the SSNs of the W-2s that are
// not VOID. Its Missing TIN variant lists only the W-2s whose SSN is empty
// (never the ones of zeros or repeated digits) and leaves out the second
// lines; it is titled "W-2 Missing TIN Register".
//
// User-interface thread only (see formkit/reports/register_report.h).
#pragma once

#include "formkit/reports/register_report.h"

#include <memory>
#include <string>
#include <string_view>

namespace forms::w2 {

class TrptW2Register final : public formkit::TrptRegister {
public:
    static constexpr std::string_view kTotalEmployees = "Total employees recorded:";
    static constexpr std::string_view kHashOfSsn = "Hash of social security:";
    static constexpr std::string_view kVoidText = "<< VOID >>";
    static constexpr std::string_view kMissingTinFilter = "TIN = ''";

    explicit TrptW2Register(const formkit::RegisterSources& sources);

    // True: the Missing TIN variant (title and filter as above).
    void SetMissingTIN(bool value);
    bool MissingTIN() const { return missingTin_; }

    // The sort line of the cursor's index `indexName` (the control report's,
    // with " + CTRL" for the entity and control index).
    static std::string SubtitleOf(std::string_view indexName);

private:
    bool missingTin_ = false;
};

// The W-2 description's register listing.
std::unique_ptr<formkit::TrptRegister> MakeW2Register(const formkit::RegisterSources& sources);

} // namespace forms::w2
