// FormHooks: what one form does that its description cannot say. The shared
// form window calls each hook at its point of the window's life; every
// default does nothing, so that most forms need no hooks object at all and
// the few that do override only what they need. A hooks object is constant
// and shared by every window of its form.
//
// User-interface thread only (the window calls them).
#pragma once

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TTaxChild;

class FormHooks {
public:
    virtual ~FormHooks() = default;

    // After the base part of the window's creation and before its table
    // opens: the form sets its own fields.
    virtual void Created(TTaxChild& /*window*/) const {}
    // After the base part of the first show.
    virtual void Shown(TTaxChild& /*window*/) const {}
    // Each time the window becomes active, after the base part.
    virtual void Activated(TTaxChild& /*window*/) const {}
    // Before the base binds the main window's toolbar: the form stores its
    // handlers (TTaxChild::SetToolbarHandler).
    virtual void BindToolbar(TTaxChild& /*window*/) const {}
    // A new record of the return table was made (its defaults).
    virtual void NewRecord(TTaxChild& /*window*/, platform::TDataSet& /*returns*/) const {}
    // Before the base part of the window's end.
    virtual void Destroying(TTaxChild& /*window*/) const {}
};

} // namespace formkit
