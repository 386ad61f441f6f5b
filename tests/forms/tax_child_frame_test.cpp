// The frame of the shared form window: the client header (box 11 of
// 1099-MISC by the client's tax year, the payer memo, the prior-year OMB
// box, a corporate-owned payer TIN, a correction client, the CFSP tab
// stop), the record line and the due dates of 1099-NEC, the state pane and
// the mode icon, the foreign-address switch, the state combos' refusal of
// unknown codes, the stored order, a made-up form without frame, and the
// pictures of the 1099-NEC and 1099-MISC windows.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/reference_lists.h"
#include "formkit/window/form_box.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "platform/settings/reg_ini_file.h"
#include "tests/shell/window_screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using FrameClientSetup = std::function<void(platform::TDataSet&)>;

// The tests here follow one pattern: Start(), change the client's row, open or reopen a form, then
// read its widgets. The client is changed before the form opens, so each check sees a window that
// was built from the new row.
class TaxChildFrameTest : public TaxChildTest {
protected:
    // Changes the active client's row.
    void SetClient(const FrameClientSetup& setup) {
        // Call this after Start(), since it needs dm_ and a client row whose Id is kClient. The
        // setup function gets the row in edit state and must not post it, because the post follows
        // here.
        zod::TZODTable& client = dm_->Client();
        client.Locate("Id", platform::Variant::FromString(kClient), {});
        client.Edit();
        setup(client);
        client.Post();
    }
    // Opens `form` afresh (a window already open is closed first).
    TTaxChild* Reopen(int form) {
        // Closing a subwindow may leave its deletion to a posted event. Sending the DeferredDelete
        // events by hand finishes it now, without a return to the event loop, so the old window
        // cannot linger beside the one opened next.
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Open(form);
    }
    // The index in the description's box list is also the index BoxWidget takes. The caption must
    // match exactly, so "11 " needs its trailing space. The first match wins, and a caption that
    // is not found gives nullptr.
    static QWidget* BoxCaptioned(TTaxChild& form, std::string_view caption) {
        const FormDescription& description = form.Description();
        for (std::size_t i = 0; i < description.boxes.size(); ++i)
            if (description.boxes[i].caption == caption) return form.BoxWidget(i);
        return nullptr;
    }
    // The widget must really be a TTaxPanel: the result of the cast is dereferenced without a
    // test, so pass a box that is known to exist.
    static TTaxPanel& Panel(QWidget* widget) { return *dynamic_cast<TTaxPanel*>(widget); }
    static std::string Text(const QLabel* label) { return platform::ui::FromQString(label->text()); }
    // A focus policy is a set of bits. Qt::StrongFocus contains the TabFocus bit and counts as a
    // tab stop, while Qt::ClickFocus and Qt::NoFocus do not.
    static bool TabStop(const QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) != 0; }
    // Adds Jane's return through the window, as the acceptance has it.
    static void AddJane(TTaxChild& form) {
        platform::TDataSet& returns = form.GetDataSet();
        // The values go straight into the data set, not through keystrokes. After the post the
        // table rests on the new record, and later checks count on its contents: City SACRAMENTO
        // and State CA are compared again, and CFSP is left unset.
        returns.Append();
        returns.FieldByName("Id").SetAsString(kClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString("412345678");
        returns.FieldByName("Name1").SetAsString("JANE DOE");
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("City").SetAsString("SACRAMENTO");
        returns.FieldByName("State").SetAsString("CA");
        returns.FieldByName("Zip").SetAsString("95814");
        returns.FieldByName("ZipExt").SetAsString("1234");
        returns.FieldByName("DeliveryPoint").SetAsString("07");
        returns.FieldByName("Nonemployee").SetAsString("5000");
        returns.FieldByName("State1").SetAsString("CA");
        returns.FieldByName("State1Income").SetAsString("5000");
        returns.FieldByName("State1IncomeTax").SetAsString("250");
        returns.Post();
    }
    // Each call builds a new object over the fixture's store_. A caller that writes has to call
    // UpdateFile() on the same object it wrote to.
    platform::settings::RegIniFile Ini() { return platform::settings::RegIniFile(*store_, "QUILLORY"); }
};

// Three boxes share one place in the 1099-MISC window. For each year the client is edited, the
// window is opened afresh, and exactly one of the three has to be visible.
TEST_F(TaxChildFrameTest, TheClientsTaxYearChoosesTheBoxInBox11sPlace) {
    struct Case {
        const char* year;
        const char* shown; // the caption of the one box shown there
        bool yellow;
    };
    // 2020 has a place of its own between two layouts: the box captioned "11 " with nothing after
    // the blank. 2021 and 2024 expect the same box, which tests the first year of the fish caption
    // as well as a later one.
    const Case cases[] = {{"2019", "Nonemployee compensation", true},
                          {"2020", "11 ", false},
                          {"2021", "11 Fish purchased for resale", false},
                          {"2024", "11 Fish purchased for resale", false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        SetClient([&](platform::TDataSet& client) { client.FieldByName("TaxYear").SetAsString(c.year); });
        TTaxChild* form = Reopen(kFormMISC);
        ASSERT_NE(form, nullptr);
        for (const char* caption : {"Nonemployee compensation", "11 ", "11 Fish purchased for resale"}) {
            // The boxes exist in every year and differ only in visibility, so a missing widget is
            // a failure even for a caption that should be hidden.
            QWidget* box = BoxCaptioned(*form, caption);
            ASSERT_NE(box, nullptr) << caption;
            EXPECT_EQ(box->isVisible(), std::string_view(caption) == c.shown) << caption;
        }
        QWidget* shown = BoxCaptioned(*form, c.shown);
        // The empty box 11 serves as the yardstick: whichever box is shown has to cover exactly
        // the same rectangle.
        EXPECT_EQ(shown->geometry(), BoxCaptioned(*form, "11 ")->geometry());
        if (c.yellow) {
            // The lowest byte of a colour is red, so 0x0000FFFF is red 255, green 255, blue 0,
            // which is yellow.
            EXPECT_EQ(Panel(shown).Color(), 0x0000FFFF);
        }
        // Only the shown box can be typed into.
        EXPECT_EQ(form->EditorOf("Nonemployee")->isVisible(), std::string_view(c.shown) == "Nonemployee compensation");
        // In 2020 neither caption equals the shown "11 ", so both comparisons are false and both
        // editors have to be hidden.
        EXPECT_EQ(form->EditorOf("FishPurchased")->isVisible(),
                  std::string_view(c.shown) == "11 Fish purchased for resale");
    }
}

TEST_F(TaxChildFrameTest, TheClientHeaderFollowsTheClient) {
    struct Case {
        const char* name;
        FrameClientSetup setup;
        std::string memo;
        bool yellowOmb;
        std::string taxYear;
        bool corporate;
        bool corrections;
        bool cfspTabStop;
    };
    // The cases edit one and the same client row, so each setup starts from this base. Without it
    // the Name2 and Street lines of the five-line case would still stand in the memos after it.
    // CorporateName1 is not reset, so the last case also shows that the name has no effect once
    // CorporateApplies is false.
    const auto base = [](platform::TDataSet& client) {
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        for (const char* column : {"Name1", "Name2", "Street1", "Street2", "ZipExt"})
            client.FieldByName(column).SetAsString("");
        client.FieldByName("City").SetAsString("SACRAMENTO");
        client.FieldByName("State").SetAsString("CA");
        client.FieldByName("Zip").SetAsString("95814");
        for (const char* column : {"CorrectedReturns", "CFSP", "CorporateApplies", "Foreign"})
            client.FieldByName(column).SetAsBoolean(false);
    };
    // In the expected memos an empty column gives no line, and City, State and Zip are joined by
    // blanks into one. Shorter addresses begin with an empty line: a name and a city give "",
    // "ACME TOOLS", "SACRAMENTO CA 95814". With all five lines filled there is no empty one in
    // front.
    const Case cases[] = {
        {"name and city: three lines, the first empty",
         [&](platform::TDataSet& c) {
             base(c);
             c.FieldByName("Name1").SetAsString("ACME TOOLS");
             c.FieldByName("City").SetAsString("SACRAMENTO");
             c.FieldByName("State").SetAsString("CA");
             c.FieldByName("Zip").SetAsString("95814");
         },
         "\nACME TOOLS\nSACRAMENTO CA 95814", false, "2024", false, false, false},
        {"five lines without the empty one",
         [&](platform::TDataSet& c) {
             base(c);
             c.FieldByName("Name1").SetAsString("ACME TOOLS");
             c.FieldByName("Name2").SetAsString("DBA ACME");
             c.FieldByName("Street1").SetAsString("1 MAIN ST");
             c.FieldByName("Street2").SetAsString("SUITE 5");
             c.FieldByName("City").SetAsString("SACRAMENTO");
             c.FieldByName("State").SetAsString("CA");
             c.FieldByName("Zip").SetAsString("95814");
         },
         "ACME TOOLS\nDBA ACME\n1 MAIN ST\nSUITE 5\nSACRAMENTO CA 95814", false, "2024", false, false, false},
        {"a prior-year client",
         [&](platform::TDataSet& c) {
             base(c);
             // 2023 lies one year before the 2024 of the other cases, which expect a white OMB box
             // without a hint. The TaxYear label still has to show the client's own year.
             c.FieldByName("TaxYear").SetAsString("2023");
         },
         "\nSACRAMENTO CA 95814", true, "2023", false, false, false},
        {"a corporate-owned TIN",
         [&](platform::TDataSet& c) {
             base(c);
             c.FieldByName("CorporateApplies").SetAsBoolean(true);
             c.FieldByName("CorporateName1").SetAsString("PARENT CORP");
         },
         "\nSACRAMENTO CA 95814", false, "2024", true, false, false},
        {"a correction client in combined filing",
         [&](platform::TDataSet& c) {
             // This is the one case in which the correction boxes are enabled and the CFSP combo
             // is a tab stop; the cases before it check the opposite.
             base(c);
             c.FieldByName("CorrectedReturns").SetAsBoolean(true);
             c.FieldByName("CFSP").SetAsBoolean(true);
         },
         "\nSACRAMENTO CA 95814", false, "2024", false, true, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClient(c.setup);
        // The window is opened anew after the row has changed, so the header is checked as it is
        // filled at opening and not as an open window would refresh it.
        TTaxChild* form = Reopen(kFormNEC);
        ASSERT_NE(form, nullptr);
        TaxChildFrame& frame = form->Frame();
        EXPECT_EQ(platform::ui::FromQString(frame.Memo->toPlainText()), c.memo);
        // The client's TIN is stored as bare digits. As an EIN, 271234567 is shown with a dash
        // after the second digit: 27-1234567.
        EXPECT_EQ(Text(frame.PayerFederalId), "27-1234567");
        EXPECT_EQ(Text(frame.TaxYear), c.taxYear);
        EXPECT_EQ(frame.OmbBox->Color(), c.yellowOmb ? 0x0000FFFF : kColorWhite);
        EXPECT_EQ(shell::Hint(*frame.OmbBox), c.yellowOmb ? "Prior year reporting is active" : "");
        EXPECT_EQ(frame.PayerFederalId->font().bold(), c.corporate);
        EXPECT_EQ(frame.PayerFederalId->palette().color(QPalette::WindowText),
                  c.corporate ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // The whole hint is compared, including the \r\n before the owner's name and the bar at
        // the end.
        EXPECT_EQ(shell::Hint(*frame.PayerFederalId),
                  c.corporate ? "PAYER'S TIN is owned by \r\nPARENT CORP|" : "");
        EXPECT_EQ(frame.CorrectionStatus->isVisible(), c.corrections);
        // Being enabled and being a tab stop have to change together, so the keyboard never stops
        // at a correction box that cannot be ticked.
        for (QCheckBox* check : {frame.CorrectedG, frame.CorrectedC}) {
            EXPECT_EQ(check->isEnabled(), c.corrections);
            EXPECT_EQ(TabStop(check), c.corrections);
        }
        // These four stay out of the tab order in every case, whatever the client's settings are.
        for (QCheckBox* check : {frame.Void, frame.Mag, frame.Summary, frame.Printed}) EXPECT_FALSE(TabStop(check));
        EXPECT_EQ(TabStop(form->EditorOf("CFSP")), c.cfspTabStop);
        EXPECT_EQ(platform::ui::FromQString(form->windowTitle()), std::string("1099-NEC - ") + kClient);
    }
}

// One window is taken through empty table, insert, cancel, stored record, edit and cancel. The
// steps build on each other, so a new step has to leave the data set in the state that the next
// one expects.
TEST_F(TaxChildFrameTest, TheRecordLineAndTheDueDatesFollowTheTable) {
    Start();
    // The due dates checked below depend on this year: forms for 2024 are due on Jan 31, 2025, in
    // the year after it.
    SetClient([](platform::TDataSet& c) { c.FieldByName("TaxYear").SetAsString("2024"); });
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    TaxChildFrame& frame = form->Frame();
    // True only when both labels are visible.
    const auto dueDatesShown = [&] { return frame.FurnishDue->isVisible() && frame.FileDue->isVisible(); };
    EXPECT_EQ(Text(frame.RecNo), "File is empty");
    EXPECT_FALSE(dueDatesShown());
    // The icon numbers go with the hints checked beside them: 14 for browse, 15 for add and 16 for
    // edit.
    EXPECT_EQ(frame.ModeIcon, 14);
    EXPECT_EQ(shell::Hint(*frame.PaintBox), "Browse mode|");

    // New from the toolbar: the add icon, "New...", no due dates.
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    ASSERT_EQ(form->GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(Text(frame.RecNo), "New...");
    EXPECT_EQ(frame.ModeIcon, 15);
    EXPECT_EQ(shell::Hint(*frame.PaintBox), "Add mode|");
    EXPECT_EQ(frame.StatePane->palette().color(QPalette::Window), kFramePaneSkyBlue);
    EXPECT_FALSE(dueDatesShown());
    // Dropping the unfinished record returns the table to its empty state, so Jane's return is the
    // first one stored.
    form->GetDataSet().Cancel();

    AddJane(*form);
    // The number is read back from the posted record instead of being fixed here, so the test does
    // not depend on where the counter starts.
    const int32_t counter = form->GetDataSet().FieldByName("Counter").AsInteger();
    EXPECT_EQ(Text(frame.RecNo), "ID # " + std::to_string(counter));
    EXPECT_EQ(shell::Hint(*frame.RecNo), std::string(kFrameRecordHint));
    ASSERT_TRUE(dueDatesShown());
    // Both labels carry a blank at each end, which is part of the expected text.
    EXPECT_EQ(Text(frame.FurnishDue), " Furnish Copy B to the recipient by Jan 31, 2025 ");
    EXPECT_EQ(Text(frame.FileDue), " File Copy A with the IRS by Jan 31, 2025 ");
    EXPECT_TRUE(frame.Void->isEnabled());
    EXPECT_EQ(frame.StatePane->palette().color(QPalette::Window), kFramePaneSilver);
    EXPECT_EQ(shell::Hint(*frame.StatePane), "Click to Edit");

    // A click on the state pane edits quietly: the edit icon, no due dates.
    QTest::mouseClick(frame.StatePane, Qt::LeftButton);
    EXPECT_EQ(form->GetDataSet().State(), platform::dsEdit);
    // Either sign of an edit is accepted: the QuietEdit flag or the edit state of the form.
    EXPECT_TRUE(form->Fields().QuietEdit || form->EditState() == kEditStateEdit);
    EXPECT_EQ(frame.ModeIcon, 16);
    EXPECT_EQ(shell::Hint(*frame.PaintBox), "Edit mode|");
    EXPECT_EQ(frame.StatePane->palette().color(QPalette::Window), kFramePaneMoneyGreen);
    EXPECT_FALSE(dueDatesShown());
    form->GetDataSet().Cancel();
    // Cancelling the edit brings back browse state on a stored record, and with it the due dates.
    EXPECT_TRUE(dueDatesShown());
}

TEST_F(TaxChildFrameTest, TheForeignSwitchFollowsTheCheckBoxAndF6) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddJane(*form);
    auto* city = qobject_cast<QLineEdit*>(form->EditorOf("City"));
    auto* foreign = qobject_cast<QCheckBox*>(form->EditorOf("Foreign"));
    ASSERT_NE(city, nullptr);
    ASSERT_NE(foreign, nullptr);
    QWidget* cityBox = city->parentWidget();
    // The width is taken while the record is still domestic, because the switch widens the box and
    // the way back is measured against this value.
    const int domesticWidth = cityBox->width();
    // Checks the whole address layout at once. When foreign, the city box gets its own caption and
    // hint and grows to the width of the street box, while the State, Zip and ZipExt boxes
    // disappear.
    const auto expectForeign = [&](bool isForeign) {
        EXPECT_EQ(BoxCaption(*cityBox),
                  isForeign ? std::string(kFrameForeignCityCaption) : std::string("City"));
        EXPECT_EQ(cityBox->width(), isForeign ? form->EditorOf("Street")->parentWidget()->width() : domesticWidth);
        for (const char* field : {"State", "Zip", "ZipExt"})
            EXPECT_EQ(form->EditorOf(field)->parentWidget()->isVisible(), !isForeign) << field;
        QWidget* point = form->EditorOf("DeliveryPoint");
        EXPECT_EQ(point->isVisible(), !isForeign);
        // The delivery point is treated differently from the boxes above: its editor is hidden and
        // the panel around it changes to a pattern fill.
        EXPECT_EQ(Panel(point->parentWidget()).FillMethod(), isForeign ? fmPattern : fmNormal);
        EXPECT_EQ(shell::Hint(*city), isForeign ? std::string(kFrameForeignCityHint) : std::string());
    };
    expectForeign(false);

    // The user ticks Foreign: the city edit takes Street3.
    foreign->setFocus();
    QTest::mouseClick(foreign, Qt::LeftButton);
    EXPECT_TRUE(form->GetDataSet().FieldByName("Foreign").AsBoolean());
    expectForeign(true);
    // The click has to move the focus on to the city edit, where the user types next.
    EXPECT_TRUE(city->hasFocus());
    QTest::keyClicks(city, QStringLiteral("LONDON UK"));
    form->GetDataSet().Post();
    // The same edit now writes to Street3, and City keeps its old text. That is why a record can
    // be switched back to domestic without losing its city.
    EXPECT_EQ(form->GetDataSet().FieldByName("Street3").AsString(), "LONDON UK");
    EXPECT_EQ(form->GetDataSet().FieldByName("City").AsString(), "SACRAMENTO");

    // A domestic record shown next turns the layout back.
    platform::TDataSet& returns = form->GetDataSet();
    // This record never sets Foreign, so the domestic layout has to come from the record itself
    // and not from a click on the check box.
    returns.Append();
    returns.FieldByName("Id").SetAsString(kClient);
    for (const auto& [field, value] : {std::pair{"TINType", "N/A"}, std::pair{"Name1", "DOMESTIC"},
                                       std::pair{"Street", "2 MAIN ST"}, std::pair{"State", "CA"}})
        returns.FieldByName(field).SetAsString(value);
    returns.Post();
    expectForeign(false);
    // Jane's return is the first record and was posted as foreign. Moving between records alone
    // has to switch the layout.
    form->GetDataSet().First();
    expectForeign(true);

    // F6 in the city edit from browse state: edit, Foreign inverted.
    city->setFocus();
    QTest::keyClick(city, Qt::Key_F6);
    EXPECT_EQ(form->GetDataSet().State(), platform::dsEdit);
    EXPECT_FALSE(form->GetDataSet().FieldByName("Foreign").AsBoolean());
    expectForeign(false);
    // Cancelling restores the stored Foreign value, which is true, so the layout has to follow the
    // data back as well.
    form->GetDataSet().Cancel();
    expectForeign(true);
}

// A year's windows hold many state combos over the one list of states. A
// combo's walk through the list tells every combo of a change; none may walk
// it again then, or the combos would start each other's walks over without
// end (twelve combos: twelve factorial walks).
TEST_F(TaxChildFrameTest, ManyStateCombosOverOneListEachReadItOnce) {
    Start();
    OpenStateLists();
    platform::TDataSet& states = dm_->States();
    std::vector<std::unique_ptr<TStateCombo>> combos;
    for (int i = 0; i < 12; ++i) {
        combos.push_back(std::make_unique<TStateCombo>());
        combos.back()->SetList(&states);
    }
    // A change of the list (a scroll with controls disabled) reaches them all.
    states.DisableControls();
    // The two moves happen while the controls are disabled, so the combos hear of them together
    // when EnableControls() is called.
    states.First();
    states.Next();
    states.EnableControls();
    // Each combo has to end up with the full list once: a walk that was cut short would leave too
    // few codes, and one added to an earlier walk too many.
    for (const auto& combo : combos) EXPECT_EQ(combo->Codes().size(), datamodel::kBuiltInStateCount);
}

TEST_F(TaxChildFrameTest, StateCombosRefuseCodesThatAreNotInTheirList) {
    Start();
    OpenStateLists();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddJane(*form);
    auto* state = dynamic_cast<TStateCombo*>(form->EditorOf("State"));
    auto* cfsp = dynamic_cast<TStateCombo*>(form->EditorOf("CFSP"));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(cfsp, nullptr);
    // The two combos read different lists: State offers all built-in states, CFSP just those with
    // combined filing. That is why "tx" can be refused in the CFSP box below.
    EXPECT_EQ(state->Codes().size(), datamodel::kBuiltInStateCount);
    EXPECT_EQ(cfsp->Codes().size(), datamodel::kBuiltInCfspStateCount);
    QWidget* zip = form->EditorOf("Zip");

    struct Case {
        const char* name;
        TStateCombo* combo;
        const char* typed;
        bool quiet;
        bool refused;
        const char* stored;
    };
    // The order matters, because the cases share Jane's record and "stored" is what it holds after
    // each one. "zz" is refused first and leaves CA, then goes through as ZZ while importing. The
    // CFSP case expects an empty value, since none was ever stored there.
    const Case cases[] = {
        {"a known state, typed in lower case", state, "ca", false, false, "CA"},
        {"an unknown code", state, "zz", false, true, "CA"},
        {"an unknown code while importing", state, "zz", true, false, "ZZ"},
        {"a state without combined filing in the CFSP box", cfsp, "tx", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Busy().Importing = c.quiet;
        // The recorded beeps add up over the whole test, so the count is taken before the typing
        // and only the difference is checked.
        const std::size_t beeps = dialogs_.Beeps().size();
        c.combo->setFocus();
        // Selecting the old text makes the typed code replace it; otherwise "zz" would be added to
        // the CA already there.
        c.combo->lineEdit()->selectAll();
        QTest::keyClicks(c.combo->lineEdit(), QString::fromLatin1(c.typed));
        // Leaving the combo writes the code, or refuses it.
        zip->setFocus();
        EXPECT_EQ(dialogs_.Beeps().size(), beeps + (c.refused ? 1 : 0));
        if (c.refused) {
            // A refusal empties the combo and drops its list down for a new choice. The list is
            // closed again before the test goes on, so that it does not stay open over the next
            // steps.
            EXPECT_EQ(c.combo->Text(), "");
            EXPECT_TRUE(c.combo->view()->isVisible());
            c.combo->hidePopup();
            // The post refuses the code as well, silently.
            c.combo->lineEdit()->setText(QString::fromLatin1(c.typed).toUpper());
            EXPECT_THROW(form->GetDataSet().Post(), platform::EAbort);
            // The refused post leaves the record in edit state. Cancelling it gives the next case
            // a record in browse state with its old values.
            form->GetDataSet().Cancel();
        } else if (form->GetDataSet().State() != platform::dsBrowse) {
            // The post is made while Importing still has the value of the case; it is reset at the
            // end of the loop body. Reset earlier, the ZZ of the importing case would meet the
            // normal check.
            form->GetDataSet().Post();
        }
        // The field name comes from the combo itself, so one check serves both State and CFSP.
        EXPECT_EQ(form->GetDataSet().FieldByName(std::string(c.combo->Field()->FieldName())).AsString(), c.stored);
        form->Busy().Importing = false;
    }
    // The list opens on a double click.
    QTest::mouseDClick(state->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(state->view()->isVisible());
    state->hidePopup();
}

TEST_F(TaxChildFrameTest, TheStoredOrderIsUpperCasedAndAnUnknownOneFallsBack) {
    struct Case {
        const char* stored;
        const char* index;
    };
    // "ix_name1" has to come out as IX_NAME1, while an unknown name and an empty one both end at
    // IX_DEFAULT.
    const Case cases[] = {{"ix_name1", "IX_NAME1"}, {"IX_NOSUCH", "IX_DEFAULT"}, {"", "IX_DEFAULT"}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The old window has to be gone before the settings are written. A form stores its order
        // when it closes, as the end of this test shows, and would otherwise overwrite the value
        // under test.
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            // The block ends the life of the settings object before the form opens, and
            // UpdateFile() has already written its values by then.
            auto ini = Ini();
            ini.WriteString("Forms\\RA2024", "TqlNEC", c.stored);
            ini.WriteString("Forms\\RA2024", "TqlNECLocate", "IX_TIN");
            ini.UpdateFile();
        }
        TTaxChild* form = Open(kFormNEC);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ReturnTable().GetIndexName(), c.index);
        // The search index is kept under its own name, so a fallback of the order must leave it at
        // IX_TIN.
        EXPECT_EQ(form->Fields().LocateIndex, "IX_TIN");
    }
    // Closing keeps the order and the search index.
    TTaxChild* form = Reopen(kFormNEC);
    ASSERT_NE(form, nullptr);
    // Both values differ from what the window was opened with, so finding them in the store proves
    // that closing wrote them.
    form->ReturnTable().SetIndexName("IX_ZIP");
    form->Fields().LocateIndex = "IX_NAME1";
    ASSERT_TRUE(window_->FormWindow(kFormNEC)->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StoredPreference("Forms\\RA2024", "TqlNEC"), "IX_ZIP");
    EXPECT_EQ(StoredPreference("Forms\\RA2024", "TqlNECLocate"), "IX_NAME1");
}

// A form described only by two amount boxes, without rows, frame or state
// lines, runs in the same window with no code of its own.
constexpr Box kFrameMadeUpBoxes[] = {
    {.caption = "1 First amount", .field = "Nonemployee", .kind = BoxKind::Amount, .at = {0, 1, 8, 180}},
    {.caption = "2 Second amount", .field = "Federal", .kind = BoxKind::Amount, .at = {1, 1, 8, 180}},
};
// The description names its boxes and a few texts and leaves out the rest, so frame.rows is empty.
// Do not pass such a form to FrameExpectBoxesInTheirRows, which looks up rows by index.
constexpr FormDescription kFrameMadeUp{.formType = 1, .className = "TqlMadeUp", .recordNoun = "payee",
                                  .returnTypeCode = "NE", .boxes = kFrameMadeUpBoxes};

TEST_F(TaxChildFrameTest, AMadeUpFormWithTwoAmountBoxesOpensAndPosts) {
    Start();
    ASSERT_NE(Open(kFormNEC), nullptr); // makes the client's table
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto made = std::make_unique<TTaxChild>(TaxChildServices{Services(), *window_, *dm_, program_, {}, {}, {}},
                                            kFrameMadeUp, kClient);
    // The reference is taken before the pointer is moved. Handing over ownership does not move the
    // form itself, so it stays valid for as long as the window is open.
    TTaxChild& form = *made;
    window_->ShowTaxChild(std::move(made));
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(form.Frame().RecNo), "File is empty");
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    form.GetDataSet().FieldByName("Id").SetAsString(kClient);
    form.GetDataSet().FieldByName("TINType").SetAsString("N/A");
    // The amounts are typed into the editors, unlike Id and TINType, which are set on the data
    // set. This tests that the described boxes are bound to their fields.
    for (const auto& [field, typed] : {std::pair{"Nonemployee", "12.50"}, std::pair{"Federal", "3"}}) {
        QWidget* editor = form.EditorOf(field);
        ASSERT_NE(editor, nullptr) << field;
        editor->setFocus();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
    }
    // The focus is still in the second editor here, so the post also has to take in text that has
    // not been left yet.
    form.GetDataSet().Post();
    // AsCurrency() counts in ten-thousandths: 12.50 becomes 125000 and 3 becomes 30000.
    EXPECT_EQ(form.GetDataSet().FieldByName("Nonemployee").AsCurrency(), 125000);
    EXPECT_EQ(form.GetDataSet().FieldByName("Federal").AsCurrency(), 30000);
    EXPECT_EQ(Text(form.Frame().RecNo), "ID # " + std::to_string(form.GetDataSet().FieldByName("Counter").AsInteger()));
    // QRect::bottom() is the last line inside the rectangle, so bottom + 1 means that the second
    // box begins directly under the first, with no gap or overlap.
    EXPECT_EQ(form.BoxWidget(1)->geometry().top(), form.BoxWidget(0)->geometry().bottom() + 1);
}

// Each box lies inside the band of its rows.
void FrameExpectBoxesInTheirRows(TTaxChild& form) {
    const FormDescription& description = form.Description();
    for (std::size_t i = 0; i < description.boxes.size(); ++i) {
        const Box& box = description.boxes[i];
        const Row& first = description.frame.rows[box.at.row];
        // A box that starts at row 2 and spans 3 rows ends with row 2 + 3 - 1 = 4.
        const Row& last = description.frame.rows[box.at.row + box.at.rows - 1];
        const QRect at = form.BoxWidget(i)->geometry();
        EXPECT_GE(at.top(), first.top) << box.caption;
        EXPECT_LE(at.bottom(), last.top + last.height - 1) << box.caption;
    }
}

TEST_F(TaxChildFrameTest, TheNecWindowLooksRight) {
    Start();
    OpenStateLists();
    // The client is filled in before the window opens, and Jane's return is added after it, so the
    // picture shows the header and the boxes with data.
    SetClient([](platform::TDataSet& c) {
        c.FieldByName("TaxYear").SetAsString("2024");
        c.FieldByName("TINType").SetAsString("EIN");
        c.FieldByName("TIN").SetAsString("271234567");
        c.FieldByName("Name1").SetAsString("ACME TOOLS INC");
        c.FieldByName("Street1").SetAsString("100 CAPITOL MALL");
        c.FieldByName("City").SetAsString("SACRAMENTO");
        c.FieldByName("State").SetAsString("CA");
        c.FieldByName("Zip").SetAsString("95814");
        c.FieldByName("CFSP").SetAsBoolean(true);
    });
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddJane(*form);
    EXPECT_EQ(form->size(), QSize(748, 487));
    // Like the yellow above, the colour has red in its lowest byte: 0xFF is red, and the two 0x80
    // bytes are green and blue.
    EXPECT_EQ(Panel(BoxCaptioned(*form, "3")).Color(), 0x008080FF); // RGB 255, 128, 128
    EXPECT_EQ(Panel(BoxCaptioned(*form, "PAYER'S name, street address, city, state, ZIP code, and telephone number"))
                  .width(),
              378);
    FrameExpectBoxesInTheirRows(*form);
    shell::testing::ExpectWindowLooksRight(*form, "TqlNEC");
}

TEST_F(TaxChildFrameTest, TheMiscWindowLooksRightInEachTaxYear) {
    Start();
    // The three years stand for the three boxes that can appear in the place of box 11, so each
    // look of the window gets its own picture.
    for (const char* year : {"2024", "2019", "2020"}) {
        SCOPED_TRACE(year);
        SetClient([&](platform::TDataSet& c) {
            c.FieldByName("TaxYear").SetAsString(year);
            c.FieldByName("TINType").SetAsString("EIN");
            c.FieldByName("TIN").SetAsString("271234567");
            c.FieldByName("Name1").SetAsString("ACME TOOLS INC");
            c.FieldByName("City").SetAsString("SACRAMENTO");
        });
        TTaxChild* form = Reopen(kFormMISC);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->size(), QSize(748, 487));
        FrameExpectBoxesInTheirRows(*form);
        // 2024 uses the plain name TqlMISC, and the other years are appended, as in TqlMISC2019.
        // The year is compared as a std::string because comparing the char pointers would compare
        // addresses instead of text.
        shell::testing::ExpectWindowLooksRight(*form, std::string("TqlMISC") + (year == std::string("2024") ? "" : year));
    }
}

} // namespace
} // namespace formkit::testing
