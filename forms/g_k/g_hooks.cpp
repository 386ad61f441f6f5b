// The 1099-G window's hooks (see g_hooks.h).
#include "forms/g_k/g_hooks.h"

#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_menus.h"
#include "report/decimal_number.h"
#include "report/number_mask.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace forms::g_k {
namespace {

// The amounts the filer's-use text is written for: above zero, below
// 1,000.00 (in ten-thousandths).
constexpr int64_t kBlankBoxLimit = 1000LL * 10000;

} // namespace

const GHooks kGHooks;

std::string PMailBlankBoxText(int64_t tenThousandths) {
    if (tenThousandths <= 0 || tenThousandths >= kBlankBoxLimit) return {};
    return "INTEREST " + report::FormatNumberMask("###.00", report::DecimalNumber::FromScaled(tenThousandths, 4));
}

std::string GHooks::ComputedText(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                 std::string_view field) const {
    return field == "PMailBlankBox" ? PMailBlankBoxText(record.Amount("BlankBox")) : std::string();
}

void GHooks::Created(formkit::TTaxChild& window) const {
    if (auto* verify = window.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify")))
        verify->setShortcut(QKeySequence());
}

} // namespace forms::g_k
