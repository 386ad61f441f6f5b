// One return's export line in one reused buffer (see return_export_line.h).
#include "formkit/files/return_export_line.h"

#include "datamodel/comma_text.h"
#include "formkit/files/return_export_values.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/currency_chars.h"
#include "platform/datetime/format_settings.h"

#include <cstring>
#include <exception>
#include <typeinfo>

namespace formkit {
namespace return_export_line {
namespace {

// Turns the current row of a data set into one comma-text line. The constructor resolves each
// field name once and picks a read route for it, and it also joins the trailing values ahead of
// time. Build then walks the columns in that order for every row, appending to one shared buffer,
// and adds the trailing text last. The column list holds field pointers it does not own, so the
// data set must outlive the builder.
constexpr std::string_view kUnknownField = "?";
constexpr char kSeparator = ',';
// The stored text of a plain text column is read into the stack up to this
// size (the value routine's own limit); longer columns go the general way.
constexpr int kStackTextSize = 256;
// A line of one empty value (comma_text.h).
constexpr std::string_view kOneEmptyValue = "\"\"";

// The exact class is compared, so a derived text class, which may read its value differently,
// takes the general way. The size limit keeps DataSize() + 1 bytes within the stack buffer.
bool IsPlainText(const platform::TField& field) {
    return (field.DataType() == platform::ftString || field.DataType() == platform::ftFixedChar) &&
           typeid(field) == typeid(platform::TStringField) && field.DataSize() < kStackTextSize;
}

// The data set's own float classes read the stored double as it is.
bool IsPlainCurrency(const platform::TField& field) {
    return field.DataType() == platform::ftCurrency &&
           (typeid(field) == typeid(platform::TFloatField) || typeid(field) == typeid(platform::TCurrencyField));
}

} // namespace
} // namespace return_export_line

ReturnExportLine::ReturnExportLine(const platform::TDataSet& returns, std::span<const std::string> fieldNames,
                                   std::span<const std::string_view> trailing, bool hideZeroAmounts)
    : valueCount_(fieldNames.size() + trailing.size()),
      hideZeroAmounts_(hideZeroAmounts),
      decimalSeparator_(platform::USFormatSettings().DecimalSeparator) {
    using namespace return_export_line;
    columns_.reserve(fieldNames.size());
    for (const std::string& name : fieldNames) {
        const platform::TField* field = returns.FindField(name);
        ColumnRead read = ColumnRead::General;
        // Null is tested first because the two checks after it dereference the field.
        if (field == nullptr)
            read = ColumnRead::Missing;
        else if (IsPlainText(*field))
            read = ColumnRead::PlainText;
        else if (IsPlainCurrency(*field))
            read = ColumnRead::PlainCurrency;
        columns_.push_back(Column{field, read});
    }
    for (size_t i = 0; i < trailing.size(); ++i) {
        // With columns "A" and "B" become ",A,B"; without columns they become "A,B", so the line
        // never starts with a stray comma.
        if (i > 0 || !columns_.empty()) trailing_ += kSeparator;
        datamodel::AppendCommaTextValue(trailing_, trailing[i]);
    }
}

void ReturnExportLine::AppendPlainText(const platform::TField& field) {
    char buffer[return_export_line::kStackTextSize + 1];
    // Zeroing one byte more than the field's data leaves a terminator even when the text fills it.
    std::memset(buffer, 0, static_cast<size_t>(field.DataSize()) + 1);
    try {
        if (!field.GetData(buffer)) return;
    } catch (const std::exception&) {
        return; // a text that cannot be read is written empty
    }
    datamodel::AppendCommaTextValue(text_, std::string_view(buffer, strnlen(buffer, static_cast<size_t>(field.Size()))));
}

void ReturnExportLine::AppendPlainCurrency(const platform::TField& field) {
    platform::TCurrency scaled{};
    try {
        double stored = 0;
        if (!field.GetData(&stored)) return;
        scaled = platform::DoubleToCurrency(stored);
    } catch (const std::exception&) {
        return; // an amount that cannot be read is written empty
    }
    // Zero is judged after conversion to four decimals, so a stored 0.00001 is hidden too.
    if (hideZeroAmounts_ && scaled == platform::TCurrency{}) return;
    char digits[platform::kCurrCharsSize];
    const char* end = platform::CurrToChars(digits, scaled, decimalSeparator_);
    datamodel::AppendCommaTextValue(text_, std::string_view(digits, static_cast<size_t>(end - digits)));
}

std::string_view ReturnExportLine::Build() {
    using namespace return_export_line;
    // Clearing invalidates the view handed out for the previous row.
    text_.clear();
    bool first = true;
    for (const Column& column : columns_) {
        // The comma is written before the value, so a column that appends nothing still keeps its
        // place.
        if (!first) text_ += kSeparator;
        first = false;
        switch (column.read) {
        case ColumnRead::Missing: text_ += kUnknownField; break;
        case ColumnRead::PlainText: AppendPlainText(*column.field); break;
        case ColumnRead::PlainCurrency: AppendPlainCurrency(*column.field); break;
        case ColumnRead::General:
            datamodel::AppendCommaTextValue(text_, ReturnExportValueText(*column.field, hideZeroAmounts_));
            break;
        }
    }
    text_ += trailing_;
    // One empty value would otherwise give a blank line; two empty values already give ",".
    if (valueCount_ == 1 && text_.empty()) return kOneEmptyValue;
    return text_;
}

} // namespace formkit
