// Helpers of the tests in which several real processes work on one database
// file through the database and table components and some of them are
// killed (SIGKILL) at chosen or random moments:
//   - the Items tables (an integer key, a tag, a MEMO and a BLOB, a primary
//     index on the key and a second index on the tag) whose every byte
//     follows from a row's key and version, and the Counters table;
//   - a child process that runs a script of steps one at a time on the
//     parent's word and answers each with "ok" or the error it met;
//   - the check of a file after the run, as a new process finds it: every
//     row read in record order and through each index, each key looked up
//     through each index, the record count against the rows, no engine
//     error, the file not asking for repair; its comparison with the rows
//     the test expects; and RepairDatabase run on a copy of the file.
//
// Children never touch the test framework; the checks run in the parent
// once no child holds the file.
#pragma once

#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/engine_error.h"
#include "engine/access/local_session.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/dataset/binary_fields.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zod::testing {

// ---- Rows whose contents follow from key and version.

inline uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

inline uint64_t Seed(int32_t key, int32_t version) {
    return Mix((static_cast<uint64_t>(static_cast<uint32_t>(key)) << 32) | static_cast<uint32_t>(version));
}

// A tag unique to the key and version whose order is not the keys'.
inline std::string TagOf(int32_t key, int32_t version) {
    static const char digits[] = "0123456789abcdef";
    uint64_t hash = Seed(key, version);
    std::string tag;
    for (int i = 0; i < 6; ++i, hash >>= 4) tag += digits[hash & 15];
    return tag + "-" + std::to_string(key) + "-" + std::to_string(version);
}

// MEMO text of 1 to about 3000 characters.
inline std::string NotesOf(int32_t key, int32_t version) {
    const uint64_t seed = Mix(Seed(key, version) + 1);
    const size_t length = 1 + seed % 3000;
    const std::string unit = "note " + std::to_string(key) + "/" + std::to_string(version) + "; ";
    std::string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

// BLOB bytes: 1 to about three pages, or `length` when given.
inline std::vector<uint8_t> DataOf(int32_t key, int32_t version, size_t length = 0) {
    uint64_t state = Mix(Seed(key, version) + 2);
    if (length == 0) length = 1 + state % 12000;
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        if (i % 8 == 0) state = Mix(state);
        bytes[i] = static_cast<uint8_t>(state >> (8 * (i % 8)));
    }
    return bytes;
}

// FNV-1a over the bytes.
inline uint64_t Checksum(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

inline constexpr char kPrimaryIndex[] = "IX_ID";
inline constexpr char kTagIndex[] = "IX_TAG";

// Creates an Items table `name` in the connected database `databaseName`:
// Id Integer, Tag String(40), Notes Memo, Data Blob; IX_ID on Id (primary,
// unique), IX_TAG on Tag.
inline void CreateItemsTable(const std::string& databaseName, const std::string& name) {
    TZODTable table;
    table.SetDatabaseName(databaseName);
    table.SetTableName(name);
    table.FieldDefs().Add("Id", platform::ftInteger);
    table.FieldDefs().Add("Tag", platform::ftString, 40);
    table.FieldDefs().Add("Notes", platform::ftMemo, 16);
    table.FieldDefs().Add("Data", platform::ftBlob);
    table.CreateTable();
    table.AddIndex(kPrimaryIndex, "Id", platform::ixPrimary | platform::ixUnique);
    table.AddIndex(kTagIndex, "Tag", 0);
}

// Creates the Counters table (Id Integer, Value Integer; IX_ID primary)
// holding rows 1..count with Value 0.
inline void CreateCountersTable(const std::string& databaseName, int32_t count) {
    TZODTable table;
    table.SetDatabaseName(databaseName);
    table.SetTableName("Counters");
    table.FieldDefs().Add("Id", platform::ftInteger);
    table.FieldDefs().Add("Value", platform::ftInteger);
    table.CreateTable();
    table.AddIndex(kPrimaryIndex, "Id", platform::ixPrimary | platform::ixUnique);
    table.Open();
    for (int32_t id = 1; id <= count; ++id) {
        table.Append();
        table.FieldByName("Id").SetAsInteger(id);
        table.FieldByName("Value").SetAsInteger(0);
        table.Post();
    }
    table.Close();
}

inline platform::TBlobField& BlobField(TZODTable& table, const char* name) {
    return static_cast<platform::TBlobField&>(table.FieldByName(name));
}

// ---- Changes made by children (no test assertions; failures raise).

inline void SetItemValues(TZODTable& table, int32_t key, int32_t version, size_t dataLength) {
    table.FieldByName("Tag").SetAsString(TagOf(key, version));
    table.FieldByName("Notes").SetAsString(NotesOf(key, version));
    const std::vector<uint8_t> data = DataOf(key, version, dataLength);
    BlobField(table, "Data").SetAsBytes(data);
}

// Appends row `key` in `version` to an open Items table. `dataLength`
// overrides the BLOB's length (its bytes still follow from key and
// version, so the check must expect that length).
inline void InsertItem(TZODTable& table, int32_t key, int32_t version, size_t dataLength = 0) {
    table.Append();
    table.FieldByName("Id").SetAsInteger(key);
    SetItemValues(table, key, version, dataLength);
    table.Post();
}

// Makes row `key` current through IX_ID; raises when it is not there.
inline void GoToItem(TZODTable& table, int32_t key) {
    if (table.GetIndexName() != kPrimaryIndex) table.SetIndexName(kPrimaryIndex);
    const platform::Variant value = platform::Variant::FromInteger(key);
    if (!table.FindKey(std::span<const platform::Variant>(&value, 1)))
        throw std::runtime_error("row " + std::to_string(key) + " not found in " + table.GetTableName());
}

inline void DeleteItem(TZODTable& table, int32_t key) {
    GoToItem(table, key);
    table.Delete();
}

// Rewrites row `key` as `version` (tag, MEMO and BLOB).
inline void UpdateItem(TZODTable& table, int32_t key, int32_t version) {
    GoToItem(table, key);
    table.Edit();
    SetItemValues(table, key, version, 0);
    table.Post();
}

// Adds `increment` to counter row `id` of the open Counters table, as the
// program does: an edit refused because another process changed the row
// since it was read (-4) reads the row again and edits once more. Answers
// how many edits were refused so.
inline int AddToCounter(TZODTable& counters, int32_t id, int32_t increment) {
    constexpr int kMostRefusals = 100;
    for (int refused = 0;; ++refused) {
        GoToItem(counters, id);
        try {
            counters.Edit();
        } catch (const EZODEngineError& error) {
            if (error.ErrorCode() != eecUpdateModified || refused == kMostRefusals) throw;
            counters.Refresh();
            continue;
        }
        counters.FieldByName("Value").SetAsInteger(counters.FieldByName("Value").AsInteger() + increment);
        counters.Post();
        return refused;
    }
}

// "engine error NNNNN: message", or the exception's text.
inline std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const EZODEngineError& error) {
        return "record error " + std::to_string(error.ErrorCode()) + ": " + error.Message();
    } catch (const EZODException& error) {
        return "engine error " + std::to_string(error.NativeError()) + ": " + error.Message();
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Prepares a child to work on files as a program does: database files
// through `files` (the operating system's when nullptr), lock waits on the
// system clock, which paces the other processes' lock holders.
inline void UseFilesInChild(platform::FileSystem* files) {
    platform::SetCurrentClock(nullptr);
    DatabaseDataList().SetClock(&platform::SystemClock());
    DatabaseDataList().SetFileSystem(files);
}

// A connected multi-user component named `name` over `file`, in a child.
inline std::unique_ptr<TZODDatabase> ConnectInChild(const std::string& name, const std::string& file) {
    auto database = std::make_unique<TZODDatabase>();
    database->SetDatabaseName(name);
    database->SetDatabaseFileName(file);
    database->MultiUser = true;
    database->SilentMode = true;
    database->Open();
    return database;
}

inline std::unique_ptr<TZODTable> OpenTableInChild(const std::string& databaseName, const std::string& name) {
    auto table = std::make_unique<TZODTable>();
    table->SetDatabaseName(databaseName);
    table->SetTableName(name);
    table->Open();
    table->SetIndexName(kPrimaryIndex);
    return table;
}

// ---- A child that runs its steps on the parent's word.

// Forked at construction (the parent must hold no database file open: the
// child would inherit its handles and with them its file locks). The child
// waits for the parent's word before each step, runs it and answers "ok",
// or the step's error and ends. `Step` answers "ended" when the child died
// or ran out of steps; Finish tells how it ended.
class ScriptedProcess {
public:
    using Action = std::function<void()>;

    explicit ScriptedProcess(std::vector<Action> steps) {
        int go[2];
        int reply[2];
        if (::pipe(go) != 0) return;
        if (::pipe(reply) != 0) {
            ::close(go[0]);
            ::close(go[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(go[1]);
            ::close(reply[0]);
            int code = 0;
            for (Action& step : steps) {
                char word = 0;
                ssize_t n = 0;
                while ((n = ::read(go[0], &word, 1)) < 0 && errno == EINTR) {
                }
                if (n <= 0) break;
                std::string answer = "ok";
                try {
                    step();
                } catch (...) {
                    answer = DescribeCurrentException();
                    code = 1;
                }
                WriteAll(reply[1], answer + "\n");
                if (code != 0) break;
            }
            ::_exit(code);
        }
        ::close(go[0]);
        ::close(reply[1]);
        if (pid_ < 0) {
            ::close(go[1]);
            ::close(reply[0]);
            return;
        }
        goFd_ = go[1];
        replyFd_ = reply[0];
    }
    ~ScriptedProcess() {
        if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
        Finish();
    }
    ScriptedProcess(const ScriptedProcess&) = delete;
    ScriptedProcess& operator=(const ScriptedProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // Runs the child's next step and answers what it said.
    std::string Step() {
        if (goFd_ < 0) return "ended";
        const char word = 'g';
        if (::write(goFd_, &word, 1) != 1) return "ended";
        std::string answer;
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(replyFd_, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return "ended";
            if (byte == '\n') return answer;
            answer += byte;
        }
    }

    // Lets the child end (no more steps) and reaps it.
    ChildEnd Finish() {
        if (goFd_ >= 0) ::close(goFd_);
        goFd_ = -1;
        if (pid_ > 0 && !reaped_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
            end_.Exited = WIFEXITED(status);
            end_.ExitCode = end_.Exited ? WEXITSTATUS(status) : -1;
            end_.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        if (replyFd_ >= 0) ::close(replyFd_);
        replyFd_ = -1;
        return end_;
    }

    static void WriteAll(int fd, const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

private:
    pid_t pid_ = -1;
    int goFd_ = -1;
    int replyFd_ = -1;
    bool reaped_ = false;
    ChildEnd end_;
};

// ---- The check of a file after the run.

// One Items row as read.
struct ItemRead {
    std::string Tag;
    std::string Notes;
    std::vector<uint8_t> Data;
    bool Unreadable = false; // a field raised an error (reported as a problem)
};

// What a new process finds in the file. Problems: everything found wrong
// while reading (engine errors, indexes that disagree with the records,
// a record count other than the rows, the file asking for repair).
struct FileContents {
    std::map<std::string, std::map<int32_t, ItemRead>> Items;
    std::map<int32_t, int32_t> Counters;
    std::vector<std::string> Problems;
};

// key -> version of every row an Items table must hold, and the BLOB
// lengths of rows in version 1 that differ from DataOf's choice.
struct ItemsModel {
    std::map<int32_t, int32_t> Versions;
    std::map<int32_t, size_t> DataLengths;
};

namespace detail {

// The ids met walking the open table along its current order, in order.
inline std::vector<int32_t> IdsInOrder(TZODTable& table) {
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.FieldByName("Id").AsInteger());
    return ids;
}

inline void ReadItemsTable(TZODTable& table, const std::string& name, FileContents& contents) {
    std::map<int32_t, ItemRead>& rows = contents.Items[name];
    auto problem = [&](const std::string& text) { contents.Problems.push_back(name + ": " + text); };
    std::vector<int32_t> natural;
    for (table.First(); !table.Eof(); table.Next()) {
        const int32_t id = table.FieldByName("Id").AsInteger();
        natural.push_back(id);
        ItemRead row;
        std::string field = "Tag";
        try {
            row.Tag = table.FieldByName("Tag").AsString();
            field = "Notes";
            row.Notes = table.FieldByName("Notes").AsString();
            field = "Data";
            row.Data = BlobField(table, "Data").AsBytes();
        } catch (...) {
            // The scan goes on: the rows after it tell how far the damage goes.
            problem("row " + std::to_string(id) + " " + field + ": " + DescribeCurrentException());
            row.Unreadable = true;
        }
        if (!rows.emplace(id, std::move(row)).second) problem("key " + std::to_string(id) + " twice in the records");
    }
    const int recordCount = table.RecordCount();
    if (recordCount != static_cast<int>(natural.size()))
        problem("record count " + std::to_string(recordCount) + ", records found " + std::to_string(natural.size()));
    std::sort(natural.begin(), natural.end());

    for (const char* index : {kPrimaryIndex, kTagIndex}) {
        table.SetIndexName(index);
        std::vector<int32_t> along = IdsInOrder(table);
        std::sort(along.begin(), along.end());
        if (along != natural)
            problem(std::string(index) + " holds " + std::to_string(along.size()) + " entries for " +
                    std::to_string(natural.size()) + " records, or other keys");
    }
    for (const auto& [id, row] : rows) {
        table.SetIndexName(kPrimaryIndex);
        const platform::Variant key = platform::Variant::FromInteger(id);
        if (!table.FindKey(std::span<const platform::Variant>(&key, 1)) || table.FieldByName("Id").AsInteger() != id)
            problem("key " + std::to_string(id) + " not found through " + kPrimaryIndex);
        table.SetIndexName(kTagIndex);
        const platform::Variant tag = platform::Variant::FromString(row.Tag);
        if (!table.FindKey(std::span<const platform::Variant>(&tag, 1)) || table.FieldByName("Id").AsInteger() != id)
            problem("key " + std::to_string(id) + " not found through " + kTagIndex + " by " + row.Tag);
    }
    table.SetIndexName("");
}

inline void ReadCountersTable(TZODTable& table, FileContents& contents) {
    for (table.First(); !table.Eof(); table.Next())
        contents.Counters[table.FieldByName("Id").AsInteger()] = table.FieldByName("Value").AsInteger();
    if (table.RecordCount() != static_cast<int>(contents.Counters.size()))
        contents.Problems.push_back("Counters: record count " + std::to_string(table.RecordCount()) + ", records " +
                                    std::to_string(contents.Counters.size()));
    for (const auto& [id, value] : contents.Counters) {
        table.SetIndexName(kPrimaryIndex);
        const platform::Variant key = platform::Variant::FromInteger(id);
        if (!table.FindKey(std::span<const platform::Variant>(&key, 1)) ||
            table.FieldByName("Value").AsInteger() != value)
            contents.Problems.push_back("Counters: row " + std::to_string(id) + " not found through IX_ID");
    }
}

} // namespace detail

// Opens `file` single-user as a new process would and reads the Items
// tables `items` (and Counters when `counters`). Never raises: every
// error is a problem.
inline FileContents ReadFile(const std::string& file, const std::vector<std::string>& items, bool counters) {
    FileContents contents;
    TZODDatabase database;
    database.SetDatabaseName("Check");
    database.SetDatabaseFileName(file);
    database.SilentMode = true;
    std::string stage = "open";
    try {
        database.Open();
        if (database.LocalSession()->NeedRepair) contents.Problems.push_back("the file asks for repair");
        for (const std::string& name : items) {
            stage = "read " + name;
            TZODTable table;
            table.SetDatabaseName("Check");
            table.SetTableName(name);
            table.Open();
            detail::ReadItemsTable(table, name, contents);
            table.Close();
        }
        if (counters) {
            stage = "read Counters";
            TZODTable table;
            table.SetDatabaseName("Check");
            table.SetTableName("Counters");
            table.Open();
            detail::ReadCountersTable(table, contents);
            table.Close();
        }
        database.Close();
    } catch (...) {
        contents.Problems.push_back(stage + ": " + DescribeCurrentException());
    }
    return contents;
}

// The differences between the rows read and the model: rows missing,
// rows that should not be there, rows whose tag, MEMO or BLOB are not
// their version's. Empty when they agree.
inline std::vector<std::string> CompareItems(const std::map<int32_t, ItemRead>& rows, const ItemsModel& model) {
    std::vector<std::string> differences;
    for (const auto& [key, version] : model.Versions) {
        const auto found = rows.find(key);
        if (found == rows.end()) {
            differences.push_back("row " + std::to_string(key) + " missing");
            continue;
        }
        const auto length = model.DataLengths.find(key);
        const size_t dataLength = version == 1 && length != model.DataLengths.end() ? length->second : 0;
        const std::vector<uint8_t> data = DataOf(key, version, dataLength);
        const ItemRead& row = found->second;
        if (row.Unreadable) continue;
        if (row.Tag != TagOf(key, version))
            differences.push_back("row " + std::to_string(key) + " tag " + row.Tag + ", expected " +
                                  TagOf(key, version));
        if (row.Notes != NotesOf(key, version))
            differences.push_back("row " + std::to_string(key) + " MEMO differs (" + std::to_string(row.Notes.size()) +
                                  " characters, expected " + std::to_string(NotesOf(key, version).size()) + ")");
        if (row.Data != data) {
            size_t at = 0;
            while (at < row.Data.size() && at < data.size() && row.Data[at] == data[at]) ++at;
            differences.push_back("row " + std::to_string(key) + " BLOB differs from byte " + std::to_string(at) +
                                  " (" + std::to_string(row.Data.size()) + " bytes, expected " +
                                  std::to_string(data.size()) + ")");
        }
    }
    for (const auto& [key, row] : rows)
        if (!model.Versions.contains(key)) differences.push_back("row " + std::to_string(key) + " should not be there");
    return differences;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Copies `file` (and its journal, when there is one) to `copy` and repairs
// the copy; answers the repair's error text ("" when it found nothing).
inline std::string RepairCopy(const std::string& file, const std::string& copy) {
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    std::filesystem::remove(copy + "-journal", ignored);
    std::filesystem::copy_file(file, copy);
    if (std::filesystem::exists(file + "-journal")) std::filesystem::copy_file(file + "-journal", copy + "-journal");
    TZODDatabase database;
    database.SetDatabaseName("RepairCopy");
    database.SetDatabaseFileName(copy);
    database.SilentMode = true;
    std::string errors;
    try {
        database.RepairDatabase(errors);
    } catch (...) {
        errors += DescribeCurrentException();
    }
    return errors;
}

} // namespace zod::testing
