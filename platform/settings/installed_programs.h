// The desktop's list of installed programs, by display name: the names of
// the application entries (".desktop" files) in the XDG data folders. The
// program looks itself up here to tell an installed copy from one run out
// of a build or a copied folder. Tests hand in a fixed list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::settings {

class InstalledPrograms {
public:
    virtual ~InstalledPrograms() = default;
    // The display names of the installed programs (order unspecified, may
    // hold repeats); an unreadable folder or entry is skipped.
    virtual std::vector<std::string> DisplayNames() = 0;
};

// The desktop's own list, read at each call.
class DesktopInstalledPrograms final : public InstalledPrograms {
public:
    std::vector<std::string> DisplayNames() override;
};

// A list given by hand.
class FixedInstalledPrograms final : public InstalledPrograms {
public:
    FixedInstalledPrograms() = default;
    explicit FixedInstalledPrograms(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> DisplayNames() override { return names_; }
    void Set(std::vector<std::string> names) { names_ = std::move(names); }

private:
    std::vector<std::string> names_;
};

} // namespace platform::settings
