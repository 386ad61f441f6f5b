// The program's version data: what the program file carries about itself
// (product version, service pack, copyright). The build stamps it into the
// program; tests replace it, or remove it to see the start refuse to run.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct VersionInfo {
    std::string ProductVersion; // "33.00"
    std::string ServicePack;    // "D", or empty
    std::string LegalCopyright;
};

// The version data of this program; std::nullopt when the program carries
// none.
std::optional<VersionInfo> ProgramVersionInfo();
// Replaces the answer of ProgramVersionInfo (tests); `SetProgramVersionInfo(
// std::nullopt)` makes it answer none, ResetProgramVersionInfo restores the
// stamped data.
void SetProgramVersionInfo(std::optional<VersionInfo> info);
void ResetProgramVersionInfo();

} // namespace platform
