// Reading the current record of the ACA transmission log.
#include "aca/transmission_row.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <string>

namespace aca {

// Copies the log's current record into a plain TransmissionRow, column by column. Nothing here
// moves the data set, so it must already stand on the wanted record. Trimming makes a field of
// blanks arrive empty, which lets the rules test for blank with empty() and compare codes exactly.
TransmissionRow ReadTransmissionRow(platform::TDataSet& dataSet) {
    const auto text = [&dataSet](const char* name) { return platform::TrimStr(dataSet.FieldByName(name).AsString()); };
    TransmissionRow row;
    row.Counter = dataSet.FieldByName("Counter").AsInteger();
    row.Id = text("Id");
    row.TaxYear = text("TaxYear");
    row.FormType = text("FormType");
    row.FilePath = text("FilePath");
    row.FileSpec = text("FileSpec");
    row.TotalPayees = dataSet.FieldByName("TotalPayees").AsInteger();
    row.TotalPayers = dataSet.FieldByName("TotalPayers").AsInteger();
    row.FType = text("FType");
    row.TType = text("TType");
    row.TCC = text("TCC");
    row.UUID = text("UUID");
    row.TimeStamp = text("TimeStamp");
    row.ReceiptID = text("ReceiptID");
    row.OReceiptID = text("OReceiptID");
    row.TStatus = text("TStatus");
    // Notes keep their blanks, unlike the other texts.
    row.Notes = dataSet.FieldByName("Notes").AsString();
    return row;
}

} // namespace aca
