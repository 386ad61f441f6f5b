// Components and their owners (see component.h).
#include "platform/base/component.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ == nullptr) return;
    owner_->components_.push_back(this);
    owner_->NotifySiblings(*this, TOperation::Insert);
}

TComponent::~TComponent() {
    for (TComponent* component : components_) component->owner_ = nullptr;
    components_.clear();
    if (owner_ == nullptr) return;
    std::erase(owner_->components_, this);
    owner_->NotifySiblings(*this, TOperation::Remove);
}

void TComponent::Notification(TComponent&, TOperation) {}

void TComponent::NotifySiblings(TComponent& component, TOperation operation) {
    // A notified component may leave the owner; walk a copy.
    const std::vector<TComponent*> siblings = components_;
    for (TComponent* sibling : siblings)
        if (sibling != &component && std::find(components_.begin(), components_.end(), sibling) != components_.end())
            sibling->Notification(component, operation);
}

} // namespace platform
