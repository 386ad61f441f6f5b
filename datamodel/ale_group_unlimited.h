// ScopedALEGroupUnlimited: switches the data module's limit on ALE group
// members off for a scope (copies of a filer's members keep all of them)
// and puts the limit back as it was when the scope ends, also on an error.
#pragma once

#include "datamodel/data_module.h"

namespace datamodel {

class ScopedALEGroupUnlimited {
public:
    explicit ScopedALEGroupUnlimited(TQLDM& dataModule)
        : dataModule_(dataModule), previous_(dataModule.ALEGroupUnlimited()) {
        dataModule_.SetALEGroupUnlimited(true);
    }
    ~ScopedALEGroupUnlimited() { dataModule_.SetALEGroupUnlimited(previous_); }
    ScopedALEGroupUnlimited(const ScopedALEGroupUnlimited&) = delete;
    ScopedALEGroupUnlimited& operator=(const ScopedALEGroupUnlimited&) = delete;

private:
    TQLDM& dataModule_;
    bool previous_;
};

} // namespace datamodel
