// Purchase plan jobs: task assignment, supplier selection, order
// notification and plan approval.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/remote/job.h"

namespace purchase_jobs {

// ---- task assignment ---------------------------------------------------------------

enum TJobMethodCGPlanAssign : uint8_t {
    jm_cgpa_LoadCGDetail,
    jm_cgpa_SaveCGAssign,
    jm_cgpa_GetCGYHistory,
    jm_cgpa_SaveSomeAssignResult,
};

struct TCGBillAssignData {
    int32_t LoadParam = 0;       // 0: 0 (method 0)
    std::string Reserved4;       // 4: not set
    std::string Reserved8;       // 8: not set
    bool GoOnToOrder = false;    // 12: go on to order notification (method 1)
    std::string WPCodeFilter;    // 13: goods or category code filter
    int32_t DeptID = 0;          // 17: department filter
    int32_t StoreID = 0;         // 21: store filter
    int32_t SupplierFilter = 0;  // 25: 0 all lines, 1 lines without supplier, 2 lines with supplier
};
K8_RECORD(TCGBillAssignData, LoadParam, Reserved4, Reserved8, GoOnToOrder, WPCodeFilter, DeptID, StoreID,
          SupplierFilter);

class TCGPlanAssignJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TCGBillAssignData> {
public:
    K8_JOB(TCGPlanAssignJob, 0x12000006, TJobMethodCGPlanAssign);
};

// ---- supplier selection ----------------------------------------------------------------

enum TJobMethodCGSelectGYS : uint8_t {
    jm_cgsg_LoadAssigned,
    jm_cgsg_SaveSelResult,
    jm_cgsg_GetCheckedGHS,
    jm_cgsg_GetSQDInfos,
    jm_cgsg_SaveSomeWPSelResult,
    jm_cgsg_LoadSelGYSData,
    jm_cgsg_SaveSelGYSData,
};

struct TCGSelectGYSData {
    int32_t CGYID = 0;               // 0
    std::string Reserved4;           // 4: not set
    double Date = 0;                 // 8: login date (today in method 6)
    std::vector<int32_t> GYSIDs;     // 16: supplier IDs
    std::vector<double> UnitPrices;  // 20: unit prices
    int32_t WPID = 0;                // 24: goods (method 3)
    int32_t WPKind = 0;              // 28: 0 all, 1 fresh, 2 other (method 0); caller kind 1 or 3 (method 3); 0 (method 5)
    bool PurchaseFlag = false;       // 32: purchase flag of the supplier selection (method 5)
    bool GoOnToOrder = false;        // 33: go on to order notification (method 6)
    std::string WPCode;              // 34: goods code
    int32_t DeptID = 0;              // 38
    int32_t StoreID = 0;             // 42
    int32_t InquiryFilter = 0;       // 46: 0 all, 1 not yet inquired, 2 inquired
};
K8_RECORD(TCGSelectGYSData, CGYID, Reserved4, Date, GYSIDs, UnitPrices, WPID, WPKind, PurchaseFlag, GoOnToOrder,
          WPCode, DeptID, StoreID, InquiryFilter);

class TCGSelectGYSJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TCGSelectGYSData> {
public:
    K8_JOB(TCGSelectGYSJob, 0x12000007, TJobMethodCGSelectGYS);

    void AddNewGYSID(int32_t id) { Data.GYSIDs.push_back(id); }
    void AddNewUnitPrice(double price) { Data.UnitPrices.push_back(price); }
    void ClearGYSIDs() { Data.GYSIDs.clear(); }
    void ClearUnitPrices() { Data.UnitPrices.clear(); }
};

// ---- order notification -----------------------------------------------------------------

enum TJobMethodCGOrderNotify : uint8_t {
    jm_cgon_LoadMatchGYS,
    jm_cgon_LoadMatchWp,
    jm_cgon_SaveOrderData,
    jm_cgon_DDNotifyLoadMatchWp,
    jm_cgon_DDNotifySaveOrderData,
    jm_cgon_SavePrintData,
};

struct TCGOrderNotifyGYSRec {
    int32_t GYSID = 0;
    std::string GYSName;
};
K8_RECORD(TCGOrderNotifyGYSRec, GYSID, GYSName);

using TCGOrderNotifyGYSArr = std::vector<TCGOrderNotifyGYSRec>;

struct TCGOrderNotifyData {
    std::string Reserved0;          // 0: not set
    int32_t CGYID = 0;              // 4
    int32_t GYSID = 0;              // 8: supplier
    double StartDate = 0;           // 12
    double EndDate = 0;             // 20
    bool FromNotifyScreen = false;  // 28: true from the order-notification screen, false from order generation
    TCGOrderNotifyGYSArr GYSInfos;  // 29: out of method 0: the suppliers with lines to order
};
K8_RECORD(TCGOrderNotifyData, Reserved0, CGYID, GYSID, StartDate, EndDate, FromNotifyScreen, GYSInfos);

class TCGOrderNotifyJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TCGOrderNotifyData> {
public:
    K8_JOB(TCGOrderNotifyJob, 0x12000008, TJobMethodCGOrderNotify);

    // Appends a copy of rec.
    void AddNewGYSInfo(const TCGOrderNotifyGYSRec& rec) { Data.GYSInfos.push_back(rec); }
    void ClearGYSInfos() { Data.GYSInfos.clear(); }
};

// ---- plan approval ------------------------------------------------------------------------

enum TJobMethodCGPlanApprove : uint8_t {
    jm_cgpa_LoadApproveData,
    jm_cgpa_SaveApprovedRec,
};

struct TCGPlanApproveData {
    std::string Reserved0;                // 0: not set
    int32_t WPCategoryID = 0;             // 4: goods category
    std::string WPCategoryCode;           // 8: goods category code
    int32_t PipeState = 0;                // 12: state to load: 4 level 1, 5 level 2, -1 other
    int16_t GroupColumnID = 0;            // 16: column to group by (0x20)
    int32_t WPType = 0;                   // 18: goods type
    int32_t WorkNode = 0;                 // 22
    std::array<uint8_t, 4> Reserved26{};  // 26..29: not set
    int32_t Param30 = 0;                  // 30: 0
    std::array<uint8_t, 1> Reserved34{};  // 34: not set
    std::string QueryText;                // 35: workflow query text
    int32_t DeptID = 0;                   // 39
    int32_t StoreID = 0;                  // 43
    int32_t CGYID = 0;                    // 47
};
K8_RECORD(TCGPlanApproveData, Reserved0, WPCategoryID, WPCategoryCode, PipeState, GroupColumnID, WPType, WorkNode,
          Reserved26, Param30, Reserved34, QueryText, DeptID, StoreID, CGYID);

class TCGPlanApproveJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TCGPlanApproveData> {
public:
    K8_JOB(TCGPlanApproveJob, 0x1200000a, TJobMethodCGPlanApprove);
};

}  // namespace purchase_jobs
