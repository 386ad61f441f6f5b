// The W-2c window's marks of its corrections (see w2c_correction_marks.h).
#include "forms/w2/w2c_correction_marks.h"

#include "efile/w2c_corrections.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_panel.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"

#include <QApplication>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace forms::w2 {
namespace {

constexpr char kMarksName[] = "W2cCorrectionMarks";

QColor CorrectionQColor() {
    constexpr int32_t color = kW2cCorrectionColor;
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// One box of the window that may be marked, with its own fills. The
// widgets are watched: the window deletes them before the marks when it
// goes, and focus changes still come then.
struct MarkedBox {
    std::string field;
    QPointer<QWidget> editor;
    QPointer<formkit::TTaxPanel> panel;
    int32_t ownColor = formkit::kColorWhite;
    QColor ownBase;
};

// Follows the window's data source and marks its boxes.
class CorrectionLink final : public platform::TDataLink {
public:
    explicit CorrectionLink(formkit::TTaxChild& window) {
        for (const formkit::Box& box : window.Description().boxes) {
            if (box.field.empty()) continue;
            QWidget* editor = window.EditorOf(box.field);
            if (editor == nullptr) continue;
            MarkedBox marked{.field = std::string(box.field), .editor = editor,
                             .panel = dynamic_cast<formkit::TTaxPanel*>(editor->parentWidget()),
                             .ownBase = editor->palette().color(QPalette::Base)};
            if (!marked.panel.isNull()) marked.ownColor = marked.panel->Color();
            boxes_.push_back(std::move(marked));
        }
        SetDataSource(&window.DataSource());
        Mark();
    }
    CorrectionLink(const CorrectionLink&) = delete;
    CorrectionLink& operator=(const CorrectionLink&) = delete;

    // Marks the boxes after the return shown; nothing while the window's
    // table is closed (the window opens it again, or it is going).
    void Mark() {
        const platform::TDataSet* returns = Active() ? DataSet() : nullptr;
        if (returns == nullptr) return;
        const formkit::DataSetRecordView record(*returns);
        const W2cRecordValues values(record);
        for (const MarkedBox& box : boxes_) Show(box, efile::W2cColumnReported(values, box.field));
    }

protected:
    void ActiveChanged() override { Mark(); }
    void RecordChanged(platform::TField* /*field*/) override { Mark(); }

private:
    // Fills the box and its editor as `marked` says, whatever changed them
    // since. The editor that holds the focus keeps the focus tint the
    // program gives it (shell/focus_color.h); it is filled once the focus
    // has left it.
    static void Show(const MarkedBox& box, bool marked) {
        if (box.editor.isNull()) return;
        const int32_t color = marked ? kW2cCorrectionColor : box.ownColor;
        if (!box.panel.isNull() && box.panel->Color() != color) box.panel->SetColor(color);
        if (box.editor->hasFocus()) return;
        const QColor base = marked ? CorrectionQColor() : box.ownBase;
        if (box.editor->palette().color(QPalette::Base) == base) return;
        QPalette palette = box.editor->palette();
        palette.setColor(QPalette::Base, base);
        box.editor->setPalette(palette);
    }

    std::vector<MarkedBox> boxes_;
};

// Keeps the link with the window: a child of it, gone with it.
class CorrectionMarks final : public QObject {
public:
    explicit CorrectionMarks(formkit::TTaxChild& window) : QObject(&window), link_(window) {
        setObjectName(QString::fromLatin1(kMarksName));
        // A focus change gives the editor it leaves the colours it had when
        // it got the focus: the marks are put right after it.
        connect(qApp, &QApplication::focusChanged, this, [this] { link_.Mark(); });
    }
    void Mark() { link_.Mark(); }

private:
    CorrectionLink link_;
};

} // namespace

void InstallW2cCorrectionMarks(formkit::TTaxChild& window) {
    new CorrectionMarks(window); // owned by the window
}

void RemarkW2cCorrections(formkit::TTaxChild& window) {
    if (auto* marks = dynamic_cast<CorrectionMarks*>(window.findChild<QObject*>(QString::fromLatin1(kMarksName), Qt::FindDirectChildrenOnly)))
        marks->Mark();
}

} // namespace forms::w2
