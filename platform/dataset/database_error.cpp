// Raising EDatabaseError with the component's name in front.
#include "platform/dataset/database_error.h"

#include "platform/base/component.h"

namespace platform {

void DatabaseError(std::string_view message, const TComponent* component) {
    if (component != nullptr && !component->GetName().empty()) {
        std::string text = component->GetName();
        text += ": ";
        text += message;
        throw EDatabaseError(std::move(text));
    }
    throw EDatabaseError(std::string(message));
}

} // namespace platform
