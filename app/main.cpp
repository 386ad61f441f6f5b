// Program entry. The windows of the program are not built yet; for now the
// program opens the year database through the engine's database component,
// as the program will at start, and reports what it found.
//   quillory [DATABASE-FILE]
// Without an argument the year database is "RA2024.zod" in the data folder
// "2024DATA" beside the program; it is created (multi-user) when missing.
#include "engine/access/database.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The folder the program's executable is in ("." when it cannot be told).
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : exe.parent_path();
}

} // namespace

int main(int argc, char** argv) {
    std::printf("Quillory 2024\n");
    std::filesystem::path file;
    if (argc > 1) {
        file = argv[1];
    } else {
        const std::filesystem::path folder = ProgramFolder() / "2024DATA";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        file = folder / "RA2024.zod";
    }
    try {
        zod::TZODDatabase database;
        database.SetDatabaseName("RA2024");
        database.SetDatabaseFileName(file.string());
        database.MultiUser = true;
        database.MaxConnections = 500;
        if (!database.Exists()) {
            database.CreateDatabase();
            std::printf("Created the year database %s.\n", file.string().c_str());
        }
        database.Open();
        zod::TZODStringList tables;
        database.GetTablesList(tables);
        std::printf("Year database %s: connected (%s), %zu tables.\n", file.string().c_str(),
                    database.ReadOnly ? "read-only" : "multi-user", tables.size());
        database.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Failed to connect to %s\n%s\n", file.string().c_str(), e.what());
        return 1;
    }
    std::printf("The program has no windows yet: forms, filing and printing are not built.\n");
    return 0;
}
