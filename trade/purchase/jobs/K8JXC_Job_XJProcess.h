// Inquiry jobs: inquiry bill entry, inquiry approval and the validity of the
// last inquiry. Record fields follow the record positions in order; "in" is
// set by the client, "out" read back from the answer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/currency.h"
#include "platform/remote/job.h"

namespace purchase_jobs {

// ---- inquiry bill entry ----------------------------------------------------------

enum TJobMethodXJBillInput : uint8_t {
    jm_xjbi_LoadXJBody,
    jm_xjbi_SaveXJBill,
    jm_xjbi_GetLastDefPrice,
    jm_xjbi_GetWPPriceInfo,
    jm_xjbi_MakeWPPriceInvalid,
    jm_xjbi_GetXJDPHistoryData,
    jm_xjbi_SaveXJPBill,
    jm_xjbi_GetWPHistoryDataForApprov,
    jm_xjbi_GetWPHistoryGYSList,
    jm_xjbi_SaveToXJDP,
};

struct TXJBillInputData {
    int32_t GYSID = 0;                     // 0: in 0 (by supplier), 3; out 2
    int32_t CGYID = 0;                     // 4: in 0
    int32_t WPID = 0;                      // 8: goods (in 0 by goods, 2, 3, 4) or goods category (in 5)
    std::array<uint8_t, 8> Reserved12{};   // 12..19: not set by the client
    int32_t BillKind = 0;                  // 20: 0 by supplier, 1 by goods (in 0, 1); out of 4: 1 = price made invalid
    platform::Currency Price;              // 24: out 2, 3
    std::string GYSName;                   // 32: out 2; in 7; out 8 (names joined by ",")
    double PriceValidDate = 0;             // 36: expiry date of the price (out 2)
    platform::Currency PriceStat1;         // 44: method 3 lowest, method 7 highest
    platform::Currency PriceStat2;         // 52: method 3 highest, method 7 lowest
    platform::Currency PriceStat3;         // 60: average
    double DateFrom = 0;                   // 68: in 5, 7, 8
    double DateTo = 0;                     // 76: in 5, 7, 8
    std::string Reserved84;                // 84: not set by the client
    std::string Code;                      // 88: goods code (in 7, 8) or supplier code (out 2)
    int32_t StoreID = 0;                   // 92: in 5
    int32_t ModelFlag = 0;                 // 96: 1, set by the inquiry bill models
    std::array<uint8_t, 8> Reserved100{};  // 100..107: not set
};
K8_RECORD(TXJBillInputData, GYSID, CGYID, WPID, Reserved12, BillKind, Price, GYSName, PriceValidDate,
          PriceStat1, PriceStat2, PriceStat3, DateFrom, DateTo, Reserved84, Code, StoreID, ModelFlag, Reserved100);

class TXJBillInputJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TXJBillInputData> {
public:
    K8_JOB(TXJBillInputJob, 0x12000002, TJobMethodXJBillInput);
};

// ---- inquiry approval --------------------------------------------------------------

enum TJobMethodXJBillApprove : uint8_t {
    jm_xjba_LoadWpDataLv1,
    jm_xjba_LoadWpDataLv2,
    jm_xjba_LoadGHSData,
    jm_xjba_SaveApprove,
    jm_xjba_UpdateXjBody,
    jm_xjba_TrackSaveApprove,
    jm_xjba_TrackSaveXJDT,
};

struct TXJBillApproveData {
    std::string QueryText;                // 0: workflow query text
    double LoginDate = 0;                 // 4
    int32_t WPID = 0;                     // 12: goods
    int32_t CGYID = 0;                    // 16
    int32_t State = 0;                    // 20: state to record (the approval scripts' state)
    int32_t Level = 0;                    // 24: level, level - 1, work-node identifier, or -1
    std::vector<int32_t> NewWpIDs;        // 28: goods accepted
    std::vector<int32_t> OldWpIDs;        // 32: goods dropped
    int32_t NodeMode = 0;                 // 36
    int32_t DecideNode = 0;               // 40: deciding node
    int32_t FlowInNode = 0;               // 44: node the line flowed into
    bool LoadFlag = false;                // 48: method 2
    std::vector<int32_t> GHSIDs;          // 49: supplier IDs
    std::array<uint8_t, 4> Reserved53{};  // 53..56: not set
    bool ScriptFlag = false;              // 57: flag of the approval scripts
};
K8_RECORD(TXJBillApproveData, QueryText, LoginDate, WPID, CGYID, State, Level, NewWpIDs, OldWpIDs, NodeMode,
          DecideNode, FlowInNode, LoadFlag, GHSIDs, Reserved53, ScriptFlag);

class TXJBillApproveJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TXJBillApproveData> {
public:
    K8_JOB(TXJBillApproveJob, 0x12000003, TJobMethodXJBillApprove);

    void AddNewWpID(int32_t id) { Data.NewWpIDs.push_back(id); }
    void AddOldWpID(int32_t id) { Data.OldWpIDs.push_back(id); }
    void ADDGHSID(int32_t id) { Data.GHSIDs.push_back(id); }
    void ClearWpIDArr() { Data.NewWpIDs.clear(); }
    void ClearOldWpIDArr() { Data.OldWpIDs.clear(); }
};

// ---- validity of the last inquiry ----------------------------------------------------

enum TJobMethodXJGetLastEffectDays : uint8_t { jm_xjgled_Query };

struct TXJGetLastEffectDaysData {
    std::string Reserved0;   // 0: not set
    int32_t WPID = 0;        // 4: goods
    int32_t GYSID = 0;       // 8
    int32_t EffectDays = 0;  // 12: out: validity in days of the last inquiry
};
K8_RECORD(TXJGetLastEffectDaysData, Reserved0, WPID, GYSID, EffectDays);

class TXJGetLastEffectDaysJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TXJGetLastEffectDaysData> {
public:
    K8_JOB(TXJGetLastEffectDaysJob, 0x12000004, TJobMethodXJGetLastEffectDays);

    // The answered validity; 30 days when the answer is below 1.
    int32_t EffectDaysOrDefault() const { return Data.EffectDays < 1 ? 30 : Data.EffectDays; }
};

}  // namespace purchase_jobs
