// The monthly reconciliation with the finance office: a head row per unit,
// year and month (JZZF_CZDZ) and rows per budget subject and payment method
// (JZZF_CZDZSJ) comparing the unit's spending (ZCJE) with the amounts the
// finance office imported (CZDRJE). The hosting screens drive the bill only
// through TCZDZModelOpNotifyFilter (mode 5); TCZDZCYModel is the difference
// view of the same bill. The designed cells call the six functions of
// TCZDZBillFunctions.
#pragma once

#include <string>

#include "K8_Util_JZZFCtrl.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/bizmodel.h"

namespace treasury_models {

class TCZDZModel;

// The reconciliation's formula functions. The subject sums (per payment
// method "10", "20" and in total: finance amount, unit amount, difference)
// are read once per current detail row; the row values (last-year balance,
// budget, applied) on every call.
class TCZDZBillFunctions : public platform::TFunctions {
public:
    explicit TCZDZBillFunctions(TCZDZModel* model = nullptr) : model_(model) {}
    void InitFunctions() override;

    // kind "NCJY", "YS" or "SQ"; 0 without a current row.
    double DoGetNcJyects(const std::string& kind);
    // method 0 direct ("10"), 1 authorized ("20"), 2 both; kind "CZ", "DW"
    // or "CY"; false for any other kind (the result stays unset).
    bool DoGetCZDZValue(int method, const std::string& kind, double& value);

    void SetNcJyectsZero() { ncjy_ = ys_ = sq_ = 0; }
    void SetHJValuesZero();
    void ClearDetailIndex() { index_ = -1; }
    void SetModel(TCZDZModel* model) { model_ = model; }
    TCZDZModel* Model() const { return model_; }
    int SumQueries() const { return sumQueries_; }

private:
    void ComputeSums();
    TCZDZModel* model_;
    int index_ = -1;
    double ncjy_ = 0, ys_ = 0, sq_ = 0;
    // [method: 0 "10", 1 "20"][0 finance, 1 unit, 2 difference]
    double sums_[2][3] = {};
    int sumQueries_ = 0;
};

class TCZDZModel : public platform::TBizVTBillModel {
public:
    K8_BILLMODEL(TCZDZModel, 0x13230006, 2505);
    std::string ModelDescription() const override { return "资金管理－财政对账模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }

    TCZDZModel();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    virtual void DoFilterBillOp(TCZDZModelOpNotifyFilter& filter);
    virtual void SetBillInfos(TCZDZModelOpNotifyFilter* filter);

    bool CheckCanModify();
    bool CheckCanShB(TCZDZModelOpNotifyFilter& filter);
    bool CheckCanBH(TCZDZModelOpNotifyFilter& filter);
    bool CheckCanUnSB(TCZDZModelOpNotifyFilter& filter);
    // Refreshes the stored differences CE of the bill's rows.
    void UpdateCZDZSJCE(const std::string& dzbh);
    // Writes the column totals of the detail grid into its total row.
    void CalculateRowSum();

    bool CanAddItem(int tableStyle, int index) override;
    void DoLoaded() override;
    void UpdateView(bool shown) override;

    std::string Head(const char* field);
    void SetHead(const char* field, const platform::Variant& value);
    TCZDZBillFunctions* Functions() const { return functions_; }
    TCZDZModelOpNotifyFilter* LastFilter() const { return last_; }

protected:
    void FilterBillOpNotify(platform::TQELFilterEvent& e, TCZDZModelOpNotifyFilter& filter);
    void DoTracerNotify(int event, platform::TBizEventTracer& tracer);

private:
    void OpenMonth(TCZDZModelOpNotifyFilter& filter);
    void ShB(TCZDZModelOpNotifyFilter& filter);
    void BH(TCZDZModelOpNotifyFilter& filter);
    void UnSB(TCZDZModelOpNotifyFilter& filter);

    TCZDZModelOpNotifyFilter* last_ = nullptr;   // not owned
    TCZDZBillFunctions* functions_ = nullptr;    // owned by the tracer's registry
};

class TCZDZCYModel : public TCZDZModel {
public:
    K8_BILLMODEL(TCZDZCYModel, 0x1323000e, 2506);
    std::string ModelDescription() const override { return "资金管理-财政对账差异表"; }
    void SetBillInfos(TCZDZModelOpNotifyFilter* filter) override;
    void DoLoaded() override;
};

}  // namespace treasury_models
