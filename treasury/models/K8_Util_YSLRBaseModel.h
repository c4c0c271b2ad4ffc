// Base of the departmental-budget entry bills: one bill per budget year,
// budget batch and unit, head in YSLR_ZY, detail rows in one of the entry
// tables. Opens or creates the unit's bill through the budget-entry job,
// fills the head and every new row with unit, unit nature, year and batch,
// offers budget subjects without repeating one already used by the same unit
// and unit nature, inserts several rows from one multi-selection and logs
// each save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_BMYSModel.h"

namespace treasury_models {

class TYSLRBaseModel : public TYSBaseModel {
public:
    K8_BILLMODEL(TYSLRBaseModel, 0x13230001, 2517);
    std::string ModelDescription() const override { return "部门预算—预算录入基类模型"; }

    std::vector<std::string> UsedKMCodes;
    int32_t CurYear = 0;
    int32_t CurBatch = 1;  // row ID of the budget batch in JC_YSPC
    int32_t CurOrg = 0;
    // The row new rows copy from (a detail row of this bill, or none).
    platform::TK8CacheItem* CopySource = nullptr;

    // ---- operations the descendants override
    virtual void SetKMList();
    virtual void SetKMItem(platform::TK8CacheItem& subject, const std::string& prefix);
    virtual bool FilterKM(platform::TK8CacheItem& subject);

    bool DoFilterKMItem(platform::TK8CacheItem& subject);
    bool DoFilterOrgItem(platform::TK8CacheItem& org);
    // The multi-row insert of a subject list lookup on the columns of prefix.
    void BaseDataQueryKM(const std::string& prefix);
    void BaseDataQueryOrg(platform::TBaseDataVisualAtom& atom);
    void CopyOrgItem(int32_t orgID);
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
    bool CheckSavedBill() override;

private:
    void ShowSaveTime();
};

}  // namespace treasury_models
