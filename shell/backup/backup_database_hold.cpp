// HoldDatabaseForBackup: the year database's commits kept out while a
// backup copies it (see backup_database_hold.h).
#include "shell/backup/backup_database_hold.h"

#include "datamodel/data_module.h"
#include "engine/access/database_data_list.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager_errors.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace shell {

std::unique_ptr<zod::TZODCommitHold> HoldDatabaseForBackup(const std::string& databaseFile,
                                                           const std::vector<std::string>& files) {
    if (databaseFile.empty()) return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(databaseFile, error)) return nullptr;
    const bool taken = std::any_of(files.begin(), files.end(), [&databaseFile](const std::string& file) {
        std::error_code sameError;
        return std::filesystem::equivalent(file, databaseFile, sameError);
    });
    if (!taken) return nullptr;
    zod::TZODDatabaseDataList& engine = zod::DatabaseDataList();
    try {
        return std::make_unique<zod::TZODCommitHold>(
            databaseFile, zod::TZODPassword{std::string(datamodel::kCurrentYearPassword), 0}, engine.Files(),
            engine.Clock());
    } catch (const zod::EZODException& e) {
        // A file the engine cannot open as a database (damaged, foreign)
        // has no commits to keep out: it is copied as it lies.
        if (e.NativeError() == zod::kErrDiskOpenLocked) throw;
        return nullptr;
    }
}

} // namespace shell
