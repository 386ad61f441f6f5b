// The 1095-C window's controls over the monthly offer grid (see
// offer_grid_window.h).
#include "forms/aca/offer_grid_window.h"

#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QToolButton>

#include <array>
#include <string>

namespace forms::aca {
namespace {

constexpr std::array<char, 4> kGridLetters = {'C', 'P', 'H', 'Z'};
constexpr const char* kMonthAbbreviations[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kRepeatQuestion = "Offer of Coverage information will be overwritten!";
constexpr std::string_view kRepeatHint = "Copy last employee's Offer and Coverage information";
constexpr int kRepeatWidth = 150;

// The grid the repeat button writes, kept by the window as its child.
class LastOfferGrid final : public QObject {
public:
    explicit LastOfferGrid(QObject& window) : QObject(&window) { setObjectName(QStringLiteral("LastOfferGrid")); }
    OfferGrid Grid = {};
    bool Known = false;
};

LastOfferGrid* KeptGrid(formkit::TTaxChild& window) {
    return window.findChild<LastOfferGrid*>(QStringLiteral("LastOfferGrid"), Qt::FindDirectChildrenOnly);
}

bool Typing(const platform::TDataSet& record) {
    return record.State() == platform::dsEdit || record.State() == platform::dsInsert;
}

// Writes what the boxes hold into the record being typed.
void WritePendingBoxes(platform::TDataSet& record) {
    if (Typing(record)) record.UpdateRecord();
}

// A right click on a month's offer-code box copies the month to the next.
class MonthCopyClick final : public QObject {
public:
    MonthCopyClick(formkit::TTaxChild& window, QWidget& box, std::size_t month)
        : QObject(&box), window_(window), month_(month) {
        box.installEventFilter(this);
        box.setToolTip(platform::ui::ToQString(std::string("Right-click to copy column to ") +
                                               kMonthAbbreviations[month + 1]));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress ||
            static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return QObject::eventFilter(watched, event);
        platform::ui::RunGuarded(window_.Services().Desktop.dialogs, [this] {
            platform::TDataSet& record = window_.GetDataSet();
            if (Typing(record)) {
                if (QWidget* code = window_.EditorOf(GridColumn(month_, 'C'))) code->setFocus();
                WritePendingBoxes(record);
            }
            CopyMonthToNext(record, month_);
        });
        return true;
    }

private:
    formkit::TTaxChild& window_;
    std::size_t month_;
};

} // namespace

void RepeatGrid(platform::TDataSet& record, const OfferGrid& grid) {
    for (std::size_t row = 0; row < grid.size(); ++row) {
        const OfferRow& values = grid[row];
        record.FieldByName(GridColumn(row, 'C')).SetAsString(values.Code);
        record.FieldByName(GridColumn(row, 'P')).SetAsCurrency(values.Cost);
        record.FieldByName(GridColumn(row, 'H')).SetAsString(values.SafeHarbor);
        record.FieldByName(GridColumn(row, 'Z')).SetAsString(values.Zip);
    }
}

void CopyMonthToNext(platform::TDataSet& record, std::size_t month) {
    if (!Typing(record)) throw platform::Exception("Must be in Edit or Insert mode");
    if (month < 1 || month > 11) return;
    for (const char letter : kGridLetters)
        record.FieldByName(GridColumn(month + 1, letter))
            .SetAsVariant(record.FieldByName(GridColumn(month, letter)).AsVariant());
}

void AddOfferGridControls(formkit::TTaxChild& window) {
    auto* kept = new LastOfferGrid(window);
    // At opening the most recently added employee (the highest Counter)
    // gives the grid, whatever the order shown.
    zod::TZODTable& returns = window.ReturnTable();
    zod::TZODTable last;
    last.SetDatabaseName(returns.GetDatabaseName());
    last.SetTableName(returns.GetTableName());
    last.SetIndexName("IX_DEFAULT");
    last.SetReadOnly(true);
    last.Open();
    if (!last.IsEmpty()) {
        last.Last();
        kept->Grid = ReadOfferGrid(formkit::DataSetRecordView(last));
        kept->Known = true;
    }
    last.Close();

    // The button sits on the form beside the country code's box, over the
    // grid it fills.
    const QWidget* country = window.EditorOf("CountryCode");
    const QWidget* countryBox = country != nullptr ? country->parentWidget() : nullptr;
    QWidget* boxes = countryBox != nullptr ? countryBox->parentWidget() : &window;
    auto* repeat = new QToolButton(boxes);
    repeat->setObjectName(QStringLiteral("sbRepeatLastEmployee"));
    repeat->setToolTip(platform::ui::ToQString(kRepeatHint));
    repeat->setText(QStringLiteral("Repeat last employee"));
    repeat->setFocusPolicy(Qt::NoFocus);
    // In the program's font, not the boxes' editor font.
    repeat->setFont(QApplication::font());
    if (countryBox != nullptr)
        repeat->setGeometry(countryBox->x() + countryBox->width() + 8, countryBox->y() + 6, kRepeatWidth,
                            countryBox->height() - 12);
    repeat->show();
    QObject::connect(repeat, &QToolButton::clicked, repeat,
                     platform::ui::GuardedHandler(window.Services().Desktop.dialogs, [&window](bool) {
                         platform::TDataSet& record = window.GetDataSet();
                         const LastOfferGrid* grid = KeptGrid(window);
                         if (!Typing(record) || grid == nullptr || !grid->Known) return;
                         if (record.State() == platform::dsEdit &&
                             !datamodel::ConfirmProceed(window.Services().Desktop.dialogs, kRepeatQuestion))
                             return;
                         WritePendingBoxes(record);
                         RepeatGrid(record, grid->Grid);
                     }));
    for (std::size_t month = 1; month <= 11; ++month)
        if (QWidget* code = window.EditorOf(GridColumn(month, 'C')); code != nullptr && code->parentWidget() != nullptr)
            new MonthCopyClick(window, *code->parentWidget(), month);
    UpdateRepeatButton(window);
}

void LastEmployeePosted(formkit::TTaxChild& window, const formkit::RecordView& employee) {
    if (LastOfferGrid* kept = KeptGrid(window)) {
        kept->Grid = ReadOfferGrid(employee);
        kept->Known = true;
    }
    UpdateRepeatButton(window);
}

void UpdateRepeatButton(formkit::TTaxChild& window) {
    auto* repeat = window.findChild<QToolButton*>(QStringLiteral("sbRepeatLastEmployee"));
    const LastOfferGrid* kept = KeptGrid(window);
    if (repeat == nullptr || kept == nullptr) return;
    repeat->setEnabled(kept->Known && window.GetDataSet().State() == platform::dsInsert);
}

} // namespace forms::aca
