// A small reader of PCL 5 streams for the tests of the laser printer: it
// splits a byte stream into commands and text runs, so that a test can
// read cursor moves, font selections and the order of overlays back from
// what the printer was sent, and walks the soft-font downloads of the
// printer font pack. Written from the PCL command syntax, independent of
// the code that writes the streams. Header-only; tests only.
//
// Syntax read: ESC followed by a byte from '0' to '~' is a two-byte command
// (ESC "E"). ESC followed by a byte from '!' to '/' is a parameterized
// command: that byte, an optional group byte from '`' to '~', then one or
// more value fields, each a signed decimal number and a parameter byte; a
// lowercase parameter combines the next field into the same command, an
// uppercase one ends it. An uppercase "W" is followed by as many data bytes
// as its value. Each value field becomes one token ("&a" "R" 6.9 ...).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

struct PclToken {
    enum class Kind { Text, Command, Parameterized };
    Kind kind = Kind::Text;
    // Text: the bytes. Command: the byte after ESC. Parameterized: the
    // value as written ("6.90000009536743").
    std::string text;
    // Parameterized: the command byte and the group byte ("&a", "(s"; the
    // group is absent in "(11U", then "(").
    std::string prefix;
    // Parameterized: the parameter byte in upper case ('R', 'X', 'W').
    char parameter = 0;
    // The data bytes of a "W" field.
    std::string data;

    // "&aR", "(sH", "(U": prefix + parameter.
    std::string Name() const { return prefix + parameter; }
    double Number() const { return std::stod(text); }
};

inline std::vector<PclToken> ReadPclTokens(std::string_view bytes) {
    constexpr char kEsc = '\x1b';
    std::vector<PclToken> tokens;
    size_t i = 0;
    auto fail = [&](const char* what) {
        throw std::runtime_error(std::string("PCL: ") + what + " at offset " + std::to_string(i));
    };
    while (i < bytes.size()) {
        if (bytes[i] != kEsc) {
            PclToken text;
            while (i < bytes.size() && bytes[i] != kEsc) text.text += bytes[i++];
            tokens.push_back(std::move(text));
            continue;
        }
        if (++i >= bytes.size()) fail("ESC at the end");
        const char first = bytes[i++];
        if (first >= '0' && first <= '~') {
            PclToken command;
            command.kind = PclToken::Kind::Command;
            command.text = std::string(1, first);
            tokens.push_back(std::move(command));
            continue;
        }
        if (first < '!' || first > '/') fail("not a command");
        std::string prefix(1, first);
        if (i < bytes.size() && bytes[i] >= '`' && bytes[i] <= '~') prefix += bytes[i++];
        for (;;) {
            PclToken field;
            field.kind = PclToken::Kind::Parameterized;
            field.prefix = prefix;
            while (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-' || bytes[i] == '.' ||
                                        (bytes[i] >= '0' && bytes[i] <= '9')))
                field.text += bytes[i++];
            if (i >= bytes.size()) fail("command without its parameter");
            const char parameter = bytes[i++];
            const bool last = parameter >= '@' && parameter <= '^';
            if (!last && !(parameter >= '`' && parameter <= '~')) fail("bad parameter byte");
            field.parameter = last ? parameter : static_cast<char>(parameter - 32);
            if (field.text.empty()) field.text = "0";
            if (field.parameter == 'W') {
                const size_t count = static_cast<size_t>(std::stol(field.text));
                if (i + count > bytes.size()) fail("data shorter than its count");
                field.data = std::string(bytes.substr(i, count));
                i += count;
            }
            tokens.push_back(std::move(field));
            if (last) break;
        }
    }
    return tokens;
}

// One soft font of a download, as its commands describe it.
struct PclSoftFont {
    int id = -1;
    size_t descriptorBytes = 0; // count of the ")s...W" command
    unsigned descriptorSize = 0; // the descriptor's own size field
    unsigned fontType = 0;
    bool proportional = false;
    unsigned symbolSet = 0;
    unsigned pitchQuarterDots = 0;
    unsigned heightQuarterDots = 0;
    int strokeWeight = 0;
    unsigned firstCode = 0;
    unsigned lastCode = 0;
    std::string name;
    std::vector<unsigned> codes;
    // Character descriptors whose size fields do not match their bitmap.
    int badCharacters = 0;
    bool permanent = false;
};

// The soft fonts downloaded in `tokens`, in the order of their IDs' first
// use.
inline std::vector<PclSoftFont> ReadSoftFonts(const std::vector<PclToken>& tokens) {
    std::vector<PclSoftFont> fonts;
    auto u8 = [](const std::string& d, size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(d.at(at))); };
    auto u16 = [&](const std::string& d, size_t at) { return u8(d, at) * 256 + u8(d, at + 1); };
    PclSoftFont* current = nullptr;
    unsigned code = 0;
    for (const PclToken& token : tokens) {
        if (token.kind != PclToken::Kind::Parameterized) continue;
        const std::string name = token.Name();
        if (name == "*cD") {
            const int id = static_cast<int>(token.Number());
            current = nullptr;
            for (PclSoftFont& font : fonts)
                if (font.id == id) current = &font;
            if (current == nullptr) {
                fonts.push_back({});
                current = &fonts.back();
                current->id = id;
            }
        } else if (name == ")sW" && current != nullptr) {
            const std::string& d = token.data;
            current->descriptorBytes = d.size();
            current->descriptorSize = u16(d, 0);
            current->fontType = u8(d, 3);
            current->proportional = u8(d, 13) == 1;
            current->symbolSet = u16(d, 14);
            current->pitchQuarterDots = u16(d, 16);
            current->heightQuarterDots = u16(d, 18);
            current->strokeWeight = static_cast<int8_t>(u8(d, 24));
            current->firstCode = u16(d, 36);
            current->lastCode = u16(d, 38);
            current->name = d.substr(48, 16);
        } else if (name == "*cE") {
            code = static_cast<unsigned>(token.Number());
        } else if (name == "(sW" && current != nullptr) {
            const std::string& d = token.data;
            current->codes.push_back(code);
            const unsigned width = u16(d, 10);
            const unsigned height = u16(d, 12);
            if (u8(d, 0) != 4 || u8(d, 2) != 14 || u8(d, 3) != 1 || width == 0 || height == 0 ||
                d.size() != 16 + (width + 7) / 8 * height)
                ++current->badCharacters;
        } else if (name == "*cF" && current != nullptr && token.Number() == 5) {
            current->permanent = true;
        }
    }
    return fonts;
}

} // namespace formkit::testing
