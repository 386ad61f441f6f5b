// The INI-shaped view of the settings store and its reading rules.
#include "platform/settings/reg_ini_file.h"

#include "platform/datetime/number_text.h"
#include "platform/settings/settings_errors.h"

namespace platform::settings {
namespace {

[[noreturn]] void RaiseInvalidType(std::string_view ident) {
    throw ERegistryException("Invalid data type for '" + std::string(ident) + "'");
}

} // namespace

RegIniFile::RegIniFile(SettingsStore& store, std::string_view rootPath) : store_(store), rootPath_(rootPath) {
    store_.CreateKey(rootPath_);
}

RegIniFile::~RegIniFile() {
    try {
        store_.Flush();
    } catch (...) {
        // A destructor has nobody to tell; UpdateFile reports it.
    }
}

std::string RegIniFile::SectionPath(std::string_view section) const {
    if (section.empty()) return rootPath_;
    return rootPath_ + "\\" + std::string(section);
}

const SettingsValue* RegIniFile::Find(std::string_view section, std::string_view ident) const {
    const SettingsKey* key = store_.OpenKey(SectionPath(section));
    return key ? key->FindValue(ident) : nullptr;
}

std::string RegIniFile::ReadString(std::string_view section, std::string_view ident,
                                   std::string_view defaultValue) const {
    const SettingsValue* value = Find(section, ident);
    if (!value) return std::string(defaultValue);
    if (!value->IsString()) RaiseInvalidType(ident);
    return value->Text;
}

int32_t RegIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t defaultValue) const {
    const SettingsValue* value = Find(section, ident);
    if (!value) return defaultValue;
    if (!value->IsString()) RaiseInvalidType(ident);
    int32_t number = defaultValue;
    return TryStrToInt(value->Text, number) ? number : defaultValue;
}

bool RegIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void RegIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    store_.CreateKey(SectionPath(section)).SetValue(ident, SettingsValue::OfString(std::string(value)));
}

void RegIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void RegIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool RegIniFile::SectionExists(std::string_view section) const { return store_.KeyExists(SectionPath(section)); }

bool RegIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return Find(section, ident) != nullptr;
}

std::vector<std::string> RegIniFile::ReadSection(std::string_view section) const {
    const SettingsKey* key = store_.OpenKey(SectionPath(section));
    return key ? key->ValueNames() : std::vector<std::string>{};
}

std::vector<std::string> RegIniFile::ReadSections(std::string_view section) const {
    const SettingsKey* key = store_.OpenKey(SectionPath(section));
    return key ? key->SubKeyNames() : std::vector<std::string>{};
}

void RegIniFile::EraseSection(std::string_view section) {
    if (!section.empty()) store_.DeleteKey(SectionPath(section));
}

void RegIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    if (SettingsKey* key = store_.OpenKey(SectionPath(section))) key->DeleteValue(ident);
}

void RegIniFile::UpdateFile() { store_.Flush(); }

} // namespace platform::settings
