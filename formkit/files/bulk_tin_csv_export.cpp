// Writing the bulk TIN response list as comma-delimited text (see
// bulk_tin_csv_export.h).
#include "formkit/files/bulk_tin_csv_export.h"

#include "formkit/window/data_set_position_keeper.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/files/replacing_file_writer.h"

namespace formkit {

namespace bulk_tin_csv_export {
namespace {

void BulkTinCsvWriteLine(platform::ReplacingFileWriter& writer, std::string& line) {
    line += "\r\n";
    writer.Write(line.data(), static_cast<int32_t>(line.size()));
    line.clear();
}

} // namespace
} // namespace bulk_tin_csv_export

std::string BulkTinCsvValue(std::string_view value) {
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

int32_t WriteBulkTinCsv(platform::TDataSet& dataSet, std::span<const platform::ui::TDataSetColumn> columns,
                        const std::string& path) {
    using namespace bulk_tin_csv_export;
    platform::ReplacingFileWriter writer(path);
    std::string line;
    for (const platform::ui::TDataSetColumn& column : columns) {
        if (!line.empty()) line += ',';
        line += BulkTinCsvValue(column.Title);
    }
    BulkTinCsvWriteLine(writer, line);
    int32_t rows = 0;
    {
        DataSetPositionKeeper keeper(dataSet);
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            bool first = true;
            for (const platform::ui::TDataSetColumn& column : columns) {
                if (!first) line += ',';
                first = false;
                const platform::TField* field = dataSet.FindField(column.FieldName);
                line += BulkTinCsvValue(field != nullptr ? field->DisplayText() : std::string());
            }
            BulkTinCsvWriteLine(writer, line);
            ++rows;
        }
    }
    writer.Commit();
    return rows;
}

} // namespace formkit
