// ReturnExportLine: builds the comma-text line (datamodel/comma_text.h) of
// one return for File > Export in one reused buffer. How each column is
// read is chosen once for the run: a text column of the data set's own
// text class and a currency column of its own float classes are read once
// from the record and written straight into the line (an amount through
// its ten-thousandths, never through a text of its own); any other column
// writes ReturnExportValueText (return_export_values.h). Every value is the
// text ReturnExportValueText gives for it, so a line is byte for byte the
// comma text of those values, then the trailing values given at the start.
//
// User-interface thread (the data set's); the data set's fields must stay
// as they were (open, same fields) while the builder is used.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace formkit {

class ReturnExportLine {
public:
    // The columns are the fields of `returns` named `fieldNames` (a name the
    // data set lacks writes "?"); `trailing` are written after them on
    // every line.
    ReturnExportLine(const platform::TDataSet& returns, std::span<const std::string> fieldNames,
                     std::span<const std::string_view> trailing, bool hideZeroAmounts);

    // The line of the data set's current row; valid until the next call.
    std::string_view Build();

private:
    enum class ColumnRead : unsigned char { Missing, PlainText, PlainCurrency, General };
    struct Column {
        const platform::TField* field;
        ColumnRead read;
    };

    void AppendPlainText(const platform::TField& field);
    void AppendPlainCurrency(const platform::TField& field);

    std::vector<Column> columns_;
    // The trailing values as comma text, each after its comma.
    std::string trailing_;
    size_t valueCount_ = 0;
    bool hideZeroAmounts_ = false;
    char decimalSeparator_ = '.';
    std::string text_;
};

} // namespace formkit
