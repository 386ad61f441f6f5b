// The expected contents of an SSA wage file (EFW2) or correction file
// (EFW2C) as the SSA layout checkers take them: one entry per record, in
// file order, each with its record type and the writer inputs that make it,
// by the writer's input names ("SubmitterEIN", "Wages", "EmployeeSSN" ...).
// Values are unformatted: texts as typed, money in whole cents, flags as
// bool. A correction pair X is two entries, "X.orig" (originally reported)
// and "X.correct".
//
// A record's inputs need not repeat those of the records it belongs to: a
// name missing from an RO/RS (RCO/RCS) record is looked up in the nearest
// RW (RCW) before it, then in the employer record, then in the submitter
// record; a name found nowhere is an empty text, zero or false. Totals
// records (RT, RU, RF; RCT, RCU, RCV, RCF) need no inputs of their own: the
// checker adds them up from the records before them.
//
// Test-only; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace efile::testing {

// An amount in whole cents (kept apart from bool and from text so that a
// value can never be taken for the wrong kind).
struct SsaCents {
    std::int64_t cents = 0;
    friend bool operator==(SsaCents, SsaCents) = default;
};

using SsaValue = std::variant<std::string, SsaCents, bool>;

// One expected record: its type ("RA", "RCW" ...) and its inputs. The
// setters return the record, so that a record is written as one expression:
//   SsaRecord("RW").Text("EmployeeSSN", "123456789").Money("Wages", 5000000)
struct SsaRecord {
    std::string type;
    std::map<std::string, SsaValue, std::less<>> values;

    SsaRecord() = default;
    explicit SsaRecord(std::string recordType) : type(std::move(recordType)) {}

    SsaRecord& Text(std::string name, std::string text) {
        values[std::move(name)] = std::move(text);
        return *this;
    }
    SsaRecord& Money(std::string name, std::int64_t cents) {
        values[std::move(name)] = SsaCents{cents};
        return *this;
    }
    SsaRecord& Flag(std::string name, bool set) {
        values[std::move(name)] = set;
        return *this;
    }
    // A correction pair of amounts: "name.orig" and "name.correct".
    SsaRecord& MoneyPair(const std::string& name, std::int64_t orig, std::int64_t correct) {
        values[name + ".orig"] = SsaCents{orig};
        values[name + ".correct"] = SsaCents{correct};
        return *this;
    }
    // A correction pair of flags: "name.orig" and "name.correct".
    SsaRecord& FlagPair(const std::string& name, bool orig, bool correct) {
        values[name + ".orig"] = orig;
        values[name + ".correct"] = correct;
        return *this;
    }
};

using SsaRecords = std::vector<SsaRecord>;

// One fault the checkers found. `record` is 1-based in file order (0 for
// the file as a whole), `position` 1-based within the record (0 when the
// fault is not at one field), `field` the input or total the field holds
// (the layout table's source: "EmployeeFirstName", "sum Wages",
// "FileRWCount") or the structural rule broken ("length", "terminator",
// "upper case", "order", "total", "count" ...).
struct SsaProblem {
    int record = 0;
    std::string type;
    int position = 0;
    std::string field;
    std::string expected;
    std::string found;

    // One readable line, e.g.
    // `record 3 (RW) position 12 EmployeeFirstName: expected "ANN  " found "ANX  "`.
    std::string ToString() const;
};

using SsaProblems = std::vector<SsaProblem>;

} // namespace efile::testing
