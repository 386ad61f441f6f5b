// The Verify checks: the client's lines, one walk over the returns with the
// checks of each return in their order, and the summary of missing TINs.
#include "formkit/description/form_verify.h"

#include "formkit/description/form_detail.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_rule_engine.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/base/format.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

namespace {

// Blank: nothing but characters of code 32 or lower.
bool VerifyBlank(std::string_view text) { return !datamodel::HasText(text); }

std::string VerifyClientLine(std::string_view format, std::string_view clientId) {
    // `format` must hold exactly one placeholder, a %s, which takes the client's Id.
    return platform::Format(format, clientId);
}

std::string VerifyReturnLine(int32_t counter, std::string_view text) {
    return platform::Format("ID # %d: ", counter) + std::string(text);
}

// The return a Verify source stands on, as the form's hooks read it.
class VerifyRecordView final : public RecordView {
public:
    // Keeps a reference, not a copy: the view reads whatever return the source stands on at the
    // time of the call. It is meant for one hook call and must not outlive the source.
    explicit VerifyRecordView(const VerifyReturnSource& source) noexcept : source_(source) {}
    std::string Text(std::string_view field) const override { return source_.Text(field); }
    bool Flag(std::string_view field) const override { return source_.Flag(field); }
    // Read by column name through AmountOf, so a hook can ask for a column that was not bound in
    // Begin.
    int64_t Amount(std::string_view field) const override { return source_.AmountOf(field); }

private:
    const VerifyReturnSource& source_;
};

} // namespace

void VerifyClientLines(const VerifyClient& client, const VerifyWarningSink& warn) {
    const std::string_view id = client.Id;
    // A blank TIN is not invalid, so at most one of the two TIN lines.
    if (datamodel::IsInvalidTIN(client.TIN))
        warn(VerifyClientLine("Taxpayer ID (TIN) for client \"%s\" is not valid", id));
    if (VerifyBlank(client.TIN)) warn(VerifyClientLine("Taxpayer ID (TIN) for client \"%s\" is not valid", id));
    if (VerifyBlank(client.Name1)) warn(VerifyClientLine("Name line 1 for client \"%s\" not specified", id));
    if (VerifyBlank(client.Street1)) warn(VerifyClientLine("Address line 1 for client \"%s\" not specified", id));
    // A foreign address is excused from city, state and ZIP only; the name and street above are
    // asked of every client.
    if (!client.Foreign && VerifyBlank(client.City))
        warn(VerifyClientLine("City for client \"%s\" not specified", id));
    if (!client.Foreign && VerifyBlank(client.State))
        warn(VerifyClientLine("State for client \"%s\" not specified", id));
    if (!client.Foreign && VerifyBlank(client.Zip))
        warn(VerifyClientLine("Zip Code for client \"%s\" not specified", id));
    // The corporate checks come last because this return ends the method; a check that concerns
    // every client belongs above it.
    if (!client.CorporateApplies) return;
    if (VerifyBlank(client.CorporateName1))
        warn(VerifyClientLine("Corporate name line 1 for client \"%s\" not specified", id));
    if (VerifyBlank(client.CorporateStreet1))
        warn(VerifyClientLine("Corporate address line 1 for client \"%s\" not specified", id));
    // Likewise, only checks of a domestic corporate address may follow.
    if (client.CorporateForeign) return;
    if (VerifyBlank(client.CorporateCity))
        warn(VerifyClientLine("Corporate city for client \"%s\" not specified", id));
    if (VerifyBlank(client.CorporateState))
        warn(VerifyClientLine("Corporate state for client \"%s\" not specified", id));
    if (VerifyBlank(client.CorporateZip))
        warn(VerifyClientLine("Corporate Zip Code for client \"%s\" not specified", id));
}

VerifyCounts VerifyReturnLines(const FormDescription& form, const VerifyClient& client, VerifyReturnSource& returns,
                               std::span<const std::string_view> currencyColumns, const VerifyWarningSink& warn) {
    VerifyCounts counts;
    // Depends on the form alone, so it is asked once before the walk. It settles who writes the
    // hooks' lines: the rule engine, at the place its rules give them, or the loop below.
    const bool placesFormLines = RulesPlaceFormLines(form);
    returns.Begin(currencyColumns);
    while (returns.Next()) {
        // Skipped before counting, so void returns have no part in the percentage of missing TINs
        // either.
        if (returns.IsVoid()) continue;
        ++counts.returns;
        const int32_t counter = returns.Counter();
        auto line = [&](std::string_view text) { warn(VerifyReturnLine(counter, text)); };

        // The hooks fill a list that is written out afterwards, so if VerifyExtra throws, none of
        // its lines for this return reach the sink.
        const auto formLines = [&] {
            if (form.hooks == nullptr) return;
            std::vector<std::string> extra;
            form.hooks->VerifyExtra(VerifyRecordView(returns), form, extra);
            for (const std::string& text : extra) line(text);
        };
        // The walk never raises missingTins itself; it hands the counter to the rules, which look
        // at the TIN.
        VerifyRuleLines(form, client, returns, currencyColumns, counts.missingTins, line, formLines);
        // Without this test a form whose rules place the hooks' lines could get them twice.
        if (!placesFormLines) formLines();
        // The row hooks are asked only when the source counts rows. A count of 0 is still a count
        // and is passed on; std::nullopt is not.
        if (form.detail != nullptr && form.detail->hooks != nullptr)
            if (const std::optional<int32_t> rows = returns.DetailRows())
                if (std::optional<std::string> fault = form.detail->hooks->ReturnRowsFault(VerifyRecordView(returns), *rows))
                    line(*fault);
    }
    return counts;
}

void VerifySummaryLines(const VerifyCounts& counts, const VerifyWarningSink& warn) {
    // With no TIN missing not even the separating line is written. The test for 0 returns also
    // guards the division below.
    if (counts.missingTins == 0 || counts.returns == 0) return;
    warn("");
    // 20% or more, compared in whole numbers: missing * 100 >= 20 * returns.
    if (int64_t{counts.missingTins} * 5 >= int64_t{counts.returns}) warn("Too many TINS are missing!");
    // The cast keeps the division from being done in whole numbers. 1 missing of 6 gives 16.67
    // without the line above, since 5 is less than 6; 1 of 5 gives 20.00 with it.
    const double percentage = static_cast<double>(counts.missingTins) / counts.returns * 100.0;
    warn(platform::Format("Percentage of TINS missing = %3.2f", percentage) + "%");
}

VerifyCounts VerifyAll(const FormDescription& form, const VerifyClient& client, VerifyReturnSource& returns,
                       std::span<const std::string_view> currencyColumns, const VerifyWarningSink& warn) {
    VerifyClientLines(client, warn);
    // If the source throws here, the summary is not written, but the lines already found have
    // reached the sink.
    const VerifyCounts counts = VerifyReturnLines(form, client, returns, currencyColumns, warn);
    VerifySummaryLines(counts, warn);
    return counts;
}

std::vector<std::string> VerifyWarnings(const FormDescription& form, const VerifyClient& client,
                                        VerifyReturnSource& returns,
                                        std::span<const std::string_view> currencyColumns) {
    std::vector<std::string> lines;
    // Each line is copied, since the view may point to a temporary string that ends with the call.
    // An exception loses the lines collected so far; a caller that wants to keep them uses
    // VerifyAll with its own sink.
    VerifyAll(form, client, returns, currencyColumns, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

int64_t VerifyReturnSource::AmountOf(std::string_view field) const {
    try {
        // Scaled gives ten-thousandths, so a text of 1.5 becomes 15000.
        return datamodel::TextToAmount(Text(field), false).Scaled();
    } catch (const std::exception&) {
        return 0;
    }
}

// Looks at the text alone, so a source whose zero date reads as non-blank text must override this.
bool VerifyReturnSource::HasDate(std::string_view field) const { return !VerifyBlank(Text(field)); }

bool HasCfspBox(const FormDescription& form) {
    for (const Box& box : form.boxes)
        if (box.field == "CFSP") return true;
    return false;
}

} // namespace formkit
