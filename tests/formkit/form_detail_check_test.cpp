// The start check of a form catalog over a master/detail form: a detail
// block that leaves out a part the window or its commands read (the row
// noun, the table prefix, the link or master key column, the index, the
// backup extension, the grid's columns) is refused with the part named,
// and a whole block passes.
#include "formkit/printing/form_catalog_checks.h"

#include "formkit/description/form_detail.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/form_sheet_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace formkit {
namespace {

constexpr DetailColumn kColumns[] = {{.field = "LastName", .title = "Last name", .width = 20}};
constexpr DetailBlock kWhole{.rowNoun = "covered individual",
                             .tablePrefix = "T5CD",
                             .link = "RGuid",
                             .masterKey = "RGuid",
                             .index = "IX_COUNTER",
                             .columns = kColumns,
                             .backupExtension = "5CD"};
constexpr FormSheetLayout kSheet{};
// Copy A drawn from its form image: no preprinted layout asked for.
constexpr GdiFormCopies kCopies{.A = {{}, "TESTA"}, .DrawnCopyA = true};

class OneFormCatalog final : public FormCatalog {
public:
    explicit OneFormCatalog(const DetailBlock& detail)
        : form_{.formType = 33, .detail = &detail, .window = {.locateGrid = {.nameTitle = "Employee"}},
                .printing = {.sheetLayout = &kSheet, .gdiCopies = &kCopies},
                .efile = {.filing = {.summaryCaption = "&1094"}}},
          all_{&form_} {}
    const FormDescription* ByType(int formType) const noexcept override {
        return formType == form_.formType ? &form_ : nullptr;
    }
    std::span<const FormDescription* const> All() const noexcept override { return all_; }

private:
    FormDescription form_;
    std::array<const FormDescription*, 1> all_;
};

// A record dialog's one box.
constexpr DetailDialogField kDialogFields[] = {{.field = "FirstName", .caption = "&First Name"}};

std::string GapOf(const DetailBlock& detail) {
    try {
        CheckFormCatalog(OneFormCatalog(detail), {});
    } catch (const EFormCatalogGap& gap) {
        return gap.what();
    }
    return {};
}

TEST(FormDetailCheckTest, EachPartOfADetailBlockIsRequired) {
    struct Case {
        DetailBlock block;
        std::string missing;
    };
    auto without = [](auto clear) {
        DetailBlock block = kWhole;
        clear(block);
        return block;
    };
    const Case cases[] = {
        {without([](DetailBlock& b) { b.rowNoun = {}; }), "detail row noun"},
        {without([](DetailBlock& b) { b.tablePrefix = {}; }), "detail table prefix"},
        {without([](DetailBlock& b) { b.link = {}; }), "detail link column"},
        {without([](DetailBlock& b) { b.masterKey = {}; }), "detail master key column"},
        {without([](DetailBlock& b) { b.index = {}; }), "detail index"},
        {without([](DetailBlock& b) { b.backupExtension = {}; }), "detail backup extension"},
        {without([](DetailBlock& b) { b.columns = {}; }), "detail grid columns"},
        {without([](DetailBlock& b) {
             b.dialogFields = kDialogFields;
             b.dialogCaption = {};
         }),
         "detail dialog caption"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GapOf(test.block), "The description of form 1095-C has no " + test.missing) << test.missing;
    EXPECT_EQ(GapOf(kWhole), "");
}

} // namespace
} // namespace formkit
