// What the files of the filer window's page builder share: the helper
// object that lives with the window (the field listeners, the country
// list's data source and the event hooks of labels and edits) and the
// small routines that make a bound control or a caption. Only the
// filer_window_pages*.cpp files include it.
//
// Qt's user-interface thread only.
#pragma once

#include "clients/filer/filer_window_pages.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QEvent;
class QLabel;
class QLayout;
class QWidget;

namespace platform {
class TDataSet;
class TDataSource;
class TField;
} // namespace platform

namespace platform::ui {
class TDBCheckBox;
class TDBEdit;
class TFieldDataLink;
} // namespace platform::ui

namespace clients::filer_pages {

// A child of the window that keeps what the pages' behaviour needs beyond
// the controls: listeners on Client columns, the Country list's source and
// hooks on focus and mouse events. Destroyed with the window.
class PageSupport final : public QObject {
public:
    // Keeps a copy of `context` (its references must outlive the window).
    // The pages' handlers hold copies of their own, so that a handler run
    // while the window is taken down never reaches this object.
    PageSupport(QWidget& window, const FilerPageContext& context);
    ~PageSupport() override;
    PageSupport(const PageSupport&) = delete;
    PageSupport& operator=(const PageSupport&) = delete;

    // Runs `changed` whenever the column `field` of `source` changes or
    // another record is shown (and when the data set opens or closes).
    void OnFieldChange(platform::TDataSource& source, std::string_view field, std::function<void()> changed);
    // Runs `entered` / `left` when `widget` takes / loses the keyboard focus
    // (before the widget's own handling).
    void OnFocusIn(QWidget& widget, std::function<void()> entered);
    void OnFocusOut(QWidget& widget, std::function<void()> left);
    // A left click on `label` focuses `field` when it is enabled; the label
    // also names the field as its buddy (its accelerator reaches it).
    void FocusOnClick(QLabel& label, QWidget& field);

    const FilerPageContext& Context() const noexcept { return context_; }

    // The data source of the Country list, over the data module's table.
    platform::TDataSource& CountrySource() { return *country_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hook {
        QObject* Watched;
        int Type; // QEvent::Type
        std::function<void()> Run;
    };
    void AddHook(QObject& watched, int type, std::function<void()> run);

    FilerPageContext context_;
    std::vector<std::unique_ptr<platform::ui::TFieldDataLink>> links_;
    std::unique_ptr<platform::TDataSource> country_;
    std::vector<Hook> hooks_;
};

// The helper object of `window`; nullptr before BuildFilerPages made it.
PageSupport* FindPageSupport(QWidget& window);

// The Client data set; nullptr when none is bound.
platform::TDataSet* ClientDataSet(const FilerPageContext& context);
// Whether Client is editing or inserting.
bool ClientEditing(const FilerPageContext& context);
// The Client column `name`; nullptr while Client is closed.
platform::TField* ClientField(const FilerPageContext& context, std::string_view name);

// The width of a city edit beside its state and ZIP edits.
inline constexpr int kCityEditWidth = 188;
// The dynamic property that asks a name edit to capitalise the first letter
// of each word as it is typed (PrefCapitalizeFirst).
inline constexpr const char* kCapitalizeFirstProperty = "capitalizeFirst";
// The colour value of the main window's message pane while an ACA contact
// field has the focus (navy, 0x00BBGGRR).
inline constexpr uint32_t kAcaMessageColor = 0x00800000;

// An edit bound to the Client column `field`.
platform::ui::TDBEdit* MakeEdit(QWidget& parent, PageSupport& support, std::string_view field,
                                std::string_view objectName);
// A check box with `caption` bound to the Client column `field`.
platform::ui::TDBCheckBox* MakeCheckBox(QWidget& parent, PageSupport& support, std::string_view caption,
                                        std::string_view field, std::string_view objectName);
// A label with `caption` whose click focuses `field`.
QLabel* MakeFieldLabel(QWidget& parent, PageSupport& support, std::string_view caption, QWidget& field,
                       std::string_view objectName = {});
// Typed letters become capitals.
void SetUpperCase(platform::ui::TDBEdit& edit);
// Takes exactly nine digits (TINs and EINs).
void SetNineDigits(platform::ui::TDBEdit& edit);
// Moves the focus on once the edit is full, while PrefAutoMaticReturn is
// set (the window's key handling reads the edit's tag).
void SetAutoAdvance(platform::ui::TDBEdit& edit);
// The capitalise-first setting of a name edit.
void SetCapitalizeFirst(platform::ui::TDBEdit& edit, bool value);

// A label with `caption` ("&" before an accelerator letter) and the given
// object name (none when empty).
QLabel* MakeLabel(QWidget& parent, std::string_view caption, std::string_view objectName = {});
// Sets `hint` ("short|long") on `widget`.
void Hint(QWidget& widget, std::string_view hint);

// The page builders, one per page family (each in its own file); every one
// fills its page of `pages` and wires the page-local behaviour. `pages`
// must live as long as the window.
void BuildGeneralPage(QWidget& page, FilerPages& pages, PageSupport& support);
void BuildCorporatePage(QWidget& page, FilerPages& pages, PageSupport& support);
void BuildContactsPage(QWidget& page, FilerPages& pages, PageSupport& support);
void BuildW2SetupPage(QWidget& page, FilerPages& pages, PageSupport& support);
void Build1098SetupPage(QWidget& page, FilerPages& pages, PageSupport& support);
void Build1098TInstructionsPage(QWidget& page, FilerPages& pages, PageSupport& support);
void BuildDGEPage(QWidget& page, FilerPages& pages, PageSupport& support);

} // namespace clients::filer_pages
