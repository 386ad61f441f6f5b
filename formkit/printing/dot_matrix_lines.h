// A form on continuous stationery for dot-matrix printers placed by items
// (form_item.h), as constant data: each item's row is its 0-based line on
// the form and its column the 1-based character column. A form may come
// in several layouts, chosen by the printer's width (forms across the
// paper) and column offset, each with its own amount pictures and cuts;
// its transmittal is a page of items of its own, read from the form's
// totals record. The alignment sample of the form and of the transmittal
// is described by the values it reads. The dot-matrix lines job
// (dot_matrix_lines_job.h) prints a form by walking its items line by
// line; the items of one line are sent in their order.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_item.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

// One layout of the form's items.
struct DotLinesLayout {
    // The forms across the paper (PrefW2Width) and the printer's column
    // offset (PrefW2Offset) it serves; offset -1 serves every offset.
    uint8_t width = 1;
    int8_t offset = -1;
    // Sorted by row.
    std::span<const FormItem> items = {};
};

// A text column of an alignment sample and what it reads.
struct DotSampleText {
    std::string_view field;
    std::string_view text;
};

struct DotMatrixLinesForm {
    // Lines of one form and forms on one sheet.
    uint16_t linesPerForm = 33;
    uint16_t formsPerPage = 2;
    std::span<const DotLinesLayout> layouts = {};
    // Refusal of a width no layout serves.
    std::string_view widthRefused = {};
    // The columns whose texts, joined by blanks, name the return in the
    // run's "Printing " message.
    std::span<const std::string_view> statusName = {};
    // The transmittal's page (66 lines, sorted by row), its name in the
    // run's texts and job title ("W-3").
    std::span<const FormItem> transmittal = {};
    std::string_view transmittalName = {};
    // The alignment sample of a form: its text columns, the Boolean columns
    // it sets, the amount every other amount column reads (in cents), the
    // amount columns that read 0, and the text columns that read the
    // filer's column named beside them.
    std::span<const DotSampleText> sampleTexts = {};
    std::span<const std::string_view> sampleFlags = {};
    int64_t sampleCents = 0;
    std::span<const std::string_view> sampleZeros = {};
    std::span<const DotSampleText> sampleClientTexts = {};
    // The alignment sample of the transmittal: its text columns (the rest
    // read the filer's) and the amount every amount column reads (cents).
    std::span<const DotSampleText> transmittalSampleTexts = {};
    int64_t transmittalSampleCents = 0;
};

// The layout of `form` for `width` forms across and column offset
// `offset`; nullptr when none serves them.
inline const DotLinesLayout* DotLinesLayoutFor(const DotMatrixLinesForm& form, int width, int offset) {
    for (const DotLinesLayout& layout : form.layouts)
        if (layout.width == width && (layout.offset < 0 || layout.offset == offset)) return &layout;
    return nullptr;
}

} // namespace formkit
