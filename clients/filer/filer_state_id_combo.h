// FilerStateIdCombo: the "State" box of the filer edit window's State ID
// page. Its text is a state code the user types (at most two characters,
// letters made capitals) or picks from its drop-down list, which shows the
// state list's codes and names, 13 rows at a time. The box is bound to no
// data set: the page reads its text to find or add the filer's row of that
// state. It tells its owner when its list opens and closes.
//
// Also the one rule of the page's typed texts: letters become capitals and
// the length is limited (SetUpperCaseInput).
//
// Qt's user-interface thread only.
#pragma once

#include <QComboBox>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class QLineEdit;
class QStandardItemModel;

namespace platform {
class TDataSet;
} // namespace platform

namespace clients {

// Makes the letters typed into `edit` capitals and takes at most
// `maxLength` characters.
void SetUpperCaseInput(QLineEdit& edit, int maxLength);

class FilerStateIdCombo final : public QComboBox {
public:
    // Rows the open list shows at once.
    static constexpr int kListRows = 13;

    explicit FilerStateIdCombo(QWidget* parent = nullptr);

    // Reads the codes ("Id") and names ("Name") of `states`, leaving it on
    // the record it was on; an empty list when it is null or closed. The
    // typed text stays. The data set's errors pass on (the list is then
    // empty).
    void ReadStates(platform::TDataSet* states);
    // The name the list gives `state`; "" for a code it does not hold.
    std::string StateName(std::string_view state) const;
    // The text as typed (or picked), Windows-1252.
    std::string Text() const;
    // Sets the text; an empty one empties the box.
    void SetText(std::string_view text);

    // The list opened / closed (after it did).
    std::function<void()> OnListOpened;
    std::function<void()> OnListClosed;

    void showPopup() override;
    void hidePopup() override;

private:
    QStandardItemModel* states_ = nullptr;
    std::map<std::string, std::string> names_;
};

} // namespace clients
