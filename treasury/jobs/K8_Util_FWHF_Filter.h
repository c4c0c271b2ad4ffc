// Filter atoms of the scope division: opening a unit's scope-division bill
// and driving the hosted scope-division bill model. Not registered.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/filter.h"

namespace treasury_jobs {

// Opens a scope-division bill with the values of the scope-division condition.
class TOpenFWHFFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TOpenFWHFFilter, "an atom of the screens, made by the screen that sends it");
    int32_t OrgLevel = 0;       // organisation level of the opening screen's unit
    int32_t ND = 0;
    int32_t FWHFPCID = 0;
    std::string PCMC;
    std::string PCDM;
    int32_t FWHFTZCount = 0;
    int32_t ZJXZID = 0;
    std::string ZJXZMC;
    std::string ZJXZDM;
    int32_t OrgID = 0;          // unit of the bill
    int32_t BillIndex = 0;
    bool ForceOpen = false;     // open without rebuilding the summary data
};

enum TFWHFBillOpType : uint8_t {
    fbotMod = 0,
    fbotSave = 1,
    fbotPreview = 2,
    fbotPrint = 3,
    fbotExit = 4,
    fbotLock = 5,
    fbotQuery = 6,
    fbotReload = 7,
    fbotExport = 8,
};

enum TFWHFViewMode : uint8_t {
    fvmBZ = 0,
    fvmHZ = 1,
};

// Drives the hosted scope-division bill model.
class TFWHFBillOpNotifyFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TFWHFBillOpNotifyFilter, "an atom of the screens, made by the screen that sends it");
    TFWHFBillOpType OpType = fbotMod;
    bool Succeed = false;       // answer
    int32_t BillIndex = 0;      // input
    bool LockAtCurCol = false;  // answers of fbotQuery
    bool CanOptRow = false;
    bool DataValid = false;
};

}  // namespace treasury_jobs
