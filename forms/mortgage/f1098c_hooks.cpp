// The 1098-C window's hooks (see f1098c_hooks.h).
#include "forms/mortgage/f1098c_hooks.h"

#include "datamodel/text_routines.h"
#include "efile/fire_records_1098.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_panel.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace forms::mortgage {
namespace f1098c_hooks {
namespace {

// Box 7's panel colours (0x00BBGGRR, and the system's button face).
constexpr int32_t kPanelWhite = 0x00FFFFFF;
constexpr int32_t kPanelYellow = 0x0000FFFF;
constexpr int32_t kPanelButtonFace = static_cast<int32_t>(0x8000000F);

// The longest box 6c description the box shows without a hint.
constexpr std::size_t kDescriptionShown = 52;
constexpr std::size_t kOdometerDigits = 7;

// Box 7's check box and its panel in `window`.
QCheckBox* Box7Check(const formkit::TTaxChild& window) { return qobject_cast<QCheckBox*>(window.EditorOf("Box7")); }
formkit::TTaxPanel* PanelOf(QWidget* editor) {
    return editor != nullptr ? dynamic_cast<formkit::TTaxPanel*>(editor->parentWidget()) : nullptr;
}

// Paints box 7's panel for `checked`: yellow with the warning, else the
// focus highlight while the box has the focus, else white.
void PaintBox7(QCheckBox& check, bool checked) {
    formkit::TTaxPanel* panel = PanelOf(&check);
    if (panel == nullptr) return;
    if (checked) {
        panel->SetColor(kPanelYellow);
        shell::SetHint(*panel, kBox7Warning);
        return;
    }
    panel->SetColor(check.hasFocus() ? kPanelButtonFace : kPanelWhite);
    shell::SetHint(*panel, {});
}

// Box 6c's description: its hint made afresh at each move of the mouse.
class DescriptionHint final : public QObject {
public:
    explicit DescriptionHint(QLineEdit& editor) : QObject(&editor), editor_(editor) {
        editor.setMouseTracking(true);
        editor.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &editor_ && event->type() == QEvent::MouseMove)
            shell::SetHint(editor_, Box6cDescriptionHint(platform::ui::FromQString(editor_.text())));
        return false;
    }

private:
    QLineEdit& editor_;
};

} // namespace
} // namespace f1098c_hooks

const Form1098CHooks k1098CHooks;

std::string Box6cDescriptionHint(std::string_view text) {
    const std::string trimmed = platform::TrimStr(text);
    return trimmed.size() > f1098c_hooks::kDescriptionShown ? trimmed + "|" : std::string();
}

std::string FireOdometer(std::string_view box2a) {
    const std::string trimmed = platform::TrimStr(box2a);
    if (trimmed.empty()) return {};
    if (trimmed.size() >= f1098c_hooks::kOdometerDigits)
        return trimmed.substr(trimmed.size() - f1098c_hooks::kOdometerDigits);
    return std::string(f1098c_hooks::kOdometerDigits - trimmed.size(), '0') + trimmed;
}

void Form1098CHooks::VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                 std::vector<std::string>& lines) const {
    if (!record.Flag("Box4a")) return;
    if (platform::TrimStr(record.Text("Box4b")).empty())
        lines.emplace_back(kSaleDateNotSpecified);
    if (record.Amount("Box4c") == 0) lines.emplace_back(kGrossProceedsNotSpecified);
}

std::optional<std::string> Form1098CHooks::TokenValue(const formkit::RecordView& record,
                                                      const formkit::RecordView& /*client*/,
                                                      const formkit::FormDescription& /*form*/,
                                                      std::string_view token) const {
    if (token == "~6AN") return std::string(record.Flag("Box6a") ? "," : "+");
    if (token == "~R.CSZ") {
        if (record.Flag("Foreign")) return platform::TrimStr(record.Text("Street3"));
        return datamodel::FormatCityStateZip40(platform::TrimStr(record.Text("City")),
                                               platform::TrimStr(record.Text("State")),
                                               platform::TrimStr(record.Text("Zip")),
                                               platform::TrimStr(record.Text("ZipExt")));
    }
    return std::nullopt;
}

void Form1098CHooks::FireExtras(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                efile::TMagBase& payee) const {
    if (auto* writer = dynamic_cast<efile::TMag1098C*>(&payee)) writer->SpecialData = FireOdometer(record.Text("Box2a"));
}

void Form1098CHooks::Created(formkit::TTaxChild& window) const {
    using namespace f1098c_hooks;
    if (QCheckBox* check = Box7Check(window)) {
        QObject::connect(check, &QCheckBox::toggled, check, [check](bool on) { PaintBox7(*check, on); });
        // After the frame's focus highlight: a checked box 7 keeps its
        // yellow whether the focus enters or leaves it.
        QObject::connect(qApp, &QApplication::focusChanged, check,
                         [check = QPointer<QCheckBox>(check)](QWidget* old, QWidget* now) {
                             if (check.isNull() || !check->isChecked()) return;
                             if (old == check.data() || now == check.data()) PaintBox7(*check, true);
                         });
    }
    if (auto* description = qobject_cast<QLineEdit*>(window.EditorOf("Box6cDesc")))
        new DescriptionHint(*description); // owned by the editor
}

void Form1098CHooks::RecordChanged(formkit::TTaxChild& window, const formkit::RecordView& record) const {
    if (QCheckBox* check = f1098c_hooks::Box7Check(window)) f1098c_hooks::PaintBox7(*check, record.Flag("Box7"));
}

} // namespace forms::mortgage
