// A report's memory table behind the work table (see report_memory_table.h).
#include "clients/reports/report_memory_table.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"

#include <exception>
#include <random>
#include <utility>

namespace clients {

uint32_t RandomReportTableNumber() {
    std::random_device device;
    // Both bounds are inclusive, hence the minus 1: the highest number is 99,999,999, which still
    // fits 8 digits.
    std::uniform_int_distribution<uint32_t> numbers(0, kReportMemoryTableNumbers - 1);
    return numbers(device);
}

std::string ReportMemoryTableName(uint32_t number, char suffix) {
    // The remainder keeps the name at 8 digits: 100,000,005 becomes "00000005" before the suffix.
    return datamodel::PadLeftZeros(8, std::to_string(number % kReportMemoryTableNumbers)) + suffix;
}

ReportMemoryTable::ReportMemoryTable(datamodel::TQLDM& dataModule, std::string name)
    : work_(dataModule.WorkTable()), workName_(work_.GetTableName()), workIndex_(work_.GetIndexName()) {
    memory_.SetInMemory(true);
    memory_.SetTableName(std::move(name));
}

// The work table lets go of the memory table before that is dropped. The two steps have separate
// try blocks, so a failure in the first does not skip the second, and no exception leaves the
// destructor.
ReportMemoryTable::~ReportMemoryTable() {
    try {
        if (pointed_) {
            work_.Close();
            work_.SetTableName(workName_);
            work_.SetIndexName(workIndex_);
        }
    } catch (...) {
        // The report has run or failed already; nothing to tell.
    }
    try {
        memory_.Close();
        if (created_) memory_.DeleteTable();
    } catch (...) {
        // A memory table that cannot be dropped goes with the process.
    }
}

void ReportMemoryTable::Create(platform::ui::Dialogs& dialogs, std::string_view errorText) {
    try {
        memory_.CreateTable();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& error) {
        datamodel::ErrorAbort(dialogs, std::string(errorText) + Name() + "\r\n\r\n" + error.what());
    }
    // Set only after success, so the destructor never drops a table this object did not make.
    created_ = true;
}

zod::TZODTable& ReportMemoryTable::PointWorkTable(std::string_view indexName) {
    // Set before the first change, so the destructor restores the work table even when a step
    // below fails.
    pointed_ = true;
    work_.Close();
    work_.SetTableName(memory_.GetTableName());
    work_.SetIndexName(std::string(indexName));
    work_.Open();
    return work_;
}

} // namespace clients
