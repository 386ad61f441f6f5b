// User Information: the two groups of panes and the message-timer bracket.
#include "formkit/window/user_info_dialog.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/status_pane.h"
#include "platform/datetime/date_time_text.h"
#include "platform/widgets/qt_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace formkit {

// Builds a modal dialog with two groups of two panes and fills them through four setters that
// share one rule: while recordState_ is dsInsert a pane gets kNotYetPosted instead of the value
// passed. The text is settled when a setter runs, so a state set afterwards leaves panes already
// filled as they are. Showing the dialog stops the main window's message timer and hiding it
// starts the timer again.
TfmUserInfo::TfmUserInfo(datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("fmUserInfo"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);

    // Every widget below is owned by the dialog.
    auto* created = new QGroupBox(QStringLiteral(" Created by "), this);
    created->setObjectName(QStringLiteral("gbCreated"));
    gsCreateUser_ = MakeStatusPane(created, QStringLiteral("gsCreateUser"), "User who created the selected form|");
    gsCreateDate_ = MakeStatusPane(created, QStringLiteral("gsCreateDate"), "Creation date|");
    auto* createdLayout = new QVBoxLayout(created);
    createdLayout->addWidget(gsCreateUser_);
    createdLayout->addWidget(gsCreateDate_);

    auto* updated = new QGroupBox(QStringLiteral(" Updated by "), this);
    updated->setObjectName(QStringLiteral("gbUpdated"));
    gsUpdateUser_ =
        MakeStatusPane(updated, QStringLiteral("gsUpdateUser"), "User who last updated the selected form|");
    gsUpdateDate_ = MakeStatusPane(updated, QStringLiteral("gsUpdateDate"), "Date last updated|");
    auto* updatedLayout = new QVBoxLayout(updated);
    updatedLayout->addWidget(gsUpdateUser_);
    updatedLayout->addWidget(gsUpdateDate_);

    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->setDefault(true);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBtn_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(created);
    layout->addWidget(updated);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized by hand; a longer name
    // in a pane widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmUserInfo::~TfmUserInfo() = default;

void TfmUserInfo::ShowUser(QLabel& pane, std::string_view user) const {
    pane.setText(platform::ui::ToQString(recordState_ == platform::dsInsert ? kNotYetPosted : user));
}

// FormatDateTime runs only outside dsInsert, so the date passed for an unposted return is never
// formatted.
void TfmUserInfo::ShowDate(QLabel& pane, platform::TDateTime date) const {
    pane.setText(platform::ui::ToQString(recordState_ == platform::dsInsert ? std::string(kNotYetPosted)
                                                                            : platform::FormatDateTime(kDateFormat, date)));
}

void TfmUserInfo::SetCreateUser(std::string_view user) { ShowUser(*gsCreateUser_, user); }
void TfmUserInfo::SetCreateDate(platform::TDateTime date) { ShowDate(*gsCreateDate_, date); }
void TfmUserInfo::SetUpdateUser(std::string_view user) { ShowUser(*gsUpdateUser_, user); }
void TfmUserInfo::SetUpdateDate(platform::TDateTime date) { ShowDate(*gsUpdateDate_, date); }

void TfmUserInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored. They
    // do not open the dialog, so the timer is left alone.
    if (event->spontaneous()) return;
    mainWindow_.StopMessageTimer();
    raise();
    activateWindow();
}

void TfmUserInfo::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Without this test, minimising the open dialog would start the timer while the dialog is
    // still in use.
    if (event->spontaneous()) return;
    // Restarting here rather than on OK covers Esc and the close box too, since each of them hides
    // the dialog.
    mainWindow_.StartMessageTimer();
}

} // namespace formkit
