// Tests of printing a list as a table, read back from the PDF: where each
// caption and cell lands (gap, centring on the page, the first column
// centred, right-aligned columns), hidden columns taking no room, the turn
// to landscape for a wide list and the printer's orientation afterwards,
// the title with its page number from page 2 on, and the row, column and
// frame lines in the rendered page.
//
// The printer: 300 dots per inch, letter paper without margins (2550 x
// 3300 dots), so a point is 300 / 72 dots and a dot 0.24 point. Its font is
// the canvas's own, Courier New 10, whose letters advance 6 points, i.e.
// exactly 25 dots.
#include "shell/print_list_view.h"

#include "platform/print/print_document.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/widgets/qt_text.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {
namespace {

using platform::print::DMORIENT_LANDSCAPE;
using platform::print::DMORIENT_PORTRAIT;
using platform::settings::SettingsValue;

constexpr double kDot = 72.0 / 300.0; // points

// A model of `captions` and `rows`; a caption starting with ">" makes
// a right-aligned column (the ">" dropped).
std::unique_ptr<QStandardItemModel> ListModel(const std::vector<std::string>& captions,
                                                 const std::vector<std::vector<std::string>>& rows) {
    auto model = std::make_unique<QStandardItemModel>(static_cast<int>(rows.size()),
                                                      static_cast<int>(captions.size()));
    for (size_t c = 0; c < captions.size(); ++c) {
        const bool right = !captions[c].empty() && captions[c][0] == '>';
        model->setHeaderData(static_cast<int>(c), Qt::Horizontal,
                             platform::ui::ToQString(right ? captions[c].substr(1) : captions[c]));
        if (right)
            model->setHeaderData(static_cast<int>(c), Qt::Horizontal,
                                 static_cast<int>(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c)
            model->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QStandardItem(platform::ui::ToQString(rows[r][c])));
    }
    return model;
}

class PrintListViewTest : public ::testing::Test {
protected:
    PrintListViewTest() : store_(folder_.File("settings.qys")) {
        platform::settings::SettingsKey& plain = store_.CreateKey("Printers\\Plain");
        plain.SetValue("ResolutionX", SettingsValue::OfInteger(300));
        plain.SetValue("ResolutionY", SettingsValue::OfInteger(300));
        plain.SetValue("Default", SettingsValue::OfInteger(1));
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(store_));
        // The canvas's line height for its font: TextHeight("N").
        platform::print::PrinterCanvas probe(*printer_, folder_.File("probe.pdf"), "");
        lineHeight_ = probe.TextHeight("N");
        spacing_ = lineHeight_ / 5;
    }

    std::string File(const std::string& name) const { return folder_.File(name); }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_;
    std::unique_ptr<platform::print::Printer> printer_;
    int32_t lineHeight_ = 0;
    int32_t spacing_ = 0;
};

// The filers list of the form windows' TIN search: (row lines, column
// lines, gap, centre first) = (on, on, 5, on).
const shell::ListViewPrintOptions kFilersOptions{true, true, 5, true};

std::unique_ptr<QStandardItemModel> FilersModel() {
    return ListModel({"Client", "Form", ">Amount", "Name"},
                                    {{"A1", "NEC", "12.00", "SMITH"}, {"B22", "K", "1234.50", "JONES-LONGNAME"}});
}

struct ExpectedWord {
    const char* text;
    int32_t x; // dots from the page's left edge
};

void ExpectWordsAt(const test_pdf::Page& page, const std::vector<ExpectedWord>& words) {
    for (const ExpectedWord& w : words) {
        SCOPED_TRACE(w.text);
        const test_pdf::Word* word = page.Find(w.text);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->XMin, w.x * kDot, 0.05);
    }
}

// Gap 5: six "W", 150 dots. Widths (widest text + gap): 300, 250, 325, 500
// = 1375, so the table would end at 1575; 775 dots spare on a page of 2550
// less 200 move it right by 387: column edges 587, 887, 1137, 1462, right
// edge 1962.
TEST_F(PrintListViewTest, LaysColumnsOutFromTheirWidestTextCentredOnThePage) {
    const auto model = FilersModel();
    const std::string pdf = File("filers.pdf");
    const int widths[] = {80, 60, 90, 200};
    PrintListView(*printer_, pdf, "Filers", *model, widths, kFilersOptions);
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].Width, 612, 0.01);
    ExpectWordsAt(pages[0], {
                                // Column 0 centred: left + (300 - text width) / 2.
                                {"Client", 587 + 75},
                                {"A1", 587 + 125},
                                {"B22", 587 + 112},
                                // Left-aligned: left edge + gap.
                                {"Form", 887 + 150},
                                {"NEC", 887 + 150},
                                {"K", 887 + 150},
                                // Right-aligned: next edge - gap - text width.
                                {"Amount", 1462 - 150 - 150},
                                {"12.00", 1462 - 150 - 125},
                                {"1234.50", 1462 - 150 - 175},
                                {"Name", 1462 + 150},
                                {"SMITH", 1462 + 150},
                                {"JONES-LONGNAME", 1462 + 150},
                                // Bold 11 points, 6.6 points a letter: 165
                                // dots, centred over 587..1962.
                                {"Filers", 587 + (1375 - 165) / 2},
                            });
    // Captions, first row and second row one line and one spacing apart
    // (the row line's spacing under the first row).
    const double step = (lineHeight_ + spacing_) * kDot;
    EXPECT_NEAR(pages[0].Find("A1")->YMin - pages[0].Find("Client")->YMin, step, 0.05);
    EXPECT_NEAR(pages[0].Find("B22")->YMin - pages[0].Find("A1")->YMin, step, 0.05);
    const std::string fonts = test_pdf::CommandOutput("pdffonts " + test_pdf::Quoted(pdf));
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
    EXPECT_EQ(pages[0].Find("(1)"), nullptr);
}

// Without "Form" (width 0): widths 300, 325, 500 = 1125 end at 1325; 1025
// spare move the table by 512: edges 712, (1012), 1012, 1337.
TEST_F(PrintListViewTest, ColumnOfWidthZeroIsNeitherPrintedNorGivenRoom) {
    const auto model = FilersModel();
    QTreeView view;
    view.setModel(model.get());
    view.setColumnHidden(1, true);
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> ways = {
        {"widths",
         [&](const std::string& pdf) {
             const int widths[] = {80, 0, 90, 200};
             PrintListView(*printer_, pdf, "Filers", *model, widths, kFilersOptions);
         }},
        {"view", [&](const std::string& pdf) { PrintListView(*printer_, pdf, "Filers", view, kFilersOptions); }},
    };
    for (const auto& [way, print] : ways) {
        SCOPED_TRACE(way);
        const std::string pdf = File(std::string(way) + ".pdf");
        print(pdf);
        const auto pages = test_pdf::Pages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        for (const char* hidden : {"Form", "NEC", "K"}) EXPECT_EQ(pages[0].Find(hidden), nullptr) << hidden;
        ExpectWordsAt(pages[0], {{"Client", 712 + 75},
                                 {"Amount", 1337 - 150 - 150},
                                 {"1234.50", 1337 - 150 - 175},
                                 {"SMITH", 1337 + 150}});
    }
}

// Gap 0: one "W", 25 dots. A 100-letter cell makes a table 2525 wide
// ending at 2725: beyond 2550 - 200 in portrait, so the list is printed
// across the long side (3300 dots), centred: left edge 200 + 375 / 2.
TEST_F(PrintListViewTest, WideListTurnsToLandscapeAndThePrinterIsAsItWasAfterwards) {
    struct Case {
        const char* name;
        int16_t orientation; // before
        size_t letters;      // of the one cell
        double pageWidth;    // points
        int32_t left;        // the cell's x in dots
    };
    const Case cases[] = {
        {"narrow", DMORIENT_PORTRAIT, 40, 612, 200 + (2550 - 200 - 200 - 1025) / 2 + 25},
        {"wide", DMORIENT_PORTRAIT, 100, 792, 200 + (3300 - 200 - 2725) / 2 + 25},
        {"wide, already landscape", DMORIENT_LANDSCAPE, 100, 792, 200 + (3300 - 200 - 2725) / 2 + 25},
        {"wider than landscape", DMORIENT_PORTRAIT, 120, 792, 200 + 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->DeviceSettings().Orientation = c.orientation;
        const std::string cell(c.letters, 'X');
        const auto model = ListModel({"Text"}, {{cell}});
        const int widths[] = {100};
        const std::string pdf = File("wide.pdf");
        PrintListView(*printer_, pdf, "", *model, widths, {true, true, 0, false});
        EXPECT_EQ(printer_->DeviceSettings().Orientation, c.orientation);
        const auto pages = test_pdf::Pages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].Width, c.pageWidth, 0.01);
        ExpectWordsAt(pages[0], {{cell.c_str(), c.left}});
    }
    // The dropped portrait job left nothing beside the list.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "wide.pdf" || name == "settings.qys") << name;
    }
}

TEST_F(PrintListViewTest, LongListRunsOverPagesWithTheNumberedTitleFromPageTwo) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 120; ++r) rows.push_back({"R" + std::string(r < 10 ? "00" : r < 100 ? "0" : "") +
                                                   std::to_string(r)});
    const auto model = ListModel({"Row"}, rows);
    const int widths[] = {50};
    const std::string pdf = File("long.pdf");
    PrintListView(*printer_, pdf, "Filers", *model, widths, {true, true, 0, false});
    const auto pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);

    EXPECT_NE(pages[0].Find("Filers"), nullptr);
    for (const char* number : {"(1)", "(2)", "(3)"}) EXPECT_EQ(pages[0].Find(number), nullptr) << number;
    EXPECT_NE(pages[1].Find("(2)"), nullptr);
    EXPECT_NE(pages[2].Find("Filers"), nullptr);
    EXPECT_NE(pages[2].Find("(3)"), nullptr);
    EXPECT_EQ(pages[2].Find("(2)"), nullptr);

    // Every row once, in order; each page with its captions, its first row
    // at the same height, and no row starting below the page's last line
    // (200 dots above the bottom, plus the row that crossed it).
    std::vector<std::string> printed;
    for (const test_pdf::Page& page : pages) {
        EXPECT_NE(page.Find("Row"), nullptr);
        double firstTop = -1;
        for (const test_pdf::Word& word : page.Words) {
            if (word.Text.size() != 4 || word.Text[0] != 'R') continue;
            printed.push_back(word.Text);
            if (firstTop < 0) firstTop = word.YMin;
            EXPECT_LT(word.YMin, (3300 - 200 + lineHeight_ / 2) * kDot) << word.Text;
        }
        EXPECT_NEAR(firstTop, pages[0].Find("R001")->YMin, 0.05);
    }
    ASSERT_EQ(printed.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(printed[r], rows[r][0]);
}

// The rendered page (one picture pixel a dot) at the filers list's
// geometry: edges 587 .. 1962, column 0 ends at 887; the title at 200, the
// band below it, the first row below the band.
TEST_F(PrintListViewTest, DrawsTheBandFrameAndTheChosenLines) {
    struct Case {
        bool rowLines, columnLines;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    const int32_t lh = lineHeight_, sp = spacing_;
    const int32_t bandTop = 200 + lh + sp;
    const int32_t firstRow = bandTop + lh + 2 * sp;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rowLines ? "row lines" : "no row lines") + ", " +
                     (c.columnLines ? "column lines" : "no column lines"));
        const auto model = FilersModel();
        const int widths[] = {80, 60, 90, 200};
        const std::string pdf = File("lines.pdf");
        PrintListView(*printer_, pdf, "Filers", *model, widths, {c.rowLines, c.columnLines, 5, true});
        const test_pdf::Picture page = test_pdf::Render(pdf, 1, 300, 500, 150, 1500, 400);
        ASSERT_EQ(page.Width, 1500);
        const int32_t rowLine = firstRow + lh;
        // The bottom of the frame: the rows, the row line's spacing, and a
        // spacing.
        const int32_t bottom = firstRow + 2 * lh + (c.rowLines ? sp : 0) + sp;
        struct Probe {
            const char* what;
            int32_t x, y;
            uint32_t rgb;
        };
        const Probe probes[] = {
            {"band's outline", 600, bandTop, 0x000000},
            {"band's fill", 600, bandTop + 2, 0xC0C0C0},
            {"frame's left side", 587, firstRow + lh / 2, 0x000000},
            {"frame's right side", 1961, firstRow + lh / 2, 0x000000},
            {"frame's bottom", 600, bottom - 1, 0x000000},
            {"below the frame", 600, bottom + 1, 0xFFFFFF},
            {"left of the frame", 585, firstRow + lh / 2, 0xFFFFFF},
            {"row line", 600, rowLine, c.rowLines ? 0xC0C0C0u : 0xFFFFFFu},
            {"column line", 887, firstRow + lh / 2, c.columnLines ? 0xC0C0C0u : 0xFFFFFFu},
            {"column line in the band", 887, bandTop + 2, 0xC0C0C0},
            {"beside the column line", 889, firstRow + lh / 2, 0xFFFFFF},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(page.At(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y << ": " << std::hex
                                                << page.At(p.x, p.y);
        }
    }
}

} // namespace
} // namespace shell::testing
