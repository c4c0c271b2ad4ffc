// The purchasing module's fixed vocabulary: the pipe states of a purchase
// plan line (column PipeState of jxc_cgjhdb) and of an urgent purchase, the
// kinds of purchasing bills that payables and voucher screens refer to by a
// small tag; and the bill-number and stock-balance jobs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/remote/job.h"

namespace purchase_jobs {

// Purchasing service of the application server.
inline constexpr uint32_t PurchaseServiceID = 0x12010000;

// ---- pipe states --------------------------------------------------------------

struct TPipeStateRemarkRec {
    int32_t State;
    const char* Remark;
};

// States of a plan line from requisition to acceptance, in state order
// (-1 voids a line at any step).
extern const TPipeStateRemarkRec JXC_CG_PipeState_PipeArr[11];
// States of an urgent purchase, in their stored order: state 6 ("验货")
// comes before state 5 ("已保存订单"), so look a state up by searching.
extern const TPipeStateRemarkRec JXC_Urgent_PipeState_PipeArr[8];

// The remark of a state, found by searching the table; nullptr when the
// table has no such state.
const char* FindPipeStateRemark(std::span<const TPipeStateRemarkRec> table, int32_t state);
// Remarks of plan-line and urgent states; "" when the state is unknown.
std::string GetCGPipeStateRemark(int32_t state);
std::string GetUrgentPipeStateRemark(int32_t state);

// ---- bill kinds -----------------------------------------------------------------

struct TCGBillInfoRec {
    int32_t Tag;
    const char* Code;
    int32_t TbID;  // table identifier of the bill's head table
    const char* Caption;
};

inline constexpr int K8BillInfoCount = 7;
// Row i has tag i for i = 1..6; row 0 is the undefined kind (tag -1).
extern const TCGBillInfoRec K8BillInfoArr[K8BillInfoCount];

// The code of the first row whose tag is tag ("YSD" for 1, "NULL" for -1);
// "" when no row has that tag.
std::string GetBillNameByTag(int32_t tag);
// The table identifier of the first row whose tag is tag; -1 when none.
int32_t GetBillTbIDByTag(int32_t tag);
// The caption of a stored bill tag, taken by index: 0 and any number outside
// 0..6 give the undefined kind's "未定义单据类型".
std::string GetBillCaptionByTag(int32_t tag);
// The same for a tag kept as text; a text that is not a whole number counts as 0.
std::string GetBillCaptionByTagText(const std::string& tagText);

// ---- bill-number job -------------------------------------------------------------

enum TJobMethodGetBillCode : uint8_t { jm_gbc_GetNewCode };

struct TGetBillCodeData {
    int32_t BillKind = 0;      // in
    std::string BillCode;      // out: the new bill number
    double LoginDate = 0;      // in
    int16_t CodeColumnID = 0;  // in: the number column
};
K8_RECORD(TGetBillCodeData, BillKind, BillCode, LoginDate, CodeColumnID);

class TCGGetBillCodeJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TGetBillCodeData> {
public:
    K8_JOB(TCGGetBillCodeJob, 0x1200000d, TJobMethodGetBillCode);
};

// ---- stock-balance job -----------------------------------------------------------

enum TJobMethodGetStockBalance : uint8_t { jm_gsb_LoadBalance };

// The job's data is an untyped 16-byte block, streamed as it lies.
#pragma pack(push, 1)
struct TCGStockBalanceBlock {
    int32_t WPID = 0;     // goods (in)
    double Balance = 0;   // stock balance (out)
    int32_t StoreID = 0;  // store (in)
};
#pragma pack(pop)
static_assert(sizeof(TCGStockBalanceBlock) == 16);

class TCGGetStockBalanceJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TCGGetStockBalanceJob, 0x12000011, TJobMethodGetStockBalance);
    TCGStockBalanceBlock Data;
    void DefineRecord(platform::IQELFilter& filter) override;
};

}  // namespace purchase_jobs
