// Fixture of the range selection dialog's tests: a year database with the
// 1099-NEC and W-2G return tables of client 0001 filled with a few returns
// (the fields each form's description offers written out here, apart from
// the descriptions)
// names with " & " and with double quotes among them, the dialog made
// over the data module's work query, the fixture's recording main window
// and the test services, and the steps a person takes in it: choosing a
// field through the "Select Filter" pane, Retrieve, finding a value with
// the incremental search, the buttons, the popup's items, and Begin with
// its confirmation scripted.
#pragma once

#include "datamodel/string_resources.h"
#include "datamodel/table_writers.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/window/select_range_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {

// The fields the descriptions of the forms these tests open offer after
// "ID Number"; none for another name (compared with its case).
inline std::span<const RangeField> TestRangeFieldsOf(std::string_view formName) {
    static const std::map<std::string, std::vector<RangeField>, std::less<>> kLists = {
        {"1099-NEC",
         {kRangeAccount, RangeName1("Recipient's Name"), kRangeTin, kRangeNameControl, kRangeApartment, kRangeCity,
          kRangeState, kRangeZip, kRangeState1, kRangeState2, kRangeEmail, kRangeCreated, kRangeUpdated,
          kRangeTinResult}},
        {"W-2G",
         {{"Transaction", "Box5"}, RangeName1("Winner's Name"), {"Date Won", "Box2"}, {"Reportable Winnings", "Box1"},
          kRangeTin, kRangeNameControl, kRangeApartment, kRangeCity, kRangeState, kRangeZip,
          {"Reporting State", "Box13"}, kRangeCreated, kRangeUpdated, kRangeTinResult}},
        {"1095-B",
         {{"Control Number", "Control"}, {"Origin of Health Coverage Code", "OriginOfPolicy"},
          {"Last Name", "LastName"}, kRangeCity, kRangeState, kRangeZip,
          {"", "SponsorID", datamodel::kStrSponsorIdRangeCaption}, kRangeEmail, kRangeCreated, kRangeUpdated,
          {"Unique Record ID", "CorrectedRecordID"}}},
        {"3922",
         {kRangeAccount, RangeName1("Employee's Name"), kRangeTin, kRangeNameControl, kRangeApartment, kRangeCity,
          kRangeState, kRangeZip, kRangeEmail, kRangeCreated, kRangeUpdated}},
    };
    const auto found = kLists.find(formName);
    if (found == kLists.end()) return {};
    return found->second;
}

class SelectRangeDialogTest : public datamodel::testing::YearDatabaseTest {
protected:
    using Row = std::map<std::string, std::string>;

    static constexpr std::string_view kNecTable = "T0NE0001";
    static constexpr std::string_view kW2GTable = "T00W0001";
    static constexpr std::string_view kTitle = "Set \"Print\" Indicators (1099-NEC Client 0001)";

    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "0001");
        datamodel::CreateT00WTable(datamodel::kCurrentYearDatabaseName, "0001");
        dialog_ = std::make_unique<TfmSelectRangeDlg>(dm_->ZODWorkQuery(), mainWindow_, services_.Services(),
                                                      RangeCodesHelp{"/opt/quillory/QLTFP24.CHM",
                                                                     "~/opt/quillory~(Bad Installation)|Not installed",
                                                                     true});
    }
    void TearDown() override {
        dialog_.reset();
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    void AddRows(std::string_view tableName, const std::vector<Row>& rows) {
        zod::TZODTable& table = Table(std::string(tableName));
        table.Open();
        for (const Row& row : rows) {
            table.Append();
            for (const auto& [field, value] : row) table.FieldByName(field).SetAsString(value);
            table.Post();
        }
        table.Close();
    }

    // Five recipients: two in CA, names with " & " and with quotes.
    void AddNecReturns() {
        AddRows(kNecTable, {{{"Name1", "ANN LEE"}, {"State", "CA"}, {"TIN", "100000001"}},
                            {{"Name1", "BOB RAY"}, {"State", "NY"}, {"TIN", "100000002"}},
                            {{"Name1", "CARL & SONS"}, {"State", "PA"}, {"TIN", "100000003"}},
                            {{"Name1", "DAN \"DOC\" ROE"}, {"State", "CA"}, {"TIN", "100000004"}},
                            {{"Name1", "EVE"}, {"State", "TX"}, {"TIN", "100000005"}}});
    }
    void AddW2GReturns() {
        AddRows(kW2GTable, {{{"Name1", "ANN LEE"}, {"Box1", "600"}, {"Box5", "T1"}},
                            {{"Name1", "BOB RAY"}, {"Box1", "10.5"}, {"Box5", "T2"}},
                            {{"Name1", "CARL & SONS"}, {"Box1", "1200"}, {"Box5", "T3"}},
                            {{"Name1", "DAN"}, {"Box1", "600"}, {"Box5", "T4"}}});
    }

    // What the form window does before it shows the dialog, and the
    // dialog shown.
    void Open(std::string_view formName, std::string_view tableName, std::string_view filterField = "Counter") {
        dialog_->setWindowTitle(platform::ui::ToQString(kTitle));
        dialog_->SetFormType(formName, TestRangeFieldsOf(formName));
        dialog_->SetTableName(tableName);
        dialog_->SetFilterField(filterField);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    template <typename T>
    T& Child(std::string_view name) {
        T* child = dialog_->findChild<T*>(platform::ui::ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }
    void Click(std::string_view button) { QTest::mouseClick(&Child<QAbstractButton>(button), Qt::LeftButton); }

    // Drops the field list with a click on the "Select Filter" pane and
    // clicks the entry captioned `caption`.
    void ChooseField(std::string_view caption) {
        QComboBox& fields = Child<QComboBox>("cbFilters");
        const int item = fields.findText(platform::ui::ToQString(caption));
        ASSERT_GE(item, 0) << caption;
        QTest::mouseClick(&Child<QLabel>("paneSelectFilter"), Qt::LeftButton);
        QAbstractItemView* list = fields.view();
        ASSERT_TRUE(list->isVisible());
        const QRect entry = list->visualRect(fields.model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        ASSERT_EQ(fields.currentIndex(), item);
    }

    // Types `text` over the incremental search (Ctrl+A first, so that it
    // replaces what was typed before).
    void Find(std::string_view text) {
        QLineEdit& search = Child<QLineEdit>("wwIncrementalSearch1");
        ASSERT_TRUE(search.isEnabled());
        QTest::keyClick(&search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&search, platform::ui::ToQString(text));
    }

    // Begin, confirmed with `answer`; the confirmation must show `description`.
    void Begin(std::string_view description, platform::ui::DialogResult answer = platform::ui::DialogResult::Yes) {
        services_.dialogs.ExpectMessageBox(std::string(kTitle) + "\r\n\r\n" + std::string(description) +
                                               "\r\n\r\nOkay to proceed?",
                                           "Confirm", platform::ui::DialogButtons::YesNo,
                                           platform::ui::DialogIcon::Question, answer);
        Click("bOkay");
    }

    std::vector<std::string> GridTexts() {
        QAbstractItemModel& model = *Child<QTableView>("Grid").model();
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(platform::ui::FromQString(model.index(row, 0).data().toString()));
        return texts;
    }

    // The names of the rows of `tableName` whose Printed flag is set, in
    // the order of the table.
    std::vector<std::string> PrintedNames(std::string_view tableName) {
        zod::TZODTable& table = Table(std::string(tableName));
        table.Open();
        std::vector<std::string> names;
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName("Printed").AsBoolean()) names.push_back(table.FieldByName("Name1").AsString());
        table.Close();
        return names;
    }

    shell::testing::TestServices services_;
    std::unique_ptr<TfmSelectRangeDlg> dialog_;
};

} // namespace formkit::testing
