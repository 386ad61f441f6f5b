// The editors a form box holds beyond the plain data-aware controls of
// platform/widgets: the name edit that capitalises words while typing, the
// state combo (a two-letter code chosen from a look-up table such as States
// or CFSPPS, which refuses a code that is not in the table), the read-only
// label on a (calculated) column, the date edit with its calendar picker
// and latest date, and the number edit of whole or decimal numbers within
// bounds.
//
// Each borrows its data source and list data set; both must outlive the
// editor or be unbound first. Qt's user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/db_date_edit.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/field_data_link.h"

#include <QComboBox>
#include <QLabel>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCalendarWidget;
class QStandardItemModel;

namespace formkit {

// The name of the dynamic property that asks a TBoxNameEdit to capitalise
// the first letter of each word typed (the window sets it after
// PrefCapitalizeFirst).
inline constexpr const char* kCapitalizeFirstProperty = "capitalizeFirst";
// Set on a name edit that capitalises each word whatever the preference,
// words parting at blanks and at . , ; : [ ] ( ).
inline constexpr const char* kCapitalizeWordsProperty = "capitalizeWords";

// A data-aware edit that, while its kCapitalizeFirstProperty is true, turns
// a lower-case letter typed at the start of the text or after a blank into
// upper case. Other keys go to TDBEdit unchanged.
class TBoxNameEdit : public platform::ui::TDBEdit {
public:
    explicit TBoxNameEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A state combo: an upper-case edit of at most the column's size (two
// characters for a state code) over a string column, without drop-down
// button unless ShowDropDownButton; a double click drops the list (code and name of each row of the
// list data set) down, and picking a row writes its code; an empty list
// runs EmptyList instead when it is set. The typed code is written when the combo loses the
// focus, on UpdateRecord and before a post; an empty text clears the
// column. A code that is not in the list is refused unless Quiet answers
// true: a beep, the combo takes the focus, its text is emptied, the list
// drops down, and EAbort ends the action that wrote it (the post, the move
// of the focus).
class TStateCombo : public QComboBox {
public:
    explicit TStateCombo(QWidget* parent = nullptr);
    ~TStateCombo() override;
    TStateCombo(const TStateCombo&) = delete;
    TStateCombo& operator=(const TStateCombo&) = delete;

    platform::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(platform::TDataSource* source);
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    platform::TField* Field() const noexcept { return link_.Field(); }

    // The list: the rows of `list` (any open data set with the columns
    // `codeColumn` and `nameColumn`); read again whenever it opens, closes
    // or changes. nullptr: no list (every code is refused).
    void SetList(platform::TDataSet* list, std::string_view codeColumn = "Id", std::string_view nameColumn = "Name");
    // The codes of the list, in its order.
    const std::vector<std::string>& Codes() const noexcept { return codes_; }
    // Whether `code` is in the list (without regard to case).
    bool InList(std::string_view code) const;

    // The text shown (upper case).
    std::string Text() const;
    // Writes a changed text into the column (see the class comment).
    void UpdateRecord() { link_.UpdateRecord(); }

    // True while the window imports, prints, searches or updates
    // indicators: a code not in the list is then taken as it is.
    std::function<bool()> Quiet;
    // The refusal's beep; empty: the system's.
    std::function<void()> Beep;
    // Runs instead of dropping an empty list down (the window that fills
    // the list); empty: the empty list drops down.
    std::function<void()> EmptyList;
    // Drops the list down, or runs EmptyList when the list is empty.
    void showPopup() override;
    // Whether a double-click in the box drops the list (else only the
    // button does).
    bool DoubleClickDrops = true;
    // Shows the drop-down button at the box's right edge, from which alone
    // the list then drops (a double-click no longer does).
    void ShowDropDownButton();
    // Errors that start in the combo's own event handlers; see
    // HandleControlError.
    std::function<void()> OnError;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class ListLink;

    void ReadList();
    void ShowField();
    void WriteField();
    void Pick(int index);
    [[noreturn]] void Refuse();

    platform::ui::TFieldDataLink link_;
    platform::TDataSource listSource_;
    std::unique_ptr<ListLink> listLink_;
    QStandardItemModel* model_ = nullptr;
    std::vector<std::string> codes_;
    std::string codeColumn_ = "Id";
    std::string nameColumn_ = "Name";
    bool showing_ = false;
    bool reading_ = false;
};

// A read-only label on the column `field` of a data source: the column's
// display text, empty while the data set is closed or has no such column
// (a calculated column the data set does not define yet shows nothing).
class TDBFieldLabel : public QLabel {
public:
    explicit TDBFieldLabel(QWidget* parent = nullptr);
    ~TDBFieldLabel() override;
    TDBFieldLabel(const TDBFieldLabel&) = delete;
    TDBFieldLabel& operator=(const TDBFieldLabel&) = delete;

    void SetDataSource(platform::TDataSource* source);
    void SetDataField(std::string_view name);
    const std::string& DataField() const noexcept { return field_; }
    // Shows the column again.
    void ShowField();

private:
    class Link;

    std::unique_ptr<Link> link_;
    std::string field_;
};

// A date edit ("MM/DD/YYYY", TDBDateEdit) that shows the zero date as
// nothing, refuses a date after its latest one (EConvertError "Date %s
// exceeds maximum %s"), and carries a picker button: a click opens a
// calendar (object name "calendar") from January 1 of the first year to
// the latest date, and the day picked (clicked, or Enter) is written into
// the column, the data set put into edit state first.
class TBoxDateEdit : public platform::ui::TDBDateEdit {
public:
    explicit TBoxDateEdit(QWidget* parent = nullptr);

    // The first year of the calendar; the latest date (0: none).
    void SetRange(int firstYear, platform::TDateTime latest);
    platform::TDateTime Latest() const noexcept { return latest_; }
    // Opens the calendar under the edit (what the picker button does).
    void ShowPicker();
    // The open calendar, else nullptr.
    QCalendarWidget* Picker() const noexcept { return picker_; }
    // A two-digit year typed is read in the 100 years from `epoch` (1950:
    // 50 to 99 are 1950 to 1999, 00 to 49 are 2000 to 2049); 0: in the
    // program's window around the current year.
    void SetYearEpoch(int epoch) noexcept { yearEpoch_ = epoch; }
    // The last year the calendar offers while no latest date is set (a
    // date typed may be later); 0: no limit.
    void SetPickerLastYear(int year) noexcept { pickerLastYear_ = year; }

protected:
    std::string FieldText(const platform::TField& field, bool display) const override;
    void StoreText(platform::TField& field, std::string_view text) const override;

private:
    void Pick(platform::TDateTime date);

    int firstYear_ = 1900;
    int yearEpoch_ = 0;
    platform::TDateTime latest_ = 0;
    QCalendarWidget* picker_ = nullptr;
    int pickerLastYear_ = 0;
};

// A number edit: right-aligned, takes digits (and with decimals a point
// and a sign) only, and refuses a value outside [low, high] when the
// bounds are not both 0 (NumberWithin of box_value_rules.h; EConvertError
// "Value must be between %d and %d").
class TBoxNumberEdit : public platform::ui::TDBEdit {
public:
    explicit TBoxNumberEdit(QWidget* parent = nullptr);

    // `decimals` 0: whole numbers.
    void SetNumber(int32_t low, int32_t high, int decimals);
    // At most `length` characters typed; 0: no limit beyond the column's.
    void SetMaxCharacters(int length);

protected:
    void StoreText(platform::TField& field, std::string_view text) const override;
    int MaxTextLength(const platform::TField* field) const override;

private:
    int maxCharacters_ = 0;
    int32_t low_ = 0;
    int32_t high_ = 0;
    int decimals_ = 0;
};

// An amount edit: right-aligned; what is typed into a zero amount the
// user has not changed yet replaces it, wherever the caret stands (a click
// into a focused box leaves it before the "0"). A text that is no amount
// is refused when it is written (EConvertError naming the box, `boxName`,
// and saying an amount is expected); refused as the focus leaves, the box
// shows its last good value again and takes the focus back once the
// refusal is shown.
class TBoxAmountEdit : public platform::ui::TDBEdit {
public:
    explicit TBoxAmountEdit(std::string_view boxName, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void StoreText(platform::TField& field, std::string_view text) const override;

private:
    std::string boxName_;
    // Set by a refused write, which StoreText reports as its error.
    mutable bool refused_ = false;
};

// An upper-case code edit that takes only the codes of its list: a key
// that leads to none of them is refused as it is typed, and a text that
// stops short of one (a code's first letter alone) is refused when it is
// written (EConvertError naming it; CodeListTakes of box_value_rules.h,
// the rule the imports meet too). An empty text clears the column.
class TBoxCodeListEdit : public platform::ui::TDBEdit {
public:
    explicit TBoxCodeListEdit(std::span<const std::string_view> codes, QWidget* parent = nullptr);

protected:
    void StoreText(platform::TField& field, std::string_view text) const override;

private:
    std::span<const std::string_view> codes_;
};

// An edit typed through a picture mask (Qt's input-mask letters) that
// refuses, when it is written, a text that does not fill the mask
// (MaskTakes of box_value_rules.h, the rule the imports meet too;
// EConvertError naming it); an empty text clears the column. What is typed
// into an empty box starts at its first blank wherever the caret stood (a
// caret left after the blanks takes no character).
class TBoxMaskedEdit : public platform::ui::TDBEdit {
public:
    explicit TBoxMaskedEdit(QWidget* parent = nullptr);

protected:
    void StoreText(platform::TField& field, std::string_view text) const override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace formkit
