// Reader and writer of the settings file's text form (see the header).
#include "platform/settings/settings_file_format.h"

#include <charconv>
#include <cstdint>

namespace platform::settings {
namespace {

// Turns a tree of settings keys into text and builds it back from text. Writing walks the tree
// depth first and passes each key's full path down the recursion. Reading cuts the text into lines
// and gives each line after the header its own reader, whose cursor moves over the fields in
// order. The key opened last is the target of the value lines that follow, so line order carries
// meaning. Format errors leave as SettingsFormatError with the line number.
constexpr char kSettingsHexDigits[] = "0123456789abcdef";

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, because a byte from 0x80 up could otherwise be negative and its shift would index
    // outside the digit table.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            // Byte 0xE9 gives 14 and 9, written \xe9. A line feed becomes \x0a, so no text can
            // break its line.
            out += "\\x";
            out += kSettingsHexDigits[c >> 4];
            out += kSettingsHexDigits[c & 15];
        }
    }
    out += '"';
}

void AppendKey(std::string& out, const SettingsKey& key, const std::string& path) {
    // Only the root has an empty path. It gets no key line, as the reader starts at the root.
    if (!path.empty()) {
        out += "key ";
        AppendQuoted(out, path);
        out += '\n';
    }
    // Values must come before the sub-keys: after a sub-key's key line they would be read as that
    // sub-key's values.
    for (const auto& [name, value] : key.Values()) {
        out += "value ";
        AppendQuoted(out, name);
        switch (value.Kind) {
        case ValueKind::String:
            out += " string ";
            AppendQuoted(out, value.Text);
            break;
        case ValueKind::ExpandString:
            out += " expand ";
            AppendQuoted(out, value.Text);
            break;
        case ValueKind::Integer:
            out += " integer " + std::to_string(value.Integer);
            break;
        case ValueKind::Binary:
            out += " binary ";
            // With no bytes the line ends in the blank after "binary", which the reader still
            // demands.
            for (uint8_t b : value.Bytes) {
                out += kSettingsHexDigits[b >> 4];
                out += kSettingsHexDigits[b & 15];
            }
            break;
        }
        out += '\n';
    }
    // A top-level path is the bare name, since a leading separator would give an empty first name,
    // which OpenPath refuses.
    for (const auto& sub : key.SubKeys())
        AppendKey(out, *sub, path.empty() ? sub->Name() : path + "\\" + sub->Name());
}

// Answers -1 for anything else, upper-case A to F included; callers test for a negative result.
int SettingsHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads one line's fields from left to right.
class SettingsLineReader {
public:
    // Holds only a view, so the text behind the line must outlive the reader.
    SettingsLineReader(std::string_view line, int number) : line_(line), number_(number) {}

    [[noreturn]] void Fail(const std::string& reason) const { throw SettingsFormatError(number_, reason); }

    // The next word up to a blank or the end of the line.
    std::string_view Word() {
        // Stops in front of the blank without taking it; the caller takes it with Blank.
        size_t end = line_.find(' ', pos_);
        if (end == std::string_view::npos) end = line_.size();
        std::string_view word = line_.substr(pos_, end - pos_);
        pos_ = end;
        return word;
    }

    void Blank() {
        if (pos_ >= line_.size() || line_[pos_] != ' ') Fail("blank expected");
        ++pos_;
    }

    std::string Quoted() {
        if (pos_ >= line_.size() || line_[pos_] != '"') Fail("quoted text expected");
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= line_.size()) Fail("unterminated quoted text");
            char c = line_[pos_++];
            if (c == '"') return text;
            if (c != '\\') {
                // Control bytes and bytes above 0x7E are accepted only as \x escapes, the way
                // AppendQuoted writes them.
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                    Fail("unescaped character in quoted text");
                text += c;
                continue;
            }
            if (pos_ >= line_.size()) Fail("unterminated escape");
            char e = line_[pos_++];
            if (e == '\\' || e == '"') {
                // The length test comes first so that both digits lie inside the line. For \xe9
                // the result is 14 * 16 + 9 = 233.
                text += e;
            } else if (e == 'x' && pos_ + 2 <= line_.size() && SettingsHexValue(line_[pos_]) >= 0 &&
                       SettingsHexValue(line_[pos_ + 1]) >= 0) {
                text += static_cast<char>(SettingsHexValue(line_[pos_]) * 16 + SettingsHexValue(line_[pos_ + 1]));
                pos_ += 2;
            } else {
                Fail("bad escape in quoted text");
            }
        }
    }

    std::string_view Rest() {
        std::string_view rest = line_.substr(pos_);
        pos_ = line_.size();
        return rest;
    }

    void End() const {
        if (pos_ != line_.size()) Fail("unexpected text at the end of the line");
    }

private:
    std::string_view line_;
    int number_;
    size_t pos_ = 0;
};

// Finds or creates each name in turn: "A\B" opens A, then B below it. An empty path, or a leading,
// trailing or doubled separator, yields an empty name and fails. The reader serves only to report
// the line number.
SettingsKey& OpenPath(SettingsKey& root, std::string_view path, const SettingsLineReader& reader) {
    SettingsKey* key = &root;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('\\', start);
        std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!SettingsKey::IsValidKeyName(name)) reader.Fail("invalid key path");
        key = &key->AddSubKey(name);
        if (end == std::string_view::npos) return *key;
        start = end + 1;
    }
}

SettingsValue ReadValueData(SettingsLineReader& reader) {
    std::string_view kind = reader.Word();
    reader.Blank();
    if (kind == "string" || kind == "expand") {
        SettingsValue value = SettingsValue::OfString(reader.Quoted());
        if (kind == "expand") value.Kind = ValueKind::ExpandString;
        reader.End();
        return value;
    }
    if (kind == "integer") {
        std::string_view digits = reader.Rest();
        int32_t number = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The end check refuses trailing text such as "12x", and ec refuses numbers outside 32
        // bits such as 2147483648.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            reader.Fail("bad integer");
        return SettingsValue::OfInteger(number);
    }
    if (kind == "binary") {
        std::string_view hex = reader.Rest();
        // An even length keeps hex[i + 1] below in range.
        if (hex.size() % 2 != 0) reader.Fail("odd number of hex digits");
        std::vector<uint8_t> bytes;
        bytes.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2) {
            int high = SettingsHexValue(hex[i]);
            int low = SettingsHexValue(hex[i + 1]);
            if (high < 0 || low < 0) reader.Fail("bad hex digit");
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        return SettingsValue::OfBinary(std::move(bytes));
    }
    reader.Fail("unknown value kind");
}

} // namespace

std::string SerializeSettings(const SettingsKey& root) {
    std::string out(kSettingsFileHeader);
    out += '\n';
    AppendKey(out, root, std::string());
    return out;
}

void ParseSettings(std::string_view text, SettingsKey& root) {
    SettingsKey* current = &root;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line feed; pos then passes the end and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Empty lines count too, so the reported number matches the file.
        ++number;
        SettingsLineReader reader(line, number);
        if (number == 1) {
            if (line != kSettingsFileHeader) reader.Fail("not a settings file");
            continue;
        }
        if (line.empty()) continue;
        std::string_view word = reader.Word();
        reader.Blank();
        if (word == "key") {
            std::string path = reader.Quoted();
            reader.End();
            // The pointer stays good while later lines add keys, because each key is a separate
            // heap object owned by its parent.
            current = &OpenPath(root, path, reader);
        } else if (word == "value") {
            std::string name = reader.Quoted();
            reader.Blank();
            // A name that occurs twice under one key keeps its last value.
            current->SetValue(name, ReadValueData(reader));
        } else {
            reader.Fail("unknown entry");
        }
    }
    if (number == 0) throw SettingsFormatError(1, "empty file");
}

} // namespace platform::settings
