// Acceptance-bill data for invoices, stock transfer, vouchers and returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobMethodCGFP : uint8_t {
    jm_jxc_cgfp_LoadYSDData,
    jm_jxc_cgfp_UpdateYSDData,
    jm_jxc_cgfp_TransDataToKC,
    jm_jxc_cgfp_UpdateYSDRetNum,
    jm_jxc_cgfp_GetVoucher,
    jm_jxc_cgfp_SaveVoucher,
    jm_jxc_cgfp_MarkUsed,
    jm_jxc_cgfp_RestoreData,
    jm_jxc_cgfp_GetCG2YSGYSInfo,
    jm_jxc_cgfp_GetUnVoucher,
    jm_jxc_cgfp_SaveUnVoucher,
    jm_jxc_cgfp_LoadLYDData,
    jm_jxc_cgfp_LoadTHDataByLYDNo,
};

// Declared with the acceptance-bill job; no job uses it.
enum TJobQueryType : uint8_t { jqt_cgfp, jqt_thd, jqt_CheckPrint1, jqt_CheckPrint2 };

struct TYSDData {
    std::string Reserved0;         // 0: not set
    int32_t GYSID = 0;             // 4: supplier (in; out of method 8)
    std::string BillCode;          // 8: bill number, list of bill numbers, or "#" (voucher cancellation)
    std::string ExtraText;         // 12: extra condition (method 0) or maker name (method 2)
    int32_t AcceptKind = 0;        // 16: acceptance kind, -1 all
    int32_t InspectorID = 0;       // 20: inspector, or the number of last records for a bill list
    double StartDate = 0;          // 24
    double EndDate = 0;            // 32
    uint8_t QueryKind = 0;         // 40: 0 rows, 1 one row per bill, 2 selection list, 3 chosen bills
    std::vector<int32_t> RwIDs;    // 41: row IDs
    std::vector<double> Qtys;      // 45: quantities
    std::string WPCategoryCode;    // 49: goods category code
    int32_t DeptID = 0;            // 53
    int32_t StoreID = 0;           // 57
    std::vector<int32_t> PzRwIDs;  // 61: voucher row IDs
    std::string CurrUser;          // 65: current user
    int32_t BillTypeIndex = 0;     // 69
};
K8_RECORD(TYSDData, Reserved0, GYSID, BillCode, ExtraText, AcceptKind, InspectorID, StartDate, EndDate, QueryKind,
          RwIDs, Qtys, WPCategoryCode, DeptID, StoreID, PzRwIDs, CurrUser, BillTypeIndex);

class TLoadYSDDataJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TYSDData> {
public:
    K8_JOB(TLoadYSDDataJob, 0x1200000b, TJobMethodCGFP);

    // Appends the row ID and its quantity.
    void AddNewRwID(int32_t rwID, double qty) {
        Data.RwIDs.push_back(rwID);
        Data.Qtys.push_back(qty);
    }
    void AddNewPzRwID(int32_t rwID) { Data.PzRwIDs.push_back(rwID); }
    // Empties the row IDs, the quantities and the voucher row IDs.
    void ClearRwIDs() {
        Data.RwIDs.clear();
        Data.Qtys.clear();
        Data.PzRwIDs.clear();
    }
};

}  // namespace purchase_jobs
