// Base of the departmental balance-entry bills (year-end balances of fiscal
// funds): one bill per balance year and unit, head in JYLR_ZY, detail rows
// in one of the balance tables. The twin of the budget-entry base without a
// batch; a bill of a summary can be edited when the opening atom asks so,
// and saving it then refreshes the summary bill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_BMYSModel.h"

namespace treasury_models {

// Application option holding the summary fields of the balance summary.
inline constexpr int32_t kJYLRHZInfoType = 312;
inline constexpr const char* kJYLRHZInfoKey = "1908";

class TJYLRBaseModel : public TYSBaseModel {
public:
    K8_BILLMODEL(TJYLRBaseModel, 0x13230040, 2550);
    std::string ModelDescription() const override { return "部门预算—结余录入基类模型"; }

    std::vector<std::string> UsedKMCodes;
    int32_t CurYear = 0;
    int32_t CurOrg = 0;
    // The row new rows copy from (a detail row of this bill, or none).
    platform::TK8CacheItem* CopySource = nullptr;

    // ---- operations the descendants override
    virtual void SetKMList();
    virtual void SetKMItem(platform::TK8CacheItem& subject, const std::string& prefix);
    virtual bool FilterKM(platform::TK8CacheItem& subject);
    virtual void CopyOrgItem(int32_t orgID);

    bool DoFilterKMItem(platform::TK8CacheItem& subject);
    bool DoFilterOrgItem(platform::TK8CacheItem& org);
    void BaseDataQueryKM(const std::string& prefix);
    void BaseDataQueryOrg(platform::TBaseDataVisualAtom& atom);
    void CopyBaseItem();
    void CopyVisitorItem(bool withSubject);

    // ---- the base's operations
    void OpenBill(treasury_jobs::TYSLRFilter& filter) override;
    void GetOrgQuertStr(int32_t year, int32_t batchID, std::string& text, const std::vector<int32_t>& orgIDs) override;
    void SetMstrdata(int32_t orgID, int32_t year, int32_t batchID) override;
    void AfterAdd() override;
    void CopyItem() override;
    bool IsNotEmpty(int index) override;
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;

    // ---- hooks
    void DoInitialize() override;
    void DoFinalize() override;
    bool CanAddItem(int tableStyle, int index) override;
    void DoAdded() override;
    void DoLoaded() override;
    void DoSaved() override;
};

}  // namespace treasury_models
