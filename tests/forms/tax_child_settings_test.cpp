// The form window's settings: the tab stops the user took from the boxes,
// stored per form name and taken over once from the prior year's program,
// the right click on a box that changes them through the tab-stop dialog,
// and the locate dialog's index kept under the window's class name.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/form_box.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/settings/reg_ini_file.h"

#include <QMouseEvent>

#include <algorithm>

namespace formkit::testing {
namespace {

constexpr const char* kSection2024 = "Forms\\RA2024\\1099-NEC";
constexpr const char* kSection2023 = "Forms\\DU2023\\1099-NEC";

class TaxChildSettingsTest : public TaxChildTest {
protected:
    platform::settings::RegIniFile Ini() { return platform::settings::RegIniFile(*store_, "QUILLORY"); }
    bool IsTabStop(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        return editor != nullptr && (editor->focusPolicy() & Qt::TabFocus) != 0;
    }
    static QWidget* BoxOf(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        return editor != nullptr ? editor->parentWidget() : nullptr;
    }
};

TEST_F(TaxChildSettingsTest, StoredTabStopsAreAppliedAndThePriorYearsAreTakenOverOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> prior;          // names in the 2023 section
        std::optional<std::vector<std::string>> current; // the 2024 section, when it exists
        std::vector<std::string> noTabStop;      // fields whose editors lose the tab stop
        std::vector<std::string> currentAfter;   // the 2024 section afterwards
    };
    const Case cases[] = {
        {"nothing stored", {}, std::nullopt, {}, {}},
        {"the 2024 choice", {}, std::vector<std::string>{"edNonemployee"}, {"Nonemployee"}, {"edNonemployee"}},
        {"first start: the 2023 choice is copied, unknown names are not",
         {"edFederal", "cbTINType", "edNoSuchBox"}, std::nullopt, {"TINType", "Federal"}, {"cbTINType", "edFederal"}},
        {"an empty 2024 section is not filled again", {"edFederal"}, std::vector<std::string>{}, {}, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto ini = Ini();
            ini.EraseSection("Forms");
            for (const std::string& name : c.prior) ini.WriteString(kSection2023, name, "");
            if (c.current) {
                ini.WriteString(kSection2024, "placeholder", "");
                ini.DeleteKey(kSection2024, "placeholder");
                for (const std::string& name : *c.current) ini.WriteString(kSection2024, name, "");
            }
        }
        TTaxChild* form = Open(kFormNEC);
        ASSERT_NE(form, nullptr);
        for (const Box& box : forms::misc_nec::kNecDescription.boxes) {
            // CFSP is a tab stop only for a client in combined filing, the
            // e-mail edit only while a return is inserted.
            if (box.field.empty() || box.field == "CFSP" || box.field == "Email") continue;
            const bool lost = std::find(c.noTabStop.begin(), c.noTabStop.end(), box.field) != c.noTabStop.end();
            EXPECT_EQ(IsTabStop(*form, box.field), !lost) << box.field;
            EXPECT_EQ(BoxCaptionColor(*BoxOf(*form, box.field)), lost ? kBoxCaptionMaroon : kBoxCaptionRed)
                << box.field;
        }
        std::vector<std::string> after = Ini().ReadSection(kSection2024);
        std::sort(after.begin(), after.end());
        std::vector<std::string> expected = c.currentAfter;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

TEST_F(TaxChildSettingsTest, ARightClickOnABoxTakesItOutOfTheTabOrderAndBackIn) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    QWidget* box = BoxOf(*form, "Federal");
    ASSERT_NE(box, nullptr);

    // Cancel changes nothing.
    tabStopScript_ = [](const TabStopRequest&) { return std::nullopt; };
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(tabStopRequests_.size(), 1u);
    EXPECT_EQ(tabStopRequests_[0].BoxCaption, "4 Federal income tax withheld");
    EXPECT_EQ(tabStopRequests_[0].CurrentTabStops, std::vector<bool>{true});
    EXPECT_EQ(tabStopRequests_[0].TopLeft, box->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(IsTabStop(*form, "Federal"));

    // "Should NOT be a tab stop", from a right click on the box's edit.
    tabStopScript_ = [](const TabStopRequest&) { return false; };
    QTest::mouseClick(form->EditorOf("Federal"), Qt::RightButton);
    EXPECT_FALSE(IsTabStop(*form, "Federal"));
    EXPECT_EQ(BoxCaptionColor(*box), kBoxCaptionMaroon);
    EXPECT_EQ(Ini().ReadSection(kSection2024), std::vector<std::string>{"edFederal"});
    EXPECT_EQ(tabStopRequests_.back().CurrentTabStops, std::vector<bool>{true});

    // Back in: the value goes, the section stays.
    tabStopScript_ = [](const TabStopRequest&) { return true; };
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(tabStopRequests_.back().CurrentTabStops, std::vector<bool>{false});
    EXPECT_TRUE(IsTabStop(*form, "Federal"));
    EXPECT_EQ(BoxCaptionColor(*box), kBoxCaptionRed);
    EXPECT_TRUE(Ini().ReadSection(kSection2024).empty());
    EXPECT_TRUE(Ini().SectionExists(kSection2024));
}

TEST_F(TaxChildSettingsTest, TheCaptionColoursTradePlacesWithTheTabStop) {
    struct Case {
        QColor from;
        bool tabStop;
        QColor to;
    };
    const Case cases[] = {
        {kBoxCaptionRed, false, kBoxCaptionMaroon}, {kBoxCaptionBlack, false, kBoxCaptionGrey},
        {kBoxCaptionMaroon, true, kBoxCaptionRed},  {kBoxCaptionGrey, true, kBoxCaptionBlack},
        {kBoxCaptionRed, true, kBoxCaptionRed},     {kBoxCaptionMaroon, false, kBoxCaptionMaroon},
        {QColor(0, 0, 255), false, QColor(0, 0, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(TabStopCaptionColor(c.from, c.tabStop), c.to) << c.from.name().toStdString();
}

TEST_F(TaxChildSettingsTest, TheLocateIndexIsKeptUnderTheClassName) {
    Start();
    Ini().WriteString("Forms\\RA2024", "TqlNECFetch", "IX_TIN");
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Fields().FetchIndex, "IX_TIN");
    form->Fields().FetchIndex = "IX_ZIP";
    ASSERT_TRUE(window_->FormWindow(kFormNEC)->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StoredPreference("Forms\\RA2024", "TqlNECFetch"), "IX_ZIP");
    // Another form keeps its own.
    TTaxChild* misc = Open(kFormMISC);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(misc->Fields().FetchIndex, "");
}

} // namespace
} // namespace formkit::testing
