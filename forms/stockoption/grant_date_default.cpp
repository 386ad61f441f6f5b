// The grant date carried to the next return (see grant_date_default.h).
#include "forms/stockoption/grant_date_default.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/active_client_text.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <QObject>

#include <exception>
#include <string>

namespace forms::stockoption {
namespace grant_date_default {
namespace {

// The window's grant date: a child of the window, found by its name.
class GrantDateState final : public QObject {
public:
    explicit GrantDateState(QObject* window) : QObject(window) {
        setObjectName(QStringLiteral("fmStockGrantDate"));
    }
    platform::TDateTime granted = 0;
};

GrantDateState& StateOf(formkit::TTaxChild& window) {
    if (auto* state = window.findChild<GrantDateState*>(QStringLiteral("fmStockGrantDate"), Qt::FindDirectChildrenOnly))
        return *state;
    return *new GrantDateState(&window);
}

// The client's tax year; the current year when it holds none.
int ClientTaxYear(formkit::TTaxChild& window) {
    const formkit::TaxChildServices& services = window.Services();
    try {
        return std::stoi(platform::TrimStr(
            formkit::ActiveClientText(services.DataModule.Client(), services.Program.ActiveClientID, "TaxYear")));
    } catch (const std::exception&) {
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(platform::Date(), year, month, day);
        return year;
    }
}

platform::TDateTime GrantedOf(const platform::TDataSet& returns) {
    const platform::TField* field = returns.FindField("OptionGranted");
    return field != nullptr && !field->IsNull() ? field->AsDateTime() : 0;
}

} // namespace
} // namespace grant_date_default

platform::TDateTime OpeningGrantDate(std::optional<platform::TDateTime> lastGranted, int taxYear) {
    if (lastGranted) return *lastGranted;
    return platform::EncodeDate(taxYear, 1, 1);
}

void StartGrantDate(formkit::TTaxChild& window) {
    using namespace grant_date_default;
    platform::TDataSet& returns = window.GetDataSet();
    std::optional<platform::TDateTime> last;
    if (returns.Active() && !returns.IsEmpty()) {
        const platform::TBookmark mark = returns.GetBookmark();
        returns.DisableControls();
        returns.Last();
        last = GrantedOf(returns);
        returns.GotoBookmark(mark);
        returns.EnableControls();
    }
    StateOf(window).granted = OpeningGrantDate(last, ClientTaxYear(window));
}

void KeepGrantDate(formkit::TTaxChild& window, platform::TDateTime granted) {
    grant_date_default::StateOf(window).granted = granted;
}

platform::TDateTime DefaultGrantDate(formkit::TTaxChild& window) {
    return grant_date_default::StateOf(window).granted;
}

} // namespace forms::stockoption
