// TrptExtOfTime: the control report of an extension-of-time transmittal,
// as a report definition for the report engine (report/). The person who
// sends the file "IRS8809" keeps it: which filers the file asks for, under
// which control code, how many records it holds, the types of returns
// requested, and blanks to note when and under which name the file went to
// the IRS.
//
// The report's data set is a table with the columns ID String(8), NAME
// String(40) and TIN String(9), ordered by ID (index "IX_PRIMARY"); one
// detail line per row. Letter portrait; printed even when the table is
// empty.
//
//   page header    date and time, "Page " + n, the title, "( " + file
//                  name + " )", "Submit the above transmittal to the IRS
//                  FIRE System"
//   column header  "Client ID", "Client (Filer) Name", "Taxpayer ID"
//   detail         ID, NAME, TIN
//   summary        "Transmitter Control Code (TCC): " + TCC, "Total
//                  Filers: " + rows printed, "File Record Count: " +
//                  RecordCount, a rule, the transmitter's name,
//                  "DOCUMENTS REQUESTED:" and " - " + caption per type,
//                  "FOR TRANSMITTER'S USE", "Date Submitted:", "IRS File
//                  Name:" with lines for handwritten entries
//
// Texts are Windows-1252 (a file name is converted by the caller). No Qt.
// One thread.
#pragma once

#include "report/report_definition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace clients {

class TrptExtOfTime {
public:
    static constexpr std::string_view kTitle = "Extension of Time to File Control Report";
    static constexpr std::string_view kSubmitLine = "Submit the above transmittal to the IRS FIRE System";
    static constexpr std::string_view kEmptyFileName = "IRS8809";
    static constexpr std::string_view kIdCaption = "Client ID";
    static constexpr std::string_view kNameCaption = "Client (Filer) Name";
    static constexpr std::string_view kTinCaption = "Taxpayer ID";
    static constexpr std::string_view kTccPrefix = "Transmitter Control Code (TCC): ";
    static constexpr std::string_view kTotalFilersPrefix = "Total Filers: ";
    static constexpr std::string_view kRecordCountPrefix = "File Record Count: ";
    static constexpr std::string_view kDocumentsCaption = "DOCUMENTS REQUESTED:";
    static constexpr std::string_view kDocumentPrefix = " - ";
    static constexpr std::string_view kTransmitterUse = "FOR TRANSMITTER'S USE";
    static constexpr std::string_view kDateSubmitted = "Date Submitted:";
    static constexpr std::string_view kIrsFileName = "IRS File Name:";
    // The data set's columns and their widths, and its index.
    static constexpr std::string_view kIdColumn = "ID";
    static constexpr std::string_view kNameColumn = "NAME";
    static constexpr std::string_view kTinColumn = "TIN";
    static constexpr int kIdWidth = 8;
    static constexpr int kNameWidth = 40;
    static constexpr int kTinWidth = 9;
    static constexpr std::string_view kIndexName = "IX_PRIMARY";

    // The setters the printing calls before the report prints.
    // The file's full name, as printed; empty prints "IRS8809".
    void SetFileName(std::string_view text) { fileName_ = std::string(text); }
    void SetRecordCount(std::string_view text) { recordCount_ = std::string(text); }
    void ClearDocuments() { documents_.clear(); }
    void AddDocument(std::string_view caption) { documents_.emplace_back(caption); }
    void SetPrinterIndex(int32_t index) { printerIndex_ = index; }
    // The control code the file went under and the transmitter's name.
    void SetTransmitter(std::string_view tcc, std::string_view name1);

    const std::string& FileName() const { return fileName_; }
    const std::string& RecordCount() const { return recordCount_; }
    const std::vector<std::string>& Documents() const { return documents_; }
    int32_t PrinterIndex() const { return printerIndex_; }

    // The line under the title: "( " + file name + " )".
    std::string FileNameLine() const;
    // The layout with the values set so far.
    report::ReportDefinition Definition() const;

private:
    std::string fileName_;
    std::string recordCount_;
    std::vector<std::string> documents_;
    int32_t printerIndex_ = -1;
    std::string tcc_;
    std::string transmitterName_;
};

} // namespace clients
