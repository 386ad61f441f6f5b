// AIR acknowledgement documents for the tests of the acknowledgement reader
// and the XREF file: each entry written as the IRS writes a transmitter
// error detail group, so that every document built here is valid against
// MSG/IRS-Form1094-1095BCTransmitterMessage.xsd.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace efile::air_testing {

// One TransmitterErrorDetailGrp: a record entry (RecordId set) or a
// submission entry (SubmissionId set); the error detail is written when
// Code is set.
struct AckEntry {
    std::string RecordId;
    std::string SubmissionId;
    std::optional<std::string> Code;
    std::optional<std::string> Text;
    std::optional<std::string> Xpath;
};

inline std::string AckDocument(const std::vector<AckEntry>& entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<n1:FormBCTransmitterSubmissionDtl xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
        "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
        "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095BCtransmittermessage\">\n"
        "  <ACATransmitterSubmissionDetail>\n";
    for (const AckEntry& entry : entries) {
        xml += "    <TransmitterErrorDetailGrp>\n";
        xml += entry.RecordId.empty() ? "      <SubmissionLevelStatusCd>Rejected</SubmissionLevelStatusCd>\n"
                                        "      <UniqueSubmissionId>" + entry.SubmissionId + "</UniqueSubmissionId>\n"
                                      : "      <UniqueRecordId>" + entry.RecordId + "</UniqueRecordId>\n";
        if (entry.Code) {
            xml += "      <irs:ErrorMessageDetail>\n        <irs:ErrorMessageCd>" + *entry.Code +
                   "</irs:ErrorMessageCd>\n";
            if (entry.Text) xml += "        <irs:ErrorMessageTxt>" + *entry.Text + "</irs:ErrorMessageTxt>\n";
            if (entry.Xpath) xml += "        <irs:XpathContent>" + *entry.Xpath + "</irs:XpathContent>\n";
            xml += "      </irs:ErrorMessageDetail>\n";
        }
        xml += "    </TransmitterErrorDetailGrp>\n";
    }
    xml += "  </ACATransmitterSubmissionDetail>\n</n1:FormBCTransmitterSubmissionDtl>\n";
    return xml;
}

// The receipt ID the fixtures' transmission got, and the unique record ID of
// its record `record`.
inline constexpr const char* kAckReceipt = "1094C-24-00012345";
inline std::string AckUrid(int record) { return std::string(kAckReceipt) + "|1|" + std::to_string(record); }

inline std::string AckSchemaFile() {
    return std::string(QY_AIR_SCHEMA_DIR) + "/MSG/IRS-Form1094-1095BCTransmitterMessage.xsd";
}

} // namespace efile::air_testing
