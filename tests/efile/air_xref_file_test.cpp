// The XREF file of an AIR transmission byte for byte against files worked
// out by hand: an accepted transmission gives a line per 1095 record; an
// acknowledgement with two errors for record 5 and one for record 9 gives
// three lines under eight columns (nine, DOB third, for 1095-B); where the
// SSN and the birth date stand by tax year; CSV quoting; errors of unknown
// record IDs listed after the save; the commands' prompts, and files of
// another kind or no XML refused with nothing written.
#include "efile/air_xref_file.h"

#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/xml/xml_reader.h"
#include "tests/efile/air_ack_fixtures.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace efile::air_testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

struct XrefPerson {
    std::string RecordId;
    std::string First, Middle, Last, Suffix;
    std::string Tin;
    std::string BirthDate;
};

// Three people: records 4, 5 and 9.
const std::vector<XrefPerson>& People() {
    static const std::vector<XrefPerson> people = {
        {"4", "JANE", "", "DOE", "", "412345678", "1980-01-02"},
        {"5", "JOHN", "ANN MARIE", "O'NEIL", "JR", "512345678", "1975-12-31"},
        {"9", "TOM", "", "LEE", "", "", "2001-07-04"},
    };
    return people;
}

std::string NameGroup(const XrefPerson& p, const char* group) {
    std::string xml = std::string("<") + group + "><PersonFirstNm>" + p.First + "</PersonFirstNm>";
    if (!p.Middle.empty()) xml += "<PersonMiddleNm>" + p.Middle + "</PersonMiddleNm>";
    xml += "<PersonLastNm>" + p.Last + "</PersonLastNm>";
    if (!p.Suffix.empty()) xml += "<SuffixNm>" + p.Suffix + "</SuffixNm>";
    return xml + "</" + group + ">";
}

// A 1094-C/1095-C form-data document with `people` (as the writer nests
// the 1095 records in the 1094 detail); the header elements come first.
std::string FormDataC(const std::vector<XrefPerson>& people, bool withHeader = true) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<n1:Form109495CTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
        "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
        "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage\">"
        "<Form1094CUpstreamDetail>";
    if (withHeader) xml += "<SubmissionId>1</SubmissionId><TaxYr>2024</TaxYr>";
    for (const XrefPerson& p : people) {
        xml += "<Form1095CUpstreamDetail><RecordId>" + p.RecordId + "</RecordId><TaxYr>2024</TaxYr><EmployeeInfoGrp>" +
               NameGroup(p, "OtherCompletePersonName");
        if (!p.Tin.empty()) xml += "<irs:SSN>" + p.Tin + "</irs:SSN>";
        xml += "</EmployeeInfoGrp></Form1095CUpstreamDetail>";
    }
    return xml + "</Form1094CUpstreamDetail></n1:Form109495CTransmittalUpstream>";
}

// The same people on 1095-B of TY2024: TIN and BirthDt without prefix.
std::string FormDataB(const std::vector<XrefPerson>& people) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<n1:Form109495BTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
        "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
        "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage\">"
        "<Form1094BUpstreamDetail><SubmissionId>1</SubmissionId><TaxYr>2024</TaxYr>";
    for (const XrefPerson& p : people) {
        xml += "<Form1095BUpstreamDetail><RecordId>" + p.RecordId + "</RecordId><ResponsibleIndividualGrp>" +
               NameGroup(p, "ResponsibleIndividualName");
        if (!p.Tin.empty()) xml += "<TIN>" + p.Tin + "</TIN>";
        xml += "<BirthDt>" + p.BirthDate + "</BirthDt></ResponsibleIndividualGrp></Form1095BUpstreamDetail>";
    }
    return xml + "</Form1094BUpstreamDetail></n1:Form109495BTransmittalUpstream>";
}

// Two errors for record 5 and one for record 9, the record 9 one first,
// and one for record 7, which the transmittal does not hold.
AirAcknowledgement ErrorsFor5And9() {
    return ReadAirAcknowledgement(AckDocument({
        {AckUrid(9), "", "AIRMF3005", std::nullopt, "/Form1095CUpstreamDetail[3]/EmployeeInfoGrp"},
        {AckUrid(5), "", "AIRSH100", std::nullopt, "Form1095CUpstreamDetail[2]"},
        {AckUrid(7), "", "AIRMF3002", std::nullopt, std::nullopt},
        {AckUrid(5), "", "AIRMF3020", std::nullopt, std::nullopt},
    }));
}

std::string XrefJoined(const std::vector<std::string>& lines) { return XrefFileText(lines); }

TEST(AirXrefFileTest, AcceptedTransmissionHasALinePerRecord) {
    const AirXrefContent xref = BuildAirXref(FormDataC(People()), kAckReceipt, "2024", {});
    EXPECT_EQ(xref.Form, 'C');
    EXPECT_EQ(XrefJoined(xref.Lines),
              "\"Unique Record ID\",SSN,First,M,Last,Suffix\r\n"
              "1094C-24-00012345|1|4,412-34-5678,JANE,,DOE,\r\n"
              "1094C-24-00012345|1|5,512-34-5678,JOHN,\"ANN MARIE\",O'NEIL,JR\r\n"
              "1094C-24-00012345|1|9,,TOM,,LEE,\r\n");
    EXPECT_TRUE(xref.UnknownRecordErrors.empty());
}

TEST(AirXrefFileTest, RecordErrorsGiveALinePerErrorUnderEightColumns) {
    const AirXrefContent xref = BuildAirXref(FormDataC(People()), kAckReceipt, "2024", ErrorsFor5And9());
    EXPECT_EQ(XrefJoined(xref.Lines),
              "\"Unique Record ID\",SSN,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"\r\n"
              "1094C-24-00012345|1|5,512-34-5678,JOHN,\"ANN MARIE\",O'NEIL,JR,\"AIRSH100 [2]\",1\r\n"
              "1094C-24-00012345|1|5,512-34-5678,JOHN,\"ANN MARIE\",O'NEIL,JR,AIRMF3020,2\r\n"
              "1094C-24-00012345|1|9,,TOM,,LEE,,\"AIRMF3005 [3]\",1\r\n");
    EXPECT_EQ(xref.UnknownRecordErrors, std::vector<std::string>{"1094C-24-00012345|1|7: AIRMF3002"});
}

TEST(AirXrefFileTest, Form1095BHasNineColumnsWithDobThird) {
    const AirXrefContent accepted = BuildAirXref(FormDataB(People()), kAckReceipt, "2024", {});
    EXPECT_EQ(accepted.Form, 'B');
    EXPECT_EQ(XrefJoined(accepted.Lines),
              "\"Unique Record ID\",SSN,DOB,First,M,Last,Suffix\r\n"
              "1094C-24-00012345|1|4,412-34-5678,1980-01-02,JANE,,DOE,\r\n"
              "1094C-24-00012345|1|5,512-34-5678,1975-12-31,JOHN,\"ANN MARIE\",O'NEIL,JR\r\n"
              "1094C-24-00012345|1|9,,2001-07-04,TOM,,LEE,\r\n");
    const AirXrefContent errors = BuildAirXref(FormDataB(People()), kAckReceipt, "2024", ErrorsFor5And9());
    EXPECT_EQ(XrefJoined(errors.Lines),
              "\"Unique Record ID\",SSN,DOB,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"\r\n"
              "1094C-24-00012345|1|5,512-34-5678,1975-12-31,JOHN,\"ANN MARIE\",O'NEIL,JR,\"AIRSH100 [2]\",1\r\n"
              "1094C-24-00012345|1|5,512-34-5678,1975-12-31,JOHN,\"ANN MARIE\",O'NEIL,JR,AIRMF3020,2\r\n"
              "1094C-24-00012345|1|9,,2001-07-04,TOM,,LEE,,\"AIRMF3005 [3]\",1\r\n");
}

// A 1095-B person carrying every place a TIN or birth date may stand: the
// tax year decides which one is read.
TEST(AirXrefFileTest, TaxYearDecidesWhereTheTinAndBirthDateStand) {
    const std::string xml =
        "<n1:Form109495BTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
        "xmlns:irs=\"urn:us:gov:treasury:irs:common\" xmlns:n1=\"urn:x\"><Form1094BUpstreamDetail>"
        "<Form1095BUpstreamDetail><RecordId>1</RecordId><ResponsibleIndividualGrp>"
        "<ResponsibleIndividualName><PersonFirstNm>A</PersonFirstNm><PersonLastNm>B</PersonLastNm>"
        "</ResponsibleIndividualName><irs:SSN>111111111</irs:SSN><irs:TIN>222222222</irs:TIN>"
        "<TIN>333333333</TIN><irs:BirthDt>2001-01-01</irs:BirthDt><BirthDt>2002-02-02</BirthDt>"
        "</ResponsibleIndividualGrp></Form1095BUpstreamDetail></Form1094BUpstreamDetail>"
        "</n1:Form109495BTransmittalUpstream>";
    struct XrefYearCase {
        const char* year;
        const char* line;
    };
    for (const XrefYearCase& c : {XrefYearCase{"2014", "R|1|1,111-11-1111,,A,,B,"},
                              XrefYearCase{"2015", "R|1|1,111-11-1111,2001-01-01,A,,B,"},
                              XrefYearCase{"2016", "R|1|1,111-11-1111,2002-02-02,A,,B,"},
                              XrefYearCase{"2017", "R|1|1,222-22-2222,2002-02-02,A,,B,"},
                              XrefYearCase{"2018", "R|1|1,222-22-2222,2002-02-02,A,,B,"},
                              XrefYearCase{"2019", "R|1|1,333-33-3333,2002-02-02,A,,B,"},
                              XrefYearCase{"2020", "R|1|1,333-33-3333,2002-02-02,A,,B,"}}) {
        const AirXrefContent xref = BuildAirXref(xml, "R", c.year, {});
        ASSERT_EQ(xref.Lines.size(), 2u) << c.year;
        EXPECT_EQ(xref.Lines[1], c.line) << c.year;
    }
}

TEST(AirXrefFileTest, FieldsAreQuotedWhenTheyHoldBlanksCommasQuotesOrControls) {
    struct QuoteCase {
        const char* field;
        const char* written;
    };
    for (const QuoteCase& c : {QuoteCase{"", ""}, QuoteCase{"PLAIN", "PLAIN"}, QuoteCase{"O'NEIL", "O'NEIL"},
                               QuoteCase{"A B", "\"A B\""}, QuoteCase{"A,B", "\"A,B\""},
                               QuoteCase{"SAY \"HI\"", "\"SAY \"\"HI\"\"\""}, QuoteCase{"A\tB", "\"A\tB\""},
                               QuoteCase{"\"", "\"\"\"\""}})
        EXPECT_EQ(XrefCsvField(c.field), c.written) << c.field;
}

TEST(AirXrefFileTest, TransmittalsWithoutRecordsAndOfAnotherKind) {
    const AirXrefContent empty = BuildAirXref(FormDataC({}, false), kAckReceipt, "2024", {});
    EXPECT_TRUE(empty.Lines.empty());
    EXPECT_FALSE(empty.NoForms);
    const AirXrefContent headerOnly = BuildAirXref(FormDataC({}), kAckReceipt, "2024", {});
    EXPECT_TRUE(headerOnly.Lines.empty());
    EXPECT_TRUE(headerOnly.NoForms);
    try {
        BuildAirXref(AckDocument({}), kAckReceipt, "2024", {});
        ADD_FAILURE() << "an acknowledgement is no form-data file";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "1094/1095 upstream information not found");
    }
    EXPECT_THROW(BuildAirXref("no xml", kAckReceipt, "2024", {}), platform::Exception);
}

std::string XrefParserMessage(const std::string& text) {
    try {
        platform::xml::ReadXml(text);
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return "accepted";
}

// Records read as the form-data file's tree was read: nothing before the
// first 1095-C record counts, a 1095-B record after it does (under the
// 1095-C columns); of each name only the first child counts, in the
// namespace it must have; a text is the element's own, joined across CDATA
// and comments, its children's text apart.
TEST(AirXrefFileTest, RecordsAreReadByTheFirstElementOfEachName) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<n1:Form109495CTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
        "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
        "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage\">"
        "<Form1094CUpstreamDetail><TaxYr>2024</TaxYr>"
        "<Form1095BUpstreamDetail><RecordId>1</RecordId></Form1095BUpstreamDetail>";
    const std::string records =
        "<Form1095CUpstreamDetail><RecordId>2</RecordId><RecordId>3</RecordId><EmployeeInfoGrp>"
        "<OtherCompletePersonName><PersonFirstNm>AN<![CDATA[N]]><!-- x -->E<x>Q</x></PersonFirstNm>"
        "<PersonLastNm>ROE</PersonLastNm><PersonLastNm>LATER</PersonLastNm></OtherCompletePersonName>"
        "<SSN>999999999</SSN><irs:SSN>212345678</irs:SSN><irs:SSN>888888888</irs:SSN></EmployeeInfoGrp>"
        "<EmployeeInfoGrp><OtherCompletePersonName><PersonMiddleNm>SECOND</PersonMiddleNm>"
        "</OtherCompletePersonName></EmployeeInfoGrp></Form1095CUpstreamDetail>"
        "<SubmissionId>1</SubmissionId>"
        "<Form1095CUpstreamDetail><irs:RecordId>4</irs:RecordId><EmployeeInfoGrp><irs:OtherCompletePersonName>"
        "<PersonFirstNm>NOT</PersonFirstNm></irs:OtherCompletePersonName></EmployeeInfoGrp>"
        "</Form1095CUpstreamDetail>"
        "<Form1095BUpstreamDetail><RecordId>5</RecordId><EmployeeInfoGrp><OtherCompletePersonName>"
        "<PersonFirstNm>B</PersonFirstNm></OtherCompletePersonName></EmployeeInfoGrp></Form1095BUpstreamDetail>";
    const std::string tail = "</Form1094CUpstreamDetail></n1:Form109495CTransmittalUpstream>";
    const AirXrefContent xref = BuildAirXref(head + records + tail, "R", "2024", {});
    EXPECT_EQ(XrefJoined(xref.Lines),
              "\"Unique Record ID\",SSN,First,M,Last,Suffix\r\n"
              "R|1|2,212-34-5678,ANNE,,ROE,\r\n"
              ",,,,,\r\n"
              "R|1|5,,B,,,\r\n");
    // Text that breaks off after the records, and a document of another
    // kind that does: the parser's message, as for any text that is no XML.
    const std::string cut = head + records;
    const std::string other = AckDocument({});
    const std::string otherCut = other.substr(0, other.size() - 20);
    for (const std::string& text : {cut, otherCut}) {
        const std::string expected = XrefParserMessage(text);
        ASSERT_NE(expected, "accepted");
        try {
            BuildAirXref(text, "R", "2024", {});
            ADD_FAILURE() << "accepted: " << text;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

// The commands over a folder with the form-data file and the prompts
// scripted.
class AirXrefCommandTest : public ::testing::Test {
protected:
    AirXrefCommandTest() {
        row_.FilePath = folder_.Path().string() + "/";
        row_.FileSpec = "1094C_Request_BB123_20250115T090807000Z.xml";
        row_.ReceiptId = kAckReceipt;
        row_.TaxYear = "2024";
        row_.Status = "A";
        WriteFile(row_.FilePath + row_.FileSpec, FormDataC(People()));
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string XrefPath() const { return row_.FilePath + std::string(kAckReceipt) + ".csv"; }
    void ExpectSaved(DialogResult answer) {
        dialogs_.ExpectMessageBox("XREF successfully saved in\r\n\r\nFile: 1094C-24-00012345.csv\r\n\r\nFolder: " +
                                      folder_.Path().string() + "\r\n\r\nDisplay now?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, answer);
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    AirXrefServices Services() {
        return AirXrefServices{dialogs_, [this](const std::string& path) { opened_.push_back(path); }};
    }

    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
    AirXrefTransmission row_;
    std::vector<std::string> opened_;
};

TEST_F(AirXrefCommandTest, AcceptedRowWritesWithoutAskingForAnAcknowledgement) {
    ExpectSaved(DialogResult::Yes);
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), XrefPath());
    dialogs_.Verify();
    EXPECT_EQ(ReadFile(XrefPath()), XrefJoined(BuildAirXref(FormDataC(People()), kAckReceipt, "2024", {}).Lines));
    EXPECT_EQ(opened_, std::vector<std::string>{XrefPath()});
}

TEST_F(AirXrefCommandTest, RowWithErrorsReadsTheAcknowledgementAndListsUnknownRecords) {
    row_.Status = "E";
    const std::string ack = row_.FilePath + "Ack_1094C-24-00012345_1.xml";
    WriteFile(ack, AckDocument({
                       {"", std::string(kAckReceipt) + "|1", "AIRSH001", "Payer name does not match", std::nullopt},
                       {AckUrid(9), "", "AIRMF3005", std::nullopt, "/Form1095CUpstreamDetail[3]/EmployeeInfoGrp"},
                       {AckUrid(5), "", "AIRSH100", std::nullopt, "Form1095CUpstreamDetail[2]"},
                       {AckUrid(7), "", "AIRMF3002", std::nullopt, std::nullopt},
                       {AckUrid(5), "", "AIRMF3020", std::nullopt, std::nullopt},
                   }));
    dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectOpenFile("Select Acknowledgement File", row_.FilePath, "", AcknowledgementFilter(kAckReceipt), ack);
    dialogs_.ExpectMessageBox("Payer name does not match.\r\n\r\n(Correction Required)",
                              "1094-C Error Reported by IRS", DialogButtons::Ok, DialogIcon::Warning,
                              DialogResult::Ok);
    ExpectSaved(DialogResult::No);
    dialogs_.ExpectMessageBox(std::string(kUnknownRecordsText) + "\r\n\r\n1094C-24-00012345|1|7: AIRMF3002",
                              std::string(kUnknownRecordsCaption), DialogButtons::Ok, DialogIcon::Warning,
                              DialogResult::Ok);
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), XrefPath());
    dialogs_.Verify();
    EXPECT_EQ(ReadFile(XrefPath()),
              "\"Unique Record ID\",SSN,First,M,Last,Suffix,\"AIR Error\",\"Err No.\"\r\n"
              "1094C-24-00012345|1|5,512-34-5678,JOHN,\"ANN MARIE\",O'NEIL,JR,\"AIRSH100 [2]\",1\r\n"
              "1094C-24-00012345|1|5,512-34-5678,JOHN,\"ANN MARIE\",O'NEIL,JR,AIRMF3020,2\r\n"
              "1094C-24-00012345|1|9,,TOM,,LEE,,\"AIRMF3005 [3]\",1\r\n");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(AirXrefCommandTest, NoGoesOnWithoutAnAcknowledgementAndCancelWritesNothing) {
    row_.Status = "R";
    dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Cancel);
    dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectOpenFile("Select Acknowledgement File", row_.FilePath, "", AcknowledgementFilter(kAckReceipt), std::nullopt);
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), "");
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), "");
    EXPECT_FALSE(std::filesystem::exists(XrefPath()));
    dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::No);
    ExpectSaved(DialogResult::No);
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), XrefPath());
    dialogs_.Verify();
    EXPECT_EQ(ReadFile(XrefPath()), XrefJoined(BuildAirXref(FormDataC(People()), kAckReceipt, "2024", {}).Lines));
}

// What ErrorAbort shows for a message.
std::string AbortShown(std::string message) {
    if (message.empty() || (message.back() != '.' && message.back() != '!')) message += '.';
    return message;
}

TEST_F(AirXrefCommandTest, BadInputEndsWithItsMessageAndWritesNothing) {
    // An acknowledgement that is no XML: the parser's message.
    row_.Status = "E";
    const std::string ack = row_.FilePath + "Ack_1094C-24-00012345_bad.xml";
    WriteFile(ack, "<TransmitterErrorDetailGrp>");
    std::string parserMessage;
    try {
        platform::xml::ReadXml("<TransmitterErrorDetailGrp>");
    } catch (const platform::Exception& e) {
        parserMessage = e.what();
    }
    ASSERT_FALSE(parserMessage.empty());
    dialogs_.ExpectMessageBox("Did you download an Acknowledgment?", "Create Cross Reference",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectOpenFile("Select Acknowledgement File", row_.FilePath, "", AcknowledgementFilter(kAckReceipt), ack);
    ExpectError(AbortShown(parserMessage));
    EXPECT_THROW(CreateAirXrefFile(Services(), row_), platform::EAbort);
    // A form-data file of another kind, then one that is no XML, then none.
    row_.Status = "A";
    WriteFile(row_.FilePath + row_.FileSpec, AckDocument({}));
    ExpectError("1094/1095 upstream information not found.");
    EXPECT_THROW(CreateAirXrefFile(Services(), row_), platform::EAbort);
    WriteFile(row_.FilePath + row_.FileSpec, "<TransmitterErrorDetailGrp>");
    ExpectError(AbortShown(parserMessage));
    EXPECT_THROW(CreateAirXrefFile(Services(), row_), platform::EAbort);
    std::filesystem::remove(row_.FilePath + row_.FileSpec);
    ExpectError("File not found: \r\n\r\n" + row_.FilePath + row_.FileSpec + ".");
    EXPECT_THROW(CreateAirXrefFile(Services(), row_), platform::EAbort);
    dialogs_.Verify();
    EXPECT_FALSE(std::filesystem::exists(XrefPath()));
    // View XREF File of a row without one.
    ExpectError("File not found: \r\n\r\n" + XrefPath() + ".");
    EXPECT_THROW(ViewAirXrefFile(Services(), row_), platform::EAbort);
    dialogs_.Verify();
}

TEST_F(AirXrefCommandTest, TransmittalWithoutFormsSaysSoAndWritesNothing) {
    WriteFile(row_.FilePath + row_.FileSpec, FormDataC({}));
    dialogs_.ExpectMessageBox("Transmittal contains no 1095 forms.", "Nothing to report!", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    EXPECT_EQ(CreateAirXrefFile(Services(), row_), "");
    dialogs_.Verify();
    EXPECT_FALSE(std::filesystem::exists(XrefPath()));
}

TEST_F(AirXrefCommandTest, ViewCommandsOpenTheChosenFiles) {
    const std::string ack = row_.FilePath + "Ack_1094C-24-00012345_1.xml";
    dialogs_.ExpectOpenFile("Select Acknowledgement File", row_.FilePath, "", AcknowledgementFilter(kAckReceipt), std::nullopt);
    dialogs_.ExpectOpenFile("Select Acknowledgement File", row_.FilePath, "", AcknowledgementFilter(kAckReceipt), ack);
    ViewAirAcknowledgement(Services(), row_);
    ViewAirAcknowledgement(Services(), row_);
    WriteFile(XrefPath(), "x");
    ViewAirXrefFile(Services(), row_);
    dialogs_.Verify();
    EXPECT_EQ(opened_, (std::vector<std::string>{ack, XrefPath()}));
}

} // namespace
} // namespace efile::air_testing
