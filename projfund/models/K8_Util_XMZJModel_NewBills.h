// The contract and payment bills of the project-funds module: payment and
// supplementary contracts, payment and prepayment applications, project
// payments and prepayments, the investment plan of target projects,
// payments without contract and advances paid on another's behalf.
//
// The money chain they guard runs contract -> payment application ->
// payment: an application asks for no more than its contract term, the
// contract, the prepayment and the advances allow (read from the contract
// roll the module service keeps), a payment pays no more than its
// application and the roll still hold.
#pragma once

#include <string>

#include "K8_Util_XMZJModel.h"
#include "K8_Util_XMZJModel_Share.h"

namespace projfund_models {

class TK8XMZJPayContractModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJPayContractModel, 0x12600024, 230);
    std::string ModelDescription() const override { return "项目资金管理－付款合同扩展单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7156; }
    bool MustCheckDtl() const override { return true; }

    bool BeforeSave() override;
    void AfterSave() override;
    bool CanUnVlidtd() override;
    // Contracts against the estimate: true when over the limit and refused.
    bool CheckOverGS();

protected:
    // Edition A: the first own text copied onto the second.
    void CopyOwnText();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJINCContractModel : public TK8XMZJPayContractModel {
public:
    K8_BILLMODEL(TK8XMZJINCContractModel, 0x12600027, 231);
    std::string ModelDescription() const override { return "项目资金管理－补充合同扩展单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7166; }

    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) override;
    void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
};

class TK8XMZJPayApplyModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJPayApplyModel, 0x12600025, 232);
    std::string ModelDescription() const override { return "项目资金管理－付款申请单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7168; }

    bool BeforeSave() override;
    bool CanVlidtd() override;
    bool CanUnVlidtd() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text, bool& refuse) override;
    void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) override;
    void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;

    virtual bool CheckContractItem();
    virtual bool CheckApplyMoneyOver();
    // The amount of a newly chosen term: what the term has not yet been asked for.
    void ContractItemChanged(int32_t rowID, int32_t contract, int32_t item);

protected:
    // Contract paid after this application and the cash actually asked for.
    void RecalcDerived();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJPrePayApplyModel : public TK8XMZJPayApplyModel {
public:
    K8_BILLMODEL(TK8XMZJPrePayApplyModel, 0x12600028, 233);
    std::string ModelDescription() const override { return "项目资金管理－预付款申请单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7180; }

    bool BeforeSave() override;
    bool CheckContractItem() override { return true; }
    bool CheckApplyMoneyOver() override;

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJProjPayModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJProjPayModel, 0x12600026, 234);
    std::string ModelDescription() const override { return "项目资金管理－项目付款扩展单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7160; }

    bool BeforeSave() override;
    bool CanVlidtd() override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text, bool& refuse) override;
    void DoPayApplySelecting(projfund_jobs::TK8XMZJPayApplyFilter& f, bool& cont) override;
    void DoPayApplySelected(projfund_jobs::TK8XMZJPayApplyFilter& f) override;
    void DoSelectContractRoll(projfund_jobs::TK8XMZJPayApplyFilter& f) override;
    void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) override;
    void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) override;

    // The roll check, then (with payment applications in use) the application check.
    virtual bool CheckMoneyOver();
    virtual bool CheckApplyMoneyOver();
    virtual bool CheckRollMoneyOver();
    // Payments against the annual budget: true when over and refused.
    bool CheckOverYS();
    void ContractItemChanged(int32_t rowID, int32_t contract, int32_t item);

protected:
    // Net payment: PayMoney - OffsetMoney - OffRepMoney.
    void RecalcNet();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJPreProjPayModel : public TK8XMZJProjPayModel {
public:
    K8_BILLMODEL(TK8XMZJPreProjPayModel, 0x12600029, 235);
    std::string ModelDescription() const override { return "项目资金管理－项目预付款单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7182; }

    bool BeforeSave() override;
    bool CheckApplyMoneyOver() override;
    bool CheckRollMoneyOver() override;
    void DoPayApplySelected(projfund_jobs::TK8XMZJPayApplyFilter& f) override;

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJTgtProjIvstPlanModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJTgtProjIvstPlanModel, 0x1260002A, 236);
    std::string ModelDescription() const override { return "项目资金管理－项目投资计划(财政)单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7164; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void AfterAdd() override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // The superior document number: that of the targets granted to the head's target project.
    void FetchSupFileCode();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJNoPactProjPayModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJNoPactProjPayModel, 0x1260002B, 245);
    std::string ModelDescription() const override { return "项目资金管理－无合同项目付款单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7184; }

    bool BeforeSave() override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    bool CheckOverYS();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJProjRepPayModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TK8XMZJProjRepPayModel, 0x1260002C, 246);
    std::string ModelDescription() const override { return "项目资金管理－垫付款单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7186; }

    bool BeforeSave() override;
    bool CanUnVlidtd() override;

protected:
    TXMZJTables Tables() const override;
};

}  // namespace projfund_models
