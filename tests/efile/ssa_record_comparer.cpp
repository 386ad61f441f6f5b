// The shared checks of the SSA layout checkers (see the header).
#include "tests/efile/ssa_record_comparer.h"

#include "tests/efile/ssa_field_format.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {
namespace {

// Checks the bytes of a fixed-width SSA wage file against a layout and against the input values it
// should have been built from. CheckSsaFile drives it: SplitSsaFile cuts the bytes into records,
// then the structure, totals and expected-value checks run over those same records, and their
// problems are joined into one list. Totals are worked out through SsaGroupScope, which walks back
// from a totals record to its employer; one subclass reads amounts from the expected inputs, the
// other from the written records. SsaPlaceRecord turns such a scope into expected field texts, and
// these are compared with slices of the file. Problems are collected and do not stop the checks,
// so splitting has to come first but a damaged file is still examined throughout.
bool SsaCompareIsTotalsType(const SsaLayoutRoles& roles, std::string_view type) {
    return type == roles.employerTotal || type == roles.optionalTotal ||
           (!roles.stateTotal.empty() && type == roles.stateTotal) || type == roles.final;
}

bool SsaCompareSourceAnywhere(const SsaLayout& layout, std::string_view source) {
    return std::any_of(layout.fields.begin(), layout.fields.end(),
                       [&](const SsaLayoutField& field) { return field.source == source; });
}

// Sums and counts over the records of a file or of its expected inputs:
// the current employer's records run from its employer record to the
// record being built.
class SsaGroupScope : public SsaValueSource {
public:
    SsaGroupScope(const SsaLayout& layout, std::size_t index) : layout_(layout), index_(index) {}

    // A name that is itself a field source is summed directly, even if it contains a plus sign.
    // Otherwise "a+b" is cut at each plus and becomes Sum("a") + Sum("b"); the parts hold no plus,
    // so the recursion goes one level deep. An unknown name without a plus gives 0.
    std::int64_t Sum(std::string_view detailSource) const override {
        if (!SsaCompareSourceAnywhere(layout_, detailSource)) {
            std::int64_t total = 0;
            if (detailSource.find('+') == std::string_view::npos) return 0;
            std::string_view rest = detailSource;
            for (;;) {
                const auto plus = rest.find('+');
                total += Sum(rest.substr(0, plus));
                if (plus == std::string_view::npos) break;
                rest.remove_prefix(plus + 1);
            }
            return total;
        }
        // The detail record type that holds the source first in the table:
        // a state record repeating an employee amount (New Jersey's code D)
        // does not add to the employee totals.
        const SsaLayoutField* detail = nullptr;
        for (const auto& type : layout_.RecordTypes())
            if ((detail = layout_.FindSource(type, detailSource)) != nullptr) break;
        std::int64_t total = 0;
        // The record at index_ is left out, so a totals record adds up what stands before it and
        // never itself.
        for (std::size_t i = EmployerStart(); i < index_; ++i)
            if (TypeAt(i) == detail->record) total += DetailValue(i, *detail);
        return total;
    }

    // The name carries both the type and the range. With a type "RW", "RWCount" counts RW records
    // since the current employer, while "FileRWCount" loses "Count", then "File", and counts RW
    // from the first record on. A name of five characters or fewer keeps its ending.
    std::int64_t Count(std::string_view countName) const override {
        std::string_view type = countName;
        if (type.size() > 5 && type.substr(type.size() - 5) == "Count") type.remove_suffix(5);
        std::size_t from = EmployerStart();
        if (type.substr(0, 4) == "File") {
            type.remove_prefix(4);
            from = 0;
        }
        std::int64_t count = 0;
        for (std::size_t i = from; i < index_; ++i) count += TypeAt(i) == type ? 1 : 0;
        return count;
    }

protected:
    virtual std::string_view TypeAt(std::size_t i) const = 0;
    // The value the detail field of record i adds to a total.
    virtual std::int64_t DetailValue(std::size_t i, const SsaLayoutField& field) const = 0;

    // Looks backwards from the record before index_; the test comes before the decrement, so the
    // unsigned index cannot wrap inside the loop. With index_ 5 and the employer record at 1 it
    // tries 4, 3, 2 and 1. Without an employer record it falls back to 0, the start of the file.
    std::size_t EmployerStart() const {
        for (std::size_t i = index_; i-- > 0;)
            if (TypeAt(i) == layout_.roles.employer) return i;
        return 0;
    }

    const SsaLayout& layout_;
    std::size_t index_;
};

// For each expected record, the records its missing inputs come from: the
// employee record it follows (for an optional or state record), its
// employer record and the submitter record (npos when there is none).
struct SsaScopeLinks {
    // The largest size_t value, which cannot be mistaken for the index of a real record.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Parallel lists with one entry per expected record, so the same index reads all three.
    std::vector<std::size_t> employee, employer, submitter;
};

// One forward pass remembers the latest record of each role. Links are stored before the current
// record updates that memory, so a record never links to itself. For submitter, employer,
// employee, state at 0 to 3, the state record links to 2, 1 and 0, and the employee record to
// none, 1 and 0.
SsaScopeLinks SsaLinkScopes(const SsaLayout& layout, const SsaRecords& records) {
    const auto& roles = layout.roles;
    SsaScopeLinks links;
    std::size_t employee = SsaScopeLinks::kNone, employer = SsaScopeLinks::kNone, submitter = SsaScopeLinks::kNone;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& type = records[i].type;
        const bool detail = type == roles.optional || type == roles.state;
        links.employee.push_back(detail ? employee : SsaScopeLinks::kNone);
        links.employer.push_back(type == roles.submitter || type == roles.employer ? SsaScopeLinks::kNone : employer);
        links.submitter.push_back(type == roles.submitter ? SsaScopeLinks::kNone : submitter);
        if (type == roles.submitter) submitter = i;
        if (type == roles.employer) {
            employer = i;
            // A new employer forgets the last employee; otherwise a misplaced optional or state
            // record here would take values from the previous employer's employee.
            employee = SsaScopeLinks::kNone;
        }
        if (type == roles.employee) employee = i;
    }
    return links;
}

// The expected inputs: a record's own values, then those of its employee,
// its employer and the submitter.
class SsaExpectedScope final : public SsaGroupScope {
public:
    // Records and links are held by reference, so both must outlive the scope, and index must be
    // valid in both.
    SsaExpectedScope(const SsaLayout& layout, const SsaRecords& records, const SsaScopeLinks& links,
                     std::size_t index)
        : SsaGroupScope(layout, index), records_(records), links_(links) {}

    // The nearest record that has the name wins, so a record's own value overrides that of its
    // employer or submitter. A name found in none of them gives an empty string.
    SsaValue Lookup(std::string_view name) const override {
        for (const std::size_t from : {index_, links_.employee[index_], links_.employer[index_],
                                       links_.submitter[index_]}) {
            if (from == SsaScopeLinks::kNone) continue;
            if (const SsaValue* found = Find(records_[from], name)) return *found;
        }
        return std::string{};
    }

protected:
    std::string_view TypeAt(std::size_t i) const override { return records_[i].type; }
    // Builds a scope for record i, so that the field's condition and amount see the detail
    // record's own inputs and links and not those of the totals record. A field whose condition
    // fails adds 0.
    std::int64_t DetailValue(std::size_t i, const SsaLayoutField& field) const override {
        const SsaExpectedScope detail(layout_, records_, links_, i);
        return SsaConditionHolds(field.when, detail) ? SsaMoneyOf(field.source, detail) : 0;
    }

private:
    // Null means the name is absent. A value that is present but empty is still found, and ends
    // the search in Lookup.
    static const SsaValue* Find(const SsaRecord& record, std::string_view name) {
        const auto found = record.values.find(name);
        return found == record.values.end() ? nullptr : &found->second;
    }
    const SsaRecords& records_;
    const SsaScopeLinks& links_;
};

// The file's own records: no inputs, the totals from the detail fields as
// written (a blank field adds nothing).
class SsaFileScope final : public SsaGroupScope {
public:
    SsaFileScope(const SsaLayout& layout, const std::vector<std::string>& records, std::size_t index)
        : SsaGroupScope(layout, index), records_(records) {}

    // Answers each name with an empty string, which is why CheckSsaTotals looks at counts and sums
    // alone and passes over fields that need inputs.
    SsaValue Lookup(std::string_view) const override { return std::string{}; }

protected:
    std::string_view TypeAt(std::size_t i) const override {
        return std::string_view(records_[i]).substr(0, layout_.roles.submitter.size());
    }
    // Layout positions start at 1: position 12 with width 11 covers offsets 11 to 21. The start is
    // capped at the record's size because substr throws beyond it; a short record then yields
    // short or empty text, and text that does not parse adds 0.
    std::int64_t DetailValue(std::size_t i, const SsaLayoutField& field) const override {
        std::int64_t cents = 0;
        const auto text = std::string_view(records_[i]).substr(
            std::min(records_[i].size(), static_cast<std::size_t>(field.position - 1)),
            static_cast<std::size_t>(field.width));
        return SsaParseCents(text, cents) ? cents : 0;
    }

private:
    const std::vector<std::string>& records_;
};

// Blank, vendor and zero fills get a fixed wording; the other fills are named by their source.
std::string SsaCompareFieldLabel(const SsaLayoutField& field) {
    if (field.fill == SsaFill::Blank) return "blank";
    if (field.fill == SsaFill::Vendor) return "software vendor code";
    if (field.fill == SsaFill::Zeros) return "zeros";
    return field.source;
}

// A record that ends before or inside the field gives empty or shortened text, which shows up as a
// mismatch instead of an exception.
std::string SsaCompareSlice(const std::string& record, const SsaLayoutField& field) {
    const auto from = static_cast<std::size_t>(field.position - 1);
    if (from >= record.size()) return {};
    return record.substr(from, static_cast<std::size_t>(field.width));
}

} // namespace

// Record 0 stands for the whole file and position 0 for no particular place, so both are left out
// of the text. A typical line reads: record 3 (RW) position 12 wages: expected "100" found "200".
std::string SsaProblem::ToString() const {
    std::string line = record == 0 ? std::string("file") : "record " + std::to_string(record) + " (" + type + ")";
    if (position > 0) line += " position " + std::to_string(position);
    line += " " + field + ": expected \"" + expected + "\" found \"" + found + "\"";
    return line;
}

std::string SsaProblemsText(const SsaProblems& problems) {
    std::string text;
    for (const auto& problem : problems) text += problem.ToString() + "\n";
    return text;
}

// The submitter type's length serves as the length of all type codes, so the codes of a layout
// must be equally long. A record shorter than that is returned whole.
std::string SsaRecordType(const SsaLayout& layout, std::string_view record) {
    return std::string(record.substr(0, layout.roles.submitter.size()));
}

// recordLength must be above zero, since it is both a divisor and the step of the loops here.
SsaSplitFile SplitSsaFile(const SsaLayout& layout, std::string_view bytes) {
    SsaSplitFile split;
    const auto length = static_cast<std::size_t>(layout.recordLength);
    auto add = [&](std::string_view data) {
        const int number = static_cast<int>(split.records.size()) + 1;
        const std::string type = SsaRecordType(layout, data);
        // With length 10, a stretch of 30 bytes becomes three records and two terminator problems
        // at position 11, each showing the two bytes found where CR LF belongs. A stretch of 25
        // bytes is not a multiple, so it stays one record with a length problem.
        if (data.size() > length && data.size() % length == 0) {
            // Records run together: CR LF missing after all but the last.
            for (std::size_t at = 0; at < data.size(); at += length) {
                const bool last = at + length == data.size();
                if (!last)
                    split.problems.push_back({static_cast<int>(split.records.size()) + 1,
                                              SsaRecordType(layout, data.substr(at)), layout.recordLength + 1,
                                              "terminator", "CR LF", std::string(data.substr(at + length, 2))});
                split.records.emplace_back(data.substr(at, length));
            }
            return;
        }
        if (data.size() != length)
            split.problems.push_back({number, type, 0, "length", std::to_string(length),
                                      std::to_string(data.size())});
        // A record of the wrong length is kept all the same, so that later record numbers still
        // match the file.
        split.records.emplace_back(data);
    };
    // CR LF is not searched for here; such bytes would count as record data. With length 10, 25
    // bytes give records of 10, 10 and 5, the last with a length problem.
    if (layout.terminators == SsaTerminators::None) {
        // Records of exactly recordLength characters, one after another.
        for (std::size_t at = 0; at < bytes.size(); at += length) {
            const std::string_view data = bytes.substr(at, length);
            if (data.size() != length)
                split.problems.push_back({static_cast<int>(split.records.size()) + 1, SsaRecordType(layout, data), 0,
                                          "length", std::to_string(length), std::to_string(data.size())});
            split.records.emplace_back(data);
        }
        if (bytes.empty()) split.problems.push_back({0, "", 0, "length", "at least one record", "empty file"});
        return split;
    }
    // Each CR LF ends a record, and what follows the last one stays in rest. Two in a row produce
    // an empty record, reported by its length.
    std::string_view rest = bytes;
    for (;;) {
        const auto end = rest.find("\r\n");
        if (end == std::string_view::npos) break;
        add(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    // Nothing left over means the file is empty or ends in CR LF. Whether that ending is right
    // depends on the layout: All demands it, and the remaining mode forbids it after the last
    // record.
    if (rest.empty()) {
        if (!split.records.empty() && layout.terminators == SsaTerminators::All) {
            // CR LF after the last record as well: as it should be.
        } else if (!split.records.empty())
            split.problems.push_back({static_cast<int>(split.records.size()),
                                      SsaRecordType(layout, split.records.back()), layout.recordLength + 1,
                                      "terminator", "none after the last record", "CR LF"});
        else
            split.problems.push_back({0, "", 0, "length", "at least one record", "empty file"});
    } else {
        // Added first, so that records.back() below is this unterminated record.
        add(rest);
        if (layout.terminators == SsaTerminators::All)
            split.problems.push_back({static_cast<int>(split.records.size()),
                                      SsaRecordType(layout, split.records.back()), layout.recordLength + 1,
                                      "terminator", "CR LF after the last record", "none"});
    }
    return split;
}

// The first pass follows the order of record types, with flags for the current employer and the
// type of the record just before; the second looks at single characters.
SsaProblems CheckSsaStructure(const SsaLayout& layout, const std::vector<std::string>& records) {
    SsaProblems problems;
    const auto& roles = layout.roles;
    const auto known = layout.RecordTypes();
    auto order = [&](std::size_t k, const std::string& type, std::string expected) {
        problems.push_back({static_cast<int>(k) + 1, type, 1, "order", std::move(expected), type});
    };
    bool open = false;
    int employees = 0, stateLines = 0;
    bool total = false, optional = false, optionalTotal = false, state = false, stateTotal = false;
    std::string previous;
    // Reports the totals the current employer still owes, against the record that ends the group.
    // Clearing open makes a second call harmless, so the next employer, the final record and the
    // end of the file can all call it.
    auto close = [&](std::size_t k, const std::string& type) {
        if (!open) return;
        if (!total) order(k, type, roles.employerTotal + " before it");
        if (optional && !optionalTotal) order(k, type, roles.optionalTotal + " before it");
        if (!roles.stateTotal.empty() && state && !stateTotal) order(k, type, roles.stateTotal + " before it");
        open = false;
    };
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string type = SsaRecordType(layout, records[k]);
        if (std::find(known.begin(), known.end(), type) == known.end()) {
            problems.push_back({static_cast<int>(k) + 1, type, 1, "record type", "a known record type", type});
            // An unknown type still counts as the previous record, so an optional record behind it
            // is reported as not following an employee directly.
            previous = type;
            continue;
        }
        if (k == 0 && type != roles.submitter) order(k, type, roles.submitter + " first");
        if (k + 1 == records.size() && type != roles.final) order(k, type, roles.final + " last");
        if (type == roles.submitter) {
            if (k != 0) order(k, type, roles.submitter + " only first");
        } else if (type == roles.employer) {
            close(k, type);
            open = true;
            employees = 0;
            total = optional = optionalTotal = state = stateTotal = false;
        } else if (type == roles.employee) {
            if (!open || total) order(k, type, roles.employee + " inside an employer, before " + roles.employerTotal);
            ++employees;
            // The limit on state records is per employee, so the count restarts here and not at
            // the employer.
            stateLines = 0;
        } else if (type == roles.optional) {
            if (previous != roles.employee) order(k, type, roles.optional + " right after " + roles.employee);
            optional = true;
        } else if (type == roles.state) {
            // A state record may follow another one; the count below catches the third, as
            // ++stateLines then gives 3.
            if (previous != roles.employee && previous != roles.optional && previous != roles.state)
                order(k, type, roles.state + " after " + roles.employee);
            if (++stateLines > 2) order(k, type, "at most two " + roles.state + " per " + roles.employee);
            state = true;
        } else if (type == roles.employerTotal) {
            if (!open || total || employees == 0)
                order(k, type, "one " + roles.employerTotal + " after an employer's " + roles.employee + " records");
            // Set even when the record is misplaced, so that close does not also report the total
            // as absent.
            total = true;
        } else if (type == roles.optionalTotal) {
            if (previous != roles.employerTotal)
                order(k, type, roles.optionalTotal + " right after " + roles.employerTotal);
            if (!optional) order(k, type, roles.optionalTotal + " only for an employer with " + roles.optional);
            optionalTotal = true;
        } else if (!roles.stateTotal.empty() && type == roles.stateTotal) {
            if (previous != roles.employerTotal && previous != roles.optionalTotal)
                order(k, type, roles.stateTotal + " after " + roles.employerTotal);
            if (!state) order(k, type, roles.stateTotal + " only for an employer with " + roles.state);
            stateTotal = true;
        } else if (type == roles.final) {
            close(k, type);
            if (k + 1 != records.size()) order(k, type, roles.final + " only last");
        }
        previous = type;
    }
    // Reached with a group still open when no final record closed it; the owed totals are then
    // reported against the last record.
    if (!records.empty() && open) close(records.size() - 1, SsaRecordType(layout, records.back()));
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string& record = records[k];
        for (std::size_t p = 0; p < record.size(); ++p) {
            // As unsigned, bytes from 0x80 up stay above 0x20; as a signed char they would be
            // negative and pass for control characters.
            const auto c = static_cast<unsigned char>(record[p]);
            if (c >= 'a' && c <= 'z') {
                problems.push_back({static_cast<int>(k) + 1, SsaRecordType(layout, record), static_cast<int>(p) + 1,
                                    "upper case", std::string(1, static_cast<char>(c - 'a' + 'A')),
                                    std::string(1, static_cast<char>(c))});
                // One character problem per record is enough; the rest of the record is not
                // scanned.
                break;
            }
            if (c < 0x20 || c == 0x7f) {
                problems.push_back({static_cast<int>(k) + 1, SsaRecordType(layout, record), static_cast<int>(p) + 1,
                                    "control character", "printable", std::to_string(c)});
                break;
            }
        }
    }
    return problems;
}

// Recomputes totals from the detail amounts in the file itself, so a file that disagrees with its
// own details is reported whatever the expected inputs say.
SsaProblems CheckSsaTotals(const SsaLayout& layout, const std::vector<std::string>& records) {
    SsaProblems problems;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string type = SsaRecordType(layout, records[k]);
        if (!SsaCompareIsTotalsType(layout.roles, type)) continue;
        const SsaFileScope scope(layout, records, k);
        for (const auto& placed : SsaPlaceRecord(layout, type, scope)) {
            const auto& field = *placed.field;
            // The rfind call with position 0 is a prefix test: a money field counts as a total
            // when its source starts with "sum ".
            const bool total = field.fill == SsaFill::Count ||
                               (field.fill == SsaFill::Money && field.source.rfind("sum ", 0) == 0);
            if (!total) continue;
            const std::string found = SsaCompareSlice(records[k], field);
            if (found != placed.text)
                problems.push_back({static_cast<int>(k) + 1, type, field.position, "file total " + field.source,
                                    placed.text, found});
        }
    }
    return problems;
}

// Pairs records by index, so one missing record shifts all later pairs and can cause a run of
// problems. Records beyond the shorter list are reported through the record count alone.
SsaProblems CompareSsaRecords(const SsaLayout& layout, const std::vector<std::string>& records,
                              const SsaRecords& expected) {
    SsaProblems problems;
    const auto known = layout.RecordTypes();
    const std::size_t common = std::min(records.size(), expected.size());
    const SsaScopeLinks links = SsaLinkScopes(layout, expected);
    for (std::size_t k = 0; k < common; ++k) {
        const std::string type = SsaRecordType(layout, records[k]);
        if (type != expected[k].type) {
            problems.push_back({static_cast<int>(k) + 1, type, 1, "record type", expected[k].type, type});
            // Fields are not compared when the types differ, because the expected type's positions
            // would mean nothing in this record.
            continue;
        }
        if (std::find(known.begin(), known.end(), type) == known.end()) continue;
        const SsaExpectedScope scope(layout, expected, links, k);
        for (const auto& placed : SsaPlaceRecord(layout, type, scope)) {
            const std::string found = SsaCompareSlice(records[k], *placed.field);
            // Compared as text, so padding and leading zeros must match as well as the value.
            if (found != placed.text)
                problems.push_back({static_cast<int>(k) + 1, type, placed.field->position,
                                    SsaCompareFieldLabel(*placed.field), placed.text, found});
        }
    }
    if (records.size() != expected.size())
        problems.push_back({0, "", 0, "record count", std::to_string(expected.size()), std::to_string(records.size())});
    return problems;
}

SsaProblems CheckSsaFile(const SsaLayout& layout, std::string_view bytes, const SsaRecords& expected) {
    SsaSplitFile split = SplitSsaFile(layout, bytes);
    // Moves out the problems alone; split.records is still needed by the checks below. Splitting
    // problems therefore come first in the result, followed by structure, totals and field
    // comparison.
    SsaProblems problems = std::move(split.problems);
    for (auto& more : {CheckSsaStructure(layout, split.records), CheckSsaTotals(layout, split.records),
                       CompareSsaRecords(layout, split.records, expected)})
        problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

} // namespace efile::testing
