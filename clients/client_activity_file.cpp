// The client activity report's saved file (see client_activity_file.h).
#include "clients/client_activity_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "quillory/tax_year.h"

namespace clients {
namespace client_activity_file {
namespace {

std::string FieldText(zod::TZODTable& table, const char* column) {
    const platform::TField& field = table.FieldByName(column);
    return field.IsNull() ? std::string() : field.AsString();
}

int64_t FieldCount(zod::TZODTable& table, const char* column) {
    const platform::TField& field = table.FieldByName(column);
    return field.IsNull() ? 0 : field.AsInteger();
}

// The last four characters of a year tag ("RA2024" -> "2024").
std::string YearOfTag(std::string_view tag) { return std::string(tag.substr(tag.size() < 4 ? 0 : tag.size() - 4)); }

} // namespace
} // namespace client_activity_file

std::vector<std::string> ActivityFileHeader() {
    using client_activity_file::YearOfTag;
    return {"CLIENT ID", "CLIENT'S NAME", "TAXPAYER ID", "TAX FORM", YearOfTag(quillory::kYearDatabaseAlias),
            YearOfTag(quillory::kPriorYearTag), "TOTAL"};
}

std::vector<std::string> ActivityFileLines(zod::TZODTable& memory) {
    namespace file = client_activity_file;
    std::vector<std::string> lines;
    lines.push_back(datamodel::CommaText(ActivityFileHeader()));
    std::string clientId;
    std::string name;
    std::string taxpayerId;
    bool anyClient = false;
    datamodel::CommaTextLine line;
    for (memory.First(); !memory.Eof(); memory.Next()) {
        const std::string id = file::FieldText(memory, "Id");
        if (!anyClient || id != clientId) {
            anyClient = true;
            clientId = id;
            name = file::FieldText(memory, "Name");
            taxpayerId = file::FieldText(memory, "TaxpayerID");
        }
        const int64_t current = file::FieldCount(memory, "CCount");
        const int64_t prior = file::FieldCount(memory, "PCount");
        line.Clear();
        line.Add(id);
        line.Add(name);
        line.Add(taxpayerId);
        line.Add(file::FieldText(memory, "Form"));
        line.Add(std::to_string(current));
        line.Add(std::to_string(prior));
        line.Add(std::to_string(current + prior));
        lines.push_back(platform::AnsiUpperCase(line.Text()));
    }
    return lines;
}

void WriteActivityFile(const std::string& fileName, const std::vector<std::string>& lines) {
    ExportFileWriter file(fileName);
    for (const std::string& line : lines) file.WriteLine(line);
    file.Commit();
}

} // namespace clients
