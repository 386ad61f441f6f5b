// A one-page form image like those the overlay compiler makes: a frame of
// ruled boxes and lines, captions in Arial, tax-form boxes, a barcode line,
// and `tokens` text records "~T0", "~T1" ... in Courier New and Arial with
// every alignment, so that printing has that many values to fill. The
// layout is data (in pixels of a 1000-per-inch reference device), so that
// a benchmark can draw the same primitives without the image; the image is
// built from it with the tests' byte builder. Used as a fuzzing seed and by
// the replay benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emf_builder.h"

namespace platform::print::testing {

struct SampleFormFont {
    std::u16string face;
    int32_t height; // negative: character height in pixels
    int32_t weight;
};
struct SampleFormLine {
    int32_t x1, y1, x2, y2;
    int32_t width; // pixels
};
struct SampleFormRect {
    int32_t left, top, right, bottom;
    int32_t width; // of the outline, pixels
    bool filled;   // light gray
};
struct SampleFormText {
    size_t font; // index into fonts
    uint32_t align;
    int32_t x, y;
    std::u16string text;
};
struct SampleForm {
    std::vector<SampleFormFont> fonts;
    std::vector<SampleFormRect> rects;
    std::vector<SampleFormLine> lines;
    std::vector<SampleFormText> texts;
};

inline constexpr uint32_t kSampleFormGray = EmfRgb(224, 224, 224);

inline SampleForm SampleFormLayout(int tokens) {
    SampleForm form;
    form.fonts = {{u"Arial", -139, 400},       {u"Arial", -97, 700}, {u"Courier New", -167, 400},
                  {u"ZelmTaxFont", -139, 400}, {u"USPS4CB", -222, 400}};
    form.rects = {{250, 250, 8250, 5250, 28, false}, {6250, 4750, 8250, 5250, 7, true}};
    for (int row = 1; row < 10; ++row) form.lines.push_back({250, 250 + row * 500, 8250, 250 + row * 500, 7});
    form.lines.push_back({4250, 250, 4250, 5250, 7});
    for (int row = 0; row < 10; ++row) {
        const std::u16string caption = u"Box " + std::u16string(1, static_cast<char16_t>(u'0' + row)) + u" caption";
        form.texts.push_back({1, 0, 300, 280 + row * 500, caption});
        form.texts.push_back({1, 0, 4300, 280 + row * 500, caption});
    }
    form.texts.push_back({3, 24, 6500, 5150, u","});
    form.texts.push_back({3, 24, 6800, 5150, u"+"});
    const uint32_t aligns[] = {24, 2 | 24, 6 | 24, 8, 0};
    for (int token = 0; token < tokens; ++token) {
        std::u16string name = u"~T";
        for (char c : std::to_string(token)) name.push_back(static_cast<char16_t>(c));
        const uint32_t align = aligns[token % 5];
        // Each alignment about the point that keeps the value in its box.
        const int32_t x = 400 + token / 10 % 6 * 1300 + ((align & 6) == 6 ? 550 : (align & 6) == 2 ? 1100 : 0);
        const int32_t y = 700 + token % 10 * 500 - ((align & 24) == 24 ? 0 : (align & 24) == 8 ? 20 : 180);
        form.texts.push_back({token % 2 == 0 ? size_t{2} : size_t{0}, align, x, y, name});
    }
    form.texts.push_back({4, 24, 500, 6000, u"~ADFT"});
    return form;
}

// The image of a layout: fonts in handles 1.., then the pens and the brush.
inline std::vector<uint8_t> SampleFormImage(const SampleForm& form) {
    EmfBuilder::Options options;
    options.Handles = static_cast<uint16_t>(form.fonts.size() + 4);
    EmfBuilder image(options);
    const uint32_t thinPen = static_cast<uint32_t>(form.fonts.size() + 1);
    const uint32_t thickPen = thinPen + 1;
    const uint32_t grayBrush = thinPen + 2;
    image.SetBkMode(1);
    for (size_t i = 0; i < form.fonts.size(); ++i)
        image.CreateFont(static_cast<uint32_t>(i + 1), form.fonts[i].height, form.fonts[i].face, form.fonts[i].weight);
    image.CreatePen(thinPen, 0, 7, 0).CreatePen(thickPen, 0, 28, 0).CreateBrush(grayBrush, 0, kSampleFormGray);
    for (const SampleFormRect& r : form.rects) {
        image.SelectObject(r.width > 7 ? thickPen : thinPen);
        if (r.filled) {
            image.SelectObject(grayBrush);
        } else {
            image.SelectStock(5);
        }
        image.Rectangle(r.left, r.top, r.right, r.bottom);
    }
    image.SelectObject(thinPen);
    for (const SampleFormLine& l : form.lines) image.MoveTo(l.x1, l.y1).LineTo(l.x2, l.y2);
    image.SaveDC();
    for (const SampleFormText& t : form.texts)
        image.SelectObject(static_cast<uint32_t>(t.font + 1)).SetTextAlign(t.align).TextOut(t.x, t.y, t.text);
    image.RestoreDC(-1);
    return image.Bytes();
}

inline std::vector<uint8_t> SampleFormImage(int tokens) { return SampleFormImage(SampleFormLayout(tokens)); }

} // namespace platform::print::testing
