// The extension-of-time request record: one line of the electronic file
// "IRS8809" that asks the IRS, under the transmitter's control code, for
// more time to file one type of information returns for one filer. The
// types of returns the request can name, their document indicators, and
// the choice of the control code live here too. Pure functions over
// values; no Qt, no data set. Any thread.
//
// The record (198 characters, then CR LF: 200 bytes a line). Every field
// is left-justified (leading and trailing blanks dropped), padded with
// blanks and cut to its width; the whole line is upper-cased with the
// Windows-1252 case table.
//
//   positions  width  field
//     1-5        5    transmitter control code (the TCC in use)
//     6-14       9    payer TIN                      Client.TIN
//    15-54      40    payer name                     Client.Name1
//    55-94      40    second payer name              Client.Name2
//    95-134     40    payer address                  Client.Street1
//   135-174     40    payer city                     Client.City
//   175-176      2    payer state                    Client.State
//   177-185      9    payer ZIP code                 Client.Zip directly
//                                                    followed by ZipExt
//   186          1    document indicator             "2".."9": the type's
//                                                    position in the list
//   187          1    foreign entity indicator       "X" for a foreign
//                                                    filer, else blank
//   188          1    recipient request indicator    always blank
//   189-198     10    blank
//   199-200      2    end of line                    CR LF
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace clients {

// The file the requests are written to, in the folder the user chooses.
inline constexpr std::string_view kExtensionFileName = "IRS8809";
// The record without its line end, and the line end.
inline constexpr size_t kExtensionRecordLength = 198;
inline constexpr std::string_view kExtensionLineEnd = "\r\n";

// The types of returns, in list order; a type's 1-based position is its
// document indicator. The first (paper Form 8809 only) is offered but
// never written.
inline constexpr std::array<std::string_view, 9> kExtensionReturnTypes = {
    "1099-NEC, W-2 (File Paper Form 8809)",
    "1097/1098/1099/3921/3922/W-2G",
    "5498",
    "1042-S",
    "8027",
    "5498-SA",
    "5498-ESA",
    "1095-B",
    "1094/1095-C",
};
// The 0-based index of the paper-only type.
inline constexpr int kExtensionPaperOnlyType = 0;

// What the record takes from a filer's Client row, as stored.
struct ExtensionFilerValues {
    std::string_view Tin;
    std::string_view Name1;
    std::string_view Name2;
    std::string_view Street1;
    std::string_view City;
    std::string_view State;
    std::string_view Zip;
    std::string_view ZipExt;
    bool Foreign = false;
};

// The request record (198 characters, no line end) of `filer` for the
// type with document indicator `documentIndicator`, under `tcc`. Raises
// std::out_of_range for an indicator outside 1..9 (a caller's mistake).
std::string BuildExtensionRequestRecord(std::string_view tcc, const ExtensionFilerValues& filer,
                                        int32_t documentIndicator);

// The control code the requests go under: the trimmed TCC, or the trimmed
// TCC42 when the TCC is blank.
std::string ExtensionTcc(std::string_view tcc, std::string_view tcc42);

} // namespace clients
