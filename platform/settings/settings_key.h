// SettingsKey: one key of the settings tree, with its named values and its
// sub-keys. Names of keys and values are compared without regard to letter
// case (the Windows 1252 case tables), as the Windows registry does, and
// keep the spelling with which they were first created; enumeration gives
// them in creation order. A key name is never empty and never holds "\"
// (the path separator); a value name may be empty (the key's default
// value).
//
// Every change counts up the store's change counter, through which the
// owning SettingsStore knows that it has something to save.
//
// Not thread-safe: the settings belong to the user-interface thread.
#pragma once

#include "platform/settings/settings_value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::settings {

class SettingsKey {
public:
    // A key named `name` whose changes count up `*changes` (which must
    // outlive the key).
    SettingsKey(std::string name, uint64_t* changes);
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    const std::string& Name() const noexcept { return name_; }

    // Sub-keys. FindSubKey answers nullptr when there is none of that name;
    // AddSubKey answers the existing one or creates it (the caller has
    // checked that `name` is a valid key name); DeleteSubKey removes the
    // sub-key with everything below it and answers whether there was one.
    SettingsKey* FindSubKey(std::string_view name) noexcept;
    const SettingsKey* FindSubKey(std::string_view name) const noexcept;
    SettingsKey& AddSubKey(std::string_view name);
    bool DeleteSubKey(std::string_view name);
    std::vector<std::string> SubKeyNames() const;
    bool HasSubKeys() const noexcept { return !subKeys_.empty(); }

    // Values. SetValue replaces a value of the same name in place (keeping
    // the stored spelling of the name) or appends a new one.
    const SettingsValue* FindValue(std::string_view name) const noexcept;
    void SetValue(std::string_view name, SettingsValue value);
    bool DeleteValue(std::string_view name);
    std::vector<std::string> ValueNames() const;
    const std::vector<std::pair<std::string, SettingsValue>>& Values() const noexcept { return values_; }
    const std::vector<std::unique_ptr<SettingsKey>>& SubKeys() const noexcept { return subKeys_; }

    // Removes every value and sub-key.
    void Clear();

    // True when `name` may name a key: not empty, no "\".
    static bool IsValidKeyName(std::string_view name) noexcept;

private:
    void Touch() noexcept { ++*changes_; }

    std::string name_;
    uint64_t* changes_;
    std::vector<std::pair<std::string, SettingsValue>> values_;
    std::vector<std::unique_ptr<SettingsKey>> subKeys_;
};

} // namespace platform::settings
