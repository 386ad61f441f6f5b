// The pages of a return with detail rows: steps taken always, on overflow
// or without it, new pages started only after something was drawn, the
// "Force" box standing in for an overflow where the copy offers it, and a copy of continuation
// sheets alone printing nothing for a return whose rows fit.
#include "formkit/printing/detail_page_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr ImagePlacement kSequenceAt{8, 4.8, 0.25, 0.5};
constexpr PageStep kSequenceSteps[] = {
    {.Image = {"FORM", kSequenceAt}},
    {.Image = {"MORE", kSequenceAt}, .When = PageWhen::Overflow, .NewPage = true},
    {.Image = {"INFO", kSequenceAt}, .When = PageWhen::NoOverflow},
    {.Image = {"INFO", kSequenceAt}, .When = PageWhen::Overflow, .NewPage = true},
};
constexpr PageStep kSequenceSheetSteps[] = {
    {.Image = {"SHEET", kSequenceAt}, .NewPage = true},
};
constexpr DetailCopyPages kSequenceCopies[] = {
    {.Kind = 2, .OverflowAbove = 5, .Forceable = true, .Steps = kSequenceSteps},
    {.Kind = 4, .OverflowAbove = 5, .Steps = kSequenceSteps},
    {.Kind = 1, .Choice = 1, .Orientation = PageOrientation::Landscape, .OverflowAbove = 0, .OnlyOverflow = true,
     .Steps = kSequenceSheetSteps},
};
constexpr DetailPrintPages kSequencePages{.Copies = kSequenceCopies, .RowsOnForm = 13};

// The overlay ids page by page, "|" between pages.
std::string SequenceIds(const ReturnPages& pages) {
    std::string text;
    for (const std::vector<PageImage>& page : pages) {
        if (!text.empty()) text += "|";
        for (std::size_t i = 0; i < page.size(); ++i) text += (i > 0 ? "," : "") + std::string(page[i].OverlayId);
    }
    return text;
}

TEST(DetailPageSequenceTest, RowsAndForceChooseThePages) {
    struct Case {
        int32_t kind, choice, rows;
        bool forced;
        const char* expected;
    };
    const Case cases[] = {
        {2, 0, 0, false, "FORM,INFO"},
        {2, 0, 5, false, "FORM,INFO"},
        {2, 0, 6, false, "FORM|MORE|INFO"},
        {2, 0, 0, true, "FORM|MORE|INFO"},
        // Continuation sheets alone: a return whose rows fit takes no page,
        // and the new page of the first step opens no empty page.
        {1, 1, 0, false, ""},
        {1, 1, 1, false, "SHEET"},
        // The "Force" box counts on a forceable copy only.
        {4, 0, 0, true, "FORM,INFO"},
        {1, 1, 0, true, ""},
    };
    for (const Case& c : cases) {
        const DetailCopyPages* copy = FindDetailCopy(kSequencePages, c.kind, c.choice);
        ASSERT_NE(copy, nullptr) << c.kind;
        EXPECT_EQ(SequenceIds(DetailPagesOf(*copy, c.rows, c.forced)), c.expected)
            << "kind " << c.kind << " rows " << c.rows << " forced " << c.forced;
    }
}

TEST(DetailPageSequenceTest, CopiesAreFoundByKindAndChoice) {
    EXPECT_EQ(FindDetailCopy(kSequencePages, 2), &kSequenceCopies[0]);
    EXPECT_EQ(FindDetailCopy(kSequencePages, 1, 1), &kSequenceCopies[2]);
    EXPECT_EQ(FindDetailCopy(kSequencePages, 1), nullptr);
    EXPECT_EQ(FindDetailCopy(kSequencePages, 3), nullptr);
}

} // namespace
} // namespace formkit::testing
