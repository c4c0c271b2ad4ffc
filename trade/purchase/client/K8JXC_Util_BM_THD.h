// Purchase returns (退货单): goods sent back to the supplier after they
// were accepted. The return against acceptance takes its lines from one
// confirmed acceptance bill of the supplier (or, in department mode, from
// one issue bill of the store); the return without acceptance has its
// lines typed. Confirming a return sends in one request the returned
// quantities, the stock rows grouped by department and store, a negative
// payables source document and the reversal of the department budget.
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Util_BM_BaseD.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/remote/request.h"

namespace purchase_client {

enum : int { cgaGetSHDList = 6152 };  // 验收单 (F8)

// The stock rows of one department and store in the confirmation's
// stock job ("%d,%d" of the department and store).
class TCGTHStockGroup : public platform::TQELCollection {
public:
    K8_CLASS(TCGTHStockGroup, 0x120200C1);
    std::string Key;
    void DefineRecord(platform::IQELFilter& filter) override {
        platform::TQELCollection::DefineRecord(filter);
        filter.DefineField(Key);
    }
};

// What the two return models share: saving, the audit guard, confirming.
class TK8JXCBM_THDCommon : public TK8JXCBM_BaseD {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool AuditBill(bool audit) override;
    bool CheckIsAudit(bool all) override;

    void ActionConfirmBill(platform::TQELUIActionInfo& info, int mode);
    // The confirmation request; nothing outside a confirmation.
    void ExtRequest();
    bool Confirming() const { return confirming_; }

protected:
    platform::TK8CacheItem& Head() const { return *GetMasterCacheItem(); }
    bool Audited() const;
    // Whether the negative payables document goes with the confirmation.
    virtual bool SendsPayables();
    // Whether modify and delete ask the edit right.
    virtual bool GuardsRight() { return false; }

    bool confirming_ = false;
};

class TK8JXCBM_CGTHD : public TK8JXCBM_THDCommon, public trade_common_client::IBillSelection {
public:
    K8_BILLMODEL(TK8JXCBM_CGTHD, 0x1202001a, 0x1008);
    std::string ModelDescription() const override { return "进销存采购-退货单"; }
    int64_t GetBillModifyResID() override { return 0x6039; }
    int GetHelpContext() const override { return 10030900; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool BeforeSave() override;
    // A source number typed into the head whose bill has nothing left to
    // return is refused, saying so: the lines typed or taken before stay.
    void CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                               bool& refuse) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;

    void ActionGetSHDList(platform::TQELUIActionInfo& info, int mode);
    void GetYSDDataByGHSID(int32_t supplierID);
    void GetLYDDataByStoreID(int32_t storeID);
    void GetTHDataByYSDNo(const std::string& billNo);
    void GetTHDataByLYDNo(const std::string& billNo);
    bool AskIfClearSubData();
    bool DataIsInSubData(int32_t acceptanceRowID);

    // IBillSelection
    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    bool DepartmentMode() const { return zywz_; }

protected:
    void InitModel() override;
    bool SendsPayables() override;
    bool GuardsRight() override { return true; }

private:
    void LoadSourceBills(uint8_t method, int32_t key);
    // The rows of one source bill (an acceptance bill, or an issue bill)
    // become the source rows.
    void LoadSourceRows(const std::string& billNo, bool issue);
    // Whether a source row has something left to return.
    static bool Returnable(platform::TK8CacheItem& row);
    void TakeSourceRows(const std::string& billNo);

    platform::TQELCollection source_;
    bool zywz_ = false;
    int lastRecords_ = 1000;
};

class TK8JXCBM_CGNoYSTHD : public TK8JXCBM_THDCommon {
public:
    K8_BILLMODEL(TK8JXCBM_CGNoYSTHD, 0x12020052, 0x1012);
    std::string ModelDescription() const override { return "进销存采购-无验收退货单"; }
    int64_t GetBillModifyResID() override { return 0; }
};

}  // namespace purchase_client
