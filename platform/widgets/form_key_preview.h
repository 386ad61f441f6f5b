// FormKeyPreview: a form's "key preview". While it lives, every key press
// aimed at the focused control of the form goes first through
// HandleFormKeyPress (form_widget_routines.h) with the form's current
// EnterIsTab and AutoReturn preferences; a key that HandleFormKeyPress
// turns into QChar(0) never reaches the control. Keys without a character
// (arrows, function keys) pass untouched.
//
// It watches the form's own widget tree only (never the whole
// application, so open forms do not see each other's events): its filter
// is installed on the form and on each of its descendants, and a child
// added to any of them later (ChildAdded, ChildPolished) gets it too,
// with the child's own descendants. A control moved out of the form keeps
// the filter but is no longer previewed.
//
// User-interface thread only; a QApplication must exist. The form may be
// destroyed before the preview.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::ui {

class FormKeyPreview : public QObject {
public:
    // `enterIsTab` and `autoReturn` are asked at each key press, so that a
    // change of the preferences takes effect at once.
    FormKeyPreview(QWidget* form, std::function<bool()> enterIsTab, std::function<bool()> autoReturn);
    ~FormKeyPreview() override;
    FormKeyPreview(const FormKeyPreview&) = delete;
    FormKeyPreview& operator=(const FormKeyPreview&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Installs the filter on `widget` and every widget below it.
    void Watch(QWidget& widget);

    QPointer<QWidget> form_;
    std::function<bool()> enterIsTab_;
    std::function<bool()> autoReturn_;
};

} // namespace platform::ui
