// The parts the raw print dialogs share (see raw_print_dialog_parts.h).
#include "formkit/raw_print_dialog_parts.h"

#include "datamodel/printer_routines.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/widgets/qt_text.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace formkit {
namespace {

// The width the printer and client name labels shorten their text to.
constexpr int kRpdNameWidth = 230;

QLabel* RpdLabel(QWidget* parent, std::string_view name, std::string_view text = {}) {
    auto* label = new QLabel(platform::ui::ToQString(text), parent);
    label->setObjectName(platform::ui::ToQString(name));
    return label;
}

} // namespace

RawPrinterClientGroups MakePrinterClientGroups(QWidget& parent, const GdiClientInfo& client) {
    RawPrinterClientGroups groups;
    groups.PrinterGroup = new QGroupBox(platform::ui::ToQString(TGDIDlg::kPrinterGroupCaption), &parent);
    groups.PrinterGroup->setObjectName(QStringLiteral("gbPrinter"));
    auto* printer = new QGridLayout(groups.PrinterGroup);
    groups.Printer = RpdLabel(groups.PrinterGroup, "lbPrinter", "Printer");
    groups.Printer->setMinimumWidth(kRpdNameWidth);
    groups.Server = RpdLabel(groups.PrinterGroup, "lbServer");
    groups.Port = RpdLabel(groups.PrinterGroup, "lbPort");
    groups.Location = RpdLabel(groups.PrinterGroup, "lbLocation");
    printer->addWidget(groups.Printer, 0, 0, 1, 2);
    printer->addWidget(groups.Server, 1, 0);
    printer->addWidget(groups.Port, 1, 1);
    printer->addWidget(groups.Location, 2, 0, 1, 2);

    groups.ClientGroup = new QGroupBox(platform::ui::ToQString(TGDIDlg::kClientGroupCaption), &parent);
    groups.ClientGroup->setObjectName(QStringLiteral("gbClient"));
    auto* layout = new QGridLayout(groups.ClientGroup);
    groups.ClientId = RpdLabel(groups.ClientGroup, "lbClientID", client.Id);
    groups.ClientName = RpdLabel(groups.ClientGroup, "lbClientName");
    groups.ClientName->setMinimumWidth(kRpdNameWidth);
    SetShortenedText(*groups.ClientName, client.Name);
    groups.Contact = RpdLabel(groups.ClientGroup, "lbContact", client.Contact);
    groups.Telephone = RpdLabel(groups.ClientGroup, "lbTelephone", client.Telephone);
    layout->addWidget(groups.ClientId, 0, 0);
    layout->addWidget(groups.ClientName, 1, 0);
    layout->addWidget(groups.Contact, 2, 0);
    layout->addWidget(groups.Telephone, 3, 0);
    return groups;
}

void ShowPrinterInfo(const RawPrinterClientGroups& groups, const datamodel::TPrinterInfo& info) {
    SetShortenedText(*groups.Printer, info.PrinterName);
    groups.Server->setText(platform::ui::ToQString(info.ServerName));
    groups.Port->setText(platform::ui::ToQString(info.PortName));
    groups.Location->setText(platform::ui::ToQString(info.Location));
}

void SetShortenedText(QLabel& label, std::string_view text) {
    const QString full = platform::ui::ToQString(text);
    const int width = std::max(label.minimumWidth(), label.width());
    label.setText(label.fontMetrics().elidedText(full, Qt::ElideRight, width));
}

std::string PreprintedTaxYearText(const platform::settings::SettingsStore& settings, std::string_view formName,
                                  std::string_view taxYear) {
    if (const platform::settings::SettingsKey* key = settings.OpenKey(TGDIDlg::kProgramKey)) {
        for (const std::string& name : key->SubKeyNames()) {
            if (name != formName) continue;
            return "  " + std::string(taxYear.size() > 2 ? taxYear.substr(taxYear.size() - 2) : taxYear);
        }
    }
    return std::string(taxYear);
}

void BlinkRed(QLabel& label, bool lit) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, lit ? QColor(Qt::red) : QColor(Qt::transparent));
    label.setPalette(palette);
}

void ProcessRawDialogEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

} // namespace formkit
