// font_pack_builder: writes the printer font pack the laser printer sends
// once per run (formkit/printing/laser_printer.h): a printer reset, seven bitmap
// soft fonts with the IDs 0 to 6, and a closing printer reset. Fonts 0 to
// 5 are proportional sans-serif ASCII fonts (14, 12 and 10 point bold,
// 8 point bold, 8 point regular, 6 point regular); font 6 is the 10-pitch,
// 12-point line-drawing font. Run by the build:
//   font_pack_builder --output <file>
#include "tools/font_pack_builder/font_pack_glyphs.h"
#include "tools/font_pack_builder/pcl_soft_font.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kFamily = "Liberation Sans";
constexpr const char* kNotice = "Quillory printer fonts; text glyphs from Liberation Sans";

struct TextFontSpec {
    double Points;
    bool Bold;
    const char* Name;
};

constexpr TextFontSpec kTextFonts[] = {
    {14, true, "QY SANS 14 BOLD"}, {12, true, "QY SANS 12 BOLD"}, {10, true, "QY SANS 10 BOLD"},
    {8, true, "QY SANS 8 BOLD"},   {8, false, "QY SANS 8"},       {6, false, "QY SANS 6"},
};

std::string BuildPack() {
    std::string pack = "\x1b" "E";
    uint16_t id = 0;
    for (const TextFontSpec& spec : kTextFonts) {
        font_pack::SoftFont font = font_pack::RenderTextFont(kFamily, spec.Points, spec.Bold);
        font.Id = id++;
        font.Name = spec.Name;
        font.Notice = kNotice;
        pack += font_pack::EncodeSoftFont(font);
    }
    font_pack::SoftFont lines = font_pack::DrawLineFont();
    lines.Name = "QY LINE DRAW 10";
    lines.Notice = kNotice;
    pack += font_pack::EncodeSoftFont(lines);
    pack += "\x1b" "E";
    return pack;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--output") {
        std::fprintf(stderr, "usage: font_pack_builder --output <file>\n");
        return 2;
    }
    try {
        const std::filesystem::path target(argv[2]);
        const std::filesystem::path temporary = target.string() + ".tmp";
        const std::string pack = BuildPack();
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
            out.close();
            if (!out) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, target);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "font_pack_builder: %s\n", e.what());
        return 1;
    }
    return 0;
}
