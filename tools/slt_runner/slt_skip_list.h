// SltSkipList: the records the engine cannot run by design, each named by
// its file and the line of its record, with the reason. The list is a text
// file, one entry a line:
//   FILE LINE REASON...
// where FILE is the test file's name or a trailing part of its path
// ("select1.test", "sqllogictest/select1.test"); "#" starts a comment and
// blank lines are ignored. A record on the list counts as skipped.
//
// Read-only after loading; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slt {

class SltSkipList {
public:
    struct Entry {
        std::string file;
        int32_t line = 0;
        std::string reason;
    };

    // Parses the list's text. Malformed lines (no number after the file
    // name) are returned in `errors` as "LINE: text" and left out.
    static SltSkipList Parse(std::string_view text, std::vector<std::string>* errors = nullptr);

    // The entry for record `line` of the file at `path`, or nullptr.
    const Entry* Find(std::string_view path, int32_t line) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace slt
