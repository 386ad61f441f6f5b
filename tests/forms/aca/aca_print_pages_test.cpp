// The pages of each 1095 copy by the rows of a return: the IRS copy's
// forms, or its continuation sheets only for the returns whose rows
// overflow the form (more than six rows on the 1095-B, the responsible
// individual's own row counted; any covered individual on the 1095-C);
// the recipient's copy with its address panel, the continuation on a page
// of its own when the rows overflow (more than six on the 1095-B, five on
// the 1095-C) or "Force Part" is checked; the filer's copy on one page;
// the PDF copy with the instructions below the form or on a second page;
// the pressure-seal mailer on legal paper. Each image lands where the
// form's layout puts it.
#include "forms/aca/aca_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace forms::aca {
namespace {

// "ID@left,top" per image, "," between images, " | " between pages.
std::string PagesText(const formkit::ReturnPages& pages) {
    std::string text;
    for (const std::vector<formkit::PageImage>& page : pages) {
        if (!text.empty()) text += " | ";
        for (std::size_t i = 0; i < page.size(); ++i) {
            char at[64];
            std::snprintf(at, sizeof at, "@%g,%g", page[i].Placement.Left, page[i].Placement.Top);
            text += (i > 0 ? ", " : "") + std::string(page[i].OverlayId) + at;
        }
    }
    return text;
}

struct AcaPagesCase {
    const char* form;
    int32_t kind, choice, rows;
    bool force;
    const char* expected;
};

TEST(AcaPrintPagesTest, CopyKindRowsAndForceChooseThePages) {
    const AcaPagesCase cases[] = {
        // 1095-C: the IRS copy.
        {"C", 1, 0, 0, false, "1095CIRS@0.5,0.7333"},
        {"C", 1, 0, 13, false, "1095CIRS@0.5,0.7333"},
        {"C", 1, 1, 0, false, ""},
        {"C", 1, 1, 0, true, ""},
        {"C", 1, 1, 1, false, "1095CCIRS@0.5,0.35"},
        // The employee's copy: six rows exceed five; Force Part III.
        {"C", 2, 0, 5, false, "1095TOP@0.5,0.3, 1095C@0.25,5.7"},
        {"C", 2, 0, 6, false, "1095TOP@0.5,0.3, 1095C@0.25,5.7 | 1095CC@0.25,0.5"},
        {"C", 2, 0, 0, true, "1095TOP@0.5,0.3, 1095C@0.25,5.7 | 1095CC@0.25,0.5"},
        // The employer's copy: form and continuation on one page.
        {"C", 3, 0, 0, false, "1095C@0.25,0.5, 1095CC@0.25,5.7"},
        {"C", 3, 0, 13, true, "1095C@0.25,0.5, 1095CC@0.25,5.7"},
        // The PDF copy: instructions below, or continuation then
        // instructions; the force box is the employee copy's alone.
        {"C", 4, 0, 5, false, "1095C@0.25,0.5, 1095CI@0.25,5.7"},
        {"C", 4, 0, 5, true, "1095C@0.25,0.5, 1095CI@0.25,5.7"},
        {"C", 4, 0, 6, false, "1095C@0.25,0.5, 1095CC@0.25,5.7 | 1095CI@0.25,0.5"},
        // Pressure seal.
        {"C", 5, 0, 6, false, "1095C@0.52,0.48, 1095CC@0.52,5.25, LEGPSEAL95@0.5,10.75"},
        // 1095-B.
        {"B", 1, 0, 7, false, "1095BIRS@0.56,0.5"},
        {"B", 1, 1, 6, false, ""},
        {"B", 1, 1, 7, false, "1095BCIRS@0.55,0.81666"},
        {"B", 2, 0, 6, false, "1095TOP@0.5,0.3, 1095B@0.25,5.7"},
        {"B", 2, 0, 7, false, "1095TOP@0.5,0.3, 1095B@0.25,5.7 | 1095BC@0.25,0.5"},
        {"B", 2, 0, 1, true, "1095TOP@0.5,0.3, 1095B@0.25,5.7 | 1095BC@0.25,0.5"},
        {"B", 3, 0, 0, false, "1095B@0.25,0.5, 1095BC@0.25,5.7"},
        {"B", 4, 0, 6, false, "1095B@0.25,0.5, 1095BI@0.25,5.7"},
        {"B", 4, 0, 7, false, "1095B@0.25,0.5, 1095BC@0.25,5.7 | 1095BI@0.25,0.5"},
        {"B", 5, 0, 0, false, "1095B@0.55625,0.55, 1095BC@0.55625,5.25, LEGPSEAL95@0.5,10.75"},
    };
    for (const AcaPagesCase& c : cases) {
        const formkit::DetailPrintPages& pages = c.form[0] == 'B' ? k1095BPages : k1095CPages;
        const formkit::DetailCopyPages* copy = formkit::FindDetailCopy(pages, c.kind, c.choice);
        ASSERT_NE(copy, nullptr) << c.form << " kind " << c.kind;
        EXPECT_EQ(PagesText(formkit::DetailPagesOf(*copy, c.rows, c.force)), c.expected)
            << c.form << " kind " << c.kind << " choice " << c.choice << " rows " << c.rows << " force " << c.force;
    }
}

TEST(AcaPrintPagesTest, TheIrsCopyIsLandscapeAndThePressureSealLegal) {
    for (const formkit::DetailPrintPages* pages : {&k1095BPages, &k1095CPages}) {
        for (const formkit::DetailCopyPages& copy : pages->Copies) {
            EXPECT_EQ(copy.Orientation == formkit::PageOrientation::Landscape, copy.Kind == 1) << copy.Kind;
            EXPECT_EQ(copy.Sheet == formkit::Paper::Legal, copy.Kind == 5) << copy.Kind;
        }
    }
    EXPECT_EQ(k1095BPages.RowsOnForm, 18);
    EXPECT_EQ(k1095CPages.RowsOnForm, 13);
}

} // namespace
} // namespace forms::aca
