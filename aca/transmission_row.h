// TransmissionRow: one row of the ACA transmission log (table
// Transmissions) as the transmission management window reads it, and the
// reading of the data set's current record into it. Texts are trimmed.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TDataSet;
} // namespace platform

namespace aca {

struct TransmissionRow {
    int32_t Counter = 0;
    std::string Id;
    std::string TaxYear;
    std::string FormType;   // "1094/1095B" or "1094/1095C"
    std::string FilePath;   // with its trailing separator
    std::string FileSpec;
    int32_t TotalPayees = 0;
    int32_t TotalPayers = 0;
    std::string FType;      // "T" test, "P" production
    std::string TType;      // "O", "C", "R"; blank until manifested
    std::string TCC;
    std::string UUID;
    std::string TimeStamp;
    std::string ReceiptID;
    std::string OReceiptID;
    std::string TStatus;    // blank, "A", "E", "R"
    std::string Notes;
};

// The data set's current record.
TransmissionRow ReadTransmissionRow(platform::TDataSet& dataSet);

} // namespace aca
