// TZODCommitHold: keeps every process's commits out of one database file for
// as long as the object lives, so that the file's bytes can be copied as one
// finished state (a backup). It opens the file as a multi-user writer and
// takes the page manager's header lock, which every commit, page allocation
// and header change of every process holds while it writes
// (disk_page_manager.h). Taking that lock first settles the journal of a
// committer that died midway (invariant 4 there), so what lies on disk
// while the hold lives is exactly what the last finished commit left. Table
// records, counters and indexes change only in commits; the bytes of the
// internal direct-access files (session slots, table lock bytes) are not
// held still, and a copy carries them as they were read.
//
// Keep the hold no longer than the copy takes: the other processes' commits
// wait for it with the engine's lock retries (retry_with_sleep.h) and fail
// with "Database is locked" when it outlasts them.
//
// One thread; the file system and the clock are borrowed and outlive the
// object.
#pragma once

#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/format/password.h"
#include "platform/clock/clock.h"
#include "platform/files/file.h"

#include <string>

namespace zod {

class TZODCommitHold {
public:
    // Opens `fileName` shared for reading and writing and takes its header
    // lock, retrying as long as a commit waits for it. Raises 20230
    // "Database is locked" when the lock is not had in that time; the page
    // manager's Open errors (30364 missing or not shared, 30445 wrong
    // password, ...). Nothing is held after a failure.
    TZODCommitHold(const std::string& fileName, const TZODPassword& password, platform::FileSystem& files,
                   platform::Clock& clock);
    // Releases the lock and closes the file. Never raises.
    ~TZODCommitHold();
    TZODCommitHold(const TZODCommitHold&) = delete;
    TZODCommitHold& operator=(const TZODCommitHold&) = delete;

private:
    TZODDiskPageManager pages_;
};

} // namespace zod
