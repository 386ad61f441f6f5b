// TTaxChild's boxes (see tax_child.h): the boxes of the form's description
// laid out on the form's rows, each with the editor of its kind bound to its
// column of the return table (or the frame's labels of a frame box), the
// state lines after the form's own boxes; the amount entry of the currency
// fields and the font of the amount edits; and what a click, a right click,
// the mouse and the focus do in a box.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/description/box_value_rules.h"
#include "formkit/description/filer_state_number.h"
#include "formkit/window/form_box.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tab_reading_order.h"
#include "formkit/window/tax_child_menus.h"
#include "formkit/window/tax_panel.h"
#include "formkit/window/tax_panel_editors.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/date_time.h"
#include "platform/launcher/launcher.h"
#include "platform/text/trim.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The look-up tables of the State boxes (BoxKind::State): the data
// module's table `Box::items` names, with its code and name columns.
struct BoxLookupList {
    std::string_view items;
    zod::TZODTable& (datamodel::TQLDM::*table)();
    std::string_view codeColumn;
    std::string_view nameColumn;
};
constexpr BoxLookupList kBoxLookupLists[] = {
    {"States", &datamodel::TQLDM::States, "Id", "Name"},
    {"CFSPPS", &datamodel::TQLDM::CFSPPS, "Id", "Name"},
    {"Country", &datamodel::TQLDM::Country, "Code", "Country"},
    {"Sponsor", &datamodel::TQLDM::Sponsors, "Id", "Name1"},
};

// The look-up list `items` names; an unknown name is a fault of the form's
// description.
const BoxLookupList& BoxLookupListOf(std::string_view items) {
    for (const BoxLookupList& list : kBoxLookupLists)
        if (list.items == items) return list;
    throw platform::Exception("No look-up list \"" + std::string(items) + "\" for a box");
}

// The largest amount the amount edits show in 10 points, in ten-thousandths.
constexpr int64_t kBoxesLargestTenPointAmount = 99999999900LL * 10000;
constexpr int kBoxesAmountPoints = 10;
constexpr int kBoxesLargeAmountPoints = 9;
// The rows of a form that gives none: one row of this height after another.
constexpr int kBoxesPlainRowHeight = 48;
constexpr int kBoxesPlainMargin = 8;
// The type of the editors and of the frame's labels, in pixels.
constexpr int kBoxesEditorPixels = 12;
constexpr int kBoxesCaptionLinePixels = 9;
constexpr int kBoxesMemoPoints = 10;
// The system's button-face colour as a program colour.
constexpr int32_t kBoxesButtonFace = static_cast<int32_t>(0x8000000F);

// The dynamic properties of a box panel.
constexpr const char* kBoxKindProperty = "boxKind";
constexpr const char* kBoxReleasableProperty = "boxReleasable";
constexpr const char* kBoxColorProperty = "boxColor";
// The BoxChoices of a Code box's drop-down.
constexpr const char* kBoxChoicesProperty = "boxChoices";
// The help topic of a box (0: none).
constexpr const char* kBoxHelpProperty = "helpContext";
// An editor whose F1 drops its choices down (Box::choicesOnF1).
constexpr const char* kBoxChoicesOnF1Property = "choicesOnF1";
// The palette of an editor its yellow mark replaced.
constexpr const char* kBoxUnmarkedPaletteProperty = "unmarkedPalette";
constexpr const char* kBoxClientClickProperty = "clientClick";
// A line of a box whose lines run on (Box::linesRunOn): the object name of
// the line typing runs on to ("" on the last line).
constexpr const char* kBoxRunsOnToProperty = "runsOnTo";

// The key that drops a box's choices down, as a list's: Alt+Down.
bool ChoicesKey(const QKeyEvent& key) { return key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier; }

// The trimmed text of a column of the return; "" when it has none.
std::string BoxesFieldText(const platform::TDataSet& returns, std::string_view field) {
    const platform::TField* column = returns.FindField(field);
    return column != nullptr && !column->IsNull() ? platform::TrimStr(column->AsString()) : std::string();
}

std::vector<std::string_view> BoxesSplit(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// The hint without its final "|".
std::string BoxesHintCaption(std::string hint) {
    if (!hint.empty() && hint.back() == '|') hint.pop_back();
    return hint;
}

// 0xRRGGBB as the program's 0x00BBGGRR.
int32_t BoxesProgramColor(Rgb rgb) {
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

QFont BoxesFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* BoxesLabel(QWidget& parent, std::string_view name, std::string_view text, int pixels, bool bold = false) {
    auto* label = new QLabel(platform::ui::ToQString(text), &parent);
    if (!name.empty()) label->setObjectName(platform::ui::ToQString(name));
    label->setFont(BoxesFont(pixels, bold));
    return label;
}

// A caption line under the box's first one, in the caption's small red type.
QLabel* BoxesCaptionLine(QWidget& panel, std::string_view text) {
    QLabel* line = BoxesLabel(panel, {}, text, kBoxesCaptionLinePixels);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    line->setPalette(palette);
    return line;
}

QVBoxLayout& BoxesLayout(QWidget& panel) { return *static_cast<QVBoxLayout*>(panel.layout()); }

// The program's tax year, which sets the date boxes' calendars and the
// year boxes' ranges.
int BoxesProgramYear() { return std::stoi(std::string(quillory::kTaxYear)); }

// Whether a box of `kind` shows a read-only text.
bool BoxesReadOnly(BoxKind kind) {
    return kind == BoxKind::Label || kind == BoxKind::ClientColumn || kind == BoxKind::Computed;
}

// The fill of a box that takes no typing, where the form gives it none:
// the cream of the state lines' ID boxes.
constexpr Rgb kBoxesReadOnlyFill = kBoxCream;

// The meaning of `code` among `texts`; empty for none.
std::string_view BoxesCodeMeaning(std::span<const CodeText> texts, std::string_view code) {
    for (const CodeText& text : texts)
        if (text.code == code) return text.text;
    return {};
}

// The row of a Code box whose codes have meanings: the editor, and beside
// it the meaning of the code it shows, kept as the code is typed.
QHBoxLayout* BoxesCodeMeaningRow(QWidget& panel, QWidget& editor, const Box& box) {
    auto* edit = static_cast<QLineEdit*>(&editor);
    QLabel* meaning = BoxesLabel(panel, "lbMeaning" + std::string(box.field), "", kBoxesEditorPixels);
    const std::span<const CodeText> texts = box.codeTexts;
    const auto show = [meaning, texts](const QString& text) {
        meaning->setText(platform::ui::ToQString(
            BoxesCodeMeaning(texts, platform::TrimStr(platform::ui::FromQString(text.toUpper())))));
    };
    QObject::connect(edit, &QLineEdit::textChanged, meaning, show);
    show(edit->text());
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(&editor, 1);
    row->addWidget(meaning, 3);
    return row;
}

// Sends `key` with `text` to `widget`, as typing it there does.
void BoxesType(QWidget& widget, Qt::Key key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &release);
}

// A printable key typed into `line`, a box's edit that holds as many
// characters as it takes: nothing typed is dropped in silence. At the end
// of a line of a box whose lines run on, the word being typed goes on to
// the next line, empty, with the key, and that line takes the focus (the
// line before keeps what it had before the word). Otherwise the key is
// refused by `full`. Answers whether the key was taken here.
bool BoxesFullLineKey(QLineEdit& line, const QKeyEvent& key, const std::function<void()>& full) {
    const QString typed = key.text();
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    const QString text = line.text();
    if (line.isReadOnly() || !line.inputMask().isEmpty() || line.hasSelectedText() || text.size() < line.maxLength())
        return false;
    const QString nextName = line.property(kBoxRunsOnToProperty).toString();
    auto* next = nextName.isEmpty() ? nullptr : line.window()->findChild<QLineEdit*>(nextName);
    if (next == nullptr || !next->isVisible() || !next->isEnabled() || !next->text().isEmpty() ||
        line.cursorPosition() < text.size()) {
        full();
        return true;
    }
    // The word being typed: the characters after the line's last blank,
    // unless the line is one word.
    QString word;
    if (!typed.at(0).isSpace()) {
        const auto blank = text.lastIndexOf(u' ');
        if (blank >= 0) word = text.mid(blank + 1);
    }
    for (qsizetype i = 0; i < word.size(); ++i) BoxesType(line, Qt::Key_Backspace);
    while (line.text().endsWith(u' ')) BoxesType(line, Qt::Key_Backspace);
    // A focus reason after which nothing is selected: the word goes on
    // being typed.
    next->setFocus(Qt::ActiveWindowFocusReason);
    next->deselect();
    next->end(false);
    if (!typed.at(0).isSpace()) word += typed;
    for (const QChar c : word) BoxesType(*next, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
    return true;
}

} // namespace

bool TTaxChild::EntryEditingReturn() const {
    const platform::TDataSetState state = returns_->State();
    return (state == platform::dsEdit || state == platform::dsInsert) && !busy_.Importing && !busy_.Updating &&
           !busy_.Printing && !locating_;
}

QRect BoxRect(const FormDescription& form, const Box& box) {
    const std::span<const Row> rows = form.frame.rows;
    int top = kBoxesPlainMargin + box.at.row * kBoxesPlainRowHeight;
    int height = box.at.rows * kBoxesPlainRowHeight;
    if (box.at.row < rows.size()) {
        top = rows[box.at.row].top;
        height = 0;
        for (std::size_t row = box.at.row; row < rows.size() && row < std::size_t(box.at.row) + box.at.rows; ++row)
            height += rows[row].height;
    }
    return QRect(box.at.x, top, box.at.width, height);
}

QWidget* TTaxChild::MakeBoxEditor(const Box& box, std::string_view field, QWidget& panel) {
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    auto onError = [&dialogs] { platform::ui::ShowEventHandlerError(dialogs); };
    const std::string name(field);
    // Names `control` `prefix` + the column and binds it to the column of
    // the return.
    const auto bind = [&](auto* control, std::string_view prefix) {
        control->setObjectName(platform::ui::ToQString(std::string(prefix) + name));
        control->SetDataSource(&source_);
        control->SetDataField(name);
        control->OnError = onError;
        return control;
    };
    // An edit box: frameless, in the boxes' editor font, bound.
    const auto editor = [&](auto* edit) {
        edit->setFrame(false);
        edit->setFont(BoxesFont(kBoxesEditorPixels));
        return bind(edit, "ed");
    };
    switch (box.kind) {
    case BoxKind::Amount:
    case BoxKind::Name:
    case BoxKind::Code:
    case BoxKind::Text:
    case BoxKind::Masked: {
        platform::ui::TDBEdit* made = nullptr;
        if (box.kind == BoxKind::Name) made = new TBoxNameEdit(&panel);
        else if (box.kind == BoxKind::Code && !box.codes.empty()) made = new TBoxCodeListEdit(box.codes, &panel);
        else if (box.kind == BoxKind::Masked) made = new TBoxMaskedEdit(&panel);
        else if (box.kind == BoxKind::Amount) made = new TBoxAmountEdit(BoxesSplit(box.caption, '\n').front(), &panel);
        else made = new platform::ui::TDBEdit(&panel);
        auto* edit = editor(made);
        if (box.kind == BoxKind::Name && box.capitalizeWords && field == box.field)
            edit->setProperty(kCapitalizeWordsProperty, true);
        if (box.kind == BoxKind::Code) edit->SetCharCase(platform::ui::TEditCharCase::Upper);
        if (box.kind == BoxKind::Code && box.choices != BoxChoices::None) {
            // The drop-down of choices, shown on request only (typing does
            // not open it); a choice picked is written into the column.
            auto* choices = new QCompleter(edit);
            choices->setObjectName(platform::ui::ToQString("ch" + name));
            choices->setModel(new QStringListModel(choices));
            choices->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
            choices->setWidget(edit);
            choices->setProperty(kBoxChoicesProperty, static_cast<int>(box.choices));
            if (box.choices == BoxChoices::Items) {
                QStringList texts;
                for (const std::string_view item : BoxesSplit(box.items, '|'))
                    texts.push_back(platform::ui::ToQString(item));
                static_cast<QStringListModel*>(choices->model())->setStringList(texts);
            }
            if (box.choicesOnF1) edit->setProperty(kBoxChoicesOnF1Property, true);
            QObject::connect(choices, QOverload<const QString&>::of(&QCompleter::activated), this,
                             platform::ui::GuardedHandler(dialogs, [this, name](const QString& text) {
                                 platform::TDataSet& returns = *returns_;
                                 if (returns.State() == platform::dsBrowse) returns.Edit();
                                 returns.FieldByName(name).SetAsString(platform::ui::FromQString(text));
                             }));
        }
        if (box.kind == BoxKind::Masked) edit->SetEditMask(box.accept);
        if (!box.pattern.empty())
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(platform::ui::ToQString(box.pattern)), edit));
        if (box.kind == BoxKind::Amount) {
            QObject::connect(edit, &QLineEdit::textChanged, this,
                             platform::ui::GuardedHandler(dialogs, [this, edit](const QString&) {
                                 AdjustFontSize(*edit);
                             }));
            AdjustFontSize(*edit);
        }
        return edit;
    }
    case BoxKind::List: {
        auto* combo = new platform::ui::TDBComboBox(&panel);
        combo->setFont(BoxesFont(kBoxesEditorPixels));
        combo->SetItems(BoxesSplit(box.items, '|'));
        if (box.dropDownRows > 0) combo->setMaxVisibleItems(box.dropDownRows);
        return bind(combo, "cb");
    }
    case BoxKind::State: {
        auto* combo = new TStateCombo(&panel);
        combo->setFont(BoxesFont(kBoxesEditorPixels));
        bind(combo, "cb");
        combo->Beep = [&dialogs] { dialogs.Beep(platform::ui::DialogBeep::Default); };
        combo->Quiet = [this] { return busy_.Importing || busy_.Printing || busy_.Updating || locating_; };
        const BoxLookupList& list = BoxLookupListOf(box.items);
        combo->SetList(&(services_.DataModule.*list.table)(), list.codeColumn, list.nameColumn);
        if (form_.window.payerStateButtons)
            for (const StateLineColumns& line : StateLineColumnsOf(form_))
                if (box.field == line.state) combo->ShowDropDownButton();
        return combo;
    }
    case BoxKind::Flag: {
        return bind(new platform::ui::TDBCheckBox(&panel), "ck");
    }
    case BoxKind::Date: {
        auto* edit = editor(new TBoxDateEdit(&panel));
        const int year = BoxesProgramYear();
        edit->SetRange(year - box.firstYearBack,
                       box.latest == LatestDate::EndOfNextYear ? platform::EncodeDate(year + 1, 12, 31) : 0);
        edit->SetYearEpoch(box.yearEpoch);
        if (box.latest == LatestDate::PickerThroughTaxYear) edit->SetPickerLastYear(year);
        return edit;
    }
    case BoxKind::Integer:
    case BoxKind::Float:
    case BoxKind::YearRange: {
        auto* edit = editor(new TBoxNumberEdit(&panel));
        const BoxNumberBounds bounds = BoxNumberBoundsOf(box);
        edit->SetNumber(bounds.low, bounds.high, box.kind == BoxKind::Float ? box.decimals : 0);
        if (box.maxLength > 0) edit->SetMaxCharacters(box.maxLength);
        return edit;
    }
    case BoxKind::ClientColumn: {
        QLabel* label = BoxesLabel(panel, "lbClient" + std::string(box.clientColumn), "", kBoxesEditorPixels);
        BoxesLayout(panel).addStretch(1);
        BoxesLayout(panel).addWidget(label);
        // The value is the client's: a click on it edits the client.
        panel.setProperty(kBoxClientClickProperty, true);
        label->setProperty(kBoxClientClickProperty, true);
        label->installEventFilter(this);
        return nullptr;
    }
    case BoxKind::Computed:
    case BoxKind::Label: {
        auto* label = new TDBFieldLabel(&panel);
        label->setObjectName(platform::ui::ToQString("lb" + name));
        label->setFont(BoxesFont(kBoxesEditorPixels));
        label->SetDataSource(&source_);
        label->SetDataField(name);
        BoxesLayout(panel).addWidget(label);
        return nullptr;
    }
    case BoxKind::Payer: {
        auto* memo = new QPlainTextEdit(&panel);
        memo->setObjectName(QStringLiteral("memoClientInformation"));
        memo->setReadOnly(true);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setFocusPolicy(Qt::ClickFocus);
        QFont font = BoxesFont(kBoxesEditorPixels);
        font.setPointSize(kBoxesMemoPoints);
        memo->setFont(font);
        memo->document()->setDocumentMargin(0);
        QPalette memoPalette = memo->palette();
        memoPalette.setColor(QPalette::Base, Qt::white);
        memo->setPalette(memoPalette);
        shell::SetHint(*memo,
                       box.hint.empty() ? std::string_view("Click here to edit PAYER information|") : box.hint);
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
        memo->viewport()->setProperty(kBoxClientClickProperty, true);
        QLabel* telephone = BoxesLabel(panel, "lbTelephone", "", kBoxesEditorPixels);
        telephone->setFont(font);
        telephone->setProperty(kBoxClientClickProperty, true);
        telephone->installEventFilter(this);
        BoxesLayout(panel).addWidget(memo, 1);
        BoxesLayout(panel).addWidget(telephone);
        frame_->PayerBox = static_cast<TTaxPanel*>(&panel);
        frame_->Memo = memo;
        frame_->Telephone = telephone;
        panel.setProperty(kBoxClientClickProperty, true);
        return nullptr;
    }
    case BoxKind::PayerTin: {
        QLabel* tin = BoxesLabel(panel, "lbPayerFederalId", "", kBoxesEditorPixels + 1);
        BoxesLayout(panel).addWidget(tin);
        frame_->PayerFederalId = tin;
        return nullptr;
    }
    case BoxKind::Omb: {
        auto* grid = new QGridLayout();
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        grid->addWidget(BoxesLabel(panel, "lbOmb", form_.frame.ombCaption, kBoxesCaptionLinePixels), 0, 0);
        grid->addWidget(BoxesLabel(panel, "lbRevision", form_.frame.revision, kBoxesCaptionLinePixels), 1, 0);
        frame_->FormType = BoxesLabel(panel, "lbFormType", "Form " + formName_, kBoxesEditorPixels - 1, true);
        grid->addWidget(frame_->FormType, 2, 0, 1, 2);
        frame_->TaxYear = BoxesLabel(panel, "lbTaxYear", quillory::kTaxYear, kBoxesEditorPixels + 4, true);
        frame_->TaxYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(frame_->TaxYear, 0, 1, 2, 1);
        int row = form_.frame.titleBeside ? 0 : 3;
        for (std::string_view line : form_.frame.title) {
            QLabel* title = BoxesLabel(panel, {}, line, kBoxesEditorPixels - 1, true);
            title->setAlignment(Qt::AlignRight);
            if (form_.frame.titleBeside) grid->addWidget(title, row++, 2);
            else grid->addWidget(title, row++, 0, 1, 2);
        }
        BoxesLayout(panel).setContentsMargins(4, 3, 4, 2);
        BoxesLayout(panel).addLayout(grid);
        BoxesLayout(panel).addStretch(1);
        frame_->OmbBox = static_cast<TTaxPanel*>(&panel);
        return nullptr;
    }
    case BoxKind::DueDates: {
        for (QLabel** label : {&frame_->FurnishDue, &frame_->FileDue}) {
            *label = BoxesLabel(panel, label == &frame_->FurnishDue ? "lbFurnishDue" : "lbFileDue", "",
                                kBoxesEditorPixels, true);
            (*label)->setAutoFillBackground(true);
            QPalette palette = (*label)->palette();
            palette.setColor(QPalette::Window, QColor(255, 255, 0));
            (*label)->setPalette(palette);
            (*label)->setVisible(false);
            BoxesLayout(panel).addWidget(*label, 0, Qt::AlignLeft);
        }
        BoxesLayout(panel).addStretch(1);
        return nullptr;
    }
    case BoxKind::Empty:
        return nullptr;
    }
    return nullptr;
}

void TTaxChild::BuildBoxes() {
    if (!frame_) frame_ = std::make_unique<TaxChildFrame>();
    // The editors that take the focus, each with its place on screen: Tab
    // takes them in reading order once all are made.
    std::vector<QWidget*> tabEditors;
    std::vector<TabPlace> tabPlaces;
    if (form_.frame.width > 0) setFixedSize(form_.frame.width, form_.frame.height);
    for (std::size_t index = 0; index < form_.boxes.size(); ++index) {
        const Box& box = form_.boxes[index];
        const std::string suffix = box.field.empty() ? std::to_string(index) : std::string(box.field);
        const std::vector<std::string_view> lines = BoxesSplit(box.caption, '\n');
        // A check box that carries the caption as its own text leaves the
        // box's caption room to it.
        const bool checkText = box.kind == BoxKind::Flag && box.checkText;
        QWidget* panel = MakeFormBox(*this, "bx" + suffix, checkText ? std::string_view() : lines.front());
        if (checkText) BoxesLayout(*panel).setContentsMargins(1, 0, 1, 0);
        auto* tax = static_cast<TTaxPanel*>(panel);
        tax->SetColor(BoxesProgramColor(box.color));
        tax->SetBroadcastFontSize(!BoxesReadOnly(box.kind) && box.kind < BoxKind::Payer);
        panel->setGeometry(BoxRect(form_, box));
        panel->setProperty(kBoxHelpProperty, box.help);
        panel->setProperty(kBoxKindProperty, static_cast<int>(box.kind));
        panel->setProperty(kBoxReleasableProperty, box.releasable);
        panel->setProperty(kBoxColorProperty, BoxesProgramColor(box.color));
        boxes_.push_back(panel);
        panel->installEventFilter(this);
        if (box.field == "TINType") panel->setMouseTracking(true);

        QVBoxLayout& layout = BoxesLayout(*panel);
        std::vector<QLabel*> captionLines;
        for (std::size_t line = 1; line < lines.size(); ++line)
            captionLines.push_back(BoxesCaptionLine(*panel, lines[line]));
        QWidget* editor = MakeBoxEditor(box, box.field, *panel);
        if (checkText && editor != nullptr) {
            auto* check = static_cast<QCheckBox*>(editor);
            check->setText(platform::ui::ToQString(lines.front()));
            check->setFont(BoxesFont(kBoxesCaptionLinePixels));
            layout.addWidget(editor, 1, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (box.kind == BoxKind::Flag && editor != nullptr && !captionLines.empty()) {
            // The check box beside the caption's further lines.
            auto* row = new QHBoxLayout();
            auto* texts = new QVBoxLayout();
            texts->setSpacing(0);
            for (QLabel* line : captionLines) texts->addWidget(line);
            row->addLayout(texts, 1);
            row->addWidget(editor, 0, Qt::AlignRight | Qt::AlignVCenter);
            layout.addLayout(row);
            layout.addStretch(1);
        } else {
            for (std::size_t line = 0; line < captionLines.size(); ++line)
                layout.insertWidget(static_cast<int>(line), captionLines[line]);
            if (editor != nullptr) {
                layout.addStretch(1);
                if (box.kind == BoxKind::Flag) layout.addWidget(editor, 0, Qt::AlignHCenter);
                else if (box.kind == BoxKind::Code && !box.codeTexts.empty())
                    layout.addLayout(BoxesCodeMeaningRow(*panel, *editor, box));
                else layout.addWidget(editor);
            }
        }
        if (BoxesReadOnly(box.kind)) {
            // A box that takes no typing looks it: a read-only fill where
            // the form gives the box none of its own, the caption of a box
            // Tab passes by.
            if (box.color == kBoxWhite) tax->SetColor(BoxesProgramColor(kBoxesReadOnlyFill));
            SetBoxCaptionColor(*panel, kBoxCaptionMaroon);
        }
        if (editor == nullptr) continue;
        if (box.captionFocusesEditor) {
            // The caption's lines take no focus: a click on them reaches
            // the panel, which hands the focus to its editor.
            panel->setFocusProxy(editor);
            panel->setFocusPolicy(Qt::ClickFocus);
        }
        std::vector<QWidget*> editors{editor};
        if (!box.field2.empty())
            if (QWidget* second = MakeBoxEditor(box, box.field2, *panel)) {
                // The second line shows itself while it is empty, as the
                // first does under the caption.
                if (auto* line = qobject_cast<QLineEdit*>(second)) line->setPlaceholderText(QStringLiteral("(line 2)"));
                layout.addWidget(second);
                editors.push_back(second);
            }
        for (QWidget* each : editors) {
            each->setFocusPolicy(box.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            if (!box.hint.empty()) shell::SetHint(*each, box.hint);
            each->installEventFilter(this);
            tabEditors.push_back(each);
            tabPlaces.push_back({.box = panel->geometry(), .last = box.tabAfterStateLines});
        }
        if (!box.tabStop) SetBoxCaptionColor(*panel, kBoxCaptionMaroon);
        if (box.kind == BoxKind::Flag) {
            auto* check = static_cast<QCheckBox*>(editor);
            if (box.field == "Foreign")
                QObject::connect(check, &QCheckBox::toggled, this,
                                 platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                                              [this](bool checked) { ShowForeignAddress(checked); }));
            // Checking one box of an exclusive group clears the others.
            if (!box.exclusiveWith.empty())
                QObject::connect(check, &QCheckBox::clicked, this,
                                 platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                                              [this, field = box.field](bool checked) {
                                                                  ClearExclusivePartners(field, checked);
                                                              }));
        }
    }
    // The lines of the boxes whose lines run on, each pointing at the next
    // (a box's second line, then the next box's first while it runs on).
    QLineEdit* lastLine = nullptr;
    for (const Box& box : form_.boxes) {
        if (!box.linesRunOn) {
            lastLine = nullptr;
            continue;
        }
        for (std::string_view field : {box.field, box.field2}) {
            auto* line = field.empty() ? nullptr : qobject_cast<QLineEdit*>(EditorOf(field));
            if (line == nullptr) continue;
            line->setProperty(kBoxRunsOnToProperty, QString());
            if (lastLine != nullptr) lastLine->setProperty(kBoxRunsOnToProperty, line->objectName());
            lastLine = line;
        }
    }
    BuildStateLines(tabEditors, tabPlaces);
    QWidget* previous = nullptr;
    TabPanes panes{.edges = form_.window.readingPanes};
    if (form_.window.readingPanesEnd > 0) {
        Box below;
        below.at.row = form_.window.readingPanesEnd;
        panes.bottom = BoxRect(form_, below).top();
    }
    for (const std::size_t index : TabReadingOrder(tabPlaces, panes)) {
        QWidget* each = tabEditors[index];
        if (previous != nullptr) QWidget::setTabOrder(previous, each);
        previous = each;
    }
    // A box whose caption reads longer while its editor has the focus, and
    // reads its left caption once the focus has been in it and gone. The
    // handler reads none of the window: it may run while the window goes.
    struct FocusCaption {
        QPointer<TTaxPanel> panel;
        std::string leftCaption;
        std::string focusedCaption;
        bool focused = false;
    };
    auto focusCaptions = std::make_shared<std::vector<FocusCaption>>();
    for (std::size_t index = 0; index < form_.boxes.size() && index < boxes_.size(); ++index) {
        const Box& box = form_.boxes[index];
        if (box.focusCaption.empty() && box.focusCaptionWhole.empty()) continue;
        const std::string first(BoxesSplit(box.caption, '\n').front());
        focusCaptions->push_back({static_cast<TTaxPanel*>(boxes_[index]),
                                  box.focusLeftCaption.empty() ? first : std::string(box.focusLeftCaption),
                                  box.focusCaptionWhole.empty() ? first + std::string(box.focusCaption)
                                                                : std::string(box.focusCaptionWhole)});
    }
    if (!focusCaptions->empty())
        QObject::connect(qApp, &QApplication::focusChanged, this, [focusCaptions](QWidget*, QWidget* now) {
            // Only a move of the focus to a widget: a window that closes
            // takes the focus to none.
            if (now == nullptr) return;
            for (FocusCaption& box : *focusCaptions) {
                if (box.panel.isNull()) continue;
                const bool inside = box.panel->isAncestorOf(now);
                if (inside) box.panel->SetCaption(box.focusedCaption);
                else if (box.focused) box.panel->SetCaption(box.leftCaption);
                box.focused = inside;
            }
        });
    // A box that holds a check box is drawn in the button-face colour
    // while the focus is inside it.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        for (QWidget* widget : {old, now}) {
            auto* check = qobject_cast<QCheckBox*>(widget);
            auto* box = check != nullptr ? dynamic_cast<TTaxPanel*>(check->parentWidget()) : nullptr;
            if (box == nullptr || box->parentWidget() != this) continue;
            box->SetColor(widget == now ? kBoxesButtonFace : box->property(kBoxColorProperty).toInt());
        }
    });
    // The form's own aid while a box's editor ("ed", "cb" or "ck" + its
    // column) has the focus.
    if (form_.hooks != nullptr)
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Not while the window goes, nor before its table is there.
            if (destroyed_ || !returns_) return;
            for (const auto& [widget, entered] : {std::pair{old, false}, std::pair{now, true}}) {
                if (widget == nullptr || !isAncestorOf(widget)) continue;
                const std::string name = platform::ui::FromQString(widget->objectName());
                if (name.size() <= 2 || !(name.starts_with("ed") || name.starts_with("cb") || name.starts_with("ck")))
                    continue;
                form_.hooks->BoxFocusChanged(FormCommandContext{*returns_, form_, services_, &busy_.Importing},
                                             std::string_view(name).substr(2), entered);
            }
        });
}

void TTaxChild::BuildStateLines(std::vector<QWidget*>& tabEditors, std::vector<TabPlace>& tabPlaces) {
    const StateLines* lines = form_.frame.stateLines;
    if (lines == nullptr) return;
    for (std::size_t index = 0; index < lines->columns.size(); ++index) {
        const StateLineColumns& names = lines->columns[index];
        const std::string n = std::to_string(index + 1);
        const uint8_t row = static_cast<uint8_t>(lines->row + index);
        // The form's own caption of a box, its "{n}" the line's number, or
        // the shared wording.
        const auto caption = [&n](std::string_view own, std::string shared) {
            if (own.empty()) return shared;
            std::string text(own);
            for (std::size_t at = text.find(kStateLineNumber); at != std::string::npos;
                 at = text.find(kStateLineNumber, at + n.size()))
                text.replace(at, kStateLineNumber.size(), n);
            return text;
        };
        // A later line's own caption where it has one, else the first's.
        const auto pick = [index](std::string_view first, std::string_view later) {
            return index > 0 && !later.empty() ? later : first;
        };
        const StateLineCaptions& first = lines->captions;
        const StateLineCaptions& later = lines->laterCaptions;
        const StateLineCaptions own{.state = pick(first.state, later.state),
                                    .withheld = pick(first.withheld, later.withheld),
                                    .payerStateId = pick(first.payerStateId, later.payerStateId),
                                    .income = pick(first.income, later.income),
                                    .localTax = pick(first.localTax, later.localTax),
                                    .localIncome = pick(first.localIncome, later.localIncome),
                                    .locality = pick(first.locality, later.locality)};
        const std::string withheld =
            caption(own.withheld, std::string(lines->withheldBox) + " State #" + n + " tax withheld");
        const std::string id = caption(own.payerStateId, std::string(lines->idBox) + " State #" + n + " ID number");
        const std::string income = caption(own.income, std::string(lines->incomeBox) + " State #" + n + " income");
        const std::string localTax =
            caption(own.localTax, std::string(lines->localTaxBox) + " Local #" + n + " tax withheld");
        const std::string localIncome =
            caption(own.localIncome, std::string(lines->localIncomeBox) + " Local #" + n + " income");
        const std::string locality = caption(own.locality, std::string(lines->localityBox) + " Locality #" + n);
        const std::string stateCaption = caption(own.state, "State " + n);
        const std::string withheldHint = "State #" + n + " withholding|";
        const std::string incomeHint = "State #" + n + " income|";
        const std::string localTaxHint = "Local #" + n + " withholding|";
        const std::string localIncomeHint = "Local #" + n + " income|";
        const Box allParts[] = {
            {.caption = stateCaption, .field = names.state, .kind = BoxKind::State,
             .at = {row, 1, lines->stateX, lines->stateWidth}, .items = "States"},
            {.caption = withheld, .field = names.withheld, .kind = BoxKind::Amount,
             .at = {row, 1, lines->withheldX, lines->withheldWidth}, .hint = withheldHint},
            {.caption = id, .field = names.payerStateId, .kind = BoxKind::Label,
             .at = {row, 1, lines->idX, lines->idWidth}, .tabStop = false, .releasable = false, .color = kBoxCream},
            {.caption = income, .field = names.income, .kind = BoxKind::Amount,
             .at = {row, 1, lines->incomeX, lines->incomeWidth}, .hint = incomeHint},
            {.caption = localTax, .field = names.localTax, .kind = BoxKind::Amount,
             .at = {row, 1, lines->localTaxX, lines->localTaxWidth}, .hint = localTaxHint},
            {.caption = localIncome, .field = names.localIncome, .kind = BoxKind::Amount,
             .at = {row, 1, lines->localIncomeX, lines->localIncomeWidth}, .hint = localIncomeHint},
            {.caption = locality, .field = names.locality, .kind = BoxKind::Code,
             .at = {row, 1, lines->localityX, lines->localityWidth}},
            {.caption = lines->localityTypeBox, .field = names.localityType, .kind = BoxKind::List,
             .at = {row, 1, lines->localityTypeX, lines->localityTypeWidth}, .help = lines->localityTypeHelp,
             .items = lines->localityTypes},
        };
        // Only the parts the line names.
        std::vector<Box> parts;
        for (const Box& part : allParts)
            if (!part.field.empty()) parts.push_back(part);
        const std::string idField(names.payerStateId);
        for (const Box& box : parts) {
            QWidget* panel = MakeFormBox(*this, "bx" + std::string(box.field), box.caption);
            auto* tax = static_cast<TTaxPanel*>(panel);
            tax->SetColor(BoxesProgramColor(box.color));
            tax->SetBroadcastFontSize(box.kind != BoxKind::Label);
            panel->setGeometry(BoxRect(form_, box));
            panel->setProperty(kBoxKindProperty, static_cast<int>(box.kind));
            panel->setProperty(kBoxReleasableProperty, box.releasable);
            panel->setProperty(kBoxColorProperty, BoxesProgramColor(box.color));
            panel->setProperty(kBoxHelpProperty, box.help);
            panel->installEventFilter(this);
            QWidget* editor = MakeBoxEditor(box, box.field, *panel);
            if (box.kind == BoxKind::Label) {
                // A click on the state ID edits the client's state IDs.
                panel->setProperty(kBoxClientClickProperty, true);
                panel->setProperty("stateId", true);
                if (QWidget* label = panel->findChild<QWidget*>(platform::ui::ToQString("lb" + idField))) {
                    label->setProperty(kBoxClientClickProperty, true);
                    label->setProperty("stateId", true);
                    label->installEventFilter(this);
                    frame_->StateIdLabels.push_back(label);
                }
            }
            if (editor == nullptr) continue;
            BoxesLayout(*panel).addStretch(1);
            BoxesLayout(*panel).addWidget(editor);
            editor->setFocusPolicy(Qt::StrongFocus);
            if (!box.hint.empty()) shell::SetHint(*editor, box.hint);
            editor->installEventFilter(this);
            tabEditors.push_back(editor);
            tabPlaces.push_back({.box = panel->geometry()});
        }
    }
}

void TTaxChild::RunFieldChanged(std::string_view field) {
    const StateLines* lines = form_.frame.stateLines;
    const bool copies = lines != nullptr && !lines->incomeCopiedFrom.empty() && field == lines->incomeCopiedFrom;
    // The incomes before the hooks ran, to see which they changed.
    std::vector<std::string> before;
    if (copies)
        for (const StateLineColumns& line : lines->columns) before.push_back(BoxesFieldText(*returns_, line.income));
    // The hook may rename the field's column: the name is kept.
    const std::string name(field);
    form_.hooks->FieldChanged(*returns_, form_, name);
    if (!copies) return;
    for (std::size_t index = 0; index < lines->columns.size(); ++index) {
        const std::string_view income = lines->columns[index].income;
        if (income.empty() || BoxesFieldText(*returns_, income) == before[index]) continue;
        if (auto* panel = findChild<TTaxPanel*>(platform::ui::ToQString("bx" + std::string(income))))
            panel->SetColor(BoxesProgramColor(kBoxYellow));
        if (QWidget* editor = EditorOf(income)) {
            if (!editor->property(kBoxUnmarkedPaletteProperty).isValid())
                editor->setProperty(kBoxUnmarkedPaletteProperty, QVariant::fromValue(editor->palette()));
            QPalette palette = editor->palette();
            palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x00));
            editor->setPalette(palette);
        }
    }
}

void TTaxChild::UnmarkCopiedIncome() {
    const StateLines* lines = form_.frame.stateLines;
    if (lines == nullptr || lines->incomeCopiedFrom.empty()) return;
    for (const StateLineColumns& line : lines->columns) {
        if (line.income.empty()) continue;
        if (auto* panel = findChild<TTaxPanel*>(platform::ui::ToQString("bx" + std::string(line.income))))
            panel->SetColor(panel->property(kBoxColorProperty).toInt());
        QWidget* editor = EditorOf(line.income);
        if (editor == nullptr || !editor->property(kBoxUnmarkedPaletteProperty).isValid()) continue;
        editor->setPalette(editor->property(kBoxUnmarkedPaletteProperty).value<QPalette>());
        editor->setProperty(kBoxUnmarkedPaletteProperty, QVariant());
    }
}

bool TTaxChild::IsLocalityBox(const QWidget& widget) const {
    const StateLines* lines = form_.frame.stateLines;
    if (lines == nullptr || lines->localityHints.empty()) return false;
    for (const StateLineColumns& line : lines->columns)
        if (!line.locality.empty() && !line.state.empty() && &widget == EditorOf(line.locality)) return true;
    return false;
}

const LocalityHint* TTaxChild::LocalityHintOf(const QWidget& widget) const {
    if (!IsLocalityBox(widget) || !returns_->Active()) return nullptr;
    for (const StateLineColumns& line : form_.frame.stateLines->columns) {
        if (&widget != EditorOf(line.locality)) continue;
        const std::string state = BoxesFieldText(*returns_, line.state);
        for (const LocalityHint& own : form_.frame.stateLines->localityHints)
            if (!state.empty() && own.state == state) return &own;
    }
    return nullptr;
}

void TTaxChild::ShowBoxChoices(QCompleter& choices) {
    // The client's state ids are read again each time; a box's own items
    // were set when the box was built.
    auto& model = *static_cast<QStringListModel*>(choices.model());
    if (static_cast<BoxChoices>(choices.property(kBoxChoicesProperty).toInt()) == BoxChoices::ClientStateIds) {
        QStringList texts;
        for (const std::string& number : FilerStateNumbers(services_.DataModule.Csid(), fields_.ClientId))
            texts.push_back(platform::ui::ToQString(number));
        model.setStringList(texts);
    }
    if (model.rowCount() > 0) choices.complete();
}

void TTaxChild::ClearExclusivePartners(std::string_view field, bool checked) {
    const platform::TDataSetState state = returns_->State();
    if (!checked || (state != platform::dsEdit && state != platform::dsInsert)) return;
    for (const std::string_view partner : ExclusiveGroupOf(form_, field))
        if (platform::TField* column = returns_->FindField(partner); column != nullptr && partner != field)
            column->SetAsBoolean(false);
}

QWidget* TTaxChild::BoxWidget(std::size_t index) const { return index < boxes_.size() ? boxes_[index] : nullptr; }

QWidget* TTaxChild::EditorOf(std::string_view field) const {
    for (const char* head : {"ed", "cb", "ck", "lb"})
        if (auto* editor = findChild<QWidget*>(platform::ui::ToQString(head + std::string(field)))) return editor;
    return nullptr;
}

void TTaxChild::InstallAmountEntry() {
    if (!returns_->Active()) return;
    for (int index = 0; index < returns_->FieldCount(); ++index) {
        platform::TField& field = returns_->Fields()[index];
        if (field.DataType() != platform::ftCurrency) continue;
        field.OnSetText = [this](platform::TField& sender, std::string_view text) {
            sender.SetAsCurrency(datamodel::TextToAmount(text, services_.Program.PrefImpliedDecimal).Scaled());
        };
    }
}

void TTaxChild::AdjustFontSize(QWidget& sender) {
    auto* edit = dynamic_cast<platform::ui::TDBEdit*>(&sender);
    if (edit == nullptr || edit->Field() == nullptr || edit->Field()->DataType() != platform::ftCurrency) return;
    const platform::TDataSet* dataSet = edit->DataSource() != nullptr ? edit->DataSource()->DataSet() : nullptr;
    if (dataSet == nullptr || !dataSet->Active()) return;
    // A negative amount is as wide as its magnitude, and wider by its sign.
    const int64_t amount = edit->Field()->AsCurrency();
    const bool large = amount > kBoxesLargestTenPointAmount || amount < -kBoxesLargestTenPointAmount;
    QFont font = edit->font();
    font.setPointSize(large ? kBoxesLargeAmountPoints : kBoxesAmountPoints);
    edit->setFont(font);
}

void TTaxChild::SetReleaseTabStop(QWidget& sender) {
    QWidget* box = IsFormBox(sender) ? &sender : sender.parentWidget();
    if (box == nullptr || !IsFormBox(*box) || !services_.ChooseTabStop) return;
    if (!box->property(kBoxReleasableProperty).toBool()) return;
    const std::vector<QWidget*> editors = BoxEditors(*box);
    if (editors.empty()) return;
    TabStopRequest request;
    request.BoxCaption = BoxCaption(*box);
    for (const QWidget* editor : editors) {
        if (request.BoxCaption.empty()) request.BoxCaption = BoxesHintCaption(shell::Hint(*editor));
        request.CurrentTabStops.push_back((editor->focusPolicy() & Qt::TabFocus) != 0);
    }
    request.TopLeft = box->mapToGlobal(QPoint(0, 0));
    const std::optional<bool> tabStop = services_.ChooseTabStop(request);
    if (!tabStop) return;
    for (QWidget* editor : editors) {
        editor->setFocusPolicy(*tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        editor->update();
        QCursor::setPos(editor->mapToGlobal(QPoint(-5, editor->height() / 2)));
    }
    SetBoxCaptionColor(*box, TabStopCaptionColor(BoxCaptionColor(*box), *tabStop));
    StoreTabStops(editors, *tabStop);
}

bool TTaxChild::BoxEvent(QWidget& widget, QEvent& event) {
    const bool isBox = IsFormBox(widget) && widget.parentWidget() == this;
    const auto kind = static_cast<BoxKind>(widget.property(kBoxKindProperty).toInt());
    switch (event.type()) {
    case QEvent::ContextMenu:
        return true; // the right click chooses the tab stop
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        if (mouse.button() == Qt::RightButton) {
            if (isBox && kind == BoxKind::Omb) services_.MainWindow.PopupFormsMenu(mouse.globalPosition().toPoint());
            else SetReleaseTabStop(widget);
            return true;
        }
        if (mouse.button() != Qt::LeftButton) return false;
        if (&widget == frame_->StatePane) {
            StatePaneClick();
            return true;
        }
        if (widget.property(kBoxClientClickProperty).toBool()) {
            ClientCommand(widget.property("stateId").toBool());
            return true;
        }
        if (!isBox) return false;
        if (kind == BoxKind::Empty || kind == BoxKind::DueDates || kind == BoxKind::Omb || kind == BoxKind::PayerTin)
            return true;
        // A click anywhere in a box focuses its editor.
        for (QWidget* editor : BoxEditors(widget)) {
            if (!editor->isVisible() || !editor->isEnabled()) continue;
            editor->setFocus(Qt::MouseFocusReason);
            if (editor->hasFocus()) break;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // A locality box opens its state's list of locality codes.
        if (const LocalityHint* own = LocalityHintOf(widget); own != nullptr && !own->codeList.empty()) {
            services_.Desktop.launcher.OpenUrl(shell::WebPageAddress(own->codeList));
            return true;
        }
        // The form's own double click on a box's editor.
        if (form_.hooks != nullptr)
            for (const Box& box : form_.boxes) {
                const QWidget* editor = box.field.empty() ? nullptr : EditorOf(box.field);
                if (editor == nullptr ||
                    (editor != &widget && !editor->isAncestorOf(&widget) && editor->parentWidget() != &widget))
                    continue;
                if (form_.hooks->BoxDoubleClicked(FormCommandContext{*returns_, form_, services_, &busy_.Importing},
                                                  box.field)) {
                    UpdateNavButtons();
                    return true;
                }
                break;
            }
        // A double click on the ZIP edit or its box: Tools > "Lookup a Zip Code".
        if (&widget == EditorOf("Zip") || (isBox && widget.objectName() == QStringLiteral("bxZip"))) {
            if (menus_ != nullptr)
                for (QAction* item : menus_->ToolItems)
                    if (item->objectName() == QStringLiteral("muMainToolsAddressVerification")) item->trigger();
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (isBox && widget.findChild<QWidget*>(QStringLiteral("cbTINType")) != nullptr)
            if (QWidget* combo = EditorOf("TINType"); combo != nullptr && combo->isEnabled() && combo->isVisible())
                combo->setFocus(Qt::MouseFocusReason);
        return false;
    case QEvent::Enter:
        // The payer-state combos tell the state's ID number.
        for (const StateLineColumns& line : StateLineColumnsOf(form_)) {
            if (line.state.empty() || line.payerStateId.empty()) continue;
            if (widget.objectName() != platform::ui::ToQString("cb" + std::string(line.state))) continue;
            std::string hint;
            const platform::TDataSet& returns = *returns_;
            if (returns.Active())
                if (const platform::TField* id = returns.FindField(line.payerStateId)) {
                    const std::string number = platform::TrimStr(id->AsString());
                    if (!number.empty()) hint = std::string(kFrameStateIdHint) + number;
                }
            shell::SetHint(widget, hint);
        }
        // A locality box tells how its state's localities are written.
        if (IsLocalityBox(widget)) {
            const LocalityHint* own = LocalityHintOf(widget);
            shell::SetHint(widget, own != nullptr ? own->hint : std::string_view());
        }
        return false;
    case QEvent::FocusIn:
        if (const StateLines* lines = form_.frame.stateLines; lines != nullptr && !lines->localityTypeStatus.empty())
            for (const StateLineColumns& line : lines->columns)
                if (!line.localityType.empty() && &widget == EditorOf(line.localityType))
                    services_.MainWindow.ShowStatusMessage(std::string(lines->localityTypeStatus));
        return false;
    case QEvent::FocusOut:
        if (&widget == frame_->Memo) ShowClientHeader();
        if (const StateLines* lines = form_.frame.stateLines; lines != nullptr) {
            for (const StateLineColumns& line : lines->columns)
                if (!lines->localityTypeStatus.empty() && !line.localityType.empty() &&
                    &widget == EditorOf(line.localityType))
                    services_.MainWindow.ClearStatusMessage();
            // The last line's state left empty sends the focus on, once the
            // combo has written what it holds.
            const std::string_view lastState =
                lines->columns.empty() ? std::string_view() : lines->columns.back().state;
            if (!lines->emptyLastStateFocus.empty() && !lastState.empty() && &widget == EditorOf(lastState) &&
                EntryEditingReturn())
                QMetaObject::invokeMethod(
                    this,
                    platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                                 [this, lastState, next = lines->emptyLastStateFocus] {
                                                     if (destroyed_ || !EntryEditingReturn()) return;
                                                     if (!BoxesFieldText(*returns_, lastState).empty()) return;
                                                     if (QWidget* editor = EditorOf(next)) editor->setFocus();
                                                 }),
                    Qt::QueuedConnection);
        }
        // The form's own step on leaving a box of the return being typed,
        // once the editor has written what it holds.
        if (form_.hooks != nullptr && EntryEditingReturn())
            for (const Box& box : form_.boxes) {
                const QWidget* editor = box.field.empty() ? nullptr : EditorOf(box.field);
                if (editor == nullptr ||
                    (editor != &widget && !editor->isAncestorOf(&widget) && editor->parentWidget() != &widget))
                    continue;
                const std::string_view field = box.field;
                QMetaObject::invokeMethod(
                    this,
                    platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                                 [this, field] {
                                                     if (!destroyed_ && EntryEditingReturn())
                                                         form_.hooks->BoxLeft(FormCommandContext{*returns_, form_,
                                                                                                 services_,
                                                                                                 &busy_.Importing},
                                                                              field);
                                                 }),
                    Qt::QueuedConnection);
                break;
            }
        return false;
    case QEvent::KeyPress:
        if (auto* line = qobject_cast<QLineEdit*>(&widget); line != nullptr && !isBox && line->parentWidget() != nullptr &&
                                                             IsFormBox(*line->parentWidget()))
            if (BoxesFullLineKey(*line, static_cast<QKeyEvent&>(event), [this, line] {
                    // A beep, and the word beside the box: nothing runs
                    // meanwhile that could show the box's column again.
                    services_.Desktop.dialogs.Beep(platform::ui::DialogBeep::Default);
                    const std::string caption = BoxCaption(*line->parentWidget());
                    QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())),
                                       platform::ui::ToQString((caption.empty() ? std::string("The box")
                                                                                : "Box \"" + caption + "\"") +
                                                               " is full: it takes no more characters."),
                                       line);
                }))
                return true;
        // F1 in a box opens the help topic of its box, where it has one; in
        // a box captioned "(F1 for List)" it drops the box's choices down.
        if (static_cast<QKeyEvent&>(event).key() == Qt::Key_F1 && static_cast<QKeyEvent&>(event).modifiers() == Qt::NoModifier) {
            if (auto* choices = widget.findChild<QCompleter*>(QString(), Qt::FindDirectChildrenOnly);
                choices != nullptr && widget.property(kBoxChoicesOnF1Property).toBool()) {
                ShowBoxChoices(*choices);
                return true;
            }
            for (const QWidget* at = &widget; at != nullptr && at != this; at = at->parentWidget())
                if (const int topic = at->property(kBoxHelpProperty).toInt(); topic > 0) {
                    services_.MainWindow.ShowHelpContext(topic);
                    return true;
                }
            return false;
        }
        if (auto* choices = widget.findChild<QCompleter*>(QString(), Qt::FindDirectChildrenOnly);
            choices != nullptr && ChoicesKey(static_cast<QKeyEvent&>(event))) {
            ShowBoxChoices(*choices);
            return true;
        }
        if (static_cast<QKeyEvent&>(event).key() == Qt::Key_F6 &&
            (&widget == EditorOf("City") ||
             (form_.secondAddress != nullptr && &widget == EditorOf(form_.secondAddress->city)))) {
            // F6 in a city edit: domestic and foreign trade places.
            platform::TDataSet& returns = *returns_;
            if (returns.State() == platform::dsBrowse) returns.Edit();
            platform::TField& foreign = returns.FieldByName("Foreign");
            foreign.SetAsBoolean(!foreign.AsBoolean());
            if (auto* city = qobject_cast<QLineEdit*>(&widget)) city->selectAll();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TTaxChild::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return QWidget::eventFilter(watched, event);
    bool handled = false;
    platform::ui::RunGuarded(services_.Desktop.dialogs, [&] { handled = BoxEvent(*widget, *event); });
    return handled || QWidget::eventFilter(watched, event);
}

} // namespace formkit
