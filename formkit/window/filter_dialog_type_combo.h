// PopupReportingComboBox: a drop-down list that tells its owner when its
// list opens and closes (the filter dialog shows the type list's hint as a
// tray message while the list is open). Qt's user-interface thread only.
#pragma once

#include <QComboBox>

#include <functional>
#include <utility>

namespace formkit {

class PopupReportingComboBox : public QComboBox {
public:
    explicit PopupReportingComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    // Called with true when the list opens, false when it closes.
    void SetPopupReport(std::function<void(bool)> report) { report_ = std::move(report); }

    void showPopup() override {
        if (report_) report_(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (report_) report_(false);
    }

private:
    std::function<void(bool)> report_;
};

} // namespace formkit
