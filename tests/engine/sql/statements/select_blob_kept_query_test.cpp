// A SELECT of a BLOB row by key, run again and again on one processor (the
// statement kept between runs), on a database file shared by two
// connections: each run reads the value the other connection committed
// last, and a result already read from stays as it was when its run read
// the row, whatever the row becomes after.
#include "tests/engine/sql/statements/dml_test_support.h"
#include "tests/support/scrambled_bytes.h"

#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/record_fields.h"

#include <string>

namespace zod::testing {
namespace {

constexpr const char* kKeptQueryPath = "/db/kept.zdb";
constexpr const char* kSelectDocument = "SELECT ID, BODY FROM DOCS WHERE ID = ?";

// Sets the processor's parameters: key `id` and, when given, a BLOB.
void BindDocument(TVORUDEDezuvazod& processor, int32_t id, const std::string* body = nullptr) {
    processor.Params.Clear();
    if (body != nullptr) {
        // A BLOB parameter carries one terminating byte after its bytes.
        std::string terminated = *body + '\0';
        processor.Params.AddParam().SetBuffer(terminated.data(), static_cast<int32_t>(terminated.size()), true,
                                              bdtBlob);
    }
    processor.Params.AddParam().SetAsInteger(id);
}

// BODY of the result's current row ("" for NULL).
std::string BodyOf(TZODCursor& result) {
    const int32_t tableNo = std::as_const(result.VisibleFieldDefs).GetFieldDef(1).TableFieldNo;
    std::string bytes;
    if (!IsFieldNull(result.RecordBuffer, tableNo)) result.ReadBlobField(result.RecordBuffer, tableNo, bytes);
    return bytes;
}

class SelectBlobKeptQuery : public ::testing::Test {
protected:
    SelectBlobKeptQuery() {
        CreateDmlDatabaseFile(files_, kKeptQueryPath, clock_);
        reader_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kKeptQueryPath, clock_, true);
        writer_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kKeptQueryPath, clock_, true);
        writer_->MakeTable("DOCS", {{"ID", adtInteger}, {"BODY", adtBlob}}, {"ID"});
    }

    // Runs the kept SELECT for `id` on the reader; the result stays on the
    // first row.
    TZODCursor& Select(int32_t id) {
        TVORUDEDezuvazod& processor = reader_->Processor();
        BindDocument(processor, id);
        processor.SetSQLText(kSelectDocument);
        TZODCursor* result = processor.Execute();
        EXPECT_NE(result, nullptr);
        EXPECT_EQ(result->GetRecord(gmNext), grOK);
        return *result;
    }
    void Write(std::string_view sql, int32_t id, const std::string& body) {
        BindDocument(writer_->Processor(), id, &body);
        writer_->Processor().SetSQLText(sql);
        writer_->Processor().ExecSQL();
        ASSERT_EQ(writer_->Processor().RowsAffected, 1);
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> reader_;
    std::unique_ptr<DmlConnection> writer_;
};

TEST_F(SelectBlobKeptQuery, EachRunReadsTheOtherConnectionsLastCommittedValue) {
    std::string current = ScrambledBytes(100 * 1024, 1);
    Write("INSERT INTO DOCS (BODY, ID) VALUES (?, ?)", 1, current);
    // Longer, shorter than a page, longer again, the same length with
    // other bytes: each run after the change reads the new value.
    const std::pair<size_t, uint32_t> changes[] = {{150 * 1024, 2}, {30, 3}, {9000, 4}, {9000, 5}};
    for (const auto& [size, seed] : changes) {
        SCOPED_TRACE(size);
        TZODCursor& before = Select(1);
        const std::string held = BodyOf(before);
        ASSERT_TRUE(held == current);

        const std::string next = ScrambledBytes(size, seed);
        Write("UPDATE DOCS SET BODY = ? WHERE ID = ?", 1, next);
        // The result of the run before the change is what that run read.
        EXPECT_TRUE(BodyOf(before) == current);
        EXPECT_TRUE(held == current);

        EXPECT_TRUE(BodyOf(Select(1)) == next);
        current = next;
    }
}

} // namespace
} // namespace zod::testing
