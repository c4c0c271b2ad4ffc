// The delivery (提货单) and the return (退货单). A delivery takes its lines
// from one or more orders and books the delivered quantities against the
// order lines; a return takes its lines from one delivery. Submitting
// either hands the sales service the bill and its sales-to-receivables
// record in one request: a delivery leaves out lines of negative amount
// (and stores no head when none is left), a return negates its amounts.
#pragma once

#include <memory>

#include "K8JXC_Util_XSBase.h"

namespace sales_client {

// The sales-to-receivables record of a bill (head row of table 0x1170c
// with its lines) as the submit sends it: a head from the bill's head at
// the first line; one line per line whose amount is not negative (negated
// for a return, with the head amount going down by it). nullptr when the
// bill has no line, or a delivery no line that qualifies.
struct TXS2YSHeadColumns {
    int16_t KH, YWY, BM, Store;     // references (identifier, code, name)
    int16_t HTCode, DDCode;         // 0: none
    int16_t Qty, Price, Money;      // line columns
};
std::unique_ptr<platform::TK8CacheItem> BuildXS2YSRecord(const platform::TK8CacheItem& bill,
                                                          const TXS2YSHeadColumns& columns, bool isReturn);

class TK8JXC_XSCHD : public TK8JXCXSRefModel {
public:
    K8_BILLMODEL(TK8JXC_XSCHD, 0x12320103, 0x1122);
    std::string ModelDescription() const override { return "销售-销售提货单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CreateNotify(platform::TQELBase* sender, int param) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::chdhSubmit; }
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;

    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionRef(platform::TQELUIActionInfo& info, int mode);
    void ActionCalc(platform::TQELUIActionInfo& info, int mode);
    void ActionLoadGoods(platform::TQELUIActionInfo& info, int mode);

    // The mode value of the bill reference that opened the bill (1: processing).
    int32_t ProcessMode() const { return processMode_; }

protected:
    uint32_t SelectionTableID() const override { return platform::sales_jobs::tbl_XS_DDH; }
    TBillFlag InitialBillFlag() const override { return bfDD; }
    bool SendsRefCode() const override { return true; }
    platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) override;
    platform::sales_jobs::TXSBillJob& AddRefJob(platform::IQELRequest& request, TRefKind kind) override;

private:
    int32_t processMode_ = 0;
};

class TK8JXC_XSTHD : public TK8JXCXSPickModel {
public:
    K8_BILLMODEL(TK8JXC_XSTHD, 0x12320104, 0x1123);
    std::string ModelDescription() const override { return "销售-销售退货单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::thdhSubmit; }
    bool FiltersGoods() const override { return false; }

    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionRef(platform::TQELUIActionInfo& info, int mode);

protected:
    uint32_t SelectionTableID() const override { return platform::sales_jobs::tbl_XS_CHDH; }
    platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) override;
};

}  // namespace sales_client
