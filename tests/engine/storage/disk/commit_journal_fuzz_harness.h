// One run of arbitrary bytes as the commit journal beside a valid database
// file, shared by the libFuzzer target (fuzz/commit_journal_fuzz.cpp) and
// the test that replays its corpus (corpus/commit_journal/ beside this
// file).
//
// Input: the journal without its last four bytes, the checksum, which the
// run appends (Crc32 of the bytes before it), so that changed journals get
// past the checksum to the checks and the playback behind it. The database
// file is one the engine made (two tables with records and BLOBs, built
// once per process); the journal becomes its "<name>-journal" sidecar. A
// read-only process opens the pair first (it leaves a hot journal alone and
// reads the file as found), then a writable one, whose open plays the
// journal back; each lists the tables and reads every table
// (disk_fuzz_support.h). Engine and file errors are expected results;
// anything else is a finding, as is a sanitizer report, a run without end
// or a file grown far beyond the database and journal sizes.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/streams/crc32.h"
#include "engine/storage/disk/commit_journal.h"
#include "engine/storage/format/little_endian.h"
#include "platform/files/fault_injecting_file_system.h"
#include "tests/engine/storage/disk/disk_fuzz_support.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace journal_fuzz {

// The database every run starts from.
inline const FuzzInput& BaseDatabase() {
    static const FuzzInput base = disk_fuzz::SeedDatabase({.withReturns = true, .records = 6});
    return base;
}

// `body` followed by its checksum.
inline FuzzInput WithChecksum(std::span<const uint8_t> body) {
    FuzzInput journal(body.begin(), body.end());
    journal.resize(body.size() + kCommitJournalChecksumSize);
    StoreLE<uint32_t>(journal.data() + body.size(), Crc32(0, body.data(), static_cast<int64_t>(body.size())));
    return journal;
}

} // namespace journal_fuzz

inline std::string RunCommitJournal(std::span<const uint8_t> input) {
    const FuzzInput& base = journal_fuzz::BaseDatabase();
    const FuzzInput journal = journal_fuzz::WithChecksum(input);
    platform::MemoryFileSystem files;
    disk_fuzz::PutFile(files, disk_fuzz::kDatabasePath, base);
    disk_fuzz::PutFile(files, CommitJournalPath(disk_fuzz::kDatabasePath), journal);
    for (const bool readOnly : {true, false}) {
        std::string problem;
        {
            disk_fuzz::FuzzDatabase db(files, disk_fuzz::kDatabasePath, readOnly);
            problem = disk_fuzz::Guard([&] { db.Connect(); });
            if (problem.empty()) problem = disk_fuzz::ReadEverything(db);
        }
        if (!problem.empty()) return (readOnly ? "read-only: " : "writable: ") + problem;
        const int64_t size = disk_fuzz::FileSize(files, disk_fuzz::kDatabasePath);
        if (size > static_cast<int64_t>(base.size() + journal.size()) + (1 << 20))
            return "the database file grew to " + std::to_string(size) + " bytes";
    }
    return {};
}

// Hot journals of commits on the base database, as the first power cut
// after the journal's sync leaves them: a record inserted with a BLOB,
// records updated, records deleted, and a table created. Each seed is a
// journal without its checksum.
inline std::vector<FuzzInput> CommitJournalSeeds() {
    using Change = std::function<void(DiskProcess&, DiskSession&)>;
    const std::vector<Change> changes = {
        [](DiskProcess& process, DiskSession& session) {
            disk_fuzz::InsertSeedRecords(process, session, "Returns", 1, 1);
        },
        [](DiskProcess& process, DiskSession& session) {
            DiskCursor& cursor = process.Open(session, "Filers");
            cursor.SetToBegin();
            while (cursor.Step(gmNext) == grOK)
                cursor.Update([&] { disk_fuzz::FillRecord(cursor, false, 3); });
            process.Drop(cursor);
        },
        [](DiskProcess& process, DiskSession& session) {
            DiskCursor& cursor = process.Open(session, "Returns");
            cursor.SetToBegin();
            while (cursor.Step(gmNext) == grOK) cursor.Delete();
            process.Drop(cursor);
        },
        [](DiskProcess& process, DiskSession& session) { process.CreateFilers(session, "Filers2"); },
    };
    const std::string journalPath = CommitJournalPath(disk_fuzz::kDatabasePath);
    std::vector<FuzzInput> seeds;
    for (const Change& change : changes) {
        for (uint64_t crashAt = 1; crashAt <= 8; ++crashAt) {
            platform::MemoryFileSystem memory;
            disk_fuzz::PutFile(memory, disk_fuzz::kDatabasePath, journal_fuzz::BaseDatabase());
            FuzzInput journal;
            {
                platform::FaultInjectingFileSystem faults(memory);
                platform::ManualClock clock;
                platform::ScopedClock scoped(clock);
                DiskProcess process(faults, disk_fuzz::kDatabasePath, clock);
                process.Database().Password = disk_fuzz::kPassword;
                DiskSession& session = process.Connect(false);
                session.StartTransaction();
                change(process, session);
                faults.CrashAtSync(crashAt);
                try {
                    session.Commit(true);
                } catch (const platform::ESimulatedCrash&) {
                } catch (const EZODException&) {
                    // The crash as the engine reports a failed sync.
                }
                faults.Crash();
                // Taken before the process goes: its close would take the
                // header lock and play the journal back.
                if (memory.Exists(journalPath)) journal = memory.Contents(journalPath);
                process.Database().CloseDatabase();
                session.InTransaction = false;
            }
            if (!DecodeCommitJournal(journal)) continue;
            seeds.emplace_back(journal.begin(), journal.end() - kCommitJournalChecksumSize);
            break;
        }
    }
    return seeds;
}

} // namespace zod::testing
