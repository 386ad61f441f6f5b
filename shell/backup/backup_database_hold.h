// The year database held still while a backup reads it: when the files a
// backup takes include the database file, its commits are kept out
// (zod::TZODCommitHold) for as long as the returned object lives, so that
// the archive holds one finished state of the database even while another
// desktop saves. The caller keeps the object only around the copy.
// Qt's user-interface thread (the backup window).
#pragma once

#include "engine/storage/disk/commit_hold.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {

// Holds the commits of `databaseFile` when it exists and is one of `files`
// (paths naming the same file count as one); nullptr otherwise, and when
// the engine cannot open it as a database (a damaged file is copied as it
// lies). Opens it with the year database's password through the engine's
// file system and clock. Raises zod::EZODException 20230 "Database is
// locked" when another process's commit outlasts the engine's lock retries.
std::unique_ptr<zod::TZODCommitHold> HoldDatabaseForBackup(const std::string& databaseFile,
                                                           const std::vector<std::string>& files);

} // namespace shell
