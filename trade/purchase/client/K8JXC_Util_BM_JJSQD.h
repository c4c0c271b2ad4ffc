// Urgent requisitions (紧急申购单): goods that cannot wait for the plan,
// inquiry and order cycle. A department enters the bill (its lines in urgent
// pipe state 0), saves and submits it (lines in state 1, head flagged); the
// approval, urgent order and urgent acceptance screens then move the lines
// on. A submitted requisition can be neither modified nor deleted, and
// adding, modifying and deleting all ask the edit right 0x6061.
//
//     TK8JXCBM_JJSQD m;
//     m.Initialize(nullptr, &format);
//     m.AddBill(); ... m.SaveBill();      // lines in state 0
//     m.AuditBill(true);                  // asks, then submits: lines in state 1
#pragma once

#include <functional>

#include <cstdint>
#include <string>

#include "K8JXC_Util_BM_BaseD.h"

namespace purchase_client {

class TK8JXCBM_JJSQD : public TK8JXCBM_BaseD {
public:
    K8_BILLMODEL(TK8JXCBM_JJSQD, 0x12020019, 0x1007);
    std::string ModelDescription() const override { return "进销存采购-紧急申购单"; }
    int64_t GetBillModifyResID() override { return 0x6061; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool AuditBill(bool audit) override;
    bool CheckIsAudit(bool all) override;

    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionBudgetQ(platform::TQELUIActionInfo& info, int mode);
    void ActionWPKCQuery(platform::TQELUIActionInfo& info, int mode);

private:
    bool IsSubmitted() const;
    bool Submit();
    bool SaveSubmission(const std::function<void()>& change);
    platform::TK8CacheItem* CurrentLine();
};

}  // namespace purchase_client
