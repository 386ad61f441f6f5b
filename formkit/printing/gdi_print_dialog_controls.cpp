// The controls of the GDI print dialog (see gdi_print_dialog.h), made once
// with the dialog: the printer and client groups on top, the copy boxes of
// " Designated Forms ", the message line, and the meter and buttons at the
// foot; the popup of the overlay display; the connections of every
// control. Each control carries its published name as its object name.
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/keep_place.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QColor>
#include <QCursor>
#include <QCheckBox>
#include <QDial>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <string_view>

namespace formkit {

using platform::ui::Named;

namespace {

// The object names of the copy boxes, in the order of GdiBox.
constexpr std::array<std::string_view, kGdiBoxCount> kGpcBoxNames{
    "chA", "chB", "chBInstructions", "chC", "chCInstructions", "chD",
    "ch1", "ch2", "ch2Instructions", "ch4", "chPressureSeal", "chSummary",
};

// The width the printer and client name labels shorten their text to.
constexpr int kGpcNameWidth = 230;

// The parent owns the label and deletes it; the pointers the dialog keeps are for access only.
QLabel* GpcLabel(QWidget* parent, std::string_view name, std::string_view text = {}) {
    return Named(new QLabel(platform::ui::ToQString(text), parent), name);
}

// An ampersand in the caption makes the next letter a shortcut, so "&Mark as printed" answers to
// Alt+M.
QCheckBox* GpcBox(QWidget* parent, std::string_view name, std::string_view caption) {
    return Named(new QCheckBox(platform::ui::ToQString(caption), parent), name);
}

// The red arrow that points at the message line.
QPixmap GpcRedArrow() {
    // The shaft covers x from 1 to 13 and the head starts at 12, so they overlap by one pixel and
    // show no seam. Both are centred on y = 8, the middle of the 16 pixel height.
    QPixmap pixmap(24, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::red));
    painter.drawRect(QRectF(1, 5, 12, 6));
    painter.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(23, 8), QPointF(12, 15)}));
    return pixmap;
}

} // namespace

// The frame number wraps at six, so a caller can simply keep counting: frame 6 draws the same
// image as frame 0. It should not be negative, as frame -1 would give a span of zero and no red at
// all.
QPixmap gdi_internal::AnimationFrameImage(int frame) {
    // A clock face whose hand turns a sixth of a circle per frame.
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels until it is filled, and the corners outside the circle
    // are never painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and centred on the edge of the ellipse, so the outline reaches from 1 to
    // 31 and is not cut off by the 32 pixel image.
    painter.setPen(QPen(QColor(0, 0, 0x80), 2));
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setBrush(QColor(Qt::red));
    painter.setPen(Qt::NoPen);
    // drawPie counts in sixteenths of a degree from three o'clock, and negative spans run
    // clockwise. The start, 90 * 16 = 1440, is twelve o'clock; frame 0 spans -960, or 60 degrees,
    // and frame 5 spans -5760, the full circle.
    painter.drawPie(QRectF(5, 5, 22, 22), 90 * 16, -(frame % 6 + 1) * 60 * 16);
    return pixmap;
}

// This must run once per dialog, since the first layout made with this as parent becomes the
// dialog's layout and Qt refuses a second. The controls are all made before the connections at the
// end, which use their pointers. Texts and states set here are starting values, many of which
// ApplySetup replaces for the form.
void TGDIDlg::BuildControls() {
    using gdi_internal::SetRedText;
    auto* outer = new QVBoxLayout(this);

    // " Target Printer " and " Client Information ".
    auto* top = new QHBoxLayout;
    gbPrinter_ = Named(new QGroupBox(platform::ui::ToQString(kPrinterGroupCaption), this), "gbPrinter");
    auto* printer = new QGridLayout(gbPrinter_);
    lbPrinter_ = GpcLabel(gbPrinter_, "lbPrinter", "Printer");
    lbPrinter_->setMinimumWidth(kGpcNameWidth);
    lbServer_ = GpcLabel(gbPrinter_, "lbServer");
    lbPort_ = GpcLabel(gbPrinter_, "lbPort");
    lbLocation_ = GpcLabel(gbPrinter_, "lbLocation");
    // The literal is split because two question marks followed by a closing parenthesis form a
    // trigraph, which a compiler honouring trigraphs would turn into a square bracket.
    lbVReg_ = GpcLabel(gbPrinter_, "lbVReg", "(?" "?)");
    SetRedText(*lbVReg_, true);
    shell::SetHint(*lbVReg_, "Vertical registration to be used with preprinted forms|");
    lbNewJobPerPage_ = GpcLabel(gbPrinter_, "lbNewJobPerPage", "NOT BATCHED");
    SetRedText(*lbNewJobPerPage_, true);
    shell::SetHint(*lbNewJobPerPage_, "Indicates the number of pages comprising a single batch.");
    lbClipping_ = GpcLabel(gbPrinter_, "lbClipping", " (NO CLIPPING)");
    SetRedText(*lbClipping_, true);
    shell::SetHint(*lbClipping_, "Clipped data will be best fit to form.");
    knob_ = Named(new QDial(gbPrinter_), "RotaryKnob");
    // The range goes before the value, because QDial clamps a value to the range in force.
    knob_->setRange(kKnobMinimum, kKnobMaximum);
    // Set while valueChanged is still unconnected; the handler connected below would overwrite the
    // delay label and clear the knob's hint before the user had seen it.
    knob_->setValue(kKnobMinimum);
    knob_->setNotchesVisible(true);
    knob_->setFixedSize(48, 48);
    shell::SetHint(*knob_, kKnobHint);
    lbTimeDelay_ = GpcLabel(gbPrinter_, "lbTimeDelay", "10");
    lbSeconds_ = GpcLabel(gbPrinter_, "lbSeconds", "Sec");
    auto* delay = new QHBoxLayout;
    delay->addWidget(lbTimeDelay_);
    delay->addWidget(lbSeconds_);
    // The grid has three columns: the names and addresses share the first two, and the third holds
    // the registration label, the knob across two rows and the delay below it.
    printer->addWidget(lbPrinter_, 0, 0, 1, 2);
    printer->addWidget(lbVReg_, 0, 2);
    printer->addWidget(lbServer_, 1, 0);
    printer->addWidget(lbPort_, 1, 1);
    printer->addWidget(lbLocation_, 2, 0, 1, 2);
    printer->addWidget(lbNewJobPerPage_, 3, 0);
    printer->addWidget(lbClipping_, 3, 1);
    printer->addWidget(knob_, 1, 2, 2, 1, Qt::AlignCenter);
    printer->addLayout(delay, 3, 2, Qt::AlignCenter);
    top->addWidget(gbPrinter_, 1);

    gbClient_ = Named(new QGroupBox(platform::ui::ToQString(kClientGroupCaption), this), "gbClient");
    auto* client = new QGridLayout(gbClient_);
    lbClientID_ = GpcLabel(gbClient_, "lbClientID");
    lbClientName_ = GpcLabel(gbClient_, "lbClientName");
    lbClientName_->setMinimumWidth(kGpcNameWidth);
    lbContact_ = GpcLabel(gbClient_, "lbContact");
    lbTelephone_ = GpcLabel(gbClient_, "lbTelephone");
    image1_ = GpcLabel(gbClient_, "Image1");
    // The size matches the 32 by 32 images that AnimationFrameImage draws.
    image1_->setFixedSize(32, 32);
    image1_->hide();
    lbTimeOut_ = GpcLabel(gbClient_, "lbTimeOut", "10 Sec");
    lbTimeOut_->hide();
    client->addWidget(lbClientID_, 0, 0);
    client->addWidget(lbClientName_, 1, 0);
    client->addWidget(lbContact_, 2, 0);
    client->addWidget(lbTelephone_, 3, 0);
    client->addWidget(image1_, 0, 1, 2, 1, Qt::AlignCenter);
    client->addWidget(lbTimeOut_, 2, 1, Qt::AlignCenter);
    // Both groups are added with stretch 1, so extra width is shared equally between printer and
    // client.
    top->addWidget(gbClient_, 1);
    outer->addLayout(top);

    // " Designated Forms ".
    gbForms_ = Named(new QGroupBox(platform::ui::ToQString(kFormsGroupCaption), this), "gbForms");
    auto* forms = new QGridLayout(gbForms_);
    // The index serves as GdiBox value, as position in boxes_ and as position in kGpcBoxNames, so
    // a new enum value needs its name at the same place in that array.
    for (size_t i = 0; i < kGdiBoxCount; ++i) {
        const auto box = static_cast<GdiBox>(i);
        std::string_view caption = "Copy";
        if (box == GdiBox::BInstructions || box == GdiBox::CInstructions || box == GdiBox::TwoInstructions)
            caption = kGdiInstructionsCaption;
        boxes_[i] = GpcBox(gbForms_, kGpcBoxNames[i], caption);
        // Entering a box with the mouse reaches eventFilter this way, which shows the distinct PDF
        // message.
        boxes_[i]->installEventFilter(this);
    }
    QCheckBox& chA = Box(GdiBox::A);
    SetRedText(chA, true);
    SetRedText(Box(GdiBox::Summary), true);
    Box(GdiBox::PressureSeal).setText(QStringLiteral("Pressure Seal"));
    // Hidden until a setup makes it visible; BoxClick tests isHidden before it lets the seal
    // exclude other boxes.
    Box(GdiBox::PressureSeal).hide();
    chIRSCopy_ = GpcBox(gbForms_, "chIRSCopy", "Fed Copy A");
    SetRedText(*chIRSCopy_, true);
    // UpdateButtons enables this box once Copy A is checked, unless SSA approval or a struck out
    // font rules it out.
    chIRSCopy_->setEnabled(false);
    shell::SetHint(*chIRSCopy_, "Indicates preprinted Federal Copy A, when checked|");
    chIRSCopy_->installEventFilter(this);
    lbCopyARowOffset_ = GpcLabel(gbForms_, "lbCopyARowOffset", "0.00");
    shell::SetHint(*lbCopyARowOffset_, "Row offset for preprinted forms|");
    lbCopyAColOffset_ = GpcLabel(gbForms_, "lbCopyAColOffset", "0.00");
    shell::SetHint(*lbCopyAColOffset_, "Column offset for preprinted forms|");
    lb4upformat_ = GpcLabel(gbForms_, "lb4upformat");
    chInfoCopy_ = GpcBox(gbForms_, "chInfoCopy", "Info Copy");
    // The box belongs to the summary: BoxClick enables it when the summary is checked and disables
    // it when the summary is not.
    chInfoCopy_->setEnabled(false);
    shell::SetHint(*chInfoCopy_,
                   "Prints an Information Copy for your records, when checked.~(Do NOT file this copy with IRS)|");
    chSequence_ = GpcBox(gbForms_, "chSequence", "Include ID #");
    lbSummaryRowOffset_ = GpcLabel(gbForms_, "lbSummaryRowOffset", "0.00");
    shell::SetHint(*lbSummaryRowOffset_, "Row offset for preprinted transmittals|");
    lbSummaryColOffset_ = GpcLabel(gbForms_, "lbSummaryColOffset", "0.00");
    shell::SetHint(*lbSummaryColOffset_, "Column offset for preprinted transmittals|");
    chMarkPrinted_ = GpcBox(gbForms_, "chMarkPrinted", "&Mark as printed");
    chMarkPrinted_->setEnabled(false);
    chApproved_ = GpcBox(gbForms_, "chApproved", "SSA Approved");
    chApproved_->setEnabled(false);
    chSuppressTIN_ = GpcBox(gbForms_, "chSuppressTIN", "&Truncate Taxpayer ID Numbers");
    lbSingleRecord_ = GpcLabel(gbForms_, "lbSingleRecord", "[ SINGLE RECORD ]");
    SetRedText(*lbSingleRecord_, true);
    lbSingleRecord_->hide();

    // Column 0 holds the main box of a row, column 1 its companion, and columns 2 and 3 the row
    // and column offsets. A companion without offsets spans all three. To insert a row, add its
    // widgets with their own ++row; the rows below move down by themselves.
    int row = 0;
    forms->addWidget(&chA, row, 0);
    forms->addWidget(chIRSCopy_, row, 1);
    forms->addWidget(lbCopyARowOffset_, row, 2);
    forms->addWidget(lbCopyAColOffset_, row, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::B), row, 0);
    forms->addWidget(&Box(GdiBox::BInstructions), row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::C), row, 0);
    forms->addWidget(&Box(GdiBox::CInstructions), row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::D), row, 0);
    ++row;
    forms->addWidget(&Box(GdiBox::One), row, 0);
    ++row;
    forms->addWidget(&Box(GdiBox::Two), row, 0);
    forms->addWidget(&Box(GdiBox::TwoInstructions), row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::FourUp), row, 0);
    forms->addWidget(lb4upformat_, row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::PressureSeal), row, 0);
    forms->addWidget(chSequence_, row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(GdiBox::Summary), row, 0);
    forms->addWidget(chInfoCopy_, row, 1);
    forms->addWidget(lbSummaryRowOffset_, row, 2);
    forms->addWidget(lbSummaryColOffset_, row, 3);
    ++row;
    forms->addWidget(chMarkPrinted_, row, 0);
    forms->addWidget(chApproved_, row, 1, 1, 3);
    ++row;
    forms->addWidget(chSuppressTIN_, row, 0);
    forms->addWidget(lbSingleRecord_, row, 1, 1, 3);
    // The first column takes the surplus width, so the offsets stay at the right edge.
    forms->setColumnStretch(0, 1);
    outer->addWidget(gbForms_);

    // " Messages ".
    gbMessages_ = Named(new QGroupBox(platform::ui::ToQString(kMessagesGroupCaption), this), "gbMessages");
    auto* messages = new QHBoxLayout(gbMessages_);
    imRedArrow_ = GpcLabel(gbMessages_, "imRedArrow");
    imRedArrow_->setPixmap(GpcRedArrow());
    imRedArrow_->hide();
    lbMessage_ = GpcLabel(gbMessages_, "lbMessage");
    {
        // palette() gives a read-only reference, so a copy is changed and handed back; the other
        // colours stay as they were.
        QPalette palette = lbMessage_->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80)); // navy
        lbMessage_->setPalette(palette);
    }
    // Room for two lines is kept from the start, so a message that wraps onto a second line does
    // not push the buttons down.
    lbMessage_->setMinimumHeight(lbMessage_->fontMetrics().height() * 2);
    lbMessage_->setWordWrap(true);
    messages->addWidget(imRedArrow_);
    messages->addWidget(lbMessage_, 1);
    outer->addWidget(gbMessages_);

    // The meter and the buttons.
    auto* bottom = new QHBoxLayout;
    meter_ = Named(new QProgressBar(this), "Meter");
    // A range of 0 to 1 at value 0 draws an empty bar, whereas 0 to 0 would make Qt show its
    // moving busy indicator.
    meter_->setRange(0, 1);
    meter_->setValue(0);
    // An empty format draws no text, although the text is switched on in the next line; setting a
    // format later is enough to show one.
    meter_->setFormat(QString());
    meter_->setTextVisible(true);
    sbPrintOrder_ = Named(new QToolButton(this), "sbPrintOrder");
    sbPrintOrder_->setAutoRaise(true);
    bPrint_ = Named(new QPushButton(QStringLiteral("Print"), this), "bPrint");
    // Enter presses Print while it is enabled, unless another push button has the focus.
    bPrint_->setDefault(true);
    // Nothing is checked yet, so Print waits for UpdateButtons to find a copy or the summary
    // checked.
    bPrint_->setEnabled(false);
    bPrint_->installEventFilter(this);
    bCancel_ = Named(new QPushButton(QStringLiteral("Close"), this), "bCancel");
    bHelp_ = Named(new QPushButton(QStringLiteral("&Help"), this), "bHelp");
    bHelp_->setIcon(shell::MenuImage(kHelpImage));
    btNudge_ = Named(new QToolButton(this), "btNudge");
    btNudge_->setText(QStringLiteral("Nudge"));
    shell::SetHint(*btNudge_, "Nudge...|");
    bottom->addWidget(meter_, 1);
    bottom->addWidget(sbPrintOrder_);
    bottom->addWidget(bPrint_);
    bottom->addWidget(bCancel_);
    bottom->addWidget(bHelp_);
    bottom->addWidget(btNudge_);
    outer->addLayout(bottom);

    // The overlay display's popup and the timers.
    popup_ = new QMenu(this);
    // ShowOverlayPopup takes the first action of the menu and only changes its text, so this one
    // must exist and stay first.
    Named(popup_->addAction(QString()), "FileSpec");
    blinkTimer_ = Named(new QTimer(this), "BlinkTimer");
    // Only the interval is set; the timer does not tick until something starts it.
    blinkTimer_->setInterval(kBlinkIntervalMs);
    image1_->installEventFilter(this);

    // What shows and hides while the user clicks or a run goes on keeps its
    // room: no box moves under the pointer.
    for (QWidget* comesAndGoes : std::initializer_list<QWidget*>{
             chSequence_, lbSummaryRowOffset_, lbSummaryColOffset_, lbSingleRecord_, imRedArrow_, image1_, lbTimeOut_})
        platform::widgets::KeepPlaceWhenHidden(*comesAndGoes);

    // The commands.
    platform::ui::Dialogs& dialogs = services_.Dialogs;
    // The inner lambda accepts and drops whatever the signal passes, such as the bool of clicked,
    // so the handlers need no parameters. A handler that needs the signal's value cannot go
    // through here.
    const auto guarded = [&dialogs](auto handler) {
        return platform::ui::GuardedHandler(dialogs, [handler](auto&&...) { handler(); });
    };
    for (size_t i = 0; i < kGdiBoxCount; ++i) {
        // The lambdas below capture this copy by value, so each connection keeps its own box after
        // the loop has moved on.
        const auto box = static_cast<GdiBox>(i);
        // clicked fires for the user's action but not for setChecked. With toggled, the boxes that
        // BoxClick unchecks would each call it again.
        connect(boxes_[i], &QCheckBox::clicked, this, guarded([this, box] { BoxClick(box); }));
        // Without this policy Qt does not emit customContextMenuRequested, and a right click would
        // never reach ShowOverlayPopup.
        boxes_[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(boxes_[i], &QWidget::customContextMenuRequested, this,
                guarded([this, box] { ShowOverlayPopup(box); }));
    }
    connect(chIRSCopy_, &QCheckBox::clicked, this, guarded([this] { FedCopyAClick(); }));
    connect(chApproved_, &QCheckBox::clicked, this, guarded([this] { SsaApprovedClick(); }));
    connect(chMarkPrinted_, &QCheckBox::clicked, this, guarded([this] { MarkPrintedClick(); }));
    connect(bPrint_, &QPushButton::clicked, this, guarded([this] { PrintClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(bHelp_, &QPushButton::clicked, this, guarded([this] { HelpClick(); }));
    connect(btNudge_, &QToolButton::clicked, this, guarded([this] { NudgeClick(); }));
    connect(sbPrintOrder_, &QToolButton::clicked, this, guarded([this] { PrintOrderClick(); }));
    connect(blinkTimer_, &QTimer::timeout, this, guarded([this] { BlinkTick(); }));
    // A knob turned by the user (mouse, keys, wheel); SetKnobPosition
    // moves it without this signal.
    connect(knob_, &QDial::valueChanged, this, [this](int value) {
        knobPosition_ = value;
        lbTimeDelay_->setText(QString::number(value));
        shell::SetHint(*knob_, {}); // turning the knob puts its hint away
    });
}

// One popup serves all copy boxes, and its single entry gets the text of the box just clicked.
// Boxes without overlay text return early, so no empty menu opens.
void TGDIDlg::ShowOverlayPopup(GdiBox box) {
    const std::string text = OverlayDisplayText(box);
    if (text.empty()) return;
    QAction* fileSpec = popup_->actions().front();
    fileSpec->setText(platform::ui::ToQString(text));
    // The position sent with the signal is dropped by guarded, so the cursor is asked instead.
    // popup() returns at once and does not wait for the menu to close.
    popup_->popup(QCursor::pos());
}

} // namespace formkit
