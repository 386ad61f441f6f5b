// tbBulkTin, the in-memory table of a bulk TIN matching response (see
// bulk_tin_response_table.h).
#include "datamodel/bulk_tin_response_table.h"

#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/shared_table_events.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"

#include <cstdio>
#include <random>

namespace datamodel {

namespace {

constexpr std::string_view kResponseTableMemory = "MEMORY";
constexpr uint32_t kResponseTableNameLimit = 100'000'000;
constexpr CalculatedFieldSpec kResponseTableCalculated[] = {{"Description", 40}, {"TypeOfTIN", 3}, {"FormDesc", 10}};

TableSchema ResponseTableSchema(std::string name) {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = std::move(name),
            .Columns = {Col("COUNTER", AutoInc), StringCol("TINTYPE", 1), StringCol("TIN", 9),
                        StringCol("RECIPIENT", 40), StringCol("CLIENTID", 8), StringCol("FORMID", 4),
                        Col("BULKTINID", Integer), StringCol("RESULTCODE", 1)},
            .Indexes = {{std::string(kBulkTinIndexPrimary), "COUNTER", Primary},
                        {std::string(kBulkTinIndexClientId), "CLIENTID;FORMID;RECIPIENT", CaseInsensitive},
                        {std::string(kBulkTinIndexRecipient), "RECIPIENT;TIN;RESULTCODE", CaseInsensitive},
                        {std::string(kBulkTinIndexResultCode), "RESULTCODE;RECIPIENT", CaseInsensitive},
                        {std::string(kBulkTinIndexTin), "TIN;RESULTCODE", CaseInsensitive}}};
}

} // namespace

std::string BulkTinTableName(uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(number % kResponseTableNameLimit));
    return std::string(text) + "B";
}

void BulkTinCalcFields(platform::TDataSet& dataSet) {
    const std::string code = dataSet.FieldByName("RESULTCODE").AsString();
    const std::string type = dataSet.FieldByName("TINTYPE").AsString();
    const std::string form = dataSet.FieldByName("FORMID").AsString();
    // As texts of their own: an empty view may have no characters at all.
    dataSet.FieldByName("Description").SetAsString(std::string(BulkTinResultDescription(code)));
    dataSet.FieldByName("TypeOfTIN").SetAsString(std::string(BulkTinTypeOfTin(type)));
    dataSet.FieldByName("FormDesc").SetAsString(std::string(BulkTinFormDesc(form)));
}

BulkTinResponseTable::BulkTinResponseTable() : table_(std::make_unique<zod::TZODTable>()) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<uint32_t> numbers(0, kResponseTableNameLimit - 1);
    // Another window may hold a table of the same name: draw again.
    do {
        name_ = BulkTinTableName(numbers(random));
    } while (!CreateTableFromSchema(ResponseTableSchema(name_), kResponseTableMemory, {}));
    table_->SetInMemory(true);
    table_->SetTableName(name_);
    EnsureFieldsWithCalculated(*table_, kResponseTableCalculated);
    table_->OnCalcFields = BulkTinCalcFields;
    table_->SetIndexName(kBulkTinIndexTin);
    table_->SetFilter(std::string(kBulkTinMatchesFilter));
    table_->Open();
}

BulkTinResponseTable::~BulkTinResponseTable() {
    try {
        table_->Close();
        table_->DeleteTable();
    } catch (...) {
        // The memory database goes with the process; nothing else to do.
    }
}

void BulkTinResponseTable::Load(std::span<const std::string> lines) {
    zod::TZODTable& table = *table_;
    table.DisableControls();
    try {
        for (const std::string& line : lines) {
            const BulkTinResponseRow row = ParseBulkTinResponseLine(line);
            table.Append();
            table.FieldByName("TINTYPE").SetAsString(row.TinType);
            table.FieldByName("TIN").SetAsString(row.Tin);
            table.FieldByName("RECIPIENT").SetAsString(row.Recipient);
            table.FieldByName("CLIENTID").SetAsString(row.Account.ClientId);
            table.FieldByName("FORMID").SetAsString(row.Account.FormId);
            table.FieldByName("BULKTINID").SetAsInteger(row.Account.BulkTinId);
            table.FieldByName("RESULTCODE").SetAsString(row.ResultCode);
            table.Post();
        }
    } catch (...) {
        if (table.State() != platform::dsBrowse) table.Cancel();
        table.EnableControls();
        throw;
    }
    table.First();
    table.EnableControls();
}

void BulkTinResponseTable::SetSuppressMatches(bool suppress) {
    table_->SetFiltered(suppress);
    table_->First();
}

bool BulkTinResponseTable::SuppressMatches() const noexcept { return table_->Filtered(); }

int32_t BulkTinResponseTable::VisibleRowCount() { return table_->RecordCount(); }

} // namespace datamodel
