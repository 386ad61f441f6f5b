// Tests of the "Receipt ID" dialog driven as a person drives it, over a
// real year database with client C001 active and a log of transmissions
// of several clients, forms, years, statuses and filing modes: which
// receipt IDs are offered and in what order, Select without a choice, the
// earlier form-data file and cross-reference file of a choice, Cancel,
// the choice kept over a reload, a client id the query must bind, the
// earlier payer read from the chosen file, and a picture of the dialog.
#include "forms/aca/receipt_id_dialog.h"

#include "tests/forms/aca/aca_dialog_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

using platform::ui::FromQString;

struct LoggedTransmission {
    std::string_view Id, TaxYear, FormType, Folder, File, FType, TStatus, ReceiptId;
};

// C001's log: only its accepted (A or E) production 1094/1095C rows of 2024
// are offered.
const LoggedTransmission kLog[] = {
    {"C001", "2024", "1094/1095C", "/air/", "first.xml", "P", "A", "1094C-24-00000030"},
    {"C001", "2024", "1094/1095C", "/air/", "second.xml", "P", "E", "1094C-24-00000010"},
    {"C001", "2024", "1094/1095C", "/air/old/", "third.xml", "P", "A", "1094C-24-00000020"},
    {"C001", "2024", "1094/1095C", "/air/", "rejected.xml", "P", "R", "1094C-24-00000040"},
    {"C001", "2024", "1094/1095C", "/air/", "test.xml", "T", "A", "1094C-24-00000050"},
    {"C001", "2023", "1094/1095C", "/air/", "lastyear.xml", "P", "A", "1094C-23-00000060"},
    {"C001", "2024", "1094/1095B", "/air/", "formb.xml", "P", "A", "1094B-24-00000070"},
    {"C002", "2024", "1094/1095C", "/air/", "other.xml", "P", "A", "1094C-24-00000080"},
    {"C\"1", "2024", "1094/1095C", "/air/", "quoted.xml", "P", "A", "1094C-24-00000090"},
};

class ReceiptIdDialogTest : public forms::aca::testing::AcaDialogTest<TfmReceiptID> {
protected:
    std::unique_ptr<TfmReceiptID> MakeDialog(shell::TqlMain&) override {
        return std::make_unique<TfmReceiptID>(*dm_, program_, dialogs_);
    }
    void SetUp() override {
        AcaDialogTest::SetUp();
        zod::TZODTable& table = dm_->Transmissions();
        if (!table.Active()) table.Open();
        for (const LoggedTransmission& row : kLog) {
            table.Append();
            table.FieldByName("Id").SetAsString(row.Id);
            table.FieldByName("TaxYear").SetAsString(row.TaxYear);
            table.FieldByName("FormType").SetAsString(row.FormType);
            table.FieldByName("FilePath").SetAsString(row.Folder);
            table.FieldByName("FileSpec").SetAsString(row.File);
            table.FieldByName("FType").SetAsString(row.FType);
            table.FieldByName("TStatus").SetAsString(row.TStatus);
            table.FieldByName("ReceiptID").SetAsString(row.ReceiptId);
            table.Post();
        }
        table.Close();
        PositionClient(forms::aca::testing::kAcaClient);
    }
    void Open(std::string_view formType = "1094/1095C") {
        dialog_->SetFormType(formType);
        Show();
    }
    QComboBox& List() { return Child<QComboBox>("cbReceiptID"); }
    std::vector<std::string> Listed() {
        std::vector<std::string> items;
        for (int row = 0; row < List().count(); ++row) items.push_back(FromQString(List().itemText(row)));
        return items;
    }
    void Choose(std::string_view receiptId) {
        QComboBox& list = List();
        QTest::mouseClick(&list, Qt::LeftButton);
        QTest::keyClick(&list, Qt::Key_Escape);
        list.setCurrentIndex(list.findText(platform::ui::ToQString(receiptId)));
        ASSERT_GE(list.currentIndex(), 0) << receiptId;
    }
};

TEST_F(ReceiptIdDialogTest, OffersTheClientsAcceptedProductionTransmissionsOfTheFormAndYearSorted) {
    Open();
    EXPECT_EQ(FromQString(dialog_->windowTitle()), "1094/1095C");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1094C-24-00000010", "1094C-24-00000020", "1094C-24-00000030"}));
    EXPECT_EQ(List().currentIndex(), -1);
    EXPECT_TRUE(shell::testing::SaveWindowPicture(*dialog_, "ReceiptID").size() > 0);
    Click("btnCancel");

    Open("1094/1095B");
    EXPECT_EQ(Listed(), std::vector<std::string>{"1094B-24-00000070"});
    Click("btnCancel");

    // A client id the statement could not hold as text of its own.
    program_.ActiveClientID = "C\"1";
    auto values = forms::aca::testing::kAcaClientRow;
    values["Id"] = "C\"1";
    AddClient(values);
    Open();
    EXPECT_EQ(Listed(), std::vector<std::string>{"1094C-24-00000090"});
    Click("btnCancel");
}

TEST_F(ReceiptIdDialogTest, SelectNeedsAChoiceAndFindsTheEarlierFiles) {
    Open();
    ExpectError("A Receipt ID is required!");
    Click("btnOK");
    EXPECT_TRUE(dialog_->isVisible());

    struct Case {
        const char* receipt;
        const char* file;
        const char* xref;
    };
    const Case cases[] = {
        {"1094C-24-00000020", "/air/old/third.xml", "/air/old/1094C-24-00000020.csv"},
        {"1094C-24-00000010", "/air/second.xml", "/air/1094C-24-00000010.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receipt);
        if (!dialog_->isVisible()) Open();
        Choose(c.receipt);
        Click("btnOK");
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        EXPECT_EQ(dialog_->ReceiptId(), c.receipt);
        EXPECT_EQ(dialog_->ReceiptFile(), c.file);
        EXPECT_EQ(dialog_->XrefFile(), c.xref);
    }

    // The choice stays chosen when the list is loaded again; Cancel
    // forgets it.
    Open();
    EXPECT_EQ(FromQString(List().currentText()), "1094C-24-00000010");
    Click("btRefreshList");
    EXPECT_EQ(FromQString(List().currentText()), "");
    List().hidePopup();
    Click("btnCancel");
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(dialog_->ReceiptId(), "");
    EXPECT_EQ(dialog_->ReceiptFile(), "");
    EXPECT_EQ(dialog_->XrefFile(), "");
}

TEST_F(ReceiptIdDialogTest, TheEarlierPayerIsReadFromTheChosenFile) {
    const std::filesystem::path folder = dataFolder_.Path() / "earlier";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "earlier.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<n1:Form109495CTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
           "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
           "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage\">\r\n"
           "<Form1094CUpstreamDetail recordType=\"String\" lineNum=\"0\">\r\n"
           "<EmployerInformationGrp>\r\n<BusinessName>\r\n"
           "<BusinessNameLine1Txt>HARBOR FOODS INC</BusinessNameLine1Txt>\r\n"
           "<BusinessNameLine2Txt>EAST</BusinessNameLine2Txt>\r\n</BusinessName>\r\n"
           "<irs:EmployerEIN>012345678</irs:EmployerEIN>\r\n</EmployerInformationGrp>\r\n"
           "</Form1094CUpstreamDetail>\r\n</n1:Form109495CTransmittalUpstream>\r\n";
    zod::TZODTable& table = dm_->Transmissions();
    table.Open();
    table.Append();
    for (const auto& [column, value] : std::map<std::string, std::string>{
             {"Id", "C001"}, {"TaxYear", "2024"}, {"FormType", "1094/1095C"}, {"FilePath", folder.string() + "/"},
             {"FileSpec", "earlier.xml"}, {"FType", "P"}, {"TStatus", "A"}, {"ReceiptID", "1094C-24-00000099"}})
        table.FieldByName(column).SetAsString(value);
    table.Post();
    table.Close();

    Open();
    Choose("1094C-24-00000099");
    Click("btnOK");
    const efile::TCorrectedSubmissionInfoGrp info = dialog_->ReadCorrectedSubmissionInfo();
    EXPECT_EQ(info.PayerNameLine1, "HARBOR FOODS INC");
    EXPECT_EQ(info.PayerNameLine2, "EAST");
    EXPECT_EQ(info.PayerTIN, "012345678");
}

} // namespace
} // namespace formkit
