// A scripted engine for the runner tests: statements succeed unless their
// text is listed as failing; queries answer the rows set for their text
// (an error when none are set). Every call is recorded.
#pragma once

#include "tools/slt_runner/slt_engine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace slt::testing {

class FakeSltEngine : public SltEngine {
public:
    SltOutcome Execute(std::string_view sql) override {
        calls.emplace_back(sql);
        if (failing.count(std::string(sql)) != 0) return {false, "no such table"};
        return {};
    }
    SltQueryResult Query(std::string_view sql) override {
        calls.emplace_back(sql);
        const auto it = answers.find(std::string(sql));
        if (it == answers.end()) return {false, "cannot run query", {}};
        return {true, {}, it->second};
    }

    std::set<std::string> failing;
    std::map<std::string, std::vector<SltRow>> answers;
    std::vector<std::string> calls;
};

} // namespace slt::testing
