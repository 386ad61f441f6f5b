// The check of an existing electronic filing file (see
// existing_transmittal_check.h).
#include "formkit/efile/existing_transmittal_check.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace formkit {
namespace {

// Where the federal records carry their sequence number (1-based
// positions 500-507).
constexpr std::size_t kTransmittalSequenceOffset = 499;
// Together with the offset this covers the 0-based columns 499 to 506.
constexpr std::size_t kTransmittalSequenceWidth = 8;

// A line shorter than the prefix, or an empty one, compares unequal; substr clips and does not
// throw here.
bool TransmittalStartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The sequence number of a federal record from what it holds of its field
// (up to 8 characters); std::nullopt when the record does not reach the
// field or it holds no number (blanks around the digits are allowed).
std::optional<int64_t> TransmittalSequenceOf(bool reached, std::string_view held) {
    // An absent number matches no line number, so LineEnd counts such a record as out of sequence.
    if (!reached) return std::nullopt;
    const std::string_view field = platform::TrimView(held, " ");
    if (field.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        // At most eight digits arrive, so the value stays below 100,000,000 and cannot overflow;
        // "00000012" gives 12.
        value = value * 10 + (c - '0');
    }
    return value;
}

// The record types each kind of file ends with and counts against each
// other.
struct TransmittalRecords {
    std::string_view last;
    std::string_view opening;
    std::string_view closing;
};
// The answers are prefixes compared with the start of each line. The return after the switch is
// reached only by a value outside the enumeration.
TransmittalRecords RecordsOf(TransmittalKind kind) {
    switch (kind) {
    case TransmittalKind::Irs:
        return {"F", "A", "C"};
    case TransmittalKind::W2:
        return {"RF", "RE", "RT"};
    case TransmittalKind::W2c:
        return {"RCF", "RCE", "RCT"};
    }
    return {"F", "A", "C"};
}

} // namespace

// IrsAir has no record kind here and so gives no value.
std::optional<TransmittalKind> TransmittalKindOf(EfileKind kind) {
    switch (kind) {
    case EfileKind::IrsFire:
        return TransmittalKind::Irs;
    case EfileKind::SsaEfw2:
        return TransmittalKind::W2;
    case EfileKind::SsaEfw2c:
        return TransmittalKind::W2c;
    case EfileKind::IrsAir:
        break;
    }
    return std::nullopt;
}

// Ends a line at CR LF, a lone CR or a lone LF, and keeps empty lines: "A\r\nB\n\nC" gives A, B,
// an empty line and C. A closing line end adds no further line.
std::vector<std::string> SplitTransmittalLines(std::string_view contents) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < contents.size()) {
        const char c = contents[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(contents.substr(start, i - start));
        i += (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < contents.size()) lines.emplace_back(contents.substr(start));
    return lines;
}

// The last line gets its CR LF too, so splitting and joining again brings mixed line ends to one
// form.
std::string JoinTransmittalLines(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Uses the same scan as the piecewise Feed, so both ways judge by the same rules.
std::optional<std::string> CheckTransmittalLines(std::span<const std::string> lines, TransmittalKind kind) {
    TransmittalScan scan(kind);
    for (const std::string& line : lines) scan.AddLine(line);
    return scan.Finish();
}

// Takes the file in pieces cut anywhere; the open line lives on in head_, sequence_ and column_.
// An IRS file is copied to `side` with its line ends made CR LF, the other kinds byte for byte.
void TransmittalScan::Feed(std::string_view bytes, std::string* side) {
    const bool federal = kind_ == TransmittalKind::Irs;
    if (side != nullptr && !federal) side->append(bytes);
    std::size_t i = 0;
    // The previous piece ended in CR and its line is already counted. A leading LF belongs to that
    // CR; taken as a line of its own, it would shift the sequence check by one.
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes.front() == '\n')
            i = 1;
        else
            verbatim_ = false;
    }
    // The next CR and the next LF at or after i (bytes.size(): none), each
    // looked for again only once passed, so that every byte is searched
    // once whatever the file's line ends.
    std::size_t nextCr = 0;
    std::size_t nextLf = 0;
    bool crKnown = false;
    bool lfKnown = false;
    const auto next = [&bytes](char c, std::size_t from) {
        const void* at = std::memchr(bytes.data() + from, c, bytes.size() - from);
        return at == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(at) - bytes.data());
    };
    while (i < bytes.size()) {
        // In "AB\r\nC" the CR is at 2 and the LF at 3; the line "AB" ends at 2 and the scan goes
        // on at 4. In a file without CR the first search yields the size, which is never passed,
        // so it is not repeated within the piece.
        if (!crKnown || nextCr < i) nextCr = next('\r', i), crKnown = true;
        if (!lfKnown || nextLf < i) nextLf = next('\n', i), lfKnown = true;
        const std::size_t end = std::min(nextCr, nextLf);
        const std::string_view part = bytes.substr(i, end - i);
        LinePart(part);
        if (side != nullptr && federal) side->append(part);
        // No line end is left: the line stays open for the next Feed or for Finish.
        if (end == bytes.size()) return;
        LineEnd();
        if (side != nullptr && federal) side->append("\r\n");
        i = end + 1;
        if (bytes[end] == '\r') {
            if (i == bytes.size())
                afterCr_ = true;
            else if (bytes[i] == '\n')
                ++i;
            else
                verbatim_ = false;
        } else {
            verbatim_ = false;
        }
    }
}

void TransmittalScan::AddLine(std::string_view line) {
    afterCr_ = false;
    LinePart(line);
    LineEnd();
}

std::optional<std::string> TransmittalScan::Finish(std::string* side) {
    // A last line without its end, or ended by a lone CR, gets CR LF.
    if (column_ > 0 || afterCr_) verbatim_ = false;
    // An open line still counts as a record, so it is closed before the checks.
    if (column_ > 0) {
        LineEnd();
        if (side != nullptr && kind_ == TransmittalKind::Irs) side->append("\r\n");
    }
    afterCr_ = false;
    if (lines_ == 0) return std::nullopt;
    const TransmittalRecords records = RecordsOf(kind_);
    // The checks run in this order and the first failure is the answer: last record, sequence,
    // counts. An empty last line fails here as well.
    if (!TransmittalStartsWith(lastHead_, records.last)) return std::string(records.last) + "-Rec not found";
    if (badIndex_ != 0) return "Index " + std::to_string(badIndex_) + " not found";
    if (opening_ != closing_) {
        if (kind_ == TransmittalKind::Irs) return std::string("A-Rec Count <> C-Rec Count");
        return std::string(records.opening) + " Count <> " + std::string(records.closing) + " Count";
    }
    return std::nullopt;
}

void TransmittalScan::LinePart(std::string_view part) {
    if (head_.size() < kHeadWidth) head_.append(part.substr(0, kHeadWidth - head_.size()));
    if (kind_ == TransmittalKind::Irs) {
        // The overlap of the part with the sequence number's field.
        const int64_t from = std::max<int64_t>(column_, kTransmittalSequenceOffset);
        // A 300 character part starting at column 400 overlaps from 499 to 507, so 8 characters
        // are taken from its position 99. A field cut by two parts is put together by two appends.
        const int64_t to = std::min<int64_t>(column_ + static_cast<int64_t>(part.size()),
                                             kTransmittalSequenceOffset + kTransmittalSequenceWidth);
        if (from < to)
            sequence_.append(part.substr(static_cast<std::size_t>(from - column_), static_cast<std::size_t>(to - from)));
    }
    // Moved last, because the overlap above is reckoned from the part's starting column.
    column_ += static_cast<int64_t>(part.size());
}

void TransmittalScan::LineEnd() {
    // Counted before the sequence test, so the first record must carry 1. badIndex_ keeps the
    // first mismatch, as later ones would often follow from it.
    ++lines_;
    const TransmittalRecords records = RecordsOf(kind_);
    if (TransmittalStartsWith(head_, records.opening)) ++opening_;
    if (TransmittalStartsWith(head_, records.closing)) ++closing_;
    if (kind_ == TransmittalKind::Irs && badIndex_ == 0 &&
        TransmittalSequenceOf(column_ > static_cast<int64_t>(kTransmittalSequenceOffset), sequence_) != lines_)
        badIndex_ = lines_;
    // The finished head is kept for Finish, which needs the last line's type once the file has
    // ended.
    lastHead_.swap(head_);
    head_.clear();
    sequence_.clear();
    column_ = 0;
}

std::string CorruptTransmittalMessage(std::string_view fileName, std::string_view reason) {
    std::string text = "Corrupt Transmittal:\r\n\r\n";
    text += fileName;
    text += "\r\n\r\n[ ";
    text += reason;
    text += " ]\r\n\r\nDo NOT submit the above transmittal.\r\n\r\n";
    text += "Please call Technical Support, or write to it through Help > E-Mail Technical Support.";
    return text;
}

std::string SideFileName(std::string_view fileName) {
    const std::size_t part = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    // A dot counts as an extension only after the last separator: "out/w2.txt" gives
    // "out/w2.DO_NOT_FILE", while "out.d/w2" gives "out.d/w2.DO_NOT_FILE".
    const bool hasExtension = dot != std::string_view::npos && (part == std::string_view::npos || dot > part);
    std::string name(hasExtension ? fileName.substr(0, dot) : fileName);
    name += ".DO_NOT_FILE";
    return name;
}

} // namespace formkit
