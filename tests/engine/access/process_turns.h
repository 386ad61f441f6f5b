// Two processes taking turns on one shared database file: the child runs
// each turn's statements, the parent then checks what its own statements
// see, twice (the second time from the storage the first one kept). The
// child is forked before the parent opens anything, and the two wait for
// each other through one pipe gate per direction and turn.
#pragma once

#include "tests/engine/access/access_fixture.h"
#include "tests/engine/storage/disk/process_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {

struct ProcessTurn {
    const char* Label;
    std::vector<std::string> ChildStatements; // the second process's change
    std::function<void(ComponentSQL&)> Check;  // the first process's view afterwards
};

// Runs `turns` between a forked child and `parent` (not yet open) on `file`;
// `setUp` runs on the parent once it is open, before the first turn.
inline void RunProcessTurns(const std::string& file, std::unique_ptr<TZODDatabase> parent,
                            const std::function<void(ComponentSQL&)>& setUp, const std::vector<ProcessTurn>& turns) {
    std::vector<std::unique_ptr<StartGate>> toChild;
    std::vector<std::unique_ptr<StartGate>> toParent;
    for (size_t i = 0; i < turns.size(); ++i) {
        toChild.push_back(std::make_unique<StartGate>());
        toParent.push_back(std::make_unique<StartGate>());
        ASSERT_TRUE(toChild.back()->Valid() && toParent.back()->Valid());
    }
    ForkedChild child([&](const std::function<void(const std::string&)>& report) {
        TZODDatabase database;
        database.SetDatabaseName("Child");
        database.SetDatabaseFileName(file);
        database.MultiUser = true;
        database.SilentMode = true;
        for (size_t i = 0; i < turns.size(); ++i) {
            toChild[i]->WaitInChild();
            if (i == 0) database.Open();
            try {
                ComponentSQL sql(database);
                for (const std::string& statement : turns[i].ChildStatements) sql.Run(statement);
            } catch (const EZODException& error) {
                report(std::string(turns[i].Label) + ": " + error.what());
                return 1;
            }
            toParent[i]->Open();
        }
        database.Close();
        return 0;
    });
    ASSERT_TRUE(child.Started());

    parent->MultiUser = true;
    parent->SilentMode = true;
    parent->Open();
    {
        ComponentSQL sql(*parent);
        setUp(sql);
        for (size_t i = 0; i < turns.size(); ++i) {
            SCOPED_TRACE(turns[i].Label);
            toChild[i]->Open();
            toParent[i]->WaitInChild();
            for (int round = 0; round < 2; ++round) {
                try {
                    turns[i].Check(sql);
                } catch (const EZODException& error) {
                    ADD_FAILURE() << error.what();
                }
            }
        }
    }
    parent->Close();
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.Exited) << end.Report;
    EXPECT_EQ(end.ExitCode, 0) << end.Report;
}

} // namespace zod::testing
