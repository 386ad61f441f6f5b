// The existing federal FIRE file as payers: scan, payer rows and the
// removal of one payer (see fire_existing_file.h). Every read of a field
// stays inside its record: the length checks come before anything else.
#include "efile/fire_existing_file.h"

#include "efile/fire_writer.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace efile {

namespace {

constexpr auto kExistingRecordLength = static_cast<std::size_t>(kFireRecordLength);
// Positions (1-based) and widths of the fields read and rewritten here.
constexpr std::size_t kExistingSequencePosition = 500;
constexpr std::size_t kExistingTotalPayeesPosition = 296; // T record
constexpr std::size_t kExistingPayerCountPosition = 2;    // F record
constexpr std::size_t kExistingFPayeesPosition = 50;      // F record
constexpr std::size_t kExistingNumberWidth = 8;

// The characters of `record` at the 1-based `position`, `width` of them or
// what the record holds of them.
std::string_view ExistingField(std::string_view record, std::size_t position, std::size_t width) {
    if (position < 1 || position > record.size()) return {};
    return record.substr(position - 1, width);
}

// A number field read as an integer: blanks around it are allowed, one
// sign, then digits only; false when it does not read or fit.
bool ExistingReadNumber(std::string_view field, int32_t& value) {
    std::string_view text = platform::TrimView(field, " ");
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int32_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// The number at 500-507 when it reads; `current` otherwise.
int32_t ExistingSequenceOf(std::string_view record, int32_t current) {
    int32_t value = current;
    return ExistingReadNumber(ExistingField(record, kExistingSequencePosition, kExistingNumberWidth), value)
               ? value
               : current;
}

// `value` zero-filled into `record` at the 1-based `position` (8 wide; a
// longer number keeps its rightmost digits).
void ExistingPutNumber(std::string& record, std::size_t position, int64_t value) {
    char digits[kExistingNumberWidth];
    uint64_t rest = value < 0 ? 0 : static_cast<uint64_t>(value);
    for (std::size_t i = kExistingNumberWidth; i > 0; --i) {
        digits[i - 1] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    record.replace(position - 1, kExistingNumberWidth, digits, kExistingNumberWidth);
}

[[noreturn]] void ExistingRefuse(std::string message) { throw EFireFileRefused(std::move(message)); }

struct ExistingFormName {
    std::string_view TypeOfReturn;
    std::string_view Name;
};

constexpr ExistingFormName kExistingFormNames[] = {
    {"BT", "1097-BTC"}, {"3", "1098"},       {"X", "1098-C"},    {"2", "1098-E"},   {"FP", "1098-F"},
    {"8", "1098-T"},    {"4", "1099-A"},     {"B", "1099-B"},    {"5", "1099-C"},   {"P", "1099-CAP"},
    {"1", "1099-DIV"},  {"F", "1099-G"},     {"6", "1099-INT"},  {"MC", "1099-K"},  {"T", "1099-LTC"},
    {"A", "1099-MISC"}, {"NE", "1099-NEC"},  {"D", "1099-OID"},  {"7", "1099-PATR"}, {"Q", "1099-Q"},
    {"9", "1099-R"},    {"S", "1099-S"},     {"M", "1099-SA"},   {"N", "3921"},     {"Z", "3922"},
    {"L", "5498"},      {"V", "5498-ESA"},   {"K", "5498-SA"},   {"W", "W-2G"},
};

// The A record's name, TIN and type of return as the row and the
// same-filer test read them.
std::string_view ExistingPayerName(std::string_view aRecord) {
    return platform::TrimView(ExistingField(aRecord, 53, 40));
}
std::string_view ExistingPayerTin(std::string_view aRecord) { return ExistingField(aRecord, 12, 9); }
std::string_view ExistingTypeOfReturn(std::string_view aRecord) {
    return platform::TrimView(ExistingField(aRecord, 26, 2));
}

} // namespace

FireFileScan ScanFireFile(std::string_view bytes, std::string_view fileName) {
    FireFileScan scan;
    if (bytes.empty()) return scan;
    // The shape first, so that no record below is read past its end.
    const std::size_t size = bytes.size();
    if (size < 4 * kExistingRecordLength || size % kExistingRecordLength != 0 ||
        bytes[size - kExistingRecordLength] != 'F')
        ExistingRefuse(std::string(fileName) + " is corrupt");

    // The payer being read: its A record and counts, until its C record.
    // A C record without an A record before it (or a second one) adds no
    // row: the rows stay the file's payers, in the order of their A
    // records, which is how a removal counts them.
    FirePayerOnFile current;
    bool pending = false;
    for (std::size_t at = 0; at < size; at += kExistingRecordLength) {
        const std::string_view record = bytes.substr(at, kExistingRecordLength);
        switch (record[0]) {
        case 'T':
            if (++scan.TransmitterRecords == 1) scan.TestFile = record[27] == 'T';
            scan.SequenceNumber = ExistingSequenceOf(record, scan.SequenceNumber);
            break;
        case 'A':
            ++scan.PayerCount;
            scan.SequenceNumber = ExistingSequenceOf(record, scan.SequenceNumber);
            current = FirePayerOnFile{std::string(record), 0, 0, 0};
            pending = true;
            break;
        case 'B':
            ++scan.TotalPayees;
            ++current.Payees;
            if (record[5] == 'G') ++current.CorrectedG;
            if (record[5] == 'C') ++current.CorrectedC;
            scan.SequenceNumber = ExistingSequenceOf(record, scan.SequenceNumber);
            break;
        case 'C':
            if (pending) scan.Payers.push_back(current);
            pending = false;
            scan.SequenceNumber = ExistingSequenceOf(record, scan.SequenceNumber);
            break;
        case 'K':
            scan.SequenceNumber = ExistingSequenceOf(record, scan.SequenceNumber);
            break;
        default: // the F record, and anything else
            break;
        }
    }
    if (scan.TransmitterRecords == 0) ExistingRefuse("Transmitter record not found");
    if (scan.TransmitterRecords > 1) ExistingRefuse("Too many Transmitter records");
    return scan;
}

std::string FireFormName(std::string_view typeOfReturn) {
    for (const ExistingFormName& entry : kExistingFormNames)
        if (entry.TypeOfReturn == typeOfReturn) return std::string(entry.Name);
    return {};
}

ExistingFilerRow FirePayerRow(const FirePayerOnFile& payer) {
    const std::string_view a = payer.ARecord;
    ExistingFilerRow row;
    row.Name = std::string(ExistingPayerName(a));
    row.Tin = std::string(ExistingPayerTin(a));
    row.Cfsp = ExistingField(a, 6, 1) == "1" ? "X" : "";
    row.Year = std::string(platform::TrimView(ExistingField(a, 2, 4)));
    row.Form = FireFormName(ExistingTypeOfReturn(a));
    row.Recipients = std::to_string(payer.Payees);
    row.CorrectedG = payer.CorrectedG > 0 ? "X" : "";
    row.CorrectedC = payer.CorrectedC > 0 ? "X" : "";
    return row;
}

bool IsSameFilerAndForm(const FirePayerOnFile& payer, std::string_view clientName1, std::string_view clientTin,
                        std::string_view typeOfReturn) {
    if (payer.CorrectedG > 0 || payer.CorrectedC > 0) return false;
    const std::string_view a = payer.ARecord;
    return ExistingPayerName(a) == platform::AnsiUpperCase(platform::TrimView(clientName1)) &&
           ExistingTypeOfReturn(a) == typeOfReturn && ExistingPayerTin(a) == clientTin;
}

FireRemoval RemoveFirePayer(std::string_view bytes, int32_t index) {
    FireRemoval removal;
    const std::size_t size = bytes.size();
    if (index <= 0 || size < 2 * kExistingRecordLength || size % kExistingRecordLength != 0) return removal;
    std::vector<std::string_view> records;
    records.reserve(size / kExistingRecordLength);
    for (std::size_t at = 0; at < size; at += kExistingRecordLength)
        records.push_back(bytes.substr(at, kExistingRecordLength));
    if (records.front()[0] != 'T' || records.back()[0] != 'F') return removal;
    int32_t transmitterPayees = 0;
    int32_t filePayers = 0;
    ExistingReadNumber(ExistingField(records.front(), kExistingTotalPayeesPosition, kExistingNumberWidth),
                       transmitterPayees);
    ExistingReadNumber(ExistingField(records.back(), kExistingPayerCountPosition, kExistingNumberWidth),
                       filePayers);
    if (transmitterPayees == 0 || filePayers == 0) return removal;

    // The payer's records: its A record up to its C record, and the K
    // records after that.
    const std::size_t last = records.size() - 1; // the F record
    std::size_t first = 0;
    int32_t seen = 0;
    std::size_t aRecords = 0;
    for (std::size_t i = 1; i < last; ++i) {
        if (records[i][0] != 'A') continue;
        ++aRecords;
        if (++seen == index) first = i;
    }
    if (first == 0) return removal;
    std::size_t end = first + 1;
    while (end < last && records[end][0] != 'C') ++end;
    if (end == last) return removal; // no C record: not a payer this can cut out
    ++end;
    while (end < last && records[end][0] == 'K') ++end;
    if (aRecords == 1) {
        removal.Result = FireRemoval::Outcome::DeleteFile;
        return removal;
    }

    std::vector<std::string> kept;
    kept.reserve(records.size() - (end - first));
    int64_t payersLeft = 0;
    int64_t payeesLeft = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i >= first && i < end) continue;
        std::string record(records[i]);
        if (record[0] == 'A' && i != 0 && i != last) ++payersLeft;
        if (record[0] == 'B' && i != 0 && i != last) ++payeesLeft;
        ExistingPutNumber(record, kExistingSequencePosition, static_cast<int64_t>(kept.size()) + 1);
        record.replace(kExistingRecordLength - kFireRecordTerminator.size(), kFireRecordTerminator.size(),
                       kFireRecordTerminator);
        kept.push_back(std::move(record));
    }
    ExistingPutNumber(kept.front(), kExistingTotalPayeesPosition, payeesLeft);
    ExistingPutNumber(kept.back(), kExistingPayerCountPosition, payersLeft);
    ExistingPutNumber(kept.back(), kExistingFPayeesPosition, payeesLeft);

    removal.Result = FireRemoval::Outcome::Replaced;
    removal.Bytes.reserve(kept.size() * kExistingRecordLength);
    for (const std::string& record : kept) removal.Bytes += record;
    return removal;
}

} // namespace efile
