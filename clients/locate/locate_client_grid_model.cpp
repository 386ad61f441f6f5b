// LocateClientGridModel: the columns and cell colours of the client list.
#include "clients/locate/locate_client_grid_model.h"

#include "datamodel/text_routines.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <vector>

namespace clients {

namespace locate_client_grid_model {
namespace {

std::vector<platform::ui::TDataSetColumn> GridColumns() {
    return {
        {"Id", 10, "Client ID", false},         {"Name1", 40, "Name of Filer or Entity", false},
        {"TaxPayerID", 11, "Taxpayer ID", false}, {"TaxYear", 4, "Year", false},
        {"InActive", 1, "InActive", true},       {"CorrectedReturns", 1, "CorrectedReturns", true},
        {"CFSP", 1, "CFSP", true},               {"Notes", 1, "Notes", false},
    };
}

// The program's tax year: the last four characters of the year tag.
QString ProgramYear() {
    const std::string_view tag = quillory::kYearDatabaseAlias;
    return platform::ui::ToQString(tag.substr(tag.size() - 4));
}

} // namespace
} // namespace locate_client_grid_model

LocateClientGridModel::LocateClientGridModel(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs)
    : TDataSetTableModel(dataSet, locate_client_grid_model::GridColumns(), dialogs) {}

int LocateClientGridModel::IndexColumn(std::string_view indexName) {
    if (platform::AnsiSameText(indexName, "CLIENT")) return IdColumn;
    if (platform::AnsiSameText(indexName, "IX_NAME")) return NameColumn;
    if (platform::AnsiSameText(indexName, "IX_TIN")) return TinColumn;
    return -1;
}

void LocateClientGridModel::SetIndexName(std::string_view indexName) {
    boldColumn_ = IndexColumn(indexName);
    headerDataChanged(Qt::Horizontal, 0, kVisibleColumns - 1);
}

bool LocateClientGridModel::Flag(int row, int column) const {
    return TDataSetTableModel::data(index(row, column), Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool LocateClientGridModel::RowHasNotes(int row) const {
    return !TDataSetTableModel::data(index(row, NotesColumn), Qt::DisplayRole).toString().trimmed().isEmpty();
}

QVariant LocateClientGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= kVisibleColumns) return TDataSetTableModel::data(index, role);
    const int row = index.row();
    switch (index.column()) {
    case IdColumn:
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(RowHasNotes(row));
            font.setStrikeOut(RowInactive(row));
            return font;
        }
        if (RowInactive(row)) {
            const QPalette palette = QGuiApplication::palette();
            if (role == Qt::ForegroundRole) return QBrush(palette.color(QPalette::Inactive, QPalette::WindowText));
            if (role == Qt::BackgroundRole) return QBrush(palette.color(QPalette::Inactive, QPalette::Window));
        }
        if (role == Qt::BackgroundRole && RowCorrected(row)) return QBrush(QColor(Qt::green));
        break;
    case YearColumn:
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
            TDataSetTableModel::data(index, Qt::DisplayRole).toString().trimmed() !=
                locate_client_grid_model::ProgramYear())
            return QBrush(QColor(role == Qt::BackgroundRole ? Qt::yellow : Qt::black));
        break;
    case TinColumn:
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && RowCfsp(row))
            return QBrush(role == Qt::BackgroundRole ? QColor(0xA6, 0xCA, 0xF0) : QColor(Qt::black));
        break;
    default:
        break;
    }
    return TDataSetTableModel::data(index, role);
}

QVariant LocateClientGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::FontRole && section >= 0 && section < kVisibleColumns) {
        QFont font;
        font.setBold(section == boldColumn_);
        return font;
    }
    return TDataSetTableModel::headerData(section, orientation, role);
}

} // namespace clients
