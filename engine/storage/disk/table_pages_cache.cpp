// The table pages cache of the disk page manager (see table_pages_cache.h).
#include "engine/storage/disk/table_pages_cache.h"

#include <algorithm>

namespace zod {

TZODDTPCSessionInfo& TZODDiskTablePagesCacheManager::Session(int32_t sessionID) {
    const auto index = static_cast<size_t>(std::max(sessionID + 2, 0));
    if (index >= sessionInfos_.size()) sessionInfos_.resize(index + 1);
    return sessionInfos_[index];
}

TZODDTPCTableInfo& TZODDiskTablePagesCacheManager::Table(int32_t sessionID, int32_t tableID) {
    TZODDTPCSessionInfo& session = Session(sessionID);
    for (TZODDTPCTableInfo& info : session.TableInfos)
        if (info.TableID == tableID) return info;
    session.TableInfos.push_back(TZODDTPCTableInfo{tableID});
    return session.TableInfos.back();
}

void TZODDiskTablePagesCacheManager::ClearStamp(TZODDTPCTableInfo& info) {
    info.HasStamp = false;
    info.Stamp = -1;
}

void TZODDiskTablePagesCacheManager::IncReadLock(int32_t sessionID, int32_t tableID) {
    TZODDTPCTableInfo& info = Table(sessionID, tableID);
    if (info.ReadLockCount == 0 && info.WriteLockCount == 0) ClearStamp(info);
    ++info.ReadLockCount;
}

void TZODDiskTablePagesCacheManager::IncWriteLock(int32_t sessionID, int32_t tableID) {
    TZODDTPCTableInfo& info = Table(sessionID, tableID);
    if (info.ReadLockCount == 0 && info.WriteLockCount == 0) ClearStamp(info);
    ++info.WriteLockCount;
}

void TZODDiskTablePagesCacheManager::DecReadLock(int32_t sessionID, int32_t tableID) {
    TZODDTPCTableInfo& info = Table(sessionID, tableID);
    if (info.ReadLockCount > 0) --info.ReadLockCount;
    if (info.ReadLockCount == 0 && info.WriteLockCount == 0) ClearStamp(info);
}

void TZODDiskTablePagesCacheManager::DecWriteLock(int32_t sessionID, int32_t tableID) {
    TZODDTPCTableInfo& info = Table(sessionID, tableID);
    if (info.WriteLockCount > 0) --info.WriteLockCount;
    if (info.ReadLockCount == 0 && info.WriteLockCount == 0) ClearStamp(info);
}

bool TZODDiskTablePagesCacheManager::HasStamp(int32_t sessionID, int32_t tableID) {
    return Table(sessionID, tableID).HasStamp;
}

void TZODDiskTablePagesCacheManager::SetStamp(int32_t sessionID, int32_t tableID, int32_t value) {
    TZODDTPCTableInfo& info = Table(sessionID, tableID);
    if (info.HasStamp) return;
    info.HasStamp = true;
    info.Stamp = value;
}

void TZODDiskTablePagesCacheManager::PushTable(int32_t sessionID, int32_t tableID) {
    Table(sessionID, tableID);
    Session(sessionID).CurrentTables.push_back(tableID);
}

void TZODDiskTablePagesCacheManager::PopTable(int32_t sessionID, int32_t tableID) {
    std::vector<int32_t>& tables = Session(sessionID).CurrentTables;
    const auto last = std::find(tables.rbegin(), tables.rend(), tableID);
    if (last != tables.rend()) tables.erase(std::next(last).base());
}

bool TZODDiskTablePagesCacheManager::GetCurrentStamp(int32_t sessionID, int32_t& stamp) {
    TZODDTPCSessionInfo& session = Session(sessionID);
    if (session.CurrentTables.empty()) return false;
    const TZODDTPCTableInfo& info = Table(sessionID, session.CurrentTables.back());
    if (info.ReadLockCount + info.WriteLockCount <= 0 || !info.HasStamp) return false;
    stamp = info.Stamp;
    return true;
}

bool TZODDiskTablePagesCacheManager::GetCurrentPageStamp(int32_t sessionID, int32_t& pageStamp) {
    TZODDTPCSessionInfo& session = Session(sessionID);
    if (session.CurrentTables.empty()) return false;
    TZODDTPCTableInfo& info = Table(sessionID, session.CurrentTables.back());
    if (info.ReadLockCount + info.WriteLockCount <= 0 || !info.HasStamp) return false;
    if (!info.HasPageStamp || info.PageStampOf != info.Stamp) {
        // A table's stamp is its change counter, which says nothing of
        // which table it counts: a fresh value for each table and stamp
        // keeps the pages of one from passing for those of another.
        ++lastPageStamp_;
        info.HasPageStamp = true;
        info.PageStampOf = info.Stamp;
        info.PageStamp = static_cast<int32_t>(lastPageStamp_ & 0x7FFFFFFFu);
    }
    pageStamp = info.PageStamp;
    return true;
}

} // namespace zod
