// Tests of the AIR manifest: the whole document of a domestic transmitter
// line by line; its business header and manifest detail, each taken out
// as a document of its own, valid against the TY2024 message and
// extension schemas; the values that change with the input (prior year,
// foreign entity, replacement receipt ID, EIN, address cuts, telephone
// digits, foreign address) as a table; the refusals of missing data with
// nothing saved; the digest of a form-data file against sha256sum.
#include "efile/air_manifest_writer.h"

#include "datamodel/aca_file_names.h"
#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/xml/xml_reader.h"
#include "platform/xml/xml_schema.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace efile {
namespace {

constexpr std::string_view kTy24 = "urn:us:gov:treasury:irs:ext:aca:air:ty24";
constexpr std::string_view kIrs = "urn:us:gov:treasury:irs:common";
constexpr std::string_view kBusinessHeaderNs = "urn:us:gov:treasury:irs:msg:acabusinessheader";
constexpr std::string_view kUtid = "0f8fad5b-d9cb-469f-a165-70867728950e:SYS12:BB123::T";

std::string SchemaFile(std::string_view relative) {
    return std::string(QY_AIR_SCHEMA_DIR) + "/" + std::string(relative);
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// `element` and everything under it as a document of its own: each element
// declares its own namespace, so the text holds exactly the names the
// manifest holds.
void WriteTaken(const platform::xml::XmlReadElement& element, std::string& out) {
    out += "<e:" + element.LocalName + " xmlns:e=\"" + element.NamespaceUri + "\">";
    out += Escaped(element.Text);
    for (const auto& child : element.Children) WriteTaken(child, out);
    out += "</e:" + element.LocalName + ">";
}
std::string TakenOut(const platform::xml::XmlReadElement& element) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    WriteTaken(element, out);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AirManifestWriterTest : public ::testing::Test {
protected:
    AirManifestWriterTest() {
        input_.UniqueTransmissionId = std::string(kUtid);
        input_.TimeStamp = "2025-01-15T14:30:05Z";
        input_.TaxYear = "2024";
        input_.EIN = "12-3456789";
        input_.TransmissionType = "O";
        input_.TestFileCode = "T";
        input_.Name1 = "Acme Widgets, Inc.";
        input_.Name2 = "";
        input_.Address.AddressLine1 = "100 Main St. #4";
        input_.Address.City = "St. Louis";
        input_.Address.State = "MO";
        input_.Address.ZIP = "63101";
        input_.Contact = {"Ann", "", "Lee", ""};
        input_.Telephone = "(207) 555-0100";
        input_.PayeeCount = 2;
        input_.PayerCount = 1;
        input_.FormType = "1094/1095C";
        input_.Digest = std::string(64, 'a');
        input_.FileSize = 4321;
        input_.DocumentFileName = "1094C_Request_BB123_20250115T143005123Z.xml";
    }

    std::string Write() {
        return WriteAirManifest(dialogs_, folder_.Path().string(), "m_Manifest.xml", "2024", input_);
    }
    platform::xml::XmlReadElement WrittenRoot() { return platform::xml::ReadXml(ReadFile(Write())); }
    const platform::xml::XmlReadElement& Detail(const platform::xml::XmlReadElement& root) {
        const auto* detail = root.Find("ACATransmitterManifestReqDtl", kTy24);
        if (detail == nullptr) throw std::logic_error("no manifest detail");
        return *detail;
    }

    platform::ui::ScriptedDialogs dialogs_;
    platform::testing::TempDir folder_;
    AirManifestInput input_;
};

TEST_F(AirManifestWriterTest, WritesTheWholeDocumentInItsOrder) {
    const std::string path = Write();
    EXPECT_EQ(path, (folder_.Path() / "m_Manifest.xml").string());
    const std::string text = ReadFile(path);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<p:ACAUIBusinessHeader xmlns:p=\"urn:us:gov:treasury:irs:msg:acauibusinessheader\" "
        "xmlns:acaBusHeader=\"urn:us:gov:treasury:irs:msg:acabusinessheader\" "
        "xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
        "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:us:gov:treasury:irs:msg:acauibusinessheader "
        "IRS-ACAUserInterfaceHeaderMessage.xsd\">\r\n"
        "  <acaBusHeader:ACABusinessHeader>\r\n"
        "    <UniqueTransmissionId>0f8fad5b-d9cb-469f-a165-70867728950e:SYS12:BB123::T</UniqueTransmissionId>\r\n"
        "    <irs:Timestamp>2025-01-15T14:30:05Z</irs:Timestamp>\r\n"
        "  </acaBusHeader:ACABusinessHeader>\r\n"
        "  <ACATransmitterManifestReqDtl>\r\n"
        "    <PaymentYr>2024</PaymentYr>\r\n"
        "    <PriorYearDataInd>0</PriorYearDataInd>\r\n"
        "    <irs:EIN>123456789</irs:EIN>\r\n"
        "    <TransmissionTypeCd>O</TransmissionTypeCd>\r\n"
        "    <TestFileCd>T</TestFileCd>\r\n"
        "    <TransmitterNameGrp>\r\n"
        "      <BusinessNameLine1Txt>Acme Widgets Inc</BusinessNameLine1Txt>\r\n"
        "    </TransmitterNameGrp>\r\n"
        "    <CompanyInformationGrp>\r\n"
        "      <CompanyNm>Acme Widgets Inc</CompanyNm>\r\n"
        "      <MailingAddressGrp>\r\n"
        "        <USAddressGrp>\r\n"
        "          <AddressLine1Txt>100 Main St APT4</AddressLine1Txt>\r\n"
        "          <irs:CityNm>St Louis</irs:CityNm>\r\n"
        "          <USStateCd>MO</USStateCd>\r\n"
        "          <irs:USZIPCd>63101</irs:USZIPCd>\r\n"
        "        </USAddressGrp>\r\n"
        "      </MailingAddressGrp>\r\n"
        "      <ContactNameGrp>\r\n"
        "        <PersonFirstNm>Ann</PersonFirstNm>\r\n"
        "        <PersonLastNm>Lee</PersonLastNm>\r\n"
        "      </ContactNameGrp>\r\n"
        "      <ContactPhoneNum>2075550100</ContactPhoneNum>\r\n"
        "    </CompanyInformationGrp>\r\n"
        "    <VendorInformationGrp>\r\n"
        "      <VendorCd>V</VendorCd>\r\n"
        "      <ContactNameGrp>\r\n"
        "        <PersonFirstNm>EFILE</PersonFirstNm>\r\n"
        "        <PersonLastNm>DEPT</PersonLastNm>\r\n"
        "      </ContactNameGrp>\r\n"
        "      <ContactPhoneNum>6145550142</ContactPhoneNum>\r\n"
        "    </VendorInformationGrp>\r\n"
        "    <TotalPayeeRecordCnt>2</TotalPayeeRecordCnt>\r\n"
        "    <TotalPayerRecordCnt>1</TotalPayerRecordCnt>\r\n"
        "    <SoftwareId>24A0041871</SoftwareId>\r\n"
        "    <FormTypeCd>1094/1095C</FormTypeCd>\r\n"
        "    <irs:BinaryFormatCd>application/xml</irs:BinaryFormatCd>\r\n"
        "    <irs:ChecksumAugmentationNum>" +
        std::string(64, 'a') +
        "</irs:ChecksumAugmentationNum>\r\n"
        "    <AttachmentByteSizeNum>4321</AttachmentByteSizeNum>\r\n"
        "    <DocumentSystemFileNm>1094C_Request_BB123_20250115T143005123Z.xml</DocumentSystemFileNm>\r\n"
        "  </ACATransmitterManifestReqDtl>\r\n"
        "</p:ACAUIBusinessHeader>\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find(" xmlns=\"\""), std::string::npos);
}

TEST_F(AirManifestWriterTest, HeaderAndDetailTakenOutAreValidAgainstTheSchemas) {
    struct Case {
        const char* name;
        std::function<void(AirManifestInput&)> change;
    };
    const Case cases[] = {
        {"domestic originals", [](AirManifestInput&) {}},
        {"foreign replacement with every optional part",
         [](AirManifestInput& in) {
             in.TransmissionType = "R";
             in.TestFileCode = "P";
             in.OriginalReceiptId = "1094C-24-00012345";
             in.Foreign = true;
             in.Name2 = "East Plant";
             in.Address = {};
             in.Address.Foreign = true;
             in.Address.AddressLine1 = "12 Rue de la Paix";
             in.Address.AddressLine2 = "Bureau 5";
             in.Address.ForeignCity = "Paris";
             in.Address.ForeignProvince = "Ile de France";
             in.Address.ForeignPostalCode = "75002";
             in.Address.CountryCode = "FR";
             in.Contact = {"Ann", "M", "Lee", "JR"};
             in.FormType = "1094/1095B";
         }},
        {"prior year corrections", [](AirManifestInput& in) {
             in.TaxYear = "2023";
             in.TransmissionType = "C";
             in.Address.ZIPExtension = "1234";
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AirManifestInput kept = input_;
        c.change(input_);
        const platform::xml::XmlReadElement root = WrittenRoot();
        input_ = kept;
        const auto* header = root.Find("ACABusinessHeader", kBusinessHeaderNs);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Joined(platform::xml::ValidateXml(SchemaFile("MSG/IRS-ACABusinessHeaderMessage.xsd"),
                                                    TakenOut(*header))),
                  "");
        EXPECT_EQ(Joined(platform::xml::ValidateXml(SchemaFile("EXT/IRS-EXT-ACA-AIR-1094BC.xsd"),
                                                    TakenOut(Detail(root)))),
                  "");
        std::filesystem::remove_all(folder_.Path() / "m_Manifest.xml");
    }
}

// The text of `name` (in `ns`) anywhere below `element`; "<none>" when absent.
std::string ValueOf(const platform::xml::XmlReadElement& element, std::string_view name,
                    std::string_view ns = kTy24) {
    const auto* found = element.Find(name, ns, true);
    return found == nullptr ? "<none>" : found->Text;
}

TEST_F(AirManifestWriterTest, ValuesFollowTheInput) {
    struct Case {
        const char* name;
        std::function<void(AirManifestInput&)> change;
        std::string_view element;
        std::string_view ns;
        std::string expected;
    };
    const std::string line40 = "1234567890 Long Industrial Parkway Road";
    const Case cases[] = {
        {"the program's year", [](AirManifestInput&) {}, "PriorYearDataInd", kTy24, "0"},
        {"an earlier year", [](AirManifestInput& in) { in.TaxYear = "2023"; }, "PriorYearDataInd", kTy24, "1"},
        {"domestic: no foreign indicator", [](AirManifestInput&) {}, "TransmitterForeignEntityInd", kTy24, "<none>"},
        {"foreign indicator",
         [](AirManifestInput& in) { in.Foreign = true; }, "TransmitterForeignEntityInd", kTy24, "1"},
        {"originals: no original receipt",
         [](AirManifestInput& in) { in.OriginalReceiptId = "1094C-24-00000001"; }, "OriginalReceiptId", kTy24,
         "<none>"},
        {"corrections: no original receipt",
         [](AirManifestInput& in) {
             in.TransmissionType = "C";
             in.OriginalReceiptId = "1094C-24-00000001";
         },
         "OriginalReceiptId", kTy24, "<none>"},
        {"replacement without receipt",
         [](AirManifestInput& in) {
             in.TransmissionType = "R";
             in.OriginalReceiptId = "   ";
         },
         "OriginalReceiptId", kTy24, "<none>"},
        {"replacement type without receipt",
         [](AirManifestInput& in) { in.TransmissionType = "R"; }, "TransmissionTypeCd", kTy24, "R"},
        {"replacement with receipt",
         [](AirManifestInput& in) {
             in.TransmissionType = "R";
             in.OriginalReceiptId = " 1094C-24-00000001 ";
         },
         "OriginalReceiptId", kTy24, "1094C-24-00000001"},
        {"eight-digit EIN", [](AirManifestInput& in) { in.EIN = "12345678"; }, "EIN", kIrs, "012345678"},
        {"street of 40 characters cut to 35",
         [line40](AirManifestInput& in) { in.Address.AddressLine1 = line40; }, "AddressLine1Txt", kTy24,
         line40.substr(0, 35)},
        {"hash in street", [](AirManifestInput& in) { in.Address.AddressLine1 = "9 Elm #12"; }, "AddressLine1Txt",
         kTy24, "9 Elm APT12"},
        {"city cut to 22",
         [](AirManifestInput& in) { in.Address.City = "Saint Marys of the Woods Village"; }, "CityNm", kIrs,
         "Saint Marys of the Woo"},
        {"telephone digits only",
         [](AirManifestInput& in) { in.Telephone = "(207) 555-0100 x12"; }, "ContactPhoneNum", kTy24,
         "207555010012"},
        {"telephone without digits",
         [](AirManifestInput& in) { in.Telephone = "n/a"; }, "TotalPayeeRecordCnt", kTy24, "2"},
        {"form B software id", [](AirManifestInput& in) { in.FormType = "1094/1095B"; }, "SoftwareId", kTy24,
         "24A0041870"},
        {"no software id for the year",
         [](AirManifestInput& in) { in.TaxYear = "2014"; }, "SoftwareId", kTy24, ""},
        {"foreign city left out",
         [](AirManifestInput& in) {
             in.Address.Foreign = true;
             in.Address.ForeignCity = "";
             in.Address.CountryCode = "FR";
         },
         "CityNm", kIrs, "<none>"},
        {"foreign province",
         [](AirManifestInput& in) {
             in.Address.Foreign = true;
             in.Address.ForeignProvince = "Quebec";
             in.Address.CountryCode = "CA";
         },
         "ForeignProvinceNm", kTy24, "Quebec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AirManifestInput kept = input_;
        c.change(input_);
        const platform::xml::XmlReadElement root = WrittenRoot();
        input_ = kept;
        EXPECT_EQ(ValueOf(Detail(root), c.element, c.ns), c.expected);
    }
    // A telephone without digits writes no company telephone at all.
    input_.Telephone = "n/a";
    const platform::xml::XmlReadElement root = WrittenRoot();
    const auto* company = Detail(root).Find("CompanyInformationGrp", kTy24);
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->Find("ContactPhoneNum", kTy24), nullptr);
}

TEST_F(AirManifestWriterTest, MissingRequiredDataIsRefusedWithNothingSaved) {
    struct Case {
        std::function<void(AirManifestInput&)> change;
        std::string element;
    };
    const Case cases[] = {
        {[](AirManifestInput& in) { in.Name1 = " ., "; }, "BusinessNameLine1Txt"},
        {[](AirManifestInput& in) { in.Address.AddressLine1 = "  "; }, "AddressLine1Txt"},
        {[](AirManifestInput& in) { in.Address.City = ""; }, "irs:CityNm"},
        {[](AirManifestInput& in) { in.Address.State = " "; }, "USStateCd"},
        {[](AirManifestInput& in) { in.Address.ZIP = ""; }, "irs:USZIPCd"},
        {[](AirManifestInput& in) {
             in.Address.Foreign = true;
             in.Address.CountryCode = "";
         },
         "CountryCd"},
        {[](AirManifestInput& in) { in.Contact.FirstName = ""; }, "PersonFirstNm"},
        {[](AirManifestInput& in) { in.Contact.LastName = "."; }, "PersonLastNm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const AirManifestInput kept = input_;
        c.change(input_);
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                        "Required data not found: \r\n\r\n" + c.element + ".",
                                        platform::ui::DialogButtons::Ok),
            platform::ui::DialogResult::Ok);
        EXPECT_THROW(Write(), platform::EAbort);
        dialogs_.Verify();
        input_ = kept;
        EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
    }
}

TEST_F(AirManifestWriterTest, TheDigestOfTheFormDataFileIsTheOneSha256sumGives) {
    const std::filesystem::path formFile = folder_.Path() / "form data.xml";
    std::ofstream(formFile, std::ios::binary) << "<x>\r\n\xc3\xa9t\xc3\xa9</x>\r\n";
    input_.Digest = datamodel::FileSHA256(formFile.string());
    const platform::xml::XmlReadElement root = WrittenRoot();

    const std::string command = "sha256sum '" + formFile.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[128] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    ASSERT_GE(read, 64U);
    EXPECT_EQ(ValueOf(Detail(root), "ChecksumAugmentationNum", kIrs), std::string(buffer, 64));
}

} // namespace
} // namespace efile
