// TComponent: the platform's named component with an owner. An owner (a
// form or a data module) knows the components that name it as owner, in
// the order they joined; a component tells its owner's other components
// when it joins or leaves (Notification), which is how a component reacts
// to its siblings. Ownership here is a grouping, not a lifetime: whoever
// creates a component frees it. An owner that goes first detaches its
// components, which then have no owner.
//
// One thread uses a component tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TComponent {
public:
    enum class TOperation : uint8_t { Insert, Remove };

    // A component of `owner` (none for nullptr), appended to its list; the
    // owner's other components are notified.
    explicit TComponent(TComponent* owner = nullptr);
    // Leaves the owner (notifying its other components) and detaches the
    // components this one owns.
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    // The components that name this one as owner, in joining order.
    const std::vector<TComponent*>& Components() const { return components_; }

    const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

protected:
    // Called on every other component of the owner when `component` joins
    // or leaves it.
    virtual void Notification(TComponent& component, TOperation operation);

private:
    void NotifySiblings(TComponent& component, TOperation operation);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::string name_;
};

} // namespace platform
