// Reading a printed PDF back from the outside, for tests of what was
// printed where: the words of each page with their boxes (pdftotext
// -bbox), the pages' sizes, the fonts embedded (pdffonts), and a page rendered to pixels
// (pdftoppm, as a PPM picture). Positions are in points from the page's
// top-left corner; words are UTF-8. Header-only; any test may include it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace test_pdf {

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
    return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

struct Word {
    std::string Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// The first of `words` with this text, or nullptr.
inline const Word* FindWord(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words) {
        if (w.Text == text) return &w;
    }
    return nullptr;
}

struct Page {
    double Width = 0, Height = 0;
    std::vector<Word> Words;

    // The first word of the page with this text, or nullptr.
    const Word* Find(const std::string& text) const { return FindWord(Words, text); }
};

// Every page of `pdf` with its size and words, in page order.
inline std::vector<Page> Pages(const std::string& pdf) {
    const std::string xhtml = CommandOutput("pdftotext -bbox -enc UTF-8 " + Quoted(pdf) + " - 2>/dev/null");
    std::vector<Page> pages;
    const std::regex pageOrWord(R"re(<page width="([-\d.]+)" height="([-\d.]+)">)re"
                                R"re(|<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">)re"
                                R"re(([^<]*)</word>)re");
    for (std::sregex_iterator it(xhtml.begin(), xhtml.end(), pageOrWord), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            pages.push_back(Page{std::stod(m[1].str()), std::stod(m[2].str()), {}});
            continue;
        }
        if (pages.empty()) pages.emplace_back();
        pages.back().Words.push_back(Word{m[7].str(), std::stod(m[3].str()), std::stod(m[4].str()),
                                          std::stod(m[5].str()), std::stod(m[6].str())});
    }
    return pages;
}

// The words of the first page (none for a file without pages).
inline std::vector<Word> FirstPageWords(const std::string& pdf) {
    std::vector<Page> pages = Pages(pdf);
    return pages.empty() ? std::vector<Word>{} : std::move(pages.front().Words);
}

// The fonts the PDF embeds as pdffonts lists them (subset prefixes
// included), one a line.
inline std::string FontList(const std::string& pdf) { return CommandOutput("pdffonts " + Quoted(pdf) + " 2>/dev/null"); }

// One page, or a part of it, rendered to RGB pixels.
struct Picture {
    int Width = 0, Height = 0;
    int OriginX = 0, OriginY = 0; // the part's top-left pixel on the page
    std::vector<uint8_t> Rgb;     // 3 bytes a pixel, rows from the top

    // 0xRRGGBB of the page's pixel at (x, y); white outside the part.
    uint32_t At(int x, int y) const {
        x -= OriginX;
        y -= OriginY;
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0xFFFFFF;
        const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x));
        return (uint32_t{Rgb[i]} << 16) | (uint32_t{Rgb[i + 1]} << 8) | Rgb[i + 2];
    }
};

// Page `page` (1-based) of `pdf` rendered at `dotsPerInch` without
// smoothing, so that a pixel is either ink or paper. With a width and
// height, only that part of the page from (x, y) is rendered (faster);
// At still takes the page's pixel coordinates.
inline Picture Render(const std::string& pdf, int page, int dotsPerInch, int x = 0, int y = 0, int width = 0,
                      int height = 0) {
    std::string command = "pdftoppm -aa no -aaVector no -r " + std::to_string(dotsPerInch) + " -f " +
                          std::to_string(page) + " -l " + std::to_string(page);
    if (width > 0 && height > 0) {
        command += " -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(width) +
                   " -H " + std::to_string(height);
    } else {
        x = y = 0;
    }
    command += " " + Quoted(pdf) + " 2>/dev/null";
    const std::string ppm = CommandOutput(command);
    Picture picture;
    // "P6" <width> <height> <maximum> and one white-space byte, then the
    // pixels.
    int maximum = 0;
    int headerLength = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.Width, &picture.Height, &maximum, &headerLength) != 3 ||
        maximum != 255) {
        return Picture{};
    }
    picture.OriginX = x;
    picture.OriginY = y;
    const size_t start = static_cast<size_t>(headerLength) + 1;
    const size_t length = 3 * static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height);
    if (ppm.size() < start + length) return Picture{};
    picture.Rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                       ppm.begin() + static_cast<std::ptrdiff_t>(start + length));
    return picture;
}

} // namespace test_pdf
