// The settings tree's key: case-insensitive look-up of values and sub-keys.
#include "platform/settings/settings_key.h"

#include "platform/text/ansi_case.h"

#include <algorithm>

namespace platform::settings {

// Keeps a key's values and sub-keys in two vectors and finds them by linear search, ignoring case.
// Adding or setting searches first, so names stay unique within a key. A child receives its
// parent's counter pointer, so a change at any depth raises the same counter through Touch.
SettingsKey::SettingsKey(std::string name, uint64_t* changes) : name_(std::move(name)), changes_(changes) {}

SettingsKey* SettingsKey::FindSubKey(std::string_view name) noexcept {
    for (auto& key : subKeys_)
        if (AnsiSameText(key->name_, name)) return key.get();
    return nullptr;
}

const SettingsKey* SettingsKey::FindSubKey(std::string_view name) const noexcept {
    return const_cast<SettingsKey*>(this)->FindSubKey(name);
}

SettingsKey& SettingsKey::AddSubKey(std::string_view name) {
    // An existing key is returned without counting a change.
    if (SettingsKey* existing = FindSubKey(name)) return *existing;
    // Keys live behind unique_ptr, so references to them survive growth of the vector.
    subKeys_.push_back(std::make_unique<SettingsKey>(std::string(name), changes_));
    Touch();
    return *subKeys_.back();
}

bool SettingsKey::DeleteSubKey(std::string_view name) {
    auto it = std::find_if(subKeys_.begin(), subKeys_.end(),
                           [&](const auto& key) { return AnsiSameText(key->name_, name); });
    if (it == subKeys_.end()) return false;
    // Destroys the whole subtree; pointers to keys inside it dangle afterwards.
    subKeys_.erase(it);
    Touch();
    return true;
}

std::vector<std::string> SettingsKey::SubKeyNames() const {
    std::vector<std::string> names;
    names.reserve(subKeys_.size());
    for (const auto& key : subKeys_) names.push_back(key->name_);
    return names;
}

// The answer points into the vector, so adding or deleting a value of this key can invalidate it.
const SettingsValue* SettingsKey::FindValue(std::string_view name) const noexcept {
    for (const auto& [valueName, value] : values_)
        if (AnsiSameText(valueName, name)) return &value;
    return nullptr;
}

void SettingsKey::SetValue(std::string_view name, SettingsValue value) {
    for (auto& [valueName, stored] : values_) {
        if (AnsiSameText(valueName, name)) {
            stored = std::move(value);
            // Counts as a change even when the new value equals the old one.
            Touch();
            return;
        }
    }
    values_.emplace_back(std::string(name), std::move(value));
    Touch();
}

bool SettingsKey::DeleteValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& entry) { return AnsiSameText(entry.first, name); });
    if (it == values_.end()) return false;
    values_.erase(it);
    Touch();
    return true;
}

std::vector<std::string> SettingsKey::ValueNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

void SettingsKey::Clear() {
    // Clearing an empty key is no change and leaves the counter alone.
    if (values_.empty() && subKeys_.empty()) return;
    values_.clear();
    subKeys_.clear();
    Touch();
}

bool SettingsKey::IsValidKeyName(std::string_view name) noexcept {
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

} // namespace platform::settings
