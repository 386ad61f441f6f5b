// The 1099-K window's hooks (see k_hooks.h).
#include "forms/g_k/k_hooks.h"

#include "engine/access/table.h"
#include "formkit/window/last_return.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/wait_cursor.h"
#include "forms/g_k/g_k_descriptions.h"
#include "forms/g_k/k_check_sum.h"
#include "forms/g_k/k_filer_role.h"
#include "platform/base/exception.h"
#include "platform/datetime/number_text.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace forms::g_k {
namespace {

KFilerFlags KFlagsOf(const formkit::RecordView& client) {
    return {client.Flag("T99KPSE"), client.Flag("T99KEPF"), client.Flag("T99KTPP")};
}

// The panel of the description's box on `field` in `window`.
formkit::TTaxPanel* KBoxPanel(const formkit::TTaxChild& window, std::string_view field) {
    for (std::size_t index = 0; index < kKDescription.boxes.size(); ++index)
        if (kKDescription.boxes[index].field == field)
            return dynamic_cast<formkit::TTaxPanel*>(window.BoxWidget(index));
    return nullptr;
}

// The window's return as its boxes show it: box 1a and the months as typed
// in their boxes while the user types them (an edit reaches its column
// only when the box is left), every other value as stored.
class KTypedView final : public formkit::RecordView {
public:
    explicit KTypedView(const formkit::TTaxChild& window) : window_(window), row_(window.GetDataSet()) {}
    std::string Text(std::string_view field) const override { return row_.Text(field); }
    bool Flag(std::string_view field) const override { return row_.Flag(field); }
    int64_t Amount(std::string_view field) const override {
        const auto* edit = qobject_cast<const QLineEdit*>(window_.EditorOf(field));
        if (edit == nullptr || !edit->isModified()) return row_.Amount(field);
        std::string text = platform::ui::FromQString(edit->text());
        std::erase_if(text, [](char c) { return c == ',' || c == ' '; });
        if (text.empty()) return 0;
        long double value = 0;
        if (!platform::TryStrToFloat(text, value, '.')) return row_.Amount(field);
        return static_cast<int64_t>(std::llround(value * kKTypedScale));
    }

private:
    static constexpr long double kKTypedScale = 10000;
    const formkit::TTaxChild& window_;
    formkit::DataSetRecordView row_;
};

// Colours the months' sum of the window's return red while it is out of
// balance with box 1a, black otherwise, each time the label is painted.
class KCheckSumColour final : public QObject {
public:
    KCheckSumColour(formkit::TTaxChild& window, QLabel& label) : QObject(&label), window_(window), label_(label) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &label_ && event->type() == QEvent::Paint) {
            const QColor colour = OutOfBalance() ? QColor(Qt::red) : QColor(Qt::black);
            if (label_.palette().color(QPalette::WindowText) != colour) {
                QPalette palette = label_.palette();
                palette.setColor(QPalette::WindowText, colour);
                label_.setPalette(palette);
            }
        }
        return false;
    }

private:
    bool OutOfBalance() const {
        platform::TDataSet& returns = window_.GetDataSet();
        if (!returns.Active() || (returns.State() == platform::dsBrowse && returns.RecordCount() == 0)) return false;
        try {
            return KCheckSumOf(KTypedView(window_)).outOfBalance;
        } catch (const std::exception&) {
            return false;
        }
    }

    formkit::TTaxChild& window_;
    QLabel& label_;
};

// The values a window remembers of the return last posted in it, kept as
// the window's own properties so that each window has its own.
constexpr const char* kRememberedMcc = "kRememberedMCC";
constexpr const char* kRememberedCard = "kRememberedTypePC";
constexpr const char* kRememberedNetwork = "kRememberedTypeTP";

// Internal Revenue Bulletin 2004-31, whose Rev. Proc. 2004-43 lists the
// merchant category codes.
constexpr std::string_view kMerchantCodesBulletin = "www.irs.gov/pub/irs-irbs/irb04-31.pdf";

} // namespace

const KHooks kKHooks;

void KHooks::Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const {
    window.setProperty(kRememberedMcc, platform::ui::ToQString(record.Text("MCC")));
    window.setProperty(kRememberedCard, record.Flag("TypePC"));
    window.setProperty(kRememberedNetwork, record.Flag("TypeTP"));
}

void KHooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    const QVariant mcc = window.property(kRememberedMcc);
    if (!mcc.isValid()) return;
    record.FieldByName("MCC").SetAsString(platform::ui::FromQString(mcc.toString()));
    record.FieldByName("TypePC").SetAsBoolean(window.property(kRememberedCard).toBool());
    record.FieldByName("TypeTP").SetAsBoolean(window.property(kRememberedNetwork).toBool());
}

std::string KHooks::ComputedText(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                 std::string_view field) const {
    return field == "CheckSum" ? KCheckSumOf(record).text : std::string();
}

void KHooks::Created(formkit::TTaxChild& window) const {
    // The window opens remembering the last return of its table in natural
    // order; without one the next new return starts with the defaults.
    formkit::ReadLastReturn(window.ReturnTable(), [this, &window](const platform::TDataSet& last) {
        Posted(window, formkit::DataSetRecordView(last));
    });
    auto* label = window.findChild<QLabel*>(QStringLiteral("lbCheckSum"));
    if (label == nullptr) return;
    label->installEventFilter(new KCheckSumColour(window, *label));
    // The sum follows box 1a and the months as they are typed.
    const auto typed = [&window, label] {
        label->setText(platform::ui::ToQString(KCheckSumOf(KTypedView(window)).text));
        label->update();
    };
    const auto follow = [&window, &typed, label](std::string_view field) {
        if (auto* edit = qobject_cast<QLineEdit*>(window.EditorOf(field)))
            QObject::connect(edit, &QLineEdit::textEdited, label, typed);
    };
    follow("Gross");
    for (const std::string_view month : kKMonths) follow(month);
}

void KHooks::ClientHeader(formkit::TTaxChild& window, const formkit::RecordView& client,
                          std::string& payerTin) const {
    const KFilerHeader header = KFilerHeaderOf(KFlagsOf(client));
    payerTin += header.tinSuffix;
    const std::pair<std::string_view, std::string_view> boxes[] = {{"PSEName", header.nameCaption},
                                                                    {"PSEPhone", header.phoneCaption}};
    for (const auto& [field, caption] : boxes) {
        formkit::TTaxPanel* panel = KBoxPanel(window, field);
        if (panel == nullptr) continue;
        panel->SetCaption(caption);
        panel->setEnabled(header.pseBoxesEnabled);
        // Red captions on boxes the user fills in, dark red (maroon) on
        // those the filer's own name and telephone stand for.
        platform::ui::FontChoice font = panel->Font();
        font.Color = static_cast<uint32_t>(header.pseBoxesEnabled ? formkit::kColorRed : formkit::kColorMaroon);
        panel->SetFont(font);
    }
}

std::optional<std::string> KHooks::CommandRefusal(const formkit::RecordView& client, formkit::FileItem item) const {
    using formkit::FileItem;
    switch (item) {
    case FileItem::ControlReport:
    case FileItem::PrintForms:
    case FileItem::PrintSelectedRecord:
    case FileItem::ElectronicReporting:
    case FileItem::PrintAndMail:
        return KFilerRoleRefusal(KFlagsOf(client), client.Text("Id"));
    default:
        return std::nullopt;
    }
}

bool KHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    if (field != "MCC") return false;
    const platform::ui::MessageBoxRequest offer{.Text = "Click OK to display IRB 2004-31\r\nThen, select Rev. Proc. 2004-43",
                                                .Caption = "Merchant Category Codes",
                                                .Buttons = platform::ui::DialogButtons::OkCancel,
                                                .Icon = platform::ui::DialogIcon::Information};
    if (context.services.Desktop.dialogs.ShowMessageBox(offer) == platform::ui::DialogResult::Ok) {
        // The hourglass while the browser is started, gone also when that
        // fails.
        const formkit::WaitCursor hourglass;
        context.services.Desktop.launcher.OpenUrl(shell::WebPageAddress(kMerchantCodesBulletin));
    }
    return true;
}

} // namespace forms::g_k
