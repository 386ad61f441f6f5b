// ReportFilterDialog: the filter a form asks for before its control report
// (FormReports::controlReportFilter): per date range two date pickers,
// each with its own box (an unticked picker sets no bound), starting at
// January 1 and December 31 of the program's tax year; the code list
// ("All ..." first, then the form's codes); the box that keeps the report
// to the person of the current return, enabled only when that return has a
// TIN. OK refuses a range whose to date comes before its from date
// ("Invalid date range", both pickers yellow, the from picker focused) and
// stays open. The choices become a ReportFilter (report_filter.h).
//
// Object names: cbWinnerName (the person box), per range n (from 1)
// dowFrom<n>, dowTo<n> and their boxes chFrom<n>, chTo<n>; cbType, btOK,
// btCancel, bHelp.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/reports/report_filter.h"
#include "platform/ui/dialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace formkit {

class ReportFilterDialog : public QDialog {
public:
    // `form` and `dialogs` (the refusal's box) outlive the dialog; `help`
    // opens a help topic (may be empty).
    ReportFilterDialog(const ReportFilterForm& form, platform::ui::Dialogs& dialogs,
                       std::function<void(int)> help = {}, QWidget* parent = nullptr);
    ~ReportFilterDialog() override;
    ReportFilterDialog(const ReportFilterDialog&) = delete;
    ReportFilterDialog& operator=(const ReportFilterDialog&) = delete;

    // The person of the current return: the box shows `name`, unticked, and
    // is enabled (hint "TIN: " + TIN) only for a TIN that is not blank.
    void SetPerson(std::string_view name, std::string_view tin);

    platform::ui::DialogResult ShowModal();
    // What the controls hold now.
    ReportFilterChoices Choices() const;

private:
    void Accept();

    struct Range {
        QCheckBox* fromBox = nullptr;
        QDateEdit* from = nullptr;
        QCheckBox* toBox = nullptr;
        QDateEdit* to = nullptr;
    };
    const ReportFilterForm& form_;
    platform::ui::Dialogs& dialogs_;
    std::vector<Range> ranges_;
    QCheckBox* person_ = nullptr;
    QComboBox* type_ = nullptr;
    std::string tin_;
};

} // namespace formkit
