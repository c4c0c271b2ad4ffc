// Receipts (收款单) and opening receipts: the amounts converted into the
// home currency on save, the totals and the open balance, the detail
// columns that need a settled bill, the cash-discount terms of the settled
// receivables bills, red receipts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_ReceivablesBusinessModel.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"

namespace receivables_models {

// Head columns of a receipt (YS_GatheringBill1; the opening receipt uses the
// same identifiers on YS_PreGatheringBill).
enum TGatheringColumn : int16_t {
    gcRedBlueFlag = 32,
    gcRedSource = 33,
    gcCurrencyText = 37,
    gcRate = 38,
    gcDiscount = 41,
    gcMoney = 42,
    gcAccountantAudited = 43,
    gcAccountantMan = 44,
    gcOperator = 45,
    gcCancelLocked = 46,
    gcKind = 51,  // changing it empties the detail rows
    gcCurrency = 57,
    gcBusinessDate = 61,
    gcAccountantDate = 73,
    gcCashierAudited = 74,
    gcCashierMan = 75,
    gcCashierDate = 76,
    gcLocalMoney = 77,
    gcTotalCopy = 78,
    gcBalance = 80,
    gcInitDate = 82,
    gcLocalDiscount = 93,
    gcFee = 94,
    gcLocalFee = 95,
    gcTotal = 96,
    gcLocalTotal = 97,
    gcInit = 98,
    gcHasDetail = 100,
    gcPeriod = 111,
    gcYear = 112,
    gcCAVState = 113,
};

// Detail columns of a receipt (YS_GatheringBill2): one row per settled bill.
enum TGatheringDetailColumn : int16_t {
    gdBillCode = 32,
    gdSettled = 33,
    gdReceived = 34,
    gdDiscount = 35,
    gdDiscountEdit = 36,
    gdDiscountEdited = 37,
    gdBill = 38,
};

// One step of a bill's discount terms: the rate (percent) while the days
// since the base date are within the limit.
class TDiscountItem : public platform::TQELCollectionItem {
public:
    double Rate = 0;
    int32_t DaysLimit = 0;
};

// The discount terms of one receivables bill.
class TDiscount : public platform::TQELCollection {
public:
    int32_t BillID = 0;
    platform::TDateTime BaseDate = 0;
    bool ValidateItem(const platform::TQELBase& item) const override {
        return dynamic_cast<const TDiscountItem*>(&item) != nullptr;
    }
    TDiscountItem& GetDisItems(int index) const { return ItemAs<TDiscountItem>(index); }
};

// The discount terms of the settled bills, in the service's order.
class TDiscounts : public platform::TQELCollection {
public:
    bool ValidateItem(const platform::TQELBase& item) const override {
        return dynamic_cast<const TDiscount*>(&item) != nullptr;
    }
    TDiscount& GetDiscounts(int index) const { return ItemAs<TDiscount>(index); }
    // The rate (percent) of the first step of the bill's terms whose days
    // limit the date is within; 0 when none.
    double FindDisRate(int32_t billID, platform::TDateTime date) const;
};

// The base of the receipt models: conversion, totals, audit steps, red receipts.
class TRecePrepGatheringBusinessModel : public TReceivablesBusinessModel {
public:
    static constexpr int32_t K8ModelID = 1;
    int32_t ModelId() const override { return K8ModelID; }
    std::string ModelDescription() const override { return "应收－预收款业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void Notify(int code) override;

    // A new receipt is dated, and received, on the login date.
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CheckIsAudit(bool all) override;
    bool CheckIsCanCancelAudit() override;
    bool CheckIsRedColumn(uint32_t table, int16_t column) override;
    bool CheckIsRed() override;
    bool CheckIsCanRed() override;
    void BeforeRedLiquidte() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { PrepGatheringDefineActionData(definer); }
    bool CheckIsHaveDetail() override { return HeadField(gcHasDetail).AsBoolean(); }

    // The rate and the conversion method (5 multiply, 6 divide, -1 none) of the last save.
    double Rate() const { return rate_; }
    int ConvertMode() const { return convertMode_; }

protected:
    bool HeadIsEditable() const;

private:
    double rate_ = 0;
    int convertMode_ = -1;
};

class TReceGatheringBusinessModel : public TRecePrepGatheringBusinessModel {
public:
    K8_BILLMODEL(TReceGatheringBusinessModel, 0x1183003a, 39);
    ~TReceGatheringBusinessModel() override;
    std::string ModelDescription() const override { return "应收－收款业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void InitModBill() override;
    bool BeforeSave() override;
    void AfterLiquidate() override;
    void BillStateChange(uint8_t oldState, uint8_t newState) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index, int mode,
                                   bool& refuse) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { GatheringDefineActionData(definer); }
    void FinalModel() override;
    // A line's 收款金额 typed by hand, lines added or deleted: the head's
    // 收款金额 follows the lines.
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void DoItemsChanged() override;
    // 引用 pulls the customer's open receivables bills into the lines.
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    // The customer's audited receivables bills in the receipt's currency
    // that are still open and not yet on a line become lines: each settles
    // its open amount, or what is left of the receipt's amount when one was
    // typed (the amount is then the lines' sum otherwise). Answers the
    // number of lines added; with none, the person is told why.
    int PullOpenReceivables();

    // Fetches the discount terms of the settled bills from the receivables service.
    void GetDiscounts();
    // Each row's discount at the date by its bill's terms.
    void CalculateDiscount(platform::TDateTime date);
    // The terms fetched last (nullptr before the first fetch).
    const TDiscounts* Discounts() const { return discounts_.get(); }

private:
    // A receipt with lines receives what its lines receive: the head's
    // 收款金额 becomes the sum of the lines' (nothing without lines).
    void HeadFollowsLines();
    std::unique_ptr<TDiscounts> discounts_;
};

class TReceInitGatheringBusinessModel : public TRecePrepGatheringBusinessModel {
public:
    K8_BILLMODEL(TReceInitGatheringBusinessModel, 0x11830040, 39);
    std::string ModelDescription() const override { return "应收－期初收款业务模型"; }
    bool CheckBill() override;
    bool BeforeAdd() override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { InitGatheringDefineActionData(definer); }
};

}  // namespace receivables_models
