// The data-set layer against the engine cursor it drives: walking 100,000
// records first to last reading five fields, and inserting 10,000 records,
// once through TZODDataSet and once directly on a TZODLocalCursor, in the
// same run. The counters give records per second of both and their ratio
// (data set time / cursor time); the layer should add at most 20%.
#include "bench/support/beside_peer.h"
#include "engine/access/data_set.h"
#include "engine/access/database.h"
#include "engine/access/local_session.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/local_cursor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zod;

constexpr int kWalkRecords = 100000;
constexpr int kInsertRecords = 10000;

// A data set on one table of the component "Bench".
class BenchDataSet final : public TZODDataSet {
public:
    explicit BenchDataSet(std::string table) : table_(std::move(table)) { SetDatabaseName("Bench"); }
    ~BenchDataSet() override { Close(); }

protected:
    std::unique_ptr<TZODCursor> CreateHandle() override {
        TZODLocalSession& session = *Database()->LocalSession();
        return std::make_unique<TZODLocalCursor>(*session.DatabaseData, session, table_);
    }

private:
    std::string table_;
};

// A database file in a private folder with the tables the benchmarks use.
class BenchDatabase {
public:
    BenchDatabase() {
        folder_ = std::filesystem::temp_directory_path() / ("qy_access_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string file = (folder_ / "bench.zod").string();
        {
            TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file);
            creator.CreateDatabase();
        }
        database_.SetDatabaseName("Bench");
        database_.SetDatabaseFileName(file);
        database_.Open();
        for (const char* name : {"WALK", "INS_DS", "INS_CUR"}) MakeTable(name);
        TZODLocalCursor& cursor = Cursor("WALK");
        for (int i = 0; i < kWalkRecords; ++i) InsertDirect(cursor, i);
    }
    ~BenchDatabase() {
        cursors_.clear();
        database_.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    TZODLocalCursor& Cursor(const std::string& table) {
        TZODLocalSession& session = *database_.LocalSession();
        auto cursor = std::make_unique<TZODLocalCursor>(*session.DatabaseData, session, table);
        cursor->OpenTable(nullptr, nullptr, nullptr);
        buffers_.push_back(std::unique_ptr<uint8_t, BufferFree>(cursor->AllocRecordBuffer(), BufferFree{cursor.get()}));
        cursor->RecordBuffer = buffers_.back().get();
        cursors_.push_back(std::move(cursor));
        return *cursors_.back();
    }

    // One record (ID, NAME, AMOUNT, BORN, QTY) straight through the cursor.
    static void InsertDirect(TZODLocalCursor& cursor, int i) {
        cursor.InitRecordBuffer(cursor.RecordBuffer, true);
        auto store = [&](int32_t fieldNo, auto&& set) {
            TZODVariant value;
            set(value);
            cursor.SetFieldValue(value, fieldNo, nullptr, false);
        };
        store(0, [&](TZODVariant& v) { v.SetAsInteger(i); });
        store(1, [&](TZODVariant& v) { v.SetAsString("Name " + std::to_string(i)); });
        store(2, [&](TZODVariant& v) { v.SetAsCurrency(i * 1.25); });
        store(3, [&](TZODVariant& v) { v.SetAsDate(730000 + i % 1000); });
        store(4, [&](TZODVariant& v) { v.SetAsInteger(i % 17); });
        cursor.PostRecord(true);
        if (cursor.ErrorCode != 0) throw EZODEngineError(cursor.ErrorCode, cursor.ErrorText);
    }

private:
    struct BufferFree {
        TZODLocalCursor* cursor;
        void operator()(uint8_t* buffer) const { cursor->FreeRecordBuffer(buffer); }
    };

    void MakeTable(const std::string& name) {
        TZODLocalSession& session = *database_.LocalSession();
        TZODFieldDefs fields;
        const std::pair<const char*, uint8_t> columns[] = {
            {"ID", adtInteger}, {"NAME", adtString}, {"AMOUNT", adtCurrency}, {"BORN", adtDate}, {"QTY", adtInteger}};
        for (const auto& [field, type] : columns) {
            TZODFieldDef& def = fields.AddFieldDef();
            def.Name = field;
            def.SetDataType(type, type == adtString ? 30 : 0);
        }
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODLocalCursor cursor(*session.DatabaseData, session, name);
        cursor.CreateTable(fields, indexes, constraints);
    }

    std::filesystem::path folder_;
    TZODDatabase database_;
    std::vector<std::unique_ptr<TZODLocalCursor>> cursors_;
    std::vector<std::unique_ptr<uint8_t, BufferFree>> buffers_;
};

BenchDatabase& Shared() {
    static BenchDatabase database;
    return database;
}

void BM_WalkFiveFields(benchmark::State& state) {
    BenchDatabase& db = Shared();
    BenchDataSet dataSet("WALK");
    dataSet.Open();
    platform::TField& id = dataSet.FieldByName("ID");
    platform::TField& name = dataSet.FieldByName("NAME");
    platform::TField& amount = dataSet.FieldByName("AMOUNT");
    platform::TField& born = dataSet.FieldByName("BORN");
    platform::TField& qty = dataSet.FieldByName("QTY");
    TZODLocalCursor& cursor = db.Cursor("WALK");
    qy_bench::TimeBesidePeer(
        state, kWalkRecords,
        [&] {
            int64_t sum = 0;
            dataSet.First();
            while (!dataSet.Eof()) {
                sum += id.AsInteger() + static_cast<int64_t>(name.AsString().size()) + qty.AsInteger();
                sum += static_cast<int64_t>(amount.AsFloat()) + static_cast<int64_t>(born.AsDateTime());
                dataSet.Next();
            }
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            int64_t sum = 0;
            cursor.SetToBegin();
            while (cursor.GetRecord(gmNext) == grOK) {
                TZODVariant value;
                cursor.GetFieldValue(value, 0, false);
                sum += value.GetAsInteger();
                cursor.GetFieldValue(value, 1, false);
                sum += static_cast<int64_t>(value.GetAsString().size());
                cursor.GetFieldValue(value, 2, false);
                sum += static_cast<int64_t>(value.GetAsCurrency());
                cursor.GetFieldValue(value, 3, false);
                sum += static_cast<int64_t>(value.GetAsTDate());
                cursor.GetFieldValue(value, 4, false);
                sum += value.GetAsInteger();
            }
            benchmark::DoNotOptimize(sum);
        });
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWalkRecords, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkFiveFields)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Insert(benchmark::State& state) {
    BenchDatabase& db = Shared();
    BenchDataSet dataSet("INS_DS");
    dataSet.Open();
    platform::TField& id = dataSet.FieldByName("ID");
    platform::TField& name = dataSet.FieldByName("NAME");
    platform::TField& amount = dataSet.FieldByName("AMOUNT");
    platform::TField& born = dataSet.FieldByName("BORN");
    platform::TField& qty = dataSet.FieldByName("QTY");
    TZODLocalCursor& cursor = db.Cursor("INS_CUR");
    int next = 0;
    qy_bench::TimeBesidePeer(
        state, kInsertRecords,
        [&] {
            for (int i = 0; i < kInsertRecords; ++i) {
                const int n = next + i;
                dataSet.Append();
                id.SetAsInteger(n);
                name.SetAsString("Name " + std::to_string(n));
                amount.SetAsFloat(n * 1.25);
                born.SetAsDateTime(36000 + n % 1000);
                qty.SetAsInteger(n % 17);
                dataSet.Post();
            }
        },
        [&] {
            for (int i = 0; i < kInsertRecords; ++i) BenchDatabase::InsertDirect(cursor, next + i);
            next += kInsertRecords;
        });
}
BENCHMARK(BM_Insert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
