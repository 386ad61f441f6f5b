// A memory table of rows gathered for one report, printed through the data
// module's work table: the table is made, filled, and the work table
// pointed at it while the report runs; afterwards (also when a step fails)
// the work table gets its own table and index back and the memory table is
// dropped. Memory tables are named by a random number of 8 digits and a
// letter of the report.
//
// User-interface thread only (the data module's).
#pragma once

#include "engine/access/table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

// The numbers memory tables are drawn from: 0 to 99,999,999.
inline constexpr uint32_t kReportMemoryTableNumbers = 100000000;

// A random number below kReportMemoryTableNumbers.
uint32_t RandomReportTableNumber();

// `number` (below kReportMemoryTableNumbers) as 8 digits, then `suffix`.
std::string ReportMemoryTableName(uint32_t number, char suffix);

class ReportMemoryTable {
public:
    ReportMemoryTable(datamodel::TQLDM& dataModule, std::string name);
    ~ReportMemoryTable();
    ReportMemoryTable(const ReportMemoryTable&) = delete;
    ReportMemoryTable& operator=(const ReportMemoryTable&) = delete;

    const std::string& Name() const { return memory_.GetTableName(); }
    // The memory table: its field and index definitions are set before
    // Create; rows are added between Open and Close after it.
    zod::TZODTable& Memory() noexcept { return memory_; }
    // Creates the table as defined; it is dropped at the end. A table that
    // cannot be made is reported as `errorText` + its name + CR LF CR LF +
    // the error, and the command ends through the silent abort.
    void Create(platform::ui::Dialogs& dialogs, std::string_view errorText);
    // The work table, closed, given the memory table and `indexName`, and
    // opened.
    zod::TZODTable& PointWorkTable(std::string_view indexName);

private:
    zod::TZODTable& work_;
    const std::string workName_;
    const std::string workIndex_;
    zod::TZODTable memory_;
    bool created_ = false;
    bool pointed_ = false;
};

} // namespace clients
