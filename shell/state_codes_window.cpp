// The state-codes window and the code grid it shares with the country-codes
// window: rows, type-ahead, column spreading, and the window's remembered
// place.
#include "shell/state_codes_window.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/screen_profile.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/window_placement.h"
#include "quillory/tax_year.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace shell {

std::vector<int> SpreadColumnWidths(std::span<const int> widths, int extra, std::span<const int> order) {
    std::vector<int> result(widths.begin(), widths.end());
    if (extra <= 0 || order.empty()) return result;
    for (int pixel = 0; pixel < extra; ++pixel) {
        const int column = order[static_cast<size_t>(pixel) % order.size()];
        if (column >= 0 && column < static_cast<int>(result.size())) ++result[static_cast<size_t>(column)];
    }
    return result;
}

std::string CodeWindowCaption(std::string_view caption) {
    const std::string_view alias = quillory::kYearDatabaseAlias;
    const std::string_view year = alias.substr(alias.size() >= 4 ? alias.size() - 4 : 0);
    return std::string(caption) + " (" + std::string(year) + ")";
}

CodeListGrid::CodeListGrid(zod::TZODTable* table, std::vector<platform::ui::TDataSetColumn> columns,
                           std::vector<int> widths, std::vector<int> spreadOrder, platform::ui::Dialogs& dialogs,
                           QWidget* parent)
    : QTableView(parent), table_(table), dialogs_(dialogs), widths_(std::move(widths)),
      spreadOrder_(std::move(spreadOrder)) {
    platform::ui::SetUpRecordGrid(*this);
    setTabKeyNavigation(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    if (table_ != nullptr) {
        try {
            model_ = std::make_unique<platform::ui::TDataSetTableModel>(*table_, std::move(columns), dialogs_);
        } catch (...) {
            platform::ui::ShowDataSetError(dialogs_);
        }
    }
    if (model_) {
        setModel(model_.get());
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) { RowChanged(current.row()); });
    }
    SpreadColumns(0);
    ShowCurrentRow();
}

CodeListGrid::~CodeListGrid() {
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void CodeListGrid::Reload() {
    if (!model_) return;
    try {
        model_->Refresh();
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
    }
    ShowCurrentRow();
}

void CodeListGrid::SpreadColumns(int extra) {
    const std::vector<int> spread = SpreadColumnWidths(widths_, extra, spreadOrder_);
    for (size_t column = 0; column < spread.size(); ++column) setColumnWidth(static_cast<int>(column), spread[column]);
}

void CodeListGrid::SearchLetter(char letter) {
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return;
    if (table_ == nullptr || !table_->Active()) return;
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    try {
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(1, upper))};
        table_->FindNearest(key);
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
    }
    ShowCurrentRow();
}

void CodeListGrid::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        const QChar typed = text.front();
        if ((typed >= QLatin1Char('A') && typed <= QLatin1Char('Z')) ||
            (typed >= QLatin1Char('a') && typed <= QLatin1Char('z'))) {
            SearchLetter(typed.toLatin1());
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void CodeListGrid::ShowCurrentRow() {
    if (!model_) return;
    const int row = model_->CurrentRow();
    followingTable_ = true;
    if (row >= 0) {
        setCurrentIndex(model_->index(row, 0));
        scrollTo(model_->index(row, 0));
    } else {
        clearSelection();
    }
    followingTable_ = false;
}

void CodeListGrid::RowChanged(int row) {
    if (followingTable_ || row < 0 || !model_) return;
    try {
        model_->PositionDataSet(row);
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
        ShowCurrentRow();
    }
}

TqlStateInformation::TqlStateInformation(datamodel::TQLDM* dm, const platform::ui::Services& services,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      services_(services) {
    setObjectName(QStringLiteral("qlStateInformation"));
    setWindowTitle(platform::ui::ToQString(CodeWindowCaption(kCaption)));
    setModal(false);
    setMinimumWidth(kMinimumWidth);

    zod::TZODTable* states = dm != nullptr ? &dm->States() : nullptr;
    grid_ = new CodeListGrid(states,
                             {{"Id", 2, "State", false},
                              {"Name", 20, "Name", false},
                              {"CFSP", 2, "CF/SF", false},
                              {"FIPSCode", 2, "FIPS", false}},
                             {kColumnWidths.begin(), kColumnWidths.end()}, {kSpreadOrder.begin(), kSpreadOrder.end()},
                             services_.dialogs, this);
    grid_->setObjectName(QStringLiteral("StateGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    resize(kMinimumWidth, kHeight);
    platform::widgets::FitToScreen(*this);

    // By name, so that the type-ahead finds names.
    if (states != nullptr) {
        try {
            states->SetIndexName(kNameIndex);
        } catch (...) {
            platform::ui::ShowDataSetError(services_.dialogs);
        }
        grid_->Reload();
    }
    RestorePlace();
}

TqlStateInformation::~TqlStateInformation() = default;

void TqlStateInformation::RestorePlace() {
    const platform::ui::ScreenProfile screen = services_.screen.Primary();
    int left = (screen.Width - width()) / 2;
    int top = (screen.Height - height()) / 2;
    bool visible = false;
    try {
        const platform::settings::RegIniFile ini(services_.settings, kPreferencesRootKey);
        left = ini.ReadInteger(kSettingsSection, "Left", left);
        top = ini.ReadInteger(kSettingsSection, "Top", top);
        visible = ini.ReadBool(kSettingsSection, "Visible", false);
    } catch (const platform::Exception&) {
        // A value of the wrong kind: the window keeps the defaults.
    }
    if (left < 0 || left > screen.Width - width()) left = kOffScreenReplacement;
    if (top < 0 || top > screen.Height - height()) top = kOffScreenReplacement;
    move(left, top);
    if (visible) show();
}

StateCodesWindowState TqlStateInformation::WindowState() const {
    return StateCodesWindowState{.Left = x(), .Top = y(), .Visible = isVisible()};
}

void TqlStateInformation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid_->Reload();
    grid_->SpreadColumns(width() - kMinimumWidth);
}

} // namespace shell
