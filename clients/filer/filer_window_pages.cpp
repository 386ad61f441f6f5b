// The page builder of the filer edit window: the window's frame (the top
// panel, the page control and the button column), the helper object the
// pages share, and the Corporate page's display of the filer's TIN. The
// pages themselves are built in filer_window_pages_<page>.cpp.
#include "clients/filer/filer_window_pages.h"

#include "clients/filer/filer_window_pages_internal.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/field_data_link.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace clients {

namespace filer_pages {

namespace {

// Builds the frame of the filer edit window around one PageSupport object, a child of the window
// that carries the context, the field links and the focus and click hooks. BuildFilerPages creates
// it first, then the top panel, the tab pages and the button column, storing the controls in the
// shared FilerPages, and applies the foreign-address layouts last. From then on, field links read
// the Client record and refresh texts and hints, while focus and mouse events pass through
// PageSupport's filter, which runs the matching hooks. The small helpers give the page builders
// controls bound to Client and limits on what can be typed.
constexpr const char* kPageSupportName = "FilerPageSupport";

// Client ids: letters and digits (typed letters become capitals).
const QString kClientIdPattern = QStringLiteral("[A-Za-z0-9]*");
// The reporting years the window accepts: 1900 to the program's tax year
// (a year of this century).
QString ReportingYearPattern() {
    // The pattern below writes the century as a literal "20", so a tax year outside 2000 to 2099
    // has to stop the build.
    static_assert(quillory::kTaxYearNumber >= 2000 && quillory::kTaxYearNumber <= 2099);
    const int tens = quillory::kTaxYearNumber / 10 % 10;
    const int units = quillory::kTaxYearNumber % 10;
    QString pattern = QStringLiteral("19[0-9][0-9]");
    // Covers the full decades before the current one. In a year such as 2007 tens is 0 and there
    // is no such decade; without the test the range would come out as the malformed "[0--1]".
    if (tens > 0) pattern += QStringLiteral("|20[0-%1][0-9]").arg(tens - 1);
    // The current decade ends at the tax year's last digit. For 2024, tens is 2 and units is 4, so
    // the whole pattern is "19[0-9][0-9]|20[0-1][0-9]|202[0-4]": 2019 and 2024 match, 2025 does
    // not.
    pattern += QStringLiteral("|20%1[0-%2]").arg(tens).arg(units);
    return pattern;
}

// The caption of each page, in FilerPage order.
constexpr std::string_view kPageCaptions[kFilerPageCount] = {
    "General",    "Corporate",           "Contacts",  "State ID",  "W-2 Setup",
    "1098 Setup", "1098-T Instructions", "Customize", "ALE Group", "DGE",
};
// The object name of each page.
constexpr std::string_view kPageNames[kFilerPageCount] = {
    "tsGeneral",    "tsCorporate",           "tsContacts",  "tsStateID",  "tsW2Setup",
    "ts1098Setup", "ts1098TInstructions", "tsCustomize", "tsALEGroup", "tsDGE",
};

QPushButton* MakeButton(QWidget& parent, std::string_view caption, std::string_view objectName) {
    auto* button = platform::ui::Named(new QPushButton(platform::ui::ToQString(caption), &parent), objectName);
    return button;
}

QPushButton* MakeIconButton(QWidget& parent, QStyle::StandardPixmap icon, std::string_view objectName) {
    auto* button = platform::ui::Named(new QPushButton(&parent), objectName);
    // The arrow comes from the parent's style, so it follows the look of the platform. The button
    // has no caption, so the icon is all the user sees.
    button->setIcon(parent.style()->standardIcon(icon));
    return button;
}

void SetPattern(platform::ui::TDBEdit& edit, const QString& pattern) {
    // The validator matches the pattern against the whole text, so patterns need no anchors, even
    // with alternatives. An edit does not own its validator; making the edit its parent lets the
    // two go together.
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &edit));
}

// The top panel: the client id, the reporting year and the Name1 display.
QWidget* BuildTopPanel(QWidget& window, FilerPages& pages, PageSupport& support) {
    const FilerPageContext& context = support.Context();
    platform::TDataSource& client = context.DataModule.ClientDS();
    auto* panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("pnTop"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    QLabel* idLabel = MakeLabel(*panel, "Client ID", "lbId");
    pages.edId = new platform::ui::TDBEdit(panel);
    pages.edId->setObjectName(QStringLiteral("edId"));
    pages.edId->SetDataSource(&client);
    pages.edId->SetDataField("Id");
    pages.edId->SetCharCase(platform::ui::TEditCharCase::Upper);
    // Lower case passes the pattern because the upper-case setting above deals with it. The star
    // also accepts an empty id, so a blank has to be caught elsewhere; a dash or a space is
    // refused as it is typed.
    SetPattern(*pages.edId, kClientIdPattern);
    pages.edId->setFixedWidth(96);
    support.FocusOnClick(*idLabel, *pages.edId);

    QLabel* yearLabel = MakeLabel(*panel, "Reporting &Year", "lbTaxYear");
    pages.edTaxYear = new platform::ui::TDBEdit(panel);
    pages.edTaxYear->setObjectName(QStringLiteral("edTaxYear"));
    pages.edTaxYear->SetDataSource(&client);
    pages.edTaxYear->SetDataField("TaxYear");
    SetPattern(*pages.edTaxYear, ReportingYearPattern());
    pages.edTaxYear->setFixedWidth(56);
    support.FocusOnClick(*yearLabel, *pages.edTaxYear);

    pages.lbName1Display = MakeLabel(*panel, "", "lbName1Display");
    // By default a label guesses whether its text is rich text; a name that happens to look like
    // markup has to appear as it was entered.
    pages.lbName1Display->setTextFormat(Qt::PlainText);
    QFont bold = pages.lbName1Display->font();
    bold.setBold(true);
    pages.lbName1Display->setFont(bold);
    pages.lbName1Display->setMinimumWidth(200);
    pages.lbName1Display->hide();
    QLabel* display = pages.lbName1Display;
    // The lambda holds its own copy of the context, which is only a set of references, and a plain
    // pointer to the label. It also runs while the label is hidden, so the name is already current
    // when the label is shown.
    support.OnFieldChange(client, "Name1", [display, context] {
        const platform::TField* name = ClientField(context, "Name1");
        const std::string text = name != nullptr ? name->AsString() : std::string();
        display->setText(platform::ui::ToQString(text));
        // A name such as "Acme" gives the hint "Acme|". An empty name gives an empty hint instead
        // of a lone "|".
        Hint(*display, text.empty() ? std::string() : text + "|");
    });

    row->addWidget(idLabel);
    row->addWidget(pages.edId);
    row->addSpacing(16);
    row->addWidget(yearLabel);
    row->addWidget(pages.edTaxYear);
    row->addSpacing(16);
    row->addWidget(pages.lbName1Display, 3);
    row->addStretch(1);
    return panel;
}

// The column of buttons on the right, the mode icon and the SourceId
// display.
QWidget* BuildButtonColumn(QWidget& window, FilerPages& pages, PageSupport& support) {
    const FilerPageContext& context = support.Context();
    auto* panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("pnButtons"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    pages.bOK = MakeButton(*panel, "OK", "bOK");
    pages.bCancel = MakeButton(*panel, "Cancel", "bCancel");
    pages.bApply = MakeButton(*panel, "&Apply", "bApply");
    pages.bHelp = MakeButton(*panel, "&Help", "bHelp");
    pages.bNotes = MakeButton(*panel, "Notes", "bNotes");
    Hint(*pages.bNotes, "Client notes...|");
    pages.bNotes->setEnabled(false);
    pages.bPassword = MakeButton(*panel, "Password", "bPassword");
    Hint(*pages.bPassword, "Change this client's \"Master\" password|");
    pages.bPassword->setEnabled(false);
    pages.bPriorPage = MakeIconButton(*panel, QStyle::SP_ArrowLeft, "bPriorPage");
    pages.bNextPage = MakeIconButton(*panel, QStyle::SP_ArrowRight, "bNextPage");
    // In a dialog Qt makes push buttons auto-default, and Enter would then press whichever one has
    // the focus. Turning this off here and for the two arrows keeps Enter from triggering them
    // that way.
    for (QPushButton* button : {pages.bOK, pages.bCancel, pages.bApply, pages.bHelp, pages.bNotes, pages.bPassword})
        button->setAutoDefault(false);
    pages.bPriorPage->setAutoDefault(false);
    pages.bNextPage->setAutoDefault(false);

    pages.imgMode = new QLabel(panel);
    pages.imgMode->setObjectName(QStringLiteral("imgMode"));
    pages.imgMode->setFixedSize(32, 32);
    pages.imgMode->setAlignment(Qt::AlignCenter);

    pages.edSourceId = new platform::ui::TDBEdit(panel);
    pages.edSourceId->setObjectName(QStringLiteral("edSourceId"));
    pages.edSourceId->SetDataSource(&context.DataModule.ClientDS());
    pages.edSourceId->SetDataField("SourceId");
    pages.edSourceId->SetReadOnly(true);
    // With no focus policy the display is skipped by Tab and by clicks; read-only alone would
    // still let it take the focus.
    pages.edSourceId->setFocusPolicy(Qt::NoFocus);
    pages.edSourceId->setFrame(false);
    pages.edSourceId->setAlignment(Qt::AlignCenter);
    pages.edSourceId->setFixedWidth(80);
    // Starts from the edit's own palette and changes two colours, so the rest keeps following the
    // theme. The button colour as background makes the edit blend into the column.
    QPalette grey = pages.edSourceId->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    grey.setColor(QPalette::Text, QColor(Qt::darkGray));
    pages.edSourceId->setPalette(grey);
    platform::ui::TDBEdit* source = pages.edSourceId;
    // Copying a filer fills SourceId, and the hint then names the origin: "A12" gives: Filer was
    // copied from Client ID "A12". With no source id the hint is emptied, so one from the previous
    // record does not linger.
    support.OnFieldChange(context.DataModule.ClientDS(), "SourceId", [source, context] {
        const platform::TField* id = ClientField(context, "SourceId");
        const std::string text = id != nullptr ? id->AsString() : std::string();
        Hint(*source, text.empty() ? std::string() : "Filer was copied from Client ID \"" + text + "\"|");
    });

    column->addWidget(pages.bOK);
    column->addWidget(pages.bCancel);
    column->addWidget(pages.bApply);
    column->addWidget(pages.bHelp);
    column->addSpacing(12);
    column->addWidget(pages.bNotes);
    column->addWidget(pages.bPassword);
    column->addSpacing(12);
    auto* paging = new QHBoxLayout;
    paging->addWidget(pages.bPriorPage);
    paging->addWidget(pages.bNextPage);
    column->addLayout(paging);
    column->addStretch(1);
    column->addWidget(pages.imgMode, 0, Qt::AlignHCenter);
    column->addWidget(pages.edSourceId, 0, Qt::AlignHCenter);
    return panel;
}

} // namespace

// The window is the parent and so deletes this object. The object name set here is the one
// FindPageSupport searches for, so the two must use the same constant.
PageSupport::PageSupport(QWidget& window, const FilerPageContext& context)
    : QObject(&window), context_(context), country_(std::make_unique<platform::TDataSource>()) {
    setObjectName(QString::fromLatin1(kPageSupportName));
}

PageSupport::~PageSupport() = default;

// Runs the callback when the link reports a data change for the field. The callback is set before
// the link is bound, so a notice raised during binding is not lost. The link is kept in links_
// because it works only while it exists; the callback must therefore use only objects that remain
// valid as long as this one.
void PageSupport::OnFieldChange(platform::TDataSource& source, std::string_view field, std::function<void()> changed) {
    auto link = std::make_unique<platform::ui::TFieldDataLink>();
    link->OnDataChange = std::move(changed);
    link->SetDataSource(&source);
    link->SetFieldName(field);
    links_.push_back(std::move(link));
}

void PageSupport::AddHook(QObject& watched, int type, std::function<void()> run) {
    // One filter and one destroyed connection serve all hooks of an object. An edit with a
    // focus-in and a focus-out hook has two entries in hooks_ but is set up once. The test must
    // come before the new entry is added, or it would always find the object.
    if (std::none_of(hooks_.begin(), hooks_.end(), [&watched](const Hook& hook) { return hook.Watched == &watched; })) {
        watched.installEventFilter(this);
        // A watched object that goes before the window takes its hooks along.
        connect(&watched, &QObject::destroyed, this, [this](QObject* gone) {
            // Entries are matched by address. If they stayed, a later widget created at the same
            // address would inherit the old hooks, and the test above would skip installing its
            // filter.
            std::erase_if(hooks_, [gone](const Hook& hook) { return hook.Watched == gone; });
        });
    }
    hooks_.push_back({&watched, type, std::move(run)});
}

void PageSupport::OnFocusIn(QWidget& widget, std::function<void()> entered) {
    AddHook(widget, QEvent::FocusIn, std::move(entered));
}

void PageSupport::OnFocusOut(QWidget& widget, std::function<void()> left) {
    AddHook(widget, QEvent::FocusOut, std::move(left));
}

// The buddy link serves the keyboard: with "Reporting &Year", Alt+Y moves to the year edit. A
// label does not react to clicks by itself, so the hook adds that. It keeps a plain pointer, so
// the field must live as long as the label can be clicked.
void PageSupport::FocusOnClick(QLabel& label, QWidget& field) {
    label.setBuddy(&field);
    QWidget* target = &field;
    AddHook(label, QEvent::MouseButtonPress, [target] {
        // Tested at the moment of the click, since layouts and record state can disable or hide
        // the field after the label was wired.
        if (target->isEnabled() && target->isVisible()) target->setFocus(Qt::MouseFocusReason);
    });
}

// Hooks only observe. They run before the widget handles the event itself, and the base class's
// answer lets the event go on to the widget, so focus changes and clicks keep their normal effect.
bool PageSupport::eventFilter(QObject* watched, QEvent* event) {
    const int type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::MouseButtonPress) {
        // The cast is valid only because the type was checked first in the same condition. Right
        // and middle presses skip the hooks, so opening a context menu does not move the focus.
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        // A hook may add hooks; run a copy of those that apply.
        std::vector<std::function<void()>> runs;
        for (const Hook& hook : hooks_)
            if (hook.Watched == watched && hook.Type == type) runs.push_back(hook.Run);
        // Hooks run in the order they were added. One added during this loop is not in the copied
        // list and first runs at the next matching event.
        for (const std::function<void()>& run : runs) run();
    }
    return QObject::eventFilter(watched, event);
}

PageSupport* FindPageSupport(QWidget& window) {
    // Searches direct children only, so the support object of another window nested deeper is not
    // picked up. The result is null for a window whose pages have not been built.
    return window.findChild<PageSupport*>(QString::fromLatin1(kPageSupportName), Qt::FindDirectChildrenOnly);
}

platform::TDataSet* ClientDataSet(const FilerPageContext& context) { return context.DataModule.ClientDS().DataSet(); }

// True while the Client record is being changed or inserted. Browsing, a closed data set and a
// source without a data set all count as not editing.
bool ClientEditing(const FilerPageContext& context) {
    const platform::TDataSet* client = ClientDataSet(context);
    return client != nullptr && (client->State() == platform::dsEdit || client->State() == platform::dsInsert);
}

// Returns null when the source has no data set, the set is closed or the field is unknown, so
// callers must test the result. The field is looked up on each call, which avoids holding a
// pointer while the data set is closed or replaced.
platform::TField* ClientField(const FilerPageContext& context, std::string_view name) {
    platform::TDataSet* client = ClientDataSet(context);
    if (client == nullptr || !client->Active()) return nullptr;
    return client->FindField(name);
}

QLabel* MakeLabel(QWidget& parent, std::string_view caption, std::string_view objectName) {
    auto* label = new QLabel(platform::ui::ToQString(caption), &parent);
    // An empty object name leaves the label unnamed, for captions that nothing needs to find
    // later.
    if (!objectName.empty()) label->setObjectName(platform::ui::ToQString(objectName));
    return label;
}

void Hint(QWidget& widget, std::string_view hint) { shell::SetHint(widget, hint); }

platform::ui::TDBEdit* MakeEdit(QWidget& parent, PageSupport& support, std::string_view field,
                                std::string_view objectName) {
    auto* edit = platform::ui::Named(new platform::ui::TDBEdit(&parent), objectName);
    edit->SetDataSource(&support.Context().DataModule.ClientDS());
    edit->SetDataField(field);
    return edit;
}

platform::ui::TDBCheckBox* MakeCheckBox(QWidget& parent, PageSupport& support, std::string_view caption,
                                        std::string_view field, std::string_view objectName) {
    auto* box = platform::ui::Named(new platform::ui::TDBCheckBox(&parent), objectName);
    box->setText(platform::ui::ToQString(caption));
    box->SetDataSource(&support.Context().DataModule.ClientDS());
    box->SetDataField(field);
    return box;
}

// The field must be created before its label, because the click hook stores its address. Their
// order on screen is decided separately by the caller's layout.
QLabel* MakeFieldLabel(QWidget& parent, PageSupport& support, std::string_view caption, QWidget& field,
                       std::string_view objectName) {
    QLabel* label = MakeLabel(parent, caption, objectName);
    support.FocusOnClick(*label, field);
    return label;
}

void SetUpperCase(platform::ui::TDBEdit& edit) { edit.SetCharCase(platform::ui::TEditCharCase::Upper); }

void SetNineDigits(platform::ui::TDBEdit& edit) {
    // Fewer than nine digits count as unfinished: typing may go on, but the edit has no acceptable
    // input yet. "12345678" is unfinished, "123456789" is accepted, and a tenth digit or a dash is
    // refused. An empty edit is unfinished too.
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{9}")), &edit));
}

// This only marks the edit; moving the focus is left to the code that reads the tag and the
// property. No maximum length is set here.
void SetAutoAdvance(platform::ui::TDBEdit& edit) {
    platform::ui::SetWidgetTag(&edit, platform::ui::kAutoReturnTag);
    // A bound edit moves on only after the last key reached it.
    edit.setProperty(platform::ui::kDataAwareProperty, true);
}

void SetCapitalizeFirst(platform::ui::TDBEdit& edit, bool value) { edit.setProperty(kCapitalizeFirstProperty, value); }

} // namespace filer_pages

// Call once per window: it installs the window's layout, and a second call would add another
// support object. The pages and the references in the context must stay valid while the window is
// in use, since callbacks keep using the controls and the context.
void BuildFilerPages(QWidget& window, FilerPages& pages, const FilerPageContext& context) {
    using namespace filer_pages;
    // Created first because every builder below needs it for binding, hooks and context. The
    // Country data set is attached before the pages are built, so a lookup made by them can bind
    // to a source that already has its data.
    auto* support = new PageSupport(window, context);
    support->CountrySource().SetDataSet(&context.DataModule.Country());

    QWidget* top = BuildTopPanel(window, pages, *support);

    pages.pcClient = new QTabWidget(&window);
    pages.pcClient->setObjectName(QStringLiteral("pcClient"));
    pages.pcClient->setUsesScrollButtons(true);
    for (int32_t index = 0; index < kFilerPageCount; ++index) {
        // Created without a parent; addTab hands the page over to the tab control, which then owns
        // it. The loop index picks name, caption and slot together, so both arrays must stay in
        // FilerPage order.
        auto* page = new QWidget;
        page->setObjectName(platform::ui::ToQString(kPageNames[index]));
        pages.pages[index] = page;
        pages.pcClient->addTab(page, platform::ui::ToQString(kPageCaptions[index]));
    }
    auto page = [&pages](FilerPage which) -> QWidget& { return *pages.pages[static_cast<int32_t>(which)]; };
    BuildGeneralPage(page(FilerPage::General), pages, *support);
    BuildCorporatePage(page(FilerPage::Corporate), pages, *support);
    BuildContactsPage(page(FilerPage::Contacts), pages, *support);
    // The State ID, Customize and ALE Group pages are built by their own
    // parts of the window (filer_state_id_page.h and the others).
    BuildW2SetupPage(page(FilerPage::W2Setup), pages, *support);
    Build1098SetupPage(page(FilerPage::Setup1098), pages, *support);
    Build1098TInstructionsPage(page(FilerPage::Instructions1098T), pages, *support);
    BuildDGEPage(page(FilerPage::DGE), pages, *support);
    // Hiding a tab keeps its index, whereas removing it would shift the later ones. FilerPage::DGE
    // is therefore still 9 while Customize at 7 is hidden, and casting a page to its index stays
    // valid.
    for (FilerPage hidden : {FilerPage::Instructions1098T, FilerPage::Customize, FilerPage::ALEGroup, FilerPage::DGE})
        pages.pcClient->setTabVisible(static_cast<int32_t>(hidden), false);
    pages.pcClient->setCurrentIndex(static_cast<int32_t>(FilerPage::General));

    // Qt's default Tab order follows creation, so building the column after the pages puts its
    // buttons behind the page controls.
    QWidget* buttons = BuildButtonColumn(window, pages, *support);

    auto* left = new QVBoxLayout;
    left->addWidget(top);
    left->addWidget(pages.pcClient, 1);
    auto* frame = new QHBoxLayout(&window);
    // The pages take all extra width, and the button column keeps its natural size.
    frame->addLayout(left, 1);
    frame->addWidget(buttons);

    // Both layouts work on controls stored in FilerPages, so they have to run after the General
    // and Corporate pages have been built.
    ApplyForeignLayout(pages, context);
    ApplyCorporateForeignLayout(pages, context);
}

// Needs the label, so the pages must have been built. The type is passed along with the number
// because it decides how the digits are grouped, and the user's preference can suppress the
// dashes.
void ShowCorporateTIN(FilerPages& pages, const FilerPageContext& context) {
    using filer_pages::ClientField;
    const platform::TField* type = ClientField(context, "TINType");
    const platform::TField* tin = ClientField(context, "TIN");
    std::string shown;
    if (type != nullptr && tin != nullptr)
        shown = datamodel::FormatTIN(type->AsString(), tin->AsString(), context.Program.PrefSuppressDashes);
    // Also runs when either field is unavailable; the empty text then clears the number of the
    // filer shown before.
    pages.lbCorporateTIN->setText(platform::ui::ToQString(shown));
}

} // namespace clients
