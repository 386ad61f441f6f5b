// The country-codes window: its grid over the Country table and its place.
#include "shell/country_codes_window.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/window_placement.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

TqlCountryCodes::TqlCountryCodes(datamodel::TQLDM* dm, const platform::ui::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      services_(services) {
    setObjectName(QStringLiteral("qlCountryCodes"));
    setWindowTitle(platform::ui::ToQString(CodeWindowCaption(kCaption)));
    setModal(false);
    setMinimumWidth(kMinimumWidth);

    grid_ = new CodeListGrid(dm != nullptr ? &dm->Country() : nullptr,
                             {{"Country", 32, "Country", false}, {"Code", 2, "Code", false}},
                             {kColumnWidths.begin(), kColumnWidths.end()}, {kSpreadOrder.begin(), kSpreadOrder.end()},
                             services_.dialogs, this);
    grid_->setObjectName(QStringLiteral("CountryGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    resize(kMinimumWidth, kHeight);
    move(kLeft, kTop);
    platform::widgets::FitToScreen(*this);
}

TqlCountryCodes::~TqlCountryCodes() = default;

void TqlCountryCodes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid_->Reload();
    grid_->SpreadColumns(width() - kMinimumWidth);
}

} // namespace shell
