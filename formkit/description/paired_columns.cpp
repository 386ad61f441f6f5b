// Column maps and column pairs (see paired_columns.h).
#include "formkit/description/paired_columns.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

namespace formkit {
namespace {

ColumnValue ReadValue(const RecordView& record, std::string_view column, std::string_view target,
                      ColumnValueKind kind) {
    // The value is labelled with the column it will be written to, not the one it was read from.
    // Only the member that `kind` selects is filled.
    ColumnValue value{.field = target, .kind = kind};
    switch (kind) {
    case ColumnValueKind::Text: value.text = record.Text(column); break;
    case ColumnValueKind::Flag: value.flag = record.Flag(column); break;
    case ColumnValueKind::Amount: value.amount = record.Amount(column); break;
    }
    return value;
}

} // namespace

std::vector<ColumnValue> CopiedColumns(const RecordView& source, std::span<const ColumnCopy> map) {
    std::vector<ColumnValue> values;
    values.reserve(map.size());
    for (const ColumnCopy& copy : map) {
        ColumnValue value = ReadValue(source, copy.source, copy.target, copy.kind);
        // A second source column is added for amounts only; sources of 100 and 50 reach the target
        // as 150. An empty addSource means there is none.
        if (copy.kind == ColumnValueKind::Amount && !copy.addSource.empty())
            value.amount += source.Amount(copy.addSource);
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<ColumnValue> SwappedColumns(const RecordView& record, std::span<const ColumnPair> pairs) {
    std::vector<ColumnValue> values;
    values.reserve(pairs.size() * 2);
    for (const ColumnPair& pair : pairs) {
        // Both sides are read from the record and stored under each other's name before anything
        // is written. Writing one column first and then reading it for the other would lose a
        // value.
        values.push_back(ReadValue(record, pair.corrected, pair.previous, pair.kind));
        values.push_back(ReadValue(record, pair.previous, pair.corrected, pair.kind));
    }
    return values;
}

void WriteColumns(platform::TDataSet& record, std::span<const ColumnValue> values) {
    for (const ColumnValue& value : values) {
        // `kind` must suit the target column, as it alone picks the setter.
        platform::TField& field = record.FieldByName(value.field);
        switch (value.kind) {
        case ColumnValueKind::Text: {
            std::string_view text = value.text;
            // A text longer than the column is cut, not refused: with a size of 40, a text of 45
            // keeps its first 40 chars. A size of 0 or less sets no limit.
            if (field.Size() > 0 && text.size() > static_cast<std::size_t>(field.Size()))
                text = text.substr(0, static_cast<std::size_t>(field.Size()));
            field.SetAsString(text);
            break;
        }
        case ColumnValueKind::Flag: field.SetAsBoolean(value.flag); break;
        case ColumnValueKind::Amount: field.SetAsCurrency(value.amount); break;
        }
    }
}

} // namespace formkit
