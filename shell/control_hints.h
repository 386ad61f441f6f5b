// ControlHints: how the hints (hint_text.h) of one window's controls
// behave, as one event filter that sits only on the controls that carry a
// hint (never on the whole application):
//   - a balloon shows only while the hint preference is on and over an
//     enabled control, at the preferred corner of the control and for the
//     preferred time;
//   - a control whose hint depends on the moment has a builder, run once
//     when the mouse enters the control (and, when asked, at each move of
//     the mouse over it); the builder is found by the control's address.
//
// Owned by its window (a Qt child); the preferences must outlive it.
// User-interface thread only.
#pragma once

#include "datamodel/program_values.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <unordered_map>

class QWidget;

namespace shell {

class ControlHints : public QObject {
public:
    enum class BuildWhen : uint8_t { MouseEnters, MouseEntersOrMoves };

    // `preferences` gives PrefHintsEnabled, PrefHintCorner (a corner beyond
    // the last is set back to the last), PrefHintShowDelay and
    // PrefHintHideDelay.
    ControlHints(datamodel::ProgramValues& preferences, QObject* parent);
    ControlHints(const ControlHints&) = delete;
    ControlHints& operator=(const ControlHints&) = delete;

    // `control` carries a hint: its balloons follow the preferences.
    void Watch(QWidget& control);
    // `control` carries a hint that `build` makes (SetHint) when the mouse
    // enters it, or also at each move over it (mouse tracking is turned
    // on). A second builder for the same control replaces the first.
    void AddBuilder(QWidget& control, BuildWhen when, std::function<void()> build);

    // How many times a builder ran.
    int64_t Builds() const noexcept { return builds_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The ToolTip event of `control`: true when it is taken (a balloon
    // shown, or none allowed).
    bool ShowBalloon(QWidget& control);

    struct Builder {
        BuildWhen When;
        std::function<void()> Build;
    };

    datamodel::ProgramValues& preferences_;
    std::unordered_map<const QObject*, Builder> builders_;
    int64_t builds_ = 0;
};

} // namespace shell
