// Reading and searching the skip list (see slt_skip_list.h).
#include "tools/slt_runner/slt_skip_list.h"

#include <charconv>
#include <sstream>

namespace slt {

namespace {

// `path` is `file` or ends with "/" followed by `file`.
bool SkipListPathNames(std::string_view path, std::string_view file) {
    if (path == file) return true;
    // The character before the suffix must be a slash: "select1.test" names "test/select1.test",
    // where path[4] is the slash, but not "myselect1.test". The strict size test keeps that index
    // from going below zero.
    return path.size() > file.size() && path.ends_with(file) && path[path.size() - file.size() - 1] == '/';
}

} // namespace

SltSkipList SltSkipList::Parse(std::string_view text, std::vector<std::string>* errors) {
    SltSkipList list;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Entry entry;
        std::string lineText;
        if (!(words >> entry.file) || entry.file[0] == '#') continue;
        words >> lineText;
        const auto [end, ec] = std::from_chars(lineText.data(), lineText.data() + lineText.size(), entry.line);
        // The whole word must be a number, so "12x" is reported and left out.
        if (lineText.empty() || ec != std::errc() || end != lineText.data() + lineText.size()) {
            if (errors != nullptr) errors->push_back(std::to_string(number) + ": " + line);
            continue;
        }
        // std::ws drops the blanks before the reason; an entry without a reason is kept with an
        // empty one.
        std::getline(words >> std::ws, entry.reason);
        list.entries_.push_back(std::move(entry));
    }
    return list;
}

const SltSkipList::Entry* SltSkipList::Find(std::string_view path, int32_t line) const {
    for (const Entry& e : entries_) {
        // The first match in list order wins. The pointer leads into entries_, so it must not
        // outlive the list.
        if (e.line == line && SkipListPathNames(path, e.file)) return &e;
    }
    return nullptr;
}

} // namespace slt
