// IniFile: a Windows-style INI text file read and written with the
// semantics of the platform's profile-string functions, as "VOV.INI" needs:
//   - "[name]" lines open sections (blanks around the brackets and the name
//     are ignored; the name ends at the last "]"); "key=value" lines inside
//     a section are entries; lines starting with ";" are comments; other
//     lines and lines before the first section are ignored;
//   - section and key names (those asked for too) are trimmed of blanks
//     and tabs and compare without regard to letter case; the first
//     matching section, and in it the first matching key, wins;
//   - keys and values are trimmed of blanks and tabs; a value enclosed in a
//     matching pair of double or single quotes loses them;
//   - a missing file, section or key reads as the default, whose trailing
//     blanks are removed;
//   - a write changes only its own line (keeping the key's stored
//     spelling), or adds the entry after the last non-blank line of the
//     section, or adds the section at the end; every other line, comment
//     and blank line keeps its text and place. The file keeps its line
//     ends ("\r\n" when it has any, else "\n"), and is replaced atomically.
// Every call reads the file afresh, so several IniFile objects (and other
// programs) on one file see each other's writes.
//
// Reads never raise except for a file that exists but cannot be read
// (EInOutError); writes raise EInOutError when the file cannot be written.
// One thread per object; writers in different processes race only on
// which write lands last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const noexcept { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The string read as an integer (platform StrToInt rules); the default
    // when missing or not an integer.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // ReadInteger with 1 or 0 as default, true when not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Section names in file order (a repeated section once, first spelling);
    // the key names of the first matching section.
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Remove the first matching key line, or every line of the first
    // matching section (header to the next header); nothing when missing.
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

private:
    std::string path_;
};

} // namespace platform::settings
