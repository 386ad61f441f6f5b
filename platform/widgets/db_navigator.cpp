// The data-set navigator: its buttons and their glyphs, drawn here so that
// they stay sharp at every scale, the enabled states that follow the data
// set, and what each button does (see db_navigator.h).
#include "platform/widgets/db_navigator.h"

#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_text.h"

#include <QColor>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QToolButton>

#include <string_view>

namespace platform::ui {

namespace db_navigator {
namespace {

// Name becomes the button's object name and Hint its tool tip. Both are views that own nothing, so
// a row must point at text that lives as long as the program, as the string literals below do.
struct NavigatorButtonInfo {
    std::string_view Name;
    std::string_view Hint;
};

// In TNavigateBtn order.
constexpr NavigatorButtonInfo kNavigatorButtons[kNavigateButtonCount] = {
    {"nbFirst", "First record"},   {"nbPrior", "Prior record"},   {"nbNext", "Next record"},
    {"nbLast", "Last record"},     {"nbInsert", "Insert record"}, {"nbDelete", "Delete record"},
    {"nbEdit", "Edit record"},     {"nbPost", "Post edit"},       {"nbCancel", "Cancel edit"},
};

// The glyphs are drawn on a grid of 16 by 16 units and rendered at these
// pixel sizes.
constexpr int kGlyphGrid = 16;
// One pixmap is rendered for each size, so Qt can pick one that fits the screen: a 16-unit icon
// needs 24 pixels at 150 % scaling, 32 at 200 % and 48 at 300 %.
constexpr int kGlyphSizes[] = {16, 24, 32, 48};
// Counts device-independent pixels, unlike the sizes above, which are real pixels of the pixmaps.
constexpr int kGlyphLogicalSize = 16;

QColor NavigatorGlyphColor(TNavigateBtn button) {
    switch (button) {
    case TNavigateBtn::nbInsert:
    case TNavigateBtn::nbPost: return QColor(0, 128, 0);
    case TNavigateBtn::nbDelete:
    case TNavigateBtn::nbCancel: return QColor(192, 0, 0);
    default: return QColor(0, 0, 128);
    }
}

// Works in grid units and expects a painter already scaled to them. Solid shapes are filled
// without a pen; only the line glyphs set the stroke. That stroke is 2 units wide and reaches 1
// unit beyond its points, so points between 3 and 13 paint from 2 to 14 and stay inside the grid.
void DrawNavigatorGlyph(QPainter& painter, TNavigateBtn button) {
    const QColor color = NavigatorGlyphColor(button);
    // Takes its colour from the painter's brush at the time of the call, so the brush must be set
    // before the first triangle is drawn.
    const auto triangle = [&painter](QPointF a, QPointF b, QPointF c) {
        QPainterPath path;
        path.addPolygon(QPolygonF({a, b, c}));
        path.closeSubpath();
        painter.fillPath(path, painter.brush());
    };
    painter.setBrush(color);
    QPen stroke(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (button) {
    case TNavigateBtn::nbFirst:
        painter.fillRect(QRectF(3, 3, 2, 10), color);
        triangle({13, 3}, {13, 13}, {6, 8});
        break;
    case TNavigateBtn::nbPrior: triangle({11, 3}, {11, 13}, {5, 8}); break;
    case TNavigateBtn::nbNext: triangle({5, 3}, {5, 13}, {11, 8}); break;
    case TNavigateBtn::nbLast:
        triangle({3, 3}, {3, 13}, {10, 8});
        painter.fillRect(QRectF(11, 3, 2, 10), color);
        break;
    case TNavigateBtn::nbInsert:
        painter.fillRect(QRectF(7, 3, 2, 10), color);
        painter.fillRect(QRectF(3, 7, 10, 2), color);
        break;
    case TNavigateBtn::nbDelete: painter.fillRect(QRectF(3, 7, 10, 2), color); break;
    case TNavigateBtn::nbEdit:
        painter.setPen(stroke);
        painter.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(8, 4), QPointF(13, 11)}));
        break;
    case TNavigateBtn::nbPost:
        painter.setPen(stroke);
        painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case TNavigateBtn::nbCancel:
        painter.setPen(stroke);
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
}

QIcon NavigatorGlyph(TNavigateBtn button) {
    QIcon icon;
    for (const int size : kGlyphSizes) {
        QPixmap pixmap(size, size);
        // A new pixmap holds undefined pixels. The transparent fill clears them and lets the
        // button's own background show around the glyph.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The cast keeps the fraction: 24 pixels over 16 units gives 1.5, where integer division
        // would give 1 and leave the glyph in the top left corner.
        painter.scale(static_cast<qreal>(size) / kGlyphGrid, static_cast<qreal>(size) / kGlyphGrid);
        DrawNavigatorGlyph(painter, button);
        // Painting ends before the icon takes the pixmap, so that it receives a finished image and
        // not one still in use by a painter.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace
} // namespace db_navigator

// Follows the data source for the navigator.
class TDBNavigator::Link final : public TDataLink {
public:
    explicit Link(TDBNavigator& navigator) : navigator_(navigator) {}

protected:
    // The three notifications do the same full refresh, because one event can change several
    // buttons: entering edit mode turns edit off and post and cancel on.
    void ActiveChanged() override { navigator_.UpdateButtons(); }
    void DataSetChanged() override { navigator_.UpdateButtons(); }
    void EditingChanged() override { navigator_.UpdateButtons(); }

private:
    TDBNavigator& navigator_;
};

// The link is made before any button exists, which works because it only stores the reference and
// has no source yet. UpdateButtons reaches through all the entries of buttons_, so it may run only
// after the loop has filled them.
TDBNavigator::TDBNavigator(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), link_(std::make_unique<Link>(*this)) {
    setObjectName(QStringLiteral("DBNavigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // One index serves as the TNavigateBtn value, the row of kNavigatorButtons and the place in
    // buttons_: index 4 is nbInsert in all three. A new button must keep the enum, the table and
    // the count in step.
    for (size_t index = 0; index < kNavigateButtonCount; ++index) {
        const auto which = static_cast<TNavigateBtn>(index);
        auto* button = new QToolButton(this);
        button->setObjectName(ToQString(db_navigator::kNavigatorButtons[index].Name));
        button->setToolTip(ToQString(db_navigator::kNavigatorButtons[index].Hint));
        button->setIcon(db_navigator::NavigatorGlyph(which));
        button->setIconSize(QSize(db_navigator::kGlyphLogicalSize, db_navigator::kGlyphLogicalSize));
        button->setAutoRaise(false);
        // A click leaves the keyboard focus in the control being edited. Otherwise pressing cancel
        // would first make that control lose the focus and write its text into the field.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, which] {
            // No exception may unwind through Qt's signal delivery, so the error is shown inside
            // the catch block, where it is still the current one.
            try {
                BtnClick(which);
            } catch (...) {
                ShowDataSetError(dialogs_);
            }
        });
        row->addWidget(button);
        buttons_[index] = button;
    }
    UpdateButtons();
}

// Unbinds while the buttons still exist, since QWidget's destructor deletes them later. A refresh
// set off by the unbinding still finds them, and no notification can arrive once they are gone.
TDBNavigator::~TDBNavigator() { link_->SetDataSource(nullptr); }

TDataSource* TDBNavigator::DataSource() const { return link_->DataSource(); }

void TDBNavigator::SetDataSource(TDataSource* source) {
    link_->SetDataSource(source);
    UpdateButtons();
}

// The index is not checked, so the value must be one of the named buttons.
QToolButton& TDBNavigator::Button(TNavigateBtn button) const { return *buttons_[static_cast<size_t>(button)]; }

void TDBNavigator::UpdateButtons() {
    TDataSet* dataSet = link_->DataSet();
    // Each flag below starts with this one, so a missing or closed data set is never asked
    // anything and all buttons end up disabled.
    const bool active = link_->Active() && dataSet != nullptr;
    const bool up = active && !dataSet->Bof();
    const bool down = active && !dataSet->Eof();
    const bool canModify = active && dataSet->CanModify();
    const bool editing = active && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    const bool hasRecord = active && !dataSet->IsEmpty();
    const auto enable = [this](TNavigateBtn button, bool value) { Button(button).setEnabled(value); };
    // For a modifiable data set with records that is browsing, insert, delete and edit are on
    // while post and cancel are off. In dsEdit or dsInsert, edit goes off and post and cancel come
    // on; insert and delete do not depend on the state.
    enable(TNavigateBtn::nbFirst, up);
    enable(TNavigateBtn::nbPrior, up);
    enable(TNavigateBtn::nbNext, down);
    enable(TNavigateBtn::nbLast, down);
    enable(TNavigateBtn::nbInsert, canModify);
    enable(TNavigateBtn::nbDelete, canModify && hasRecord);
    enable(TNavigateBtn::nbEdit, canModify && !editing);
    enable(TNavigateBtn::nbPost, canModify && editing);
    enable(TNavigateBtn::nbCancel, canModify && editing);
}

// Does not refresh the buttons itself: the data set's notifications come back through the link and
// do that.
void TDBNavigator::BtnClick(TNavigateBtn button) {
    TDataSet* dataSet = link_->DataSet();
    if (!link_->Active() || dataSet == nullptr) return;
    switch (button) {
    case TNavigateBtn::nbFirst: dataSet->First(); break;
    case TNavigateBtn::nbPrior: dataSet->Prior(); break;
    case TNavigateBtn::nbNext: dataSet->Next(); break;
    case TNavigateBtn::nbLast: dataSet->Last(); break;
    case TNavigateBtn::nbInsert: dataSet->Insert(); break;
    case TNavigateBtn::nbDelete:
        // With confirmDelete_ off the test stops here and no dialog opens. Any answer but Ok,
        // closing the dialog included, leaves the record alone.
        if (confirmDelete_ &&
            dialogs_.ShowMessageBox(MessageDialog(DialogType::Confirmation, kDeleteQuestion, DialogButtons::OkCancel)) !=
                DialogResult::Ok)
            return;
        dataSet->Delete();
        break;
    case TNavigateBtn::nbEdit: dataSet->Edit(); break;
    case TNavigateBtn::nbPost: dataSet->Post(); break;
    case TNavigateBtn::nbCancel: dataSet->Cancel(); break;
    }
}

} // namespace platform::ui
