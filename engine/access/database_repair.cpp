// TZODDatabase: repairing a database file by copying every table into a
// work file that then takes the file's place, copying a whole database into
// a new file, and cutting unused pages off a file (see database.h).
//
// The original file is never touched until the copy is known good: every
// table copied to its end, the work file opened again and each table found
// with its records (through its record order and through every index) and
// its indexes. The work file then replaces the original in one rename; a
// failed rename leaves the original as it was and says so. A failed,
// stopped or refused repair deletes the work file.
#include "engine/access/database.h"

#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/access/local_session.h"
#include "engine/access/session.h"
#include "engine/access/table.h"
#include "engine/access/table_copy.h"
#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/text/ansi_case.h"

#include <filesystem>
#include <system_error>

namespace zod {

namespace {

constexpr int32_t kErrNotEnoughSpace = 20303;
constexpr int32_t kErrCreateWorkDatabase = 30449;
constexpr int32_t kErrCopyTableFailed = 20199;

constexpr char kRepairWaitText[] = "Repairing Database...";
constexpr char kFileKept[] = "The database file was left unchanged.";

// Appends `text` to `errors` on a line of its own.
void AppendLine(std::string& errors, std::string_view text) {
    if (!errors.empty() && !errors.ends_with("\r\n")) errors += "\r\n";
    errors += text;
}

// Raises 20303 when the folder of `destination` has fewer free bytes than
// `source` holds. A folder whose free space cannot be asked (not on the
// system's disks) is not checked.
void CheckFreeSpace(const std::string& source, const std::string& destination) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(destination).parent_path();
    if (folder.empty()) folder = ".";
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error) return;
    std::unique_ptr<platform::File> file =
        DatabaseDataList().Files().Open(source, platform::FileAccess::Read, platform::FileShare::ReadWrite);
    const int64_t size = file->GetSize();
    file->Close();
    if (size > 0 && static_cast<uintmax_t>(size) > space.available)
        throw EZODException(kErrNotEnoughSpace, "There is not enough free space on drive to perform required "
                                                "operation with the database file.");
}

// The number of records of an open table read one by one from its first.
int64_t WalkRecords(TZODTable& table) {
    int64_t count = 0;
    table.First();
    while (!table.Eof()) {
        ++count;
        table.Next();
    }
    return count;
}

} // namespace

void TZODDatabase::CheckMaintenance() {
    PrepareSession();
    RequireDisconnected();
}

// ---- The three reporting steps -----------------------------------------------

void TZODDatabase::RepairBefore() {
    if (BeforeRepair) {
        BeforeRepair(*this);
        return;
    }
    if (SilentMode) return;
    waitWindow_ = std::make_unique<TZODWaitWindow>(*dialogs_);
    waitWindow_->SetProgress(0);
    waitWindow_->Start(kRepairWaitText);
    waitWindow_->Show();
    waitWindow_->Poll();
}

void TZODDatabase::RepairProgress(int percentDone, bool& continueWork) {
    if (OnRepairProgress) {
        OnRepairProgress(*this, percentDone, continueWork);
        return;
    }
    if (SilentMode || !waitWindow_) return;
    waitWindow_->Show();
    waitWindow_->SetProgress(percentDone);
    waitWindow_->Poll();
    continueWork = !waitWindow_->Aborted();
}

void TZODDatabase::RepairAfter() {
    if (waitWindow_) {
        waitWindow_->Finish();
        waitWindow_.reset();
    }
    if (AfterRepair) AfterRepair(*this);
}

// ---- RepairDatabase ----------------------------------------------------------

void TZODDatabase::RepairDatabase(std::string& errors) {
    errors.clear();
    const std::string workFile = databaseFileName_ + ".tmp";
    CheckMaintenance();
    const bool wasInRepair = inRepair_;
    inRepair_ = true;
    struct RepairFlag {
        bool& flag;
        bool value;
        ~RepairFlag() { flag = value; }
    } restoreFlag{inRepair_, wasInRepair};

    // Proves the password and reads the file's own settings.
    Connect();
    Disconnect();

    auto removeWorkFile = [&](bool report) {
        try {
            DatabaseDataList().DeleteFile(workFile);
        } catch (...) {
            if (report)
                AppendLine(errors, "Cannot delete work file '" + workFile +
                                       "': " + ExceptionText(std::current_exception()));
        }
    };

    bool complete = false;
    try {
        complete = CopyDatabase(
            workFile, errors, true, Password, EncryptionAlgorithm, PageSize, ExtentPageCount, MaxConnections,
            [this](TZODDatabase&) { RepairBefore(); },
            [this](TZODDatabase&, int percent, bool& continueWork) { RepairProgress(percent, continueWork); },
            [this](TZODDatabase&) { RepairAfter(); });
    } catch (...) {
        removeWorkFile(false);
        throw;
    }

    if (complete) {
        // One rename puts the copy in the file's place: the original stays
        // whole until the new file is there.
        try {
            DatabaseDataList().Files().Rename(workFile, databaseFileName_);
            return;
        } catch (...) {
            AppendLine(errors, "Cannot replace database file '" + databaseFileName_ +
                                   "' by the repaired copy: " + ExceptionText(std::current_exception()) + " " +
                                   kFileKept);
        }
    }
    if (errors.empty()) errors = "Unknown error";
    removeWorkFile(true);
}

// ---- CopyDatabase ------------------------------------------------------------

bool TZODDatabase::CopyDatabase(const std::string& destination, std::string& errors, bool repair,
                                const std::string& password, uint8_t encryptionAlgorithm, int32_t pageSize,
                                int32_t extentPageCount, int32_t maxConnections, const TNotifyEvent& before,
                                const TProgressEvent& progress, const TNotifyEvent& after) {
    CheckMaintenance();
    bool result = false;
    const bool savedExclusive = Exclusive;
    const bool savedSilent = SilentMode;
    errors.clear();
    if (before) before(*this);

    std::unique_ptr<TZODDatabase> work;
    // Once the before step has run, whatever happens: the work database
    // freed, the settings back, the after step.
    auto finish = [&]() {
        try {
            work.reset();
        } catch (...) {
        }
        Exclusive = savedExclusive;
        SilentMode = savedSilent;
        if (after) after(*this);
    };

    try {
        CheckFreeSpace(databaseFileName_, destination);

        bool workReady = false;
        try {
            work = std::make_unique<TZODDatabase>();
            if (!sessionName_.empty()) work->SetSessionName(sessionName_);
            work->SetDatabaseName(MakeUniqueName("TempDatabase"));
            work->SetDatabaseFileName(destination);
            work->Password = password;
            work->EncryptionAlgorithm = encryptionAlgorithm;
            work->PageSize = pageSize;
            work->ExtentPageCount = extentPageCount;
            work->MaxConnections = maxConnections;
            work->SilentMode = true;
            work->CreateDatabase();
            work->Open();
            workReady = true;
        } catch (...) {
            const std::string text = "Create database error: '" + ExceptionText(std::current_exception()) + "'";
            errors += text;
            if (!repair) throw EZODException(kErrCreateWorkDatabase, text);
        }

        if (workReady) {
            Exclusive = true;
            SilentMode = true;
            try {
                Connect();
            } catch (...) {
                SilentMode = savedSilent;
                throw;
            }
            SilentMode = savedSilent;
            if (localSession_) localSession_->SetRecoveryMode(true);

            bool continueWork = true;
            bool everyTableCopied = true;
            std::vector<std::pair<std::string, int64_t>> expected;
            std::vector<std::vector<std::string>> indexNames;
            try {
                TZODStringList names;
                localSession_->GetTablesList(names);
                const int32_t n = static_cast<int32_t>(names.size());
                for (int32_t i = 0; i < n; ++i) {
                    const std::string name = names[static_cast<size_t>(i)];
                    try {
                        TZODTable table;
                        table.SetTableName(name);
                        table.SetDatabaseName(databaseName_);
                        if (!sessionName_.empty()) table.SetSessionName(sessionName_);
                        if (repair) table.OpenForRepair();
                        table.Open();
                        std::vector<std::string> indexes;
                        for (int32_t k = 0; k < table.RestructureIndexDefs().Count(); ++k)
                            if (!table.RestructureIndexDefs().GetItem(k).Temporary)
                                indexes.push_back(table.RestructureIndexDefs().GetItem(k).Name);
                        table.Close();
                        table.OnCopyProgress = [&](platform::TComponent*, int percent, bool& cont) {
                            if (progress) progress(*this, percent, cont);
                        };
                        table.BeforeCopy = [](platform::TComponent*) {};
                        table.AfterCopy = [](platform::TComponent*) {};
                        TZODCopyCounts copied;
                        const bool done = table.CopyTable(name, errors, (i + 1) * 100 / n, i * 100 / n, true, false,
                                                          repair, work->Password, work->GetDatabaseFileName(),
                                                          continueWork, &copied);
                        // A record read but not written means the copy lacks data
                        // the file still holds.
                        const bool whole = copied.Posted == copied.Read;
                        if (done && whole) {
                            expected.emplace_back(name, copied.Posted);
                            indexNames.push_back(std::move(indexes));
                        } else {
                            everyTableCopied = false;
                        }
                    } catch (...) {
                        const std::string text = "Problem occured while copying table '" + name + "': '" +
                                                 ExceptionText(std::current_exception()) + "'";
                        errors += text;
                        if (!repair) throw EZODException(kErrCopyTableFailed, text);
                        everyTableCopied = false;
                    }
                    if (!continueWork) break;
                }

                if (continueWork) {
                    if (progress) progress(*this, 100, continueWork);
                    try {
                        work->Close();
                        work->TruncateDatabase();
                    } catch (...) {
                        AppendLine(errors, "Cannot complete the work file: " + ExceptionText(std::current_exception()));
                        everyTableCopied = false;
                    }
                    if (!everyTableCopied) {
                        AppendLine(errors, kFileKept);
                    } else {
                        const std::string problems = VerifyCopy(destination, password, expected, indexNames);
                        if (!problems.empty()) {
                            AppendLine(errors, problems);
                            AppendLine(errors, kFileKept);
                        } else {
                            result = repair || errors.empty();
                        }
                    }
                }
            } catch (...) {
                if (localSession_) localSession_->SetRecoveryMode(false);
                Disconnect();
                throw;
            }
            if (localSession_) localSession_->SetRecoveryMode(false);
            Disconnect();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

std::string TZODDatabase::VerifyCopy(const std::string& file, const std::string& password,
                                     const std::vector<std::pair<std::string, int64_t>>& expected,
                                     const std::vector<std::vector<std::string>>& indexNames) {
    std::string problems;
    try {
        TZODDatabase check;
        if (!sessionName_.empty()) check.SetSessionName(sessionName_);
        check.SetDatabaseName(MakeUniqueName("CheckDatabase"));
        check.SetDatabaseFileName(file);
        check.Password = password;
        check.SilentMode = true;
        check.Open();
        for (size_t t = 0; t < expected.size(); ++t) {
            const std::string& name = expected[t].first;
            const int64_t records = expected[t].second;
            TZODTable table;
            table.SetTableName(name);
            table.SetDatabaseName(check.GetDatabaseName());
            if (!sessionName_.empty()) table.SetSessionName(sessionName_);
            table.Open();
            const int64_t counted = WalkRecords(table);
            if (table.RecordCount() != records || counted != records) {
                AppendLine(problems, "Table '" + name + "' of the repaired copy holds " + std::to_string(counted) +
                                         " records instead of " + std::to_string(records) + ".");
                continue;
            }
            for (const std::string& index : indexNames[t]) {
                bool present = false;
                for (int32_t k = 0; k < table.RestructureIndexDefs().Count(); ++k)
                    present = present || platform::AnsiSameText(table.RestructureIndexDefs().GetItem(k).Name, index);
                if (!present) {
                    AppendLine(problems, "Index '" + index + "' of table '" + name + "' is missing in the repaired copy.");
                    continue;
                }
                table.SetIndexName(index);
                const int64_t throughIndex = WalkRecords(table);
                if (throughIndex != records)
                    AppendLine(problems, "Index '" + index + "' of table '" + name + "' of the repaired copy holds " +
                                             std::to_string(throughIndex) + " records instead of " +
                                             std::to_string(records) + ".");
            }
            table.Close();
        }
    } catch (...) {
        AppendLine(problems, "Cannot verify the repaired copy: " + ExceptionText(std::current_exception()));
    }
    return problems;
}

// ---- TruncateDatabase --------------------------------------------------------

void TZODDatabase::TruncateDatabase() {
    CheckMaintenance();
    Connect();
    try {
        localSession_->TruncateDatabase();
    } catch (...) {
        Disconnect();
        throw;
    }
    Disconnect();
}

} // namespace zod
