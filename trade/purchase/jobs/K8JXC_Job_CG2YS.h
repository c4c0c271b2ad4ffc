// Purchase to payables: creating and cancelling payables bills from
// acceptance documents, and the purchase-to-payables configuration.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobMethodCG2YF : uint8_t {
    jm_jxc_cg2ys_SaveData,
    jm_jxc_cg2ys_UpdateData,
    jm_jxc_cg2ys_LoadData,
    jm_jxc_cg2ys_LoadConfigData,
    jm_jxc_cg2ys_SaveConfigData,
    jm_jxc_cg2ys_UnCreate,
};

struct TCG2YFData {
    std::string Reserved0;        // 0: not set
    std::string DocRwIDText;      // 4: document row ID as decimal text (method 1)
    bool CreateListFlag = false;  // 8: flag of the creation list
    std::string DateFrom;         // 9: the workstation's short date text
    std::string DateTo;           // 13
    std::string GYSCodeFrom;      // 17: supplier code from
    int32_t NewYFBillID = 0;      // 21: new payables bill ID (method 1)
    std::string GYSCodeTo;        // 25: supplier code to
    int32_t InspectorID = 0;      // 29
    // 33..47: fifteen configuration flags (methods 3 and 4)
    bool ConfigFlag1 = false, ConfigFlag2 = false, ConfigFlag3 = false, ConfigFlag4 = false, ConfigFlag5 = false;
    bool ConfigFlag6 = false, ConfigFlag7 = false, ConfigFlag8 = false, ConfigFlag9 = false, ConfigFlag10 = false;
    bool ConfigFlag11 = false, ConfigFlag12 = false, ConfigFlag13 = false, ConfigFlag14 = false, ConfigFlag15 = false;
    std::array<uint8_t, 1> Reserved48{};  // 48: not set
    int32_t ConfigValue = 0;              // 49: configuration value
    bool ConfigFlag16 = false;            // 53..55: three more configuration flags
    bool ConfigFlag17 = false;
    bool ConfigFlag18 = false;
    std::array<uint8_t, 1> Reserved56{};  // 56: not set
    bool HasYFBill = false;               // 57: documents that already have a payables bill (cancellation)
    int32_t BillTypeIndex = 0;            // 58

    // Configuration flag n (1..18: the fifteen at 33..47, then 53, 54, 55);
    // raises EQELException for any other n.
    bool& ConfigFlag(int n);
    bool ConfigFlag(int n) const { return const_cast<TCG2YFData*>(this)->ConfigFlag(n); }
};
K8_RECORD(TCG2YFData, Reserved0, DocRwIDText, CreateListFlag, DateFrom, DateTo, GYSCodeFrom, NewYFBillID, GYSCodeTo,
          InspectorID, ConfigFlag1, ConfigFlag2, ConfigFlag3, ConfigFlag4, ConfigFlag5, ConfigFlag6, ConfigFlag7,
          ConfigFlag8, ConfigFlag9, ConfigFlag10, ConfigFlag11, ConfigFlag12, ConfigFlag13, ConfigFlag14,
          ConfigFlag15, Reserved48, ConfigValue, ConfigFlag16, ConfigFlag17, ConfigFlag18, Reserved56, HasYFBill,
          BillTypeIndex);

class TCG2YFDataJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TCG2YFData> {
public:
    K8_JOB(TCG2YFDataJob, 0x12000010, TJobMethodCG2YF);
};

}  // namespace purchase_jobs
