// Every form of the program's catalog in its window, driven as a person
// does: chosen from the Forms menu, the window opens framed at its
// description's size and looks right (no box outside the window, every
// caption fits its box; run again at display scale 1.5); a new return is
// started with the New button, Tab walks through every box in the order
// the boxes read on screen while a value of the box's kind is typed into
// each, OK posts the return without a prompt, and after the window is
// closed and chosen again it shows what was typed; and every copy the
// window prints on the form's images prints that return through the print
// step without a window.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/form_registry.h"
#include "datamodel/table_writers.h"
#include "formkit/window/detail_grid.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/return_print_step.h"
#include "formkit/window/form_box.h"
#include "formkit/window/tax_panel.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/text/trim.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

// The form-type numbers of the catalog's forms, in its order.
std::vector<int> CatalogFormTypes() {
    std::vector<int> types;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) types.push_back(form->formType);
    return types;
}

// What is typed into the recipient's boxes, whose columns the post checks
// (a domestic address of a known state); other boxes take a value of their
// kind (ValueOfKind).
const std::map<std::string_view, std::string_view, std::less<>> kTypedByColumn = {
    {"Name1", "JANE DOE"},  {"FirstName", "JANE"}, {"LastName", "DOE"}, {"MiddleInitial", "Q"},
    {"Suffix", "JR"},       {"NameControl", "DOE"}, {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"},
    {"State", "CA"},        {"Zip", "95814"},      {"ZipExt", "1234"},   {"TINType", "EIN"},
    // A sponsor box chooses the sponsor the test puts on file
    // (PutSponsorOnFile).
    {"SponsorID", "S1"},
    // A 1095-C grid fills its months only: a value for all 12 months too
    // would be a distribution conflict.
    {"JTDC", ""},           {"JTDP", ""},          {"JTDH", ""},         {"JTDZ", ""},
    // The 5498's box 13b takes a year of the 1990s or 2000s only.
    {"Box13b", "2024"},
};
// The check boxes left clear: the test's address is domestic, and the
// months of coverage keep "ALL" and December clear, since twelve months
// ticked are stored as "ALL".
// The 1099-Q's box 5 holds one choice: its first only is checked.
const std::set<std::string_view, std::less<>> kLeftClear = {"Foreign", "JTD", "Dec", "Box5S", "Box5C"};

// A value of `box`'s kind as a person types it.
std::string ValueOfKind(const Box& box) {
    switch (box.kind) {
    case BoxKind::Amount: return "123.45";
    case BoxKind::Name: return "ALEX ROE";
    // A box of listed codes takes its first.
    case BoxKind::Code: return box.codes.empty() ? "AB12" : std::string(box.codes.front());
    case BoxKind::Text: return "NOTE";
    case BoxKind::Masked: {
        std::string digits;
        for (char mask : box.accept)
            if (mask == '0' || mask == '9' || mask == '#') digits += static_cast<char>('1' + digits.size() % 9);
        return digits;
    }
    case BoxKind::List: return std::string(box.items.substr(0, box.items.find('|')));
    case BoxKind::State: return "CA";
    case BoxKind::Date: return "01/15/2024";
    case BoxKind::Integer: return "7";
    case BoxKind::Float: return "1.5";
    // The latest year the box takes (its bounds count from the tax year).
    case BoxKind::YearRange:
        return std::to_string(std::stoi(std::string(shell::kTaxYear)) + (box.low == 0 && box.high == 0 ? 0 : box.high));
    default: return {};
    }
}

// The text an editor shows.
std::string ShownText(const QWidget* editor) {
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return platform::ui::FromQString(combo->currentText());
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) return platform::ui::FromQString(edit->text());
    if (const auto* check = qobject_cast<const QCheckBox*>(editor)) return check->isChecked() ? "checked" : "clear";
    return {};
}

class EveryFormWindowTest : public TaxChildTest, public ::testing::WithParamInterface<int> {
protected:
    const FormDescription& Form() const { return *forms::ProgramFormCatalog().ByType(GetParam()); }
    // The form's window, chosen from the Forms menu.
    TTaxChild& Choose() {
        TTaxChild* form = Open(GetParam());
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void CloseWindows() {
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The box of the description whose editor `editor` is; nullptr for a
    // state line's.
    const Box* BoxOf(const QWidget& editor) const {
        const std::string name = platform::ui::FromQString(editor.objectName());
        for (const Box& box : Form().boxes)
            for (std::string_view field : {box.field, box.field2})
                if (!field.empty() && name.size() > 2 && std::string_view(name).substr(2) == field) return &box;
        return nullptr;
    }
    // Every box editor of the window that takes the focus by Tab now (the
    // window takes some out for the client at hand), the state lines' too,
    // in the order a clerk reads their boxes on screen: row by row from the
    // top, left to right, the lines of one box top to bottom; each of the
    // panes the description names read whole before the next, and the
    // boxes it puts after the others last.
    std::vector<QWidget*> ReadingOrder(TTaxChild& form) const {
        struct Stop {
            QWidget* editor;
            std::tuple<bool, std::size_t, int, int, int, int> place;
        };
        const std::span<const uint16_t> panes = Form().window.readingPanes;
        // The top of the first row below the panes.
        const std::span<const Row> rows = Form().frame.rows;
        const uint8_t end = Form().window.readingPanesEnd;
        const int bottom = end == 0 ? 0 : end < rows.size() ? rows[end].top : std::numeric_limits<int>::max();
        std::vector<Stop> stops;
        for (TTaxPanel* panel : form.findChildren<TTaxPanel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!panel->isVisible()) continue;
            const QRect box = panel->geometry();
            const auto pane = bottom > 0 && box.top() >= bottom
                                  ? panes.size() + 1
                                  : static_cast<std::size_t>(std::count_if(
                                        panes.begin(), panes.end(), [&](uint16_t edge) { return box.left() >= edge; }));
            for (QWidget* editor : BoxEditors(*panel)) {
                if (!editor->isVisible() || !editor->isEnabled() || (editor->focusPolicy() & Qt::TabFocus) == 0)
                    continue;
                const Box* own = BoxOf(*editor);
                stops.push_back({editor, {own != nullptr && own->tabAfterStateLines, pane, box.top(), box.left(),
                                          editor->geometry().top(), editor->geometry().left()}});
            }
        }
        std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.place < b.place; });
        std::vector<QWidget*> order;
        for (const Stop& stop : stops) order.push_back(stop.editor);
        return order;
    }
    // The editors of the description's boxes in ReadingOrder, each with its
    // box.
    std::vector<std::pair<QWidget*, const Box*>> TabStops(TTaxChild& form) const {
        std::vector<std::pair<QWidget*, const Box*>> stops;
        for (QWidget* editor : ReadingOrder(form))
            if (const Box* box = BoxOf(*editor)) stops.emplace_back(editor, box);
        return stops;
    }
    static std::string NameOf(const QWidget* widget) {
        return widget != nullptr ? platform::ui::FromQString(widget->objectName()) : std::string("(none)");
    }
    // Whether a box of `form` chooses from the look-up list `items`.
    static bool ChoosesFrom(const FormDescription& form, std::string_view items) {
        return std::any_of(form.boxes.begin(), form.boxes.end(),
                           [items](const Box& box) { return box.kind == BoxKind::State && box.items == items; });
    }
    // The country CA (the code typed into a State box) on file when a box
    // of `form` chooses a country.
    void PutCountryOnFile(const FormDescription& form) {
        if (!ChoosesFrom(form, "Country")) return;
        datamodel::CreateCountryTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& countries = dm_->Country();
        if (!countries.Active()) countries.Open();
        countries.Append();
        countries.FieldByName("Code").SetAsString("CA");
        countries.FieldByName("Country").SetAsString("CANADA");
        countries.Post();
    }
    // A sponsor S1 on file when a box of `form` chooses a sponsor.
    void PutSponsorOnFile(const FormDescription& form) {
        if (!ChoosesFrom(form, "Sponsor")) return;
        datamodel::CreateSponsorTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& sponsors = dm_->Sponsors();
        if (!sponsors.Active()) sponsors.Open();
        sponsors.Append();
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Id", "S1"}, {"EIN", "123456789"}, {"Name1", "ACME INC"}, {"Street1", "9 OAK AVE"},
                 {"City", "FRESNO"}, {"State", "CA"}, {"Zip", "93650"}})
            sponsors.FieldByName(field).SetAsString(value);
        sponsors.Post();
    }
    // A new return started with the New button, a value of each box's
    // kind typed into it while Tab walks the boxes in the description's
    // tab order, posted with OK; answers what each box shows.
    std::map<std::string, std::string> TypeNewReturn(TTaxChild& form) {
        const std::string name(Form().className);
        QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
        QApplication::processEvents();
        const std::vector<std::pair<QWidget*, const Box*>> stops = TabStops(form);
        if (stops.empty()) {
            ADD_FAILURE() << name << " has no box to type into";
            return {};
        }
        // Tab from each box reaches the box read after it on screen (a
        // state line's box may stand between two of the description's).
        const std::vector<QWidget*> reading = ReadingOrder(form);
        std::map<std::string, std::string> typed;
        stops.front().first->setFocus();
        for (std::size_t i = 0; i < stops.size(); ++i) {
            auto [editor, box] = stops[i];
            const std::string field = platform::ui::FromQString(editor->objectName()).substr(2);
            SCOPED_TRACE(name + " " + field);
            if (QApplication::focusWidget() != editor) {
                ADD_FAILURE() << "the focus is not on " << field;
                return typed;
            }
            TypeInto(editor, *box, field);
            QTest::keyClick(editor, Qt::Key_Tab);
            typed[field] = ShownText(editor);
            const auto at = std::find(reading.begin(), reading.end(), editor);
            if (at != reading.end() && at + 1 != reading.end()) {
                EXPECT_EQ(QApplication::focusWidget(), *(at + 1)) << "Tab went to " << NameOf(QApplication::focusWidget());
            }
            if (i + 1 < stops.size()) stops[i + 1].first->setFocus();
        }
        QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(form.GetDataSet().RecordCount(), 1) << name;
        return typed;
    }
    // Types `box`'s value into the editor that has the focus, as a person
    // does, and answers the column it went to.
    static void TypeInto(QWidget* editor, const Box& box, std::string_view field) {
        const auto byColumn = kTypedByColumn.find(field);
        const std::string value = byColumn != kTypedByColumn.end() ? std::string(byColumn->second) : ValueOfKind(box);
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            // Of two exclusive check boxes only the first is checked, so
            // that both keep what Tab left them.
            const auto* partner = box.exclusiveWith.empty()
                                      ? nullptr
                                      : check->window()->findChild<QCheckBox*>(
                                            platform::ui::ToQString("ck" + std::string(box.exclusiveWith)));
            const bool partnerChecked = partner != nullptr && partner->isChecked();
            if (!kLeftClear.contains(field) && !partnerChecked) QTest::keyClick(check, Qt::Key_Space);
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
            edit->setCursorPosition(0);
        }
        QTest::keyClicks(editor, platform::ui::ToQString(value));
    }
};

TEST_P(EveryFormWindowTest, OpensFramedTakesEveryBoxByTabPostsAndShowsItAgain) {
    Start();
    OpenStateLists();
    const FormDescription& description = Form();
    PutSponsorOnFile(description);
    PutCountryOnFile(description);
    const std::string name(description.className);
    TTaxChild& form = Choose();
    EXPECT_GT(description.frame.width, 0) << name;
    // A form with detail rows has their grid under its boxes.
    const int grid = description.detail != nullptr ? TDetailGrid::kGridHeight : 0;
    EXPECT_EQ(form.size(), QSize(description.frame.width, description.frame.height + grid));
    shell::testing::ExpectWindowLooksRight(form, "every_form_" + name);

    const std::map<std::string, std::string> typed = TypeNewReturn(form);

    CloseWindows();
    TTaxChild& again = Choose();
    for (const auto& [field, text] : typed) {
        SCOPED_TRACE(name + " " + field);
        EXPECT_EQ(ShownText(again.EditorOf(field)), text);
    }
}

// Every copy of the form that its window prints on the form's images,
// printed by the print step without a window: the return typed into the
// window comes out on the copy's PDF (read back with pdftotext), and the
// step leaves the mouse cursor alone.
TEST_P(EveryFormWindowTest, EveryCopyPrintsThroughTheStepWithoutAWindow) {
    Start();
    OpenStateLists();
    const FormDescription& description = Form();
    PutSponsorOnFile(description);
    PutCountryOnFile(description);
    const std::string name(description.className);
    TTaxChild& form = Choose();
    TypeNewReturn(form);
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1) << name;
    ASSERT_NE(description.printing.gdiCopies, nullptr) << name;
    const platform::testing::TempDir jobs;
    program_.AppFolder =
        std::filesystem::path(QY_FORMS_OVERLAY_DATABASE).parent_path().parent_path().parent_path().string();
    program_.PdfFolder = jobs.Path().string();
    program_.PrefPdfOutputFolder = jobs.Path().string();
    int printedCopies = 0;
    for (const GdiBox box : {GdiBox::A, GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp,
                             GdiBox::PressureSeal}) {
        if (platform::TrimView(GdiEntryOf(*description.printing.gdiCopies, box).Overlays).empty()) continue;
        const std::string label = "COPY" + std::to_string(GdiBoxIndex(box));
        SCOPED_TRACE(name + " " + label);
        bool cursorLeftAlone = true;
        ReturnPrintInputs inputs{
            .Returns = form.GetDataSet(),
            .Form = description,
            .FormName = form.FormName(),
            .Caption = name,
            .Module = *dm_,
            .Program = program_,
            .MainWindow = *window_,
            .Dialogs = dialogs_,
            .Printer = *printer_,
            .LoadImage = {},
            .Plan = ReturnPrintPlan{.Copies = {DescribedCopy(description, box, label)},
                                    .ReturnWalked =
                                        [&cursorLeftAlone] {
                                            if (QGuiApplication::overrideCursor() != nullptr) cursorLeftAlone = false;
                                        }},
        };
        std::vector<std::string> printed;
        ASSERT_NO_THROW(printed = PrintReturnsStep(inputs));
        EXPECT_TRUE(cursorLeftAlone);
        ASSERT_EQ(printed.size(), 1u);
        std::string words;
        for (const test_pdf::Page& page : test_pdf::Pages(printed[0]))
            for (const test_pdf::Word& word : page.Words) words += word.Text + " ";
        EXPECT_NE(words.find("DOE"), std::string::npos) << words;
        ++printedCopies;
    }
    EXPECT_GT(printedCopies, 0) << name;
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Tab takes the boxes in the order a clerk reads them on screen, row by
// row and left to right (each pane the description names whole before the
// next), the state lines' boxes too: walked from the first box of a new
// return, Tab visits every box once, in that order.
TEST_P(EveryFormWindowTest, TabFollowsTheBoxesReadingOrderOnScreen) {
    Start();
    OpenStateLists();
    const std::string name(Form().className);
    TTaxChild& form = Choose();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    QApplication::processEvents();
    // The state lines name a state, so that leaving the last one sends the
    // focus nowhere else (an empty one may send it back to the top).
    if (const StateLines* lines = Form().frame.stateLines) {
        for (const StateLineColumns& line : lines->columns)
            if (!line.state.empty()) form.GetDataSet().FieldByName(line.state).SetAsString("CA");
    }
    QApplication::processEvents();
    const std::vector<QWidget*> reading = ReadingOrder(form);
    ASSERT_FALSE(reading.empty()) << name;
    reading.front()->setFocus();
    std::vector<std::string> walked{NameOf(QApplication::focusWidget())};
    for (std::size_t i = 1; i < reading.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(NameOf(QApplication::focusWidget()));
    }
    std::vector<std::string> expected;
    for (const QWidget* editor : reading) expected.push_back(NameOf(editor));
    EXPECT_EQ(walked, expected) << name;
    shell::testing::ExpectWindowLooksRight(form, "tab_reading_order_" + name);
    form.GetDataSet().Cancel();
}

// The frame's Summary indicator names the transmittal the form's returns
// are summed up on: the W-3 and W-3c for the wage forms, the 1094 for the
// health forms, the 1096 for every other form.
TEST_P(EveryFormWindowTest, TheSummaryIndicatorNamesTheFormsTransmittal) {
    const std::map<std::string_view, std::string_view, std::less<>> kOwnTransmittal = {
        {"W-2", "&W-3"}, {"W-2C", "&W-3C"}, {"1095-B", "&1094"}, {"1095-C", "&1094"}};
    Start();
    const std::string_view formName = datamodel::FormTypes[static_cast<std::size_t>(Form().formType)].FormName;
    const auto own = kOwnTransmittal.find(formName);
    const std::string_view expected = own != kOwnTransmittal.end() ? own->second : "&1096";
    TTaxChild& form = Choose();
    auto* summary = form.findChild<QCheckBox*>(QStringLiteral("chSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(platform::ui::FromQString(summary->text()), expected) << formName;
    EXPECT_TRUE(summary->isVisible());
    if (own != kOwnTransmittal.end())
        shell::testing::ExpectWindowLooksRight(form, "summary_indicator_" + std::string(Form().className));
}

INSTANTIATE_TEST_SUITE_P(Catalog, EveryFormWindowTest, ::testing::ValuesIn(CatalogFormTypes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(forms::ProgramFormCatalog().ByType(info.param)->className);
                         });

} // namespace
} // namespace formkit::testing
