// The FIPS codes of states as one wage-file run looks them up: each
// state's code read once from the data module's STATES table
// (datamodel/state_fips_code.h) and kept for the rest of the run.
//
// User-interface thread only (the lookup uses the data module's work
// query).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace formkit {

class StateFipsLookup {
public:
    explicit StateFipsLookup(datamodel::TQLDM& module) : module_(module) {}

    // The trimmed FIPS code of `state` (upper case); empty for a blank
    // state or one without a code.
    const std::string& Of(const std::string& state);

private:
    datamodel::TQLDM& module_;
    std::map<std::string, std::string, std::less<>> codes_;
};

} // namespace formkit
