// The session base: named objects, the sequence values kept in them, and
// the refusal of the connection operations the access layer provides (see
// base_session.h).
#include "engine/storage/table/base_session.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace zod {

// Refuses the connection operations by throwing and keeps the session's named objects in a vector
// that is searched linearly. Sequence values have no store of their own: they go in and out
// through the virtual AddNamedObject and FindNamedObjectByID, so an override of either also
// changes how sequences behave. The vector owns its objects, and the finders hand out plain
// pointers into it.
void TZODBaseSession::RaiseNotProvided(const char* method) const {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'", method,
                                   ClassName());
}

// These bodies need no return value because RaiseNotProvided is [[noreturn]].
bool TZODBaseSession::GetConnected() { RaiseNotProvided("GetConnected"); }
void TZODBaseSession::SetConnected(bool) { RaiseNotProvided("SetConnected"); }
bool TZODBaseSession::GetRecoveryMode() { RaiseNotProvided("GetRecoveryMode"); }
void TZODBaseSession::SetRecoveryMode(bool) { RaiseNotProvided("SetRecoveryMode"); }
void TZODBaseSession::CreateDatabase() { RaiseNotProvided("CreateDatabase"); }
void TZODBaseSession::GetTablesList(TZODStringList&) { RaiseNotProvided("GetTablesList"); }
bool TZODBaseSession::TableExists(std::string_view) { RaiseNotProvided("TableExists"); }
void TZODBaseSession::Commit(bool) { RaiseNotProvided("Commit"); }
void TZODBaseSession::Rollback() { RaiseNotProvided("Rollback"); }
void TZODBaseSession::FlushDatabase() { RaiseNotProvided("FlushDatabase"); }

void TZODBaseSession::StartTransaction() { InTransaction = true; }

void TZODBaseSession::AddNamedObject(std::unique_ptr<TZODSessionNamedObject> object) {
    if (!object) return;
    // Only the stored name is cut; FindNamedObject compares the name it is given at full length.
    if (object->Name.size() > TZODSessionNamedObject::kMaxNameLength)
        object->Name.resize(TZODSessionNamedObject::kMaxNameLength);
    for (auto& held : namedObjects_)
        if (held->ID == object->ID) {
            // The old object is destroyed here, so pointers to it obtained from the finders
            // dangle. The new one takes over its place in the search order.
            held = std::move(object);
            return;
        }
    namedObjects_.push_back(std::move(object));
}

TZODSessionNamedObject* TZODBaseSession::FindNamedObject(std::string_view name) const {
    for (const auto& held : namedObjects_)
        if (platform::AnsiSameText(held->Name, name)) return held.get();
    return nullptr;
}

TZODSessionNamedObject* TZODBaseSession::FindNamedObjectByID(int32_t id) const {
    for (const auto& held : namedObjects_)
        if (held->ID == id) return held.get();
    return nullptr;
}

void TZODBaseSession::DeleteNamedObject(int32_t id) {
    std::erase_if(namedObjects_, [id](const auto& held) { return held->ID == id; });
}

std::optional<int64_t> TZODBaseSession::FindSequenceLastValue(int32_t objectID) const {
    // The cast gives nullptr both for an unknown ID and for an object of another kind, so either
    // reads as no value.
    const auto* value = dynamic_cast<const TZODSessionNamedObjectSequenceValue*>(FindNamedObjectByID(objectID));
    if (value == nullptr) return std::nullopt;
    return value->Value;
}

void TZODBaseSession::AddSequenceLastValue(int32_t objectID, int64_t value) {
    // Storing 7 and then 8 under ID 5 leaves one object, holding 8.
    AddNamedObject(std::make_unique<TZODSessionNamedObjectSequenceValue>(objectID, value));
}

} // namespace zod
