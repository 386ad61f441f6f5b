// Encoder of the PCL bitmap soft-font download (see pcl_soft_font.h).
#include "tools/font_pack_builder/pcl_soft_font.h"

#include <stdexcept>

namespace font_pack {
namespace {

void PutU8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }
void PutU16(std::string& out, unsigned value) {
    PutU8(out, value >> 8);
    PutU8(out, value);
}
void PutU32(std::string& out, uint32_t value) {
    PutU16(out, value >> 16);
    PutU16(out, value & 0xFFFF);
}
void PutText(std::string& out, const std::string& text, size_t size) {
    std::string field = text.substr(0, size);
    field.resize(size, ' ');
    out += field;
}

std::string Command(const std::string& group, long value, char terminator) {
    return std::string(1, '\x1b') + group + std::to_string(value) + terminator;
}

} // namespace

std::string EncodeSoftFont(const SoftFont& font) {
    std::string descriptor;
    PutU16(descriptor, kFontDescriptorSize);
    PutU8(descriptor, 0);
    PutU8(descriptor, font.FontType);
    PutU8(descriptor, 0);
    PutU8(descriptor, 0);
    PutU16(descriptor, font.Baseline);
    PutU16(descriptor, font.CellWidth);
    PutU16(descriptor, font.CellHeight);
    PutU8(descriptor, 0);
    PutU8(descriptor, font.Proportional ? 1 : 0);
    PutU16(descriptor, font.SymbolSet);
    PutU16(descriptor, font.Pitch);
    PutU16(descriptor, font.Height);
    PutU16(descriptor, font.XHeight);
    PutU8(descriptor, 0);
    PutU8(descriptor, font.StyleLsb);
    PutU8(descriptor, static_cast<uint8_t>(font.StrokeWeight));
    PutU8(descriptor, font.Typeface & 0xFF);
    PutU8(descriptor, font.Typeface >> 8);
    PutU8(descriptor, font.SerifStyle);
    PutU8(descriptor, 2);
    PutU8(descriptor, 0);
    PutU8(descriptor, static_cast<uint8_t>(-5));
    PutU8(descriptor, 3);
    PutU16(descriptor, font.Height);
    PutU16(descriptor, font.Pitch);
    PutU16(descriptor, font.FirstCode);
    PutU16(descriptor, font.LastCode);
    PutU8(descriptor, 0);
    PutU8(descriptor, 0);
    PutU16(descriptor, 0);
    PutU32(descriptor, 0);
    PutText(descriptor, font.Name, 16);
    if (descriptor.size() != kFontDescriptorSize) throw std::logic_error("font descriptor size");
    PutText(descriptor, font.Notice, kNoticeSize);

    std::string out = Command("*c", font.Id, 'D');
    out += Command(")s", static_cast<long>(descriptor.size()), 'W');
    out += descriptor;
    for (const Glyph& glyph : font.Glyphs) {
        const size_t rowBytes = (glyph.Width + 7u) / 8u;
        if (glyph.Rows.size() != rowBytes * glyph.Height) throw std::logic_error("glyph bitmap size");
        std::string character;
        PutU8(character, 4);
        PutU8(character, 0);
        PutU8(character, 14);
        PutU8(character, 1);
        PutU8(character, 0);
        PutU8(character, 0);
        PutU16(character, static_cast<uint16_t>(glyph.LeftOffset));
        PutU16(character, static_cast<uint16_t>(glyph.TopOffset));
        PutU16(character, glyph.Width);
        PutU16(character, glyph.Height);
        PutU16(character, static_cast<uint16_t>(glyph.DeltaX));
        character.append(reinterpret_cast<const char*>(glyph.Rows.data()), glyph.Rows.size());
        out += Command("*c", glyph.Code, 'E');
        out += Command("(s", static_cast<long>(character.size()), 'W');
        out += character;
    }
    out += Command("*c", 5, 'F');
    return out;
}

} // namespace font_pack
