// The 5498 window's hooks (see f5498_hooks.h).
#include "forms/retirement/f5498_hooks.h"

#include "formkit/window/tax_child.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "quillory/tax_year.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPointer>

#include <array>

namespace forms::retirement {
namespace f5498_hooks_parts {
namespace {

// Box 11's colours (0x00BBGGRR): the system's button face while focused.
constexpr int32_t kBox11White = 0x00FFFFFF;
constexpr int32_t kBox11ButtonFace = 0x00F0F0F0;

// The four check boxes of box 7.
constexpr std::array<std::string_view, 4> kKindFlags = {"IRAInd", "SEPInd", "SIMPLEInd", "RothIRAInd"};

// A box-7 label as it shows with (`focused`) and without the focus.
void PaintKindLabel(QAbstractButton& check, bool focused) {
    QPalette palette = check.palette();
    palette.setColor(QPalette::WindowText, focused ? QColor(Qt::black) : QColor(Qt::red));
    palette.setColor(QPalette::ButtonText, focused ? QColor(Qt::black) : QColor(Qt::red));
    check.setPalette(palette);
    QFont font = check.font();
    font.setUnderline(focused);
    check.setFont(font);
}

} // namespace
} // namespace f5498_hooks_parts



const F5498Hooks kF5498Hooks;

platform::TDateTime Latest12aDate(int taxYear) { return platform::EncodeDate(taxYear + 2, 12, 31); }

std::string KindOfAccountText(bool ira, bool sep, bool simple, bool roth) {
    std::string_view kind;
    if (ira) kind = "[TRADITIONAL";
    if (sep) kind = "[SEP";
    if (simple) kind = "[SIMPLE";
    if (roth) kind = "[ROTH";
    return kind.empty() ? std::string() : std::string(kind) + " IRA]";
}

void F5498Hooks::Created(formkit::TTaxChild& window) const {
    using namespace f5498_hooks_parts;
    if (auto* date = dynamic_cast<formkit::TBoxDateEdit*>(window.EditorOf("Box12a")))
        date->SetRange(quillory::kTaxYearNumber - 1, Latest12aDate(quillory::kTaxYearNumber));
    for (const std::string_view field : kKindFlags) {
        auto* check = qobject_cast<QAbstractButton*>(window.EditorOf(field));
        if (check == nullptr) continue;
        PaintKindLabel(*check, false);
        QObject::connect(qApp, &QApplication::focusChanged, check,
                         [check = QPointer<QAbstractButton>(check)](QWidget* before, QWidget* now) {
                             if (check.isNull()) return;
                             if (now == check.data()) PaintKindLabel(*check, true);
                             else if (before == check.data()) PaintKindLabel(*check, false);
                         });
    }
    QWidget* rmd = window.EditorOf("RMDInd");
    auto* panel = rmd != nullptr ? dynamic_cast<formkit::TTaxPanel*>(rmd->parentWidget()) : nullptr;
    if (panel == nullptr) return;
    QObject::connect(qApp, &QApplication::focusChanged, panel,
                     [panel = QPointer<formkit::TTaxPanel>(panel), rmd = QPointer<QWidget>(rmd)](QWidget* before,
                                                                                                 QWidget* now) {
                         if (panel.isNull() || rmd.isNull()) return;
                         if (now == rmd.data()) panel->SetColor(kBox11ButtonFace);
                         else if (before == rmd.data()) panel->SetColor(kBox11White);
                     });
}

} // namespace forms::retirement
