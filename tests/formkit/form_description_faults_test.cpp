// The checks of a form description that no compiler makes, over the test
// forms and over small broken copies of the test form with the further
// boxes: a column that the return or client table lacks (text import,
// second address, computed and client boxes, the client flag that shows a
// box), a check-box pair that does not name each other, and a caption too
// wide for its box at display scale 1 or 1.5.
#include "formkit/window/form_description_faults.h"

#include "formkit/description/text_import_layout.h"
#include "tests/support/test_form_catalog.h"
#include "tests/support/test_form_description.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
namespace {

using Texts = std::vector<std::string>;

TEST(FormDescriptionFaultsTest, TheTestFormsAreSound) {
    for (const FormDescription* form : qytest::TestFormCatalog().All()) {
        SCOPED_TRACE(std::string(form->className));
        EXPECT_EQ(DescriptionColumnFaults(*form), Texts{});
        EXPECT_EQ(CaptionsCutAt(*form, 1.0), Texts{});
        EXPECT_EQ(CaptionsCutAt(*form, 1.5), Texts{});
    }
}

// The box of `boxes` on `field`.
Box& BoxOn(std::vector<Box>& boxes, std::string_view field) {
    for (Box& box : boxes)
        if (box.field == field) return box;
    throw std::logic_error("no box on " + std::string(field));
}

constexpr TextImportCode kPropertyCodes[] = {{"P", "PropertyIndicator"}, {"X", "PropertyKind"}};
constexpr TextImportColumn kBrokenImportColumns[] = {
    {"Name1"},
    {"TINType", TextImportKind::TinType},
    {"TIN", TextImportKind::Tin},
    {"Intrest", TextImportKind::Amount},
    {.kind = TextImportKind::CodeToFlags, .codes = kPropertyCodes},
    {"", TextImportKind::Client},
};
constexpr TextImportLayout kBrokenImport{.columns = kBrokenImportColumns, .rollup = kTextImportRollupByTin};
constexpr TextImportLayout kDetailImport{.columns = std::span(kBrokenImportColumns).first(3),
                                         .master = {.keyField = "TIN", .index = "IX_TIN"}};
constexpr AddressBlock kBrokenLender{.name1 = "PropertyAddress1",
                                     .street = "PropertyAddress2",
                                     .city = "PropertyAddress3",
                                     .state = "PropertyAddress4",
                                     .zip = "PropertyAddress5",
                                     .foreignLine = "LenderForeign"};

TEST(FormDescriptionFaultsTest, EachBrokenPartIsNamed) {
    struct Case {
        const char* what;
        std::function<void(FormDescription&, std::vector<Box>&)> breakIt;
        Texts faults;
    };
    const Case cases[] = {
        {"a partner that does not name the box back",
         [](FormDescription&, std::vector<Box>& boxes) { BoxOn(boxes, "PropertyIndicator").exclusiveWith = {}; },
         {"box \"Foreign\": its exclusive partner PropertyIndicator does not name it back"}},
        {"a partner that is an amount",
         [](FormDescription&, std::vector<Box>& boxes) { BoxOn(boxes, "Foreign").exclusiveWith = "Refund"; },
         {"box \"Foreign\": its exclusive partner Refund is no check box of the form",
          "box \"8 Property\": its exclusive partner Foreign does not name it back"}},
        {"a computed box reading a column the table lacks",
         [](FormDescription&, std::vector<Box>& boxes) { BoxOn(boxes, "Description").from[1] = "Acount"; },
         {"box \"Description\": Acount is no column of T003"}},
        {"a computed box without its computation",
         [](FormDescription&, std::vector<Box>& boxes) { BoxOn(boxes, "Description").compute = Computation::None; },
         {"box \"Description\": a computed box without its computation"}},
        {"a client column the client table lacks",
         [](FormDescription&, std::vector<Box>& boxes) {
             for (Box& box : boxes)
                 if (box.kind == BoxKind::ClientColumn) box.clientColumn = "Contacts";
         },
         {"box \"Contact\": Contacts is no column of Client"}},
        {"a box shown by a client text",
         [](FormDescription&, std::vector<Box>& boxes) { BoxOn(boxes, "MntPaidPct").shownWhenClient = "Contact"; },
         {"box \"3 Share paid\": Contact is a column of another type"}},
        {"a second address line the table lacks",
         [](FormDescription& form, std::vector<Box>&) { form.secondAddress = &kBrokenLender; },
         {"second address: LenderForeign is no column of T003"}},
        {"a text import of columns and codes the table lacks",
         [](FormDescription& form, std::vector<Box>&) { form.files.textImport = &kBrokenImport; },
         {"text import column 4: Intrest is no column of T003",
          "text import column 5: PropertyKind is no column of T003"}},
        {"a detail layout on a form of returns only",
         [](FormDescription& form, std::vector<Box>&) { form.files.textImport = &kDetailImport; },
         {"text import: a detail layout on a form without detail rows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormDescription form = qytest::kTestBoxesFormDescription;
        std::vector<Box> boxes(form.boxes.begin(), form.boxes.end());
        c.breakIt(form, boxes);
        form.boxes = boxes;
        EXPECT_EQ(DescriptionColumnFaults(form), c.faults);
    }
}

TEST(FormDescriptionFaultsTest, ACaptionWiderThanItsBoxIsNamedAtEachScale) {
    struct Case {
        std::string_view caption;
        uint16_t width;
        bool cutAtOne, cutAtOneAndAHalf;
    };
    const Case cases[] = {
        {"1 Date of origination", 250, false, false},
        // Only the first line is the box's painted caption.
        {"7\nRefund of overpaid interest on the mortgage", 30, false, false},
        {"RECIPIENT'S name, street address, city", 60, true, true},
        {"2 Number of properties", 20, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption));
        const Box boxes[] = {{.caption = c.caption, .field = "Refund", .kind = BoxKind::Amount,
                              .at = {0, 1, 0, c.width}}};
        FormDescription form = qytest::kTestBoxesFormDescription;
        form.boxes = boxes;
        const Texts named = {std::string(c.caption.substr(0, c.caption.find('\n')))};
        EXPECT_EQ(CaptionsCutAt(form, 1.0), c.cutAtOne ? named : Texts{});
        EXPECT_EQ(CaptionsCutAt(form, 1.5), c.cutAtOneAndAHalf ? named : Texts{});
    }
}

} // namespace
} // namespace formkit
