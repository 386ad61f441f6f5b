// RegIniFile: the settings store seen as an INI file. One key of the store
// (for the program "QUILLORY", directly below the root) plays the file; a
// section is a sub-key of it, and a section name with "\" in it
// ("Printer\RA2024") is a path of sub-keys. Every value is written as a
// string: a Boolean as "1" or "0", an integer as its decimal text.
//
// Reading rules:
//   - a missing section or value gives the default; an empty string value
//     gives an empty text;
//   - ReadInteger of a string value that is not an integer (platform
//     StrToInt rules: blanks, sign, decimal or "$"/"0x" hexadecimal) gives
//     the default;
//   - ReadBool reads an integer with the default 1 for true, 0 for false,
//     and is true when that integer is not 0 ("7" is true);
//   - every read of a value that is not a string (an integer or binary
//     value, which the program never writes) raises ERegistryException
//     "Invalid data type for '<name>'".
// Sections are created on the first write into them. Changes reach the
// file when the view is destroyed or UpdateFile is called.
//
// One thread, as the store.
#pragma once

#include "platform/settings/settings_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {

class RegIniFile {
public:
    // Opens the key `rootPath` of `store`, creating it when missing.
    // Raises ERegistryException "Failed to create key <path>" for a
    // malformed path.
    RegIniFile(SettingsStore& store, std::string_view rootPath);
    // Flushes the store; a failure there is swallowed (call UpdateFile to
    // see it).
    ~RegIniFile();
    RegIniFile(const RegIniFile&) = delete;
    RegIniFile& operator=(const RegIniFile&) = delete;

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    // Create the section when missing and set the string value. Raise
    // ERegistryException "Failed to create key <path>" for a malformed
    // section path.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    // The value names of a section (empty when it does not exist).
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The sub-key names of a section, or of the root key for "".
    std::vector<std::string> ReadSections(std::string_view section = {}) const;

    // Remove a section with everything below it, or one value; missing ones
    // are no error.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);

    // Writes the store's changes to its file (SettingsStore::Flush).
    void UpdateFile();

private:
    std::string SectionPath(std::string_view section) const;
    const SettingsValue* Find(std::string_view section, std::string_view ident) const;

    SettingsStore& store_;
    std::string rootPath_;
};

} // namespace platform::settings
