// The 1098-C window driven as a person does, and its FIRE file: a new
// return starts with every certification clear and no dates and posts
// without them; box 7 checked paints its box yellow with its warning and
// keeps it while the focus enters and leaves; a box 6c description longer
// than the box shows gives its whole text as the hint. The FIRE file of two
// donations is checked record by record and its payee records field by
// field against a position table written here from the 2024 Publication
// 1220 (Form 1098-C's payee record), read back into another client's
// table, and refused with the return named for negative gross proceeds.
#include "tests/efile/fire_layout_checker.h"
#include "tests/efile/fire_payee_positions.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/efile_options_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/written_files.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/efile/fire_file_step.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "formkit/window/tax_panel.h"
#include "forms/mortgage/f1098c_hooks.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/base/exception.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::f1098c_window_test {
namespace {

using forms::mortgage::k1098CDescription;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm1098C = 18;
constexpr int32_t kYellow = 0x0000FFFF;
const std::string kTable = std::string("T00X") + kClient;

class F1098cWindowTest : public EfileOptionsTest {
protected:
    TTaxChild& Choose1098C() {
        TTaxChild* form = Open(kForm1098C);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        auto* panel = editor != nullptr ? dynamic_cast<TTaxPanel*>(editor->parentWidget()) : nullptr;
        if (panel == nullptr) throw std::logic_error("no box " + std::string(field));
        return *panel;
    }
    // The mouse moved over the editor of `field`.
    static void MoveMouseOver(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), editor->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &move);
    }

    // The donee ACME (TIN 987654321) with the transmitter stored, the
    // state lists there and the 1098-C window open on `returns`.
    TTaxChild& OpenWith(const std::vector<ReturnValues>& returns) {
        Start();
        OpenStateLists();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        const std::map<std::string, std::string> values = {
            {"TaxYear", std::string(quillory::kTaxYear)},
            {"TIN", "987654321"},
            {"TINType", "EIN"},
            {"Name1", "ACME MISSION"},
            {"NameControl", "ACME"},
            {"Street1", "9 PIER RD"},
            {"City", "DAYTON"},
            {"State", "OH"},
            {"Zip", "45402"},
            {"TelephoneForQuestions", "(937) 555-0142"},
        };
        for (const auto& [column, value] : values) client.FieldByName(column).SetAsString(value);
        client.FieldByName("CorrectedReturns").SetAsBoolean(false);
        client.FieldByName("CFSP").SetAsBoolean(false);
        client.Post();
        MakeOptionsDialog();
        TTaxChild& form = Choose1098C();
        InsertStoredReturns(kTable, kClient, returns);
        form.ReturnTable().Refresh();
        form.GetDataSet().First();
        return form;
    }
    std::string WriteFire(TTaxChild& form) {
        const TfmSelectDrive& options = *options_;
        return WriteFireFile(FireFileInputs{
            .Form = form.Description(),
            .FormName = form.FormName(),
            .Returns = form.GetDataSet(),
            .Module = *dm_,
            .ClientId = kClient,
            .Choices = FireFileChoices{.ReportingYear = std::string(quillory::kTaxYear),
                                       .PriorYear = options.IsPriorYear(),
                                       .TestFile = options.IsTestFile(),
                                       .EfileState = {},
                                       .Folder = program_.IrsFolder,
                                       .FileType = 0,
                                       .IsExcluded = {}},
            .Services = efile::MagServices{dialogs_, *window_},
            .Dialogs = dialogs_,
        });
    }
};

TEST_F(F1098cWindowTest, ANewReturnPostsWithoutDatesAndBoxSevenStaysYellowWhileChecked) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose1098C();
    EXPECT_EQ(platform::ui::FromQString(form.windowTitle()), std::string("1098-C - ") + kClient);
    Click("sbNewRecipient");
    platform::TDataSet& record = form.GetDataSet();
    for (const char* flag : {"Box4a", "Box5a", "Box5b", "Box6a", "Box6c", "Box7"})
        EXPECT_FALSE(record.FieldByName(flag).AsBoolean()) << flag;
    for (const char* date : {"Box1", "Box4b"}) EXPECT_TRUE(record.FieldByName(date).IsNull()) << date;
    EXPECT_EQ(record.FieldByName("Box4c").AsCurrency(), 0);
    TypeIntoBox(form, "TIN", "412345678");
    TypeIntoBox(form, "Name1", "JANE DOE");
    TypeIntoBox(form, "Street", "1 MAIN ST");
    TypeIntoBox(form, "City", "DAYTON");
    TypeIntoBox(form, "State", "OH");
    TypeIntoBox(form, "Zip", "45402");
    TypeIntoBox(form, "Box3", "1xyza12345b678901");
    Click("sbOK");
    EXPECT_NO_THROW(dialogs_.Verify());
    ASSERT_EQ(record.RecordCount(), 1);
    EXPECT_TRUE(record.FieldByName("Box1").IsNull());
    EXPECT_EQ(record.FieldByName("Box3").AsString(), "1XYZA12345B678901");

    // Box 7 checked with the mouse: yellow with its warning, through the
    // focus entering and leaving it.
    TTaxPanel& box7 = PanelOf(form, "Box7");
    EXPECT_NE(box7.Color(), kYellow);
    auto* check = qobject_cast<QCheckBox*>(form.EditorOf("Box7"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(4, check->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(check->isChecked());
    EXPECT_EQ(box7.Color(), kYellow);
    EXPECT_EQ(shell::Hint(box7), forms::mortgage::kBox7Warning);
    form.EditorOf("Box6cDesc")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box7.Color(), kYellow);
    check->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box7.Color(), kYellow);

    // Box 6c's description: 52 characters show in the box, 53 as the hint.
    const std::string fiftyTwo(52, 'A');
    TypeIntoBox(form, "Box6cDesc", fiftyTwo);
    MoveMouseOver(form, "Box6cDesc");
    EXPECT_EQ(shell::Hint(*form.EditorOf("Box6cDesc")), "");
    TypeIntoBox(form, "Box6cDesc", fiftyTwo + "B");
    MoveMouseOver(form, "Box6cDesc");
    EXPECT_EQ(shell::Hint(*form.EditorOf("Box6cDesc")), fiftyTwo + "B|");
    shell::testing::ExpectWindowLooksRight(form, "f1098c_box7_checked");
    Click("sbOK");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(record.FieldByName("Box7").AsBoolean());
    EXPECT_EQ(box7.Color(), kYellow);

    // Unchecked: white again once the focus leaves.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(4, check->height() / 2));
    form.EditorOf("Box3")->setFocus();
    QApplication::processEvents();
    EXPECT_NE(box7.Color(), kYellow);
    EXPECT_EQ(shell::Hint(box7), "");
    dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    Click("sbCancel");
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(record.FieldByName("Box7").AsBoolean());
    EXPECT_EQ(box7.Color(), kYellow);
}

// ---- The FIRE file

// The payee record of Form 1098-C in the 2024 Publication 1220: the
// positions every payee record shares (fire_payee_positions.h), then the
// form's own.
using namespace qytest::fire_positions;
constexpr PubField kBlank508{"blank", 508, 38};
constexpr PubField kArmsLength{"transaction indicator", 546, 1};
constexpr PubField kImprovements{"transfer after improvements indicator", 547, 1};
constexpr PubField kNeedy{"transfer to needy individual indicator", 548, 1};
constexpr PubField kYear{"year of vehicle", 549, 4};
constexpr PubField kMake{"vehicle make", 553, 13};
constexpr PubField kModel{"vehicle model", 566, 22};
constexpr PubField kVin{"vehicle or other identification number", 588, 25};
constexpr PubField kDescription{"vehicle description", 613, 39};
constexpr PubField kContributed{"date of contribution", 652, 8};
constexpr PubField kGoods{"donee indicator (goods or services)", 660, 1};
constexpr PubField kReligious{"intangible religious benefits indicator", 661, 1};
constexpr PubField kLimit{"deduction $500 indicator", 662, 1};
constexpr PubField kOdometer{"odometer mileage", 663, 7};
constexpr PubField kSpecialData{"special data entries", 670, 53};
constexpr PubField kSold{"date of sale", 723, 8};
constexpr PubField kGoodsServices{"goods and services", 731, 16};
constexpr PubField kBlank747{"blank", 747, 2};
constexpr PubField kEnd{"blank or CR/LF", 749, 2};
// The payer record's type of return and amount codes.
constexpr PubField kTypeOfReturn{"type of return", 26, 2};
constexpr PubField kAmountCodes{"amount codes", 28, 18};

std::string Left(std::string text, int length) {
    text.resize(static_cast<std::size_t>(length), ' ');
    return text;
}
std::string Blank(const PubField& field) { return std::string(static_cast<std::size_t>(field.length), ' '); }
std::string Cents(int64_t cents) {
    const std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}
std::string FieldOf(const std::string& record, const PubField& field) {
    return record.substr(static_cast<std::size_t>(field.start - 1), static_cast<std::size_t>(field.length));
}

const std::string kImprovementsText = "NEW ENGINE AND TRANSMISSION FITTED IN MARCH";

std::vector<ReturnValues> Donations() {
    const ReturnValues common = {{"TINType", "SSN"}, {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"},
                                 {"Mag", "True"},    {"Void", "False"}, {"CorrectedG", "False"},
                                 {"CorrectedC", "False"}, {"Account", "ACCT-77"}};
    ReturnValues jane = common;
    for (const auto& [column, value] : ReturnValues{
             {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"NameControl", "DOE"}, {"Street", "1 MAIN ST"},
             {"Box1", "01/10/2024"}, {"Box2a", "987"}, {"Box2b", "2019"}, {"Box2c", "KESTREL"}, {"Box2d", "LX"},
             {"Box3", "1XYZA12345B678901"}, {"Box4a", "True"}, {"Box4b", "03/15/2024"}, {"Box4c", "2500.00"},
             {"Box5a", "False"}, {"Box5b", "True"}, {"Box5c", kImprovementsText}, {"Box6a", "False"},
             {"Box6b", "0.00"}, {"Box6c", "True"}, {"Box6cDesc", "MEALS AND A HAT FOR THE DONOR"},
             {"Box7", "True"}})
        jane[column] = value;
    ReturnValues john = common;
    for (const auto& [column, value] : ReturnValues{
             {"TIN", "512345678"}, {"Name1", "JOHN ROE"}, {"Street", "2 OAK AVE"}, {"Box2b", "2005"},
             {"Box2c", "HERON"}, {"Box3", "9ABC"}, {"Box4a", "False"}, {"Box4c", "0.00"}, {"Box5a", "True"},
             {"Box5b", "False"}, {"Box6a", "True"}, {"Box6b", "150.00"}, {"Box6c", "False"}, {"Box7", "False"}})
        john[column] = value;
    return {jane, john};
}

TEST_F(F1098cWindowTest, TheFireFileCarriesTheVehicleAtItsPublishedPositionsAndReadsBack) {
    TTaxChild& form = OpenWith(Donations());
    const std::string file = WriteFire(form);
    const std::string bytes = qytest::ReadFileBytes(file);
    EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
    ASSERT_EQ(bytes.size() % kRirideRecordLength, 0u);
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += kRirideRecordLength)
        records.push_back(bytes.substr(at, kRirideRecordLength));
    ASSERT_EQ(records.size(), 6u);
    std::string types;
    for (const std::string& record : records) types += record[0];
    EXPECT_EQ(types, "TABBCF");
    EXPECT_EQ(FieldOf(records[1], kTypeOfReturn), "X ");
    EXPECT_EQ(FieldOf(records[1], kAmountCodes), Left("46", kAmountCodes.length));

    const std::string year(quillory::kTaxYear);
    // The payee record of each donation, every field of the layout.
    const auto common = [&year](const char* tin, const char* name, const char* street) {
        std::vector<std::pair<PubField, std::string>> fields = {
            {kRecordType, "B"},       {kPaymentYear, year},          {kCorrected, " "},
            {kTinType, "2"},          {kTin, tin},                   {kAccount, Blank(kAccount)},
            {kOfficeCode, Blank(kOfficeCode)}, {kBlank45, Blank(kBlank45)}, {kBlank271, Blank(kBlank271)},
            {kForeign, " "},          {kName1, Left(name, 40)},      {kName2, Blank(kName2)},
            {kAddress, Left(street, 40)}, {kBlank408, Blank(kBlank408)}, {kCity, Left("DAYTON", 40)},
            {kState, "OH"},           {kZip, Left("45402", 9)},      {kBlank499, " "},
            {kBlank508, Blank(kBlank508)}, {kSpecialData, Blank(kSpecialData)}, {kBlank747, Blank(kBlank747)},
            {kEnd, "\r\n"}};
        for (int code = 1; code <= 18; ++code)
            if (code != 4 && code != 6) fields.emplace_back(Amount(code), Cents(0));
        return fields;
    };
    auto jane = common("412345678", "JANE DOE", "1 MAIN ST");
    for (auto& field : std::vector<std::pair<PubField, std::string>>{
             {kNameControl, "DOE "},
             {Amount(4), Cents(250000)},
             {Amount(6), Cents(0)},
             {kArmsLength, "1"},
             {kImprovements, " "},
             {kNeedy, "1"},
             {kYear, "2019"},
             {kMake, Left("KESTREL", 13)},
             {kModel, Left("LX", 22)},
             {kVin, Left("1XYZA12345B678901", 25)},
             {kDescription, kImprovementsText.substr(0, 39)},
             {kContributed, "20240110"},
             {kGoods, "2"},
             {kReligious, "1"},
             {kLimit, "1"},
             {kOdometer, "0000987"},
             {kSold, "20240315"},
             {kGoodsServices, "MEALS AND A HAT "}})
        jane.push_back(field);
    auto john = common("512345678", "JOHN ROE", "2 OAK AVE");
    for (auto& field : std::vector<std::pair<PubField, std::string>>{
             {kNameControl, Blank(kNameControl)},
             {Amount(4), Cents(0)},
             {Amount(6), Cents(15000)},
             {kArmsLength, " "},
             {kImprovements, "1"},
             {kNeedy, " "},
             {kYear, "2005"},
             {kMake, Left("HERON", 13)},
             {kModel, Blank(kModel)},
             {kVin, Left("9ABC", 25)},
             {kDescription, Blank(kDescription)},
             {kContributed, Blank(kContributed)},
             {kGoods, "1"},
             {kReligious, " "},
             {kLimit, " "},
             {kOdometer, Blank(kOdometer)},
             {kSold, Blank(kSold)},
             {kGoodsServices, Blank(kGoodsServices)}})
        john.push_back(field);
    const std::vector<std::pair<PubField, std::string>>* expected[] = {&jane, &john};
    for (std::size_t payee = 0; payee < 2; ++payee) {
        const std::string& record = records[2 + payee];
        int covered = 0;
        for (const auto& [field, text] : *expected[payee]) {
            EXPECT_EQ(FieldOf(record, field), text) << "payee " << payee + 1 << ": " << field.name << " at "
                                                    << field.start;
            covered += field.length;
        }
        // Every position of the record is in the table once (the sequence
        // number 500-507 aside).
        EXPECT_EQ(covered + 8, static_cast<int>(kRirideRecordLength)) << "payee " << payee + 1;
    }

    // Read back into another client's table: the vehicle, the flags and the
    // odometer with its zeros; box 5c as far as it was filed.
    datamodel::CreateT00XTable(datamodel::kCurrentYearDatabaseName, "OTHER");
    zod::TZODTable other;
    other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    other.SetTableName("T00XOTHER");
    other.Open();
    RirideRecordFile read(file);
    const RirideFiler filer{"987654321", "X"};
    EXPECT_EQ(CountRirideReturns(read, filer), (RirideCounts{1, 2}));
    EXPECT_EQ(StoreRirideReturns(read, RirideImportInputs{.Returns = other, .Form = k1098CDescription, .Filer = filer}),
              2);
    other.SetIndexName("IX_TIN");
    other.First();
    EXPECT_EQ(other.FieldByName("Box2a").AsString(), "0000987");
    EXPECT_EQ(platform::TrimStr(other.FieldByName("Box5c").AsString()), kImprovementsText.substr(0, 39));
    EXPECT_EQ(platform::TrimStr(other.FieldByName("Box3").AsString()), "1XYZA12345B678901");
    EXPECT_FALSE(other.FieldByName("Box6a").AsBoolean());
    EXPECT_TRUE(other.FieldByName("Box7").AsBoolean());
    EXPECT_EQ(other.FieldByName("Box4c").AsCurrency(), 25000000);
    EXPECT_EQ(other.FieldByName("Box6cDesc").AsString(), "MEALS AND A HAT");
    EXPECT_TRUE(platform::TrimStr(other.FieldByName("Account").AsString()).empty());
    other.Next();
    EXPECT_TRUE(other.FieldByName("Box6a").AsBoolean());
    EXPECT_EQ(platform::TrimStr(other.FieldByName("Box2a").AsString()), "");
    other.Close();
}

// F5 opens the search over the donations with the vehicle's columns: the
// number, the donor, the TIN, the make, model and year each in its own
// column (the table keeps them apart), the vehicle number, then the
// indicators; a donor is found by name and taken to editing.
TEST_F(F1098cWindowTest, TheSearchGridShowsEachDonationsVehicle) {
    TTaxChild& form = OpenWith(Donations());
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        answered = true;
        auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
        if (dialog == nullptr) modal->close();
        ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
        const QAbstractItemModel& grid = *dialog->Grid().model();
        std::vector<std::string> titles;
        for (int column = 0; column < grid.columnCount(); ++column)
            titles.push_back(platform::ui::FromQString(grid.headerData(column, Qt::Horizontal).toString()));
        EXPECT_EQ(titles, (std::vector<std::string>{"ID #", "Donor's Name", "Taxpayer ID", "Make", "Model", "Year",
                                                    "Vehicle ID", "Void", "Efile", "1096", "Printed"}));
        // Each donation's vehicle in its row, whatever the sort order.
        std::vector<std::string> rows;
        for (int row = 0; row < grid.rowCount(); ++row) {
            std::string cells;
            for (int column = 1; column < 7; ++column)
                cells += platform::ui::FromQString(grid.index(row, column).data().toString()) + "|";
            rows.push_back(cells);
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<std::string>{"JANE DOE|412345678|KESTREL|LX|2019|1XYZA12345B678901|",
                                                  "JOHN ROE|512345678|HERON||2005|9ABC|"}));
        const auto& selector = *dialog->findChild<QComboBox*>(QStringLiteral("IndexSelector"));
        EXPECT_EQ(platform::ui::FromQString(selector.itemText(0)), "Donor's Name");
        shell::testing::ExpectWindowLooksRight(*dialog, "f1098c_locate");
        QTest::mouseClick(&dialog->EditButton(), Qt::LeftButton);
    });
    QWidget* nameBox = form.EditorOf("Name1");
    nameBox->setFocus();
    QTest::keyClick(nameBox, Qt::Key_F5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(form.GetDataSet().State(), platform::dsEdit);
    form.GetDataSet().Cancel();
}

TEST_F(F1098cWindowTest, NegativeGrossProceedsStopTheRunNamingTheReturnAndTheBox) {
    std::vector<ReturnValues> donations = Donations();
    donations[1]["Box4c"] = "-1.00";
    TTaxChild& form = OpenWith(donations);
    dialogs_.ExpectMessageBox("ID # 2: the amount in \"4c Gross proceeds from sale\" is negative.\r\n\r\nNegative amounts cannot be "
                              "reported. Correct the return and run Electronic Reporting again.",
                              "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(WriteFire(form), platform::EAbort);
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing::f1098c_window_test
