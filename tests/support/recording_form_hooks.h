// A hooks object for the test forms that records each call it gets: the
// hook, the trimmed Name1 of the return it was handed and what else the
// call says (the field changed, the token asked, the kind of post). Its
// Verify line, token value, FIRE payee field, File command switched off,
// listing header line and menu items are what the tests look for. The record is kept in the
// object (mutable: a hooks object is constant); a test clears it first.
//
// User-interface thread only, as the hooks' callers.
#pragma once

#include "efile/fire_writer.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qytest {

struct HookCall {
    std::string hook;
    std::string name;
    std::string detail;
    friend bool operator==(const HookCall&, const HookCall&) = default;
    friend void PrintTo(const HookCall& call, std::ostream* out) {
        *out << call.hook << "(" << call.name << ", " << call.detail << ")";
    }
};

class RecordingFormHooks final : public formkit::FormHooks {
public:
    static constexpr std::string_view kToken = "HOOKTOKEN";
    static constexpr std::string_view kVerifyLine = "hook line";
    // The payee's second name line the FIRE hook writes.
    static constexpr std::string_view kFireName2 = "BY HOOK";
    // The line the form adds to its listings' page header.
    static constexpr std::string_view kReportHeaderLine = "Header line of the hooks";

    mutable std::vector<HookCall> calls;
    // The File command the gate switches off; none: every one is offered.
    mutable std::optional<formkit::FileItem> switchedOff;

    void BeforePost(platform::TDataSet& record, const formkit::FormDescription&, bool stampsOnly) const override {
        Add("BeforePost", Name(record), stampsOnly ? "stamps only" : "everything");
    }
    void FieldChanged(platform::TDataSet& record, const formkit::FormDescription&,
                      std::string_view field) const override {
        Add("FieldChanged", Name(record), std::string(field));
    }
    void RecordShown(const formkit::RecordView& record, const formkit::FormDescription&) const override {
        Add("RecordShown", Name(record), {});
    }
    void VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription&,
                     std::vector<std::string>& lines) const override {
        Add("VerifyExtra", Name(record), {});
        lines.emplace_back(kVerifyLine);
    }
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView&,
                                          const formkit::FormDescription&,
                                          std::string_view token) const override {
        if (token != kToken) return std::nullopt;
        Add("TokenValue", Name(record), std::string(token));
        return "token of " + Name(record);
    }
    void FireExtras(const formkit::RecordView& record, const formkit::FormDescription&,
                    efile::TMagBase& payee) const override {
        Add("FireExtras", Name(record), {});
        payee.PayeeName2 = std::string(kFireName2);
    }
    bool FileCommandOffered(const formkit::FormDescription&, formkit::FileItem item) const override {
        return item != switchedOff;
    }
    void ReportHeader(const formkit::FormDescription&, std::vector<std::string>& lines) const override {
        Add("ReportHeader", {}, {});
        lines.emplace_back(kReportHeaderLine);
    }
    std::span<const formkit::FormMenuItem> MenuItems() const override { return kItems; }
    void RollForwardRecord(const formkit::RecordView& prior, platform::TDataSet& record,
                           const formkit::FormDescription&) const override {
        Add("RollForwardRecord", Name(prior), Name(record));
    }
    void ImportLine(platform::TDataSet& record, const formkit::FormDescription&,
                    std::span<const std::string> fields) const override {
        Add("ImportLine", Name(record), fields.empty() ? std::string() : fields.front());
    }

private:
    static void RunToolsItem(const formkit::FormCommandContext& context) {
        const auto* hooks = static_cast<const RecordingFormHooks*>(context.form.hooks);
        hooks->Add("ToolsItem", Name(context.returns), {});
    }
    static void RunFileItem(const formkit::FormCommandContext& context) {
        const auto* hooks = static_cast<const RecordingFormHooks*>(context.form.hooks);
        hooks->Add("FileItem", Name(context.returns), {});
    }
    static constexpr formkit::FormMenuItem kItems[] = {
        {formkit::FormMenu::Tools, "Hook &Tool", "muMainToolsHookTool", &RunToolsItem},
        {formkit::FormMenu::File, "Hook &File Item", "muMainFileHookItem", &RunFileItem},
    };

    static std::string Name(const platform::TDataSet& record) {
        const platform::TField* name = record.FindField("Name1");
        return name != nullptr && !name->IsNull() ? platform::TrimStr(name->AsString()) : std::string();
    }
    static std::string Name(const formkit::RecordView& record) { return platform::TrimStr(record.Text("Name1")); }
    void Add(std::string hook, std::string name, std::string detail) const {
        calls.push_back({std::move(hook), std::move(name), std::move(detail)});
    }
};

} // namespace qytest
