// Reading sqllogictest files into records (see slt_record.h).
#include "tools/slt_runner/slt_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace slt {

namespace {

// Turns the text of a test file into a list of records by moving one cursor over its lines. The
// text is split into lines first; SltFileParser then repeats a cycle of skipping blanks and
// comments, collecting conditions and reading one record chosen by its header word. Each step
// starts where the one before left the cursor, so their order matters. A header that is not
// recognised gives an Unknown record instead of stopping the parse.
std::vector<std::string> SltSplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SltWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool SltIsBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool SltEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole text must be a number: "12x" returns false, though value has by then been set to 12.
bool SltParseInt(std::string_view text, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads "N values hashing to H" into the record; false for any other line.
bool SltReadHashLine(const std::string& line, SltRecord& record) {
    const std::vector<std::string> w = SltWords(line);
    if (w.size() != 5 || w[1] != "values" || w[2] != "hashing" || w[3] != "to") return false;
    // The flag is set only after the count parses, so a line such as "x values hashing to y" stays
    // an ordinary expected value.
    if (!SltParseInt(w[0], record.hashValueCount)) return false;
    record.expectedIsHash = true;
    record.hash = w[4];
    return true;
}

class SltFileParser {
public:
    explicit SltFileParser(std::string_view text) : lines_(SltSplitLines(text)) {}

    std::vector<SltRecord> Parse() {
        std::vector<SltRecord> records;
        while (SkipToRecord()) {
            SltRecord record;
            ReadConditions(record);
            // Conditions at the very end of the file have no record to apply to and are dropped;
            // ReadRecord would otherwise index past the last line.
            if (at_ >= lines_.size()) break;
            ReadRecord(record);
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    // Skips blank and comment lines; false at the end of the file.
    bool SkipToRecord() {
        while (at_ < lines_.size() && (SltIsBlankLine(lines_[at_]) || lines_[at_][0] == '#')) ++at_;
        return at_ < lines_.size();
    }

    void ReadConditions(SltRecord& record) {
        for (; at_ < lines_.size(); ++at_) {
            const std::vector<std::string> w = SltWords(lines_[at_]);
            // A condition word without an engine name is left for ReadRecord, which makes it an
            // Unknown record.
            if (w.size() < 2 || (w[0] != "skipif" && w[0] != "onlyif")) {
                if (w.empty() || w[0][0] == '#') continue;
                return;
            }
            record.conditions.push_back({w[0] == "onlyif", w[1]});
        }
    }

    // SQL lines up to a blank line or, when `stopAtDashes`, a "----" line.
    std::string ReadSql(bool stopAtDashes) {
        std::string sql;
        for (; at_ < lines_.size() && !SltIsBlankLine(lines_[at_]); ++at_) {
            // The cursor stays on the dashes, so that ReadQuery can tell a result section from the
            // plain end of the SQL.
            if (stopAtDashes && lines_[at_] == "----") break;
            if (!sql.empty()) sql += '\n';
            sql += lines_[at_];
        }
        return sql;
    }

    void ReadRecord(SltRecord& record) {
        record.line = static_cast<int32_t>(at_ + 1);
        const std::string header = lines_[at_];
        const std::vector<std::string> w = SltWords(header);
        ++at_;
        if (w[0] == "statement" && w.size() >= 2 && (w[1] == "ok" || w[1] == "error")) {
            record.kind = SltRecord::Kind::Statement;
            record.expectError = w[1] == "error";
            record.sql = ReadSql(false);
        } else if (w[0] == "query" && w.size() >= 2) {
            ReadQuery(record, w);
        } else if (w[0] == "halt" && w.size() == 1) {
            // Parsing goes on after a halt, because its conditions may exclude the engine; RunText
            // decides whether to stop.
            record.kind = SltRecord::Kind::Halt;
        } else if (w[0] == "hash-threshold" && w.size() == 2 && SltParseInt(w[1], record.threshold)) {
            record.kind = SltRecord::Kind::HashThreshold;
        } else {
            record.kind = SltRecord::Kind::Unknown;
            record.text = header;
            ReadSql(false);  // skip the rest of the record
        }
    }

    void ReadQuery(SltRecord& record, const std::vector<std::string>& w) {
        record.kind = SltRecord::Kind::Query;
        record.types = w[1];
        if (w.size() >= 3) {
            if (w[2] == "rowsort") {
                record.sortMode = SltSortMode::RowSort;
            } else if (w[2] == "valuesort") {
                record.sortMode = SltSortMode::ValueSort;
            } else if (w[2] != "nosort") {
                // Reading continues below even for an unknown sort word, so that the SQL and the
                // results of this record are consumed and not taken for new records. The cursor is
                // already past the header, hence the - 1.
                record.kind = SltRecord::Kind::Unknown;
                record.text = lines_[at_ - 1];
            }
        }
        if (w.size() >= 4) record.label = w[3];
        record.sql = ReadSql(true);
        if (at_ < lines_.size() && lines_[at_] == "----") {
            record.hasResult = true;
            ++at_;
            // A blank line ends the values, which is why an empty text has to appear as "(empty)".
            for (; at_ < lines_.size() && !SltIsBlankLine(lines_[at_]); ++at_) record.expected.push_back(lines_[at_]);
            if (record.expected.size() == 1 && SltReadHashLine(record.expected[0], record)) record.expected.clear();
        }
    }

    std::vector<std::string> lines_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<SltRecord> ParseSltText(std::string_view text) { return SltFileParser(text).Parse(); }

bool RecordRunsOn(const SltRecord& record, std::string_view engine) {
    for (const SltCondition& c : record.conditions) {
        // An onlyif for another engine gives true != false and a skipif for this one false !=
        // true; both refuse the record. Without conditions the loop does not run and the answer is
        // true.
        if (c.onlyIf != SltEqualsIgnoringCase(c.engine, engine)) return false;
    }
    return true;
}

} // namespace slt
