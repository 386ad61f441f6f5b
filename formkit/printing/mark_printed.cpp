// Marking a return printed (see mark_printed.h).
#include "formkit/printing/mark_printed.h"

#include "formkit/printing/form_record_tokens.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

namespace formkit {

// Runs the edit, the column lookup and the post inside one try block, so a platform::Exception
// from whichever step fails takes the same path to a false answer.
std::string MarkPrintedFailureLine(std::string_view name, int32_t counter, std::string_view error) {
    return "Unable to mark " + std::string(name) + " (ID # " + std::to_string(counter) +
           ") as printed: " + std::string(error);
}

bool MarkReturnPrinted(platform::TDataSet& returns, std::string_view printedColumn,
                       const std::function<void(std::string_view line)>& warn) {
    if (printedColumn.empty()) return false;
    try {
        returns.Edit();
        returns.FieldByName(printedColumn).SetAsBoolean(true);
        returns.Post();
        return true;
    } catch (const platform::Exception& error) {
        // Edit itself may have failed with the record still in browse state, which leaves nothing
        // to cancel. The cancel comes before the name and ID are read for the warning.
        if (returns.State() != platform::dsBrowse) returns.Cancel();
        if (warn) {
            // A data set without this column is still reported, with ID # 0.
            const platform::TField* counter = returns.FindField("Counter");
            warn(MarkPrintedFailureLine(ReturnText(returns, "Name1"), counter != nullptr ? counter->AsInteger() : 0,
                                        error.what()));
        }
        return false;
    }
}

} // namespace formkit
