// Corrections of a correction client from its source filer's returns, in
// the 1099-NEC window of a real main window: the locate dialog as each
// mode shows it (a picture of each), the errors of a missing or empty
// source table, Type 1 (CORR(G) into the record being inserted), Type 2
// answered Yes (the identifying record posted, the correcting one left
// unposted) and No (exactly one record posted), and mode 1's OK (CORR(C)).
// The dialog is driven as a person does: a name typed into its search box,
// its buttons clicked, every message box scripted.
#include "formkit/window/original_returns.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "formkit/window/fetch_dialog.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kSource = "SRC";
constexpr const char* kSourceTable = "T0NESRC";
constexpr const char* kTargetTable = "T0NEACME";

class OriginalReturnsTest : public TaxChildTest {
protected:
    // ACME as the correction client of `sourceId`, whose 1099-NEC table
    // holds `originals` (no table at all when `withTable` is false), and
    // ACME's 1099-NEC window.
    TTaxChild& OpenCorrectionClient(std::string_view sourceId, const std::vector<ReturnValues>& originals,
                                    bool withTable = true) {
        Start();
        zod::TZODTable& client = dm_->Client();
        client.First();
        client.Edit();
        client.FieldByName("CorrectedReturns").SetAsBoolean(true);
        client.FieldByName("SourceId").SetAsString(std::string(sourceId));
        client.Post();
        if (withTable) {
            datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, sourceId);
            InsertStoredReturns("T0NE" + std::string(sourceId), sourceId, originals);
        }
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        return *form;
    }

    // Two filed returns of the source filer, printed, with their amounts.
    static std::vector<ReturnValues> TwoOriginals() {
        return {
            {{"TINType", "EIN"}, {"TIN", "111111111"}, {"Name1", "ALPHA LLC"}, {"Street", "1 A ST"},
             {"State", "CA"}, {"Nonemployee", "100.00"}, {"Printed", "True"}, {"RGuid", "ALPHAGUID"}},
            {{"TINType", "SSN"}, {"TIN", "222222222"}, {"Name1", "BETA SMITH"}, {"Name2", "DBA BETA"},
             {"Street", "2 B ST"}, {"State", "NY"}, {"Nonemployee", "2500.50"}, {"Printed", "True"},
             {"Mag", "False"}, {"RGuid", "BETAGUID"}, {"CreateDay", ""}},
        };
    }

    // A run of the dialog that chooses to search by name, types `name`
    // into its search box, keeps its picture as `picture` and clicks
    // `button`.
    static FetchDialogRun TypeAndClick(const QString& name, std::function<QPushButton&(TFetchDialog&)> button,
                                       std::string picture = {}) {
        return [name, button = std::move(button), picture](TFetchDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // The second choice, from the top of the list.
            QTest::keyClick(&dialog.SearchBy(), Qt::Key_Home);
            QTest::keyClick(&dialog.SearchBy(), Qt::Key_Down);
            EXPECT_EQ(dialog.SearchBy().currentText(), QStringLiteral("Name"));
            QTest::keyClicks(&dialog.SearchEdit(), name);
            if (!picture.empty()) shell::testing::ExpectWindowLooksRight(dialog, picture);
            QTest::mouseClick(&button(dialog), Qt::LeftButton);
            return dialog.result();
        };
    }

    static std::string Text(const platform::TDataSet& returns, const char* field) {
        return returns.FieldByName(field).AsString();
    }
    static bool Flag(const platform::TDataSet& returns, const char* field) {
        const platform::TField& value = returns.FieldByName(field);
        return !value.IsNull() && value.AsBoolean();
    }
};

TEST_F(OriginalReturnsTest, EachModeShowsItsOwnButtons) {
    struct Case {
        OriginalReturnMode mode;
        bool typeButtons;
        const char* picture;
    };
    const Case cases[] = {
        {OriginalReturnMode::CorrectedG, true, "original_returns_type_buttons"},
        {OriginalReturnMode::CorrectedC, false, "original_returns_ok_cancel"},
    };
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::unique_ptr<OriginalReturnLocator> locator = OpenOriginalReturns(form, c.mode);
        TFetchDialog& dialog = locator->Dialog();
        dialog.show();
        shell::testing::ExpectWindowLooksRight(dialog, c.picture);
        EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), "Locate the return to be corrected...");
        EXPECT_EQ(dialog.UserButton1().isVisible(), c.typeButtons);
        EXPECT_EQ(dialog.UserButton2().isVisible(), c.typeButtons);
        EXPECT_EQ(dialog.OkButton().isVisible(), !c.typeButtons);
        EXPECT_EQ(dialog.CancelButton().isVisible(), !c.typeButtons);
        if (c.typeButtons) {
            EXPECT_EQ(platform::ui::FromQString(dialog.UserButton1().text()), "Type 1");
            EXPECT_EQ(platform::ui::FromQString(dialog.UserButton2().text()), "Type 2");
        }
        EXPECT_EQ(dialog.Grid().model()->rowCount(), 2);
        EXPECT_EQ(platform::ui::FromQString(dialog.Grid().model()->headerData(2, Qt::Horizontal).toString()),
                  "Name Control");
        EXPECT_TRUE(dialog.SearchEdit().toolTip().isEmpty());
        dialog.reject();
    }
    // The window's current index became the locate index.
    EXPECT_EQ(form.Fields().FetchIndex, form.ReturnTable().GetIndexName());
    // A search field chosen is kept as the locate index.
    const std::unique_ptr<OriginalReturnLocator> locator = OpenOriginalReturns(form, OriginalReturnMode::CorrectedC);
    locator->Dialog().show();
    QTest::keyClicks(&locator->Dialog().SearchBy(), QStringLiteral("Tax"));
    EXPECT_EQ(form.Fields().FetchIndex, "IX_TIN");
    QTest::keyClicks(&locator->Dialog().SearchEdit(), QStringLiteral("2"));
    locator->Dialog().PositionOnChoice();
    EXPECT_EQ(locator->Originals().FieldByName("Name1").AsString(), "BETA SMITH");
}

TEST_F(OriginalReturnsTest, AMissingOrEmptySourceTableEndsWithItsError) {
    struct Case {
        const char* name;
        const char* sourceId;
        const char* error;
    };
    const Case cases[] = {
        {"no table", "NOPE", "Original 1099-NEC forms do not exist for source filer NOPE."},
        {"no source filer", "", "Original 1099-NEC forms do not exist for source filer ."},
        {"empty table", "EMPTY", "Source table\r\r1099-NEC (for client \"EMPTY\")\r\ris empty."},
    };
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "EMPTY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& client = dm_->Client();
        client.First();
        client.Edit();
        client.FieldByName("SourceId").SetAsString(c.sourceId);
        client.Post();
        dialogs_.ExpectMessageBox(c.error, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        EXPECT_THROW(LocateOriginalReturn(form, OriginalReturnMode::CorrectedG), platform::EAbort);
        EXPECT_EQ(StoredReturnCount(kTargetTable), 0);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    }
}

TEST_F(OriginalReturnsTest, TypeOneCopiesTheLocatedOriginalAsCorrGIntoTheNewRecord) {
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    platform::TDataSet& returns = form.GetDataSet();
    const std::string ownGuid = Text(returns, "RGuid");
    ASSERT_EQ(returns.State(), platform::dsInsert);

    EXPECT_TRUE(LocateOriginalReturn(form, OriginalReturnMode::CorrectedG,
                                     TypeAndClick(QStringLiteral("BE"),
                                                  [](TFetchDialog& d) -> QPushButton& { return d.UserButton1(); })));

    // The record is still being inserted, now a copy of BETA SMITH.
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(Text(returns, "Name1"), "BETA SMITH");
    EXPECT_EQ(Text(returns, "Name2"), "DBA BETA");
    EXPECT_EQ(Text(returns, "Nonemployee"), "2500.5");
    EXPECT_EQ(Text(returns, "Id"), "ACME");
    EXPECT_TRUE(Flag(returns, "CorrectedG"));
    EXPECT_FALSE(Flag(returns, "CorrectedC"));
    // Never from the original: the printed, summary and e-file marks and
    // the GUID keep the new record's own values.
    EXPECT_FALSE(Flag(returns, "Printed"));
    EXPECT_TRUE(Flag(returns, "Mag"));
    EXPECT_EQ(Text(returns, "RGuid"), ownGuid);
    EXPECT_EQ(form.Fields().TinMatchKey, "SSN222222222BETA SMITH");
    returns.Cancel();
}

TEST_F(OriginalReturnsTest, TypeTwoAnsweredYesPostsTheIdentifyingRecordAndLeavesTheCorrection) {
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    dialogs_.ExpectMessageBox(kIdentifyingCreatedText, kTwoTransactionCaption, DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox(kCorrectionCreatedText, kTwoTransactionCaption, DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    EXPECT_TRUE(LocateOriginalReturn(form, OriginalReturnMode::CorrectedG,
                                     TypeAndClick(QStringLiteral("AL"),
                                                  [](TFetchDialog& d) -> QPushButton& { return d.UserButton2(); },
                                                  "original_returns_type2_search")));

    // The correcting record: a full copy with CORR(C), not posted.
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(Text(returns, "Name1"), "ALPHA LLC");
    EXPECT_EQ(Text(returns, "Nonemployee"), "100");
    EXPECT_FALSE(Flag(returns, "CorrectedG"));
    EXPECT_TRUE(Flag(returns, "CorrectedC"));
    const std::string correctingGuid = Text(returns, "RGuid");
    returns.Cancel();

    // The identifying record: names and dates only, CORR(G), posted.
    ASSERT_EQ(StoredReturnCount(kTargetTable), 1);
    returns.First();
    EXPECT_EQ(Text(returns, "Name1"), "ALPHA LLC");
    EXPECT_EQ(Text(returns, "TIN"), "111111111");
    EXPECT_EQ(Text(returns, "Street"), "1 A ST");
    const std::string amount = Text(returns, "Nonemployee");
    EXPECT_TRUE(amount.empty() || amount == "0") << amount;
    EXPECT_TRUE(Flag(returns, "CorrectedG"));
    EXPECT_FALSE(Flag(returns, "CorrectedC"));
    EXPECT_EQ(Text(returns, "Id"), "ACME");
    // Neither record took the original's GUID, nor share one.
    EXPECT_NE(Text(returns, "RGuid"), "ALPHAGUID");
    EXPECT_NE(correctingGuid, "ALPHAGUID");
    EXPECT_NE(Text(returns, "RGuid"), correctingGuid);
}

TEST_F(OriginalReturnsTest, TypeTwoAnsweredNoLeavesExactlyOnePostedRecord) {
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    dialogs_.ExpectMessageBox(kIdentifyingCreatedText, kTwoTransactionCaption, DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::No);
    dialogs_.ExpectMessageBox(kCorrectionNotCreatedText, kTwoTransactionCaption, DialogButtons::Ok,
                              DialogIcon::Warning, DialogResult::Ok);
    EXPECT_TRUE(LocateOriginalReturn(form, OriginalReturnMode::CorrectedG,
                                     TypeAndClick(QStringLiteral("BETA"),
                                                  [](TFetchDialog& d) -> QPushButton& { return d.UserButton2(); })));
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturnCount(kTargetTable), 1);
    EXPECT_EQ(Text(returns, "Name1"), "BETA SMITH");
    EXPECT_TRUE(Flag(returns, "CorrectedG"));
    EXPECT_EQ(form.Fields().TinMatchKey, "SSN222222222BETA SMITH");
}

TEST_F(OriginalReturnsTest, ModeOneCopiesAsCorrCOnOkAndNothingOnCancel) {
    TTaxChild& form = OpenCorrectionClient(kSource, TwoOriginals());
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    platform::TDataSet& returns = form.GetDataSet();

    EXPECT_FALSE(LocateOriginalReturn(form, OriginalReturnMode::CorrectedC,
                                      TypeAndClick(QStringLiteral("BE"),
                                                   [](TFetchDialog& d) -> QPushButton& { return d.CancelButton(); })));
    EXPECT_EQ(Text(returns, "Name1"), "");

    EXPECT_TRUE(LocateOriginalReturn(form, OriginalReturnMode::CorrectedC,
                                     TypeAndClick(QStringLiteral("BE"),
                                                  [](TFetchDialog& d) -> QPushButton& { return d.OkButton(); })));
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(Text(returns, "Name1"), "BETA SMITH");
    EXPECT_FALSE(Flag(returns, "CorrectedG"));
    EXPECT_TRUE(Flag(returns, "CorrectedC"));
    returns.Cancel();
    EXPECT_EQ(StoredReturnCount(kSourceTable), 2);
}

} // namespace
} // namespace formkit::testing
