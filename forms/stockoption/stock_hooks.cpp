// The 3921 and 3922 windows' hooks (see stock_hooks.h).
#include "forms/stockoption/stock_hooks.h"

#include "efile/fire_records_stock.h"
#include "forms/stockoption/aggregate_command.h"
#include "forms/stockoption/box6_lines.h"
#include "forms/stockoption/grant_date_default.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <cstdlib>
#include <string>

namespace forms::stockoption {
namespace stock_hooks {
namespace {

// "~6.1" to "~6.4": the line's index from 0; nullopt for another token.
std::optional<std::size_t> Box6LineOf(std::string_view token) {
    if (token.size() != 4 || token.substr(0, 3) != "~6." || token[3] < '1' || token[3] > '4') return std::nullopt;
    return static_cast<std::size_t>(token[3] - '1');
}

} // namespace
} // namespace stock_hooks

const StockOptionHooks k3921Hooks(k3921Form);
const StockOptionHooks k3922Hooks(k3922Form);

double SharesOf(const formkit::RecordView& record) {
    std::string text = record.Text("SharesTransferred");
    std::erase(text, ',');
    return text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
}

std::array<std::string, 4> Box6Of(const formkit::RecordView& record) {
    std::array<std::string, 4> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = record.Text(kBox6Columns[i]);
    return lines;
}

void StockOptionHooks::Created(formkit::TTaxChild& window) const { StartGrantDate(window); }

void StockOptionHooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    const platform::TDateTime granted = DefaultGrantDate(window);
    platform::TField& field = record.FieldByName("OptionGranted");
    if (granted != 0) field.SetAsDateTime(granted);
    else field.Clear();
    for (const char* name : {"OptionExercised", "TransferDate"})
        if (platform::TField* date = record.FindField(name)) date->Clear();
}

void StockOptionHooks::Posted(formkit::TTaxChild& window, const formkit::RecordView& /*record*/) const {
    const platform::TField& field = window.GetDataSet().FieldByName("OptionGranted");
    KeepGrantDate(window, field.IsNull() ? 0 : field.AsDateTime());
}

void StockOptionHooks::TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                                   const formkit::FormDescription& /*form*/) const {
    double shares = 0;
    for (; !returns.Eof(); returns.Next()) {
        const platform::TField& voided = returns.FieldByName("Void");
        if (!voided.IsNull() && voided.AsBoolean()) continue;
        const platform::TField& count = returns.FieldByName("SharesTransferred");
        if (!count.IsNull()) shares += count.AsFloat();
    }
    record.FieldByName("SharesTransferred").SetAsFloat(shares);
    // No default date shows on the totals.
    record.FieldByName("OptionGranted").Clear();
    record.FieldByName("OptionExercised").Clear();
}

std::optional<std::string> StockOptionHooks::TokenValue(const formkit::RecordView& record,
                                                        const formkit::RecordView& /*client*/,
                                                        const formkit::FormDescription& /*form*/,
                                                        std::string_view token) const {
    if (token == form_.sharesToken) return ShareCountText(formkit::AmountZeroRules{}, kImageShares, SharesOf(record));
    if (!form_.box6) return std::nullopt;
    if (const std::optional<std::size_t> line = stock_hooks::Box6LineOf(token)) {
        const std::array<std::string, 4> stored = Box6Of(record);
        return Box6Lines(stored)[*line];
    }
    return std::nullopt;
}

void StockOptionHooks::FireExtras(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                  efile::TMagBase& payee) const {
    if (!form_.box6) return;
    if (auto* writer = dynamic_cast<efile::TMag3921*>(&payee)) {
        const std::array<std::string, 4> stored = Box6Of(record);
        writer->OtherThanTransferor = Box6FireText(stored);
    }
}

std::span<const formkit::FormMenuItem> StockOptionHooks::MenuItems() const { return AggregateMenuItems(form_); }

} // namespace forms::stockoption
