// The existing-filers window of tests: each showing records what the writer
// gave it (caption, total, rows, selections, notice, mode) and answers with
// the next scripted choice; a showing without one fails the test and
// cancels. `WhileShown`, when set, runs during each showing (a test looks
// at the program's windows while the list is up).
#pragma once

#include "efile/existing_filers_dialog.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing {

// What one showing of the window was given.
struct FilersShowing {
    std::string Caption;
    std::string Total;
    std::vector<ExistingFilerRow> Rows;
    // The columns and rows of a list set up by SetColumns / AddCells.
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Cells;
    std::vector<int32_t> Selected;
    bool OnFile = false;
    int32_t Mode = -1;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ExistingFilerRow& row : Rows) names.push_back(row.Name);
        for (const std::vector<std::string>& row : Cells) names.push_back(row.empty() ? std::string() : row[0]);
        return names;
    }
};

// The user's answer to one showing: the button and the payer chosen for
// removal (1-based; 0 = none).
struct FilersAnswer {
    int32_t Result = kExistingFilersCancel;
    int32_t Index = 0;
};

class ScriptedFilersDialogs {
public:
    std::deque<FilersAnswer> Answers;
    std::vector<FilersShowing> Showings;
    std::function<void()> WhileShown;

    ExistingFilersDialogFactory Factory() {
        return [this] { return std::make_unique<Dialog>(*this); };
    }
    std::unique_ptr<ExistingFilersDialog> Make() { return std::make_unique<Dialog>(*this); }

private:
    class Dialog final : public ExistingFilersDialog {
    public:
        explicit Dialog(ScriptedFilersDialogs& script) : script_(script) {}

        void SetCaption(std::string_view caption) override { showing_.Caption = caption; }
        void SetTotalText(std::string_view text) override { showing_.Total = text; }
        void AddRow(const ExistingFilerRow& row) override { showing_.Rows.push_back(row); }
        void SetColumns(std::span<const ExistingFilersColumn> columns) override {
            showing_.Columns.clear();
            for (const ExistingFilersColumn& column : columns) showing_.Columns.emplace_back(column.Caption);
        }
        void AddCells(std::span<const std::string> cells) override {
            showing_.Cells.emplace_back(cells.begin(), cells.end());
        }
        void SelectRow(int32_t index) override { showing_.Selected.push_back(index); }
        void ShowFilerOnFile() override { showing_.OnFile = true; }
        void SetMode(int32_t mode) override { showing_.Mode = mode; }
        int32_t ShowModal() override {
            script_.Showings.push_back(showing_);
            if (script_.WhileShown) script_.WhileShown();
            if (script_.Answers.empty()) {
                ADD_FAILURE() << "unexpected existing-filers window " << showing_.Caption;
                answer_ = {};
                return kExistingFilersCancel;
            }
            answer_ = script_.Answers.front();
            script_.Answers.pop_front();
            return answer_.Result;
        }
        int32_t SelectedIndex() const override { return answer_.Index; }

    private:
        ScriptedFilersDialogs& script_;
        FilersShowing showing_;
        FilersAnswer answer_;
    };
};

} // namespace efile::testing
