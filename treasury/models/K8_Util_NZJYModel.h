// The year-end balance declaration of a unit: head row per unit and year in
// JZZF_NZJYZT, the unit's balances per indicator, payment method and project
// in JZZF_QVNZJY. The hosting screens drive it only through
// TCZDZModelOpNotifyFilter (mode 5). A unit reports once every difference
// between its balances and the finance office's year-end data (JZZF_CZNZJY)
// is zero after rounding to cents; its superior may reject or, as the
// reporting unit, revoke.
#pragma once

#include <string>

#include "K8_Util_JZZFCtrl.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/bizmodel.h"

namespace treasury_models {

// The balance check of a unit and year: the unit's own balances (V1) joined
// with the finance office's year-end row unfolded into four rows by
// expenditure type and payment method (V3), with the derived amounts and the
// four differences SNJYCY, BNSQCY, SJZFCY, JYCY. Used by the year-end model's
// report check and by the balance check table. dwbh is the GUID text; both
// arguments are quoted here.
std::string NZJYBalanceCheckSQL(const std::string& year, const std::string& dwbh);

class TNZJYModel : public platform::TBizVTBillModel {
public:
    K8_BILLMODEL(TNZJYModel, 0x13230011, 2507);
    std::string ModelDescription() const override { return "资金管理－年终结余模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }

    TNZJYModel();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    // The operations of the hosting screens; the answer goes to OpResult.
    virtual void DoFilterBillOp(TCZDZModelOpNotifyFilter& filter);
    virtual void SetBillInfos(TCZDZModelOpNotifyFilter* filter);

    bool CheckCanModify();
    bool CheckCanShB(TCZDZModelOpNotifyFilter& filter);
    bool CheckCanBH(TCZDZModelOpNotifyFilter& filter);
    bool CheckCanUnSB(TCZDZModelOpNotifyFilter& filter);

    void DoLoaded() override;
    TCZDZModelOpNotifyFilter* LastFilter() const { return last_; }

protected:
    void FilterBillOpNotify(platform::TQELFilterEvent& e, TCZDZModelOpNotifyFilter& filter);
    void DoTracerNotify(int event, platform::TBizEventTracer& tracer);

private:
    void OpenYear(TCZDZModelOpNotifyFilter& filter);
    void ShB(TCZDZModelOpNotifyFilter& filter);
    void BH(TCZDZModelOpNotifyFilter& filter);
    void UnSB(TCZDZModelOpNotifyFilter& filter);
    std::string Head(const char* field);
    void SetHead(const char* field, const platform::Variant& value);

    TCZDZModelOpNotifyFilter* last_ = nullptr;  // not owned: the hosting model's
};

// The year-end bill's formula function: the amount the unit received in the
// year for the current detail row.
class TNZJYCYBillFunctions : public platform::TFunctions {
public:
    void InitFunctions() override;
    // The amount of approved plans ("05", fund nature "11", not kind "99")
    // for the current detail row's year, indicator, payment method and unit.
    double NZJY_GetDWDNDZED(platform::TBizModel& sender);

private:
    platform::TBizModel* model_ = nullptr;
    double value_ = 0;
};

}  // namespace treasury_models
