// Stock-out bills: the bill models of every stock-out kind, their goods-line
// helper and the safety-stock warning of requisition stock-out bills.
//
// As for stock-in bills, the kinds are rows of one table
// (K8_JXC_CKD_Kinds) and each registered kind is a small class naming its
// row. Returns to a supplier (the T base) pick the stock-in line they send
// back (0x12120055) and keep their own return price and money; the
// requisition stock-out bill picks the requisition line a line serves
// (0x1212005a) or copies a whole requisition (0x1212005e), and after saving
// warns of goods at or below their safety stock.
#pragma once

#include <cstdint>
#include <string>

#include "K8_BillModel_JXC_KC.h"

namespace stock_client {

// The head lists of required fields a stock-out kind checks.
enum TK8JXCCKDHeadList : uint8_t {
    ckhlBase,   // code, store, store keeper (ignorable)
    ckhlLY,     // the base list and the requisitioning department
    ckhlXS,     // the base list and the selling department
    ckhlT,      // the base list and the supplier
    ckhlZG,     // code and supplier
    ckhlZGTH,   // code, supplier and department
};

// Switches of a stock-out kind (bits).
enum : uint16_t {
    ckkNoStore = 0x01,     // no head store, no line store, no batch columns
    ckkDeptFirst = 0x02,   // the department is chosen first and its change clears the lines
    ckkNoSort = 0x04,      // the lines are not sorted by goods code
    ckkRequisition = 0x08, // requisition actions and the safety-stock warning
};

// One stock-out kind. Base: 'T' returns to a supplier, 0 none.
struct TK8JXCCKDKind {
    int32_t ModelID;
    platform::ClassID ClassID;
    const char* ClassName;
    const char* Caption;
    bool Registered;
    char Base;
    uint8_t StoreKinds;     // bit n: store kind n may head the bill
    int32_t SourceModel;    // the stock-in kind a return sends back (0: none)
    uint16_t Flags;
    TK8JXCCKDHeadList HeadList;
};
inline constexpr int K8_JXC_CKD_KindCount = 15;
extern const TK8JXCCKDKind K8_JXC_CKD_Kinds[K8_JXC_CKD_KindCount];
// The row of a bill-model number; the base row (0x111f) for an unknown one.
const TK8JXCCKDKind& FindCKDKind(int32_t modelID);

// Frames the stock-out bills open.
inline constexpr platform::ClassID cls_KCRKDSelectFrame = cls_RKDSelectFrame;
inline constexpr platform::ClassID cls_KCSLDSelectFrame = 0x1212005a;  // requisition lines
inline constexpr platform::ClassID cls_KCSLDRefFrame = 0x1212005e;     // requisitions to copy

// The requisition kind.
inline constexpr int32_t SLDModelID = 0x1150;

// Actions of the requisition stock-out bill.
enum : int { ckaSelectSLData = 7173, ckaCopySLD = 7174 };

// The steps of the stock-out helper while they write (bits of its busy set).
enum : uint8_t { ckbTHMoney = 1, ckbTHPrice = 2, ckbReset = 4 };

class TK8JXCCKDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCCKDBillHelper"; }

    int32_t SourceModel = 0;       // the stock-in kind a return to the supplier sends back (0: none)
    int32_t SLDModel = 0;          // the requisition kind lines draw from (0: none)
    bool SupplierClears = false;   // a supplier change clears the lines
    bool SupplierFirst = false;    // the supplier is chosen before any line
    bool DeptFirst = false;        // the department is chosen before any line
    bool DeptClears = false;       // a department change clears the lines
    int16_t THPriceColumnID = 0;   // line: the return price
    int16_t THMoneyColumnID = 0;   // line: the return money
    platform::ClassID RKDFrameID = cls_KCRKDSelectFrame;
    platform::ClassID SLDSelectFrameID = cls_KCSLDSelectFrame;
    platform::ClassID SLDRefFrameID = cls_KCSLDRefFrame;

    void HandleFieldValueChanged(platform::TK8CtrlColumnSet& field) override;

    // Copies a requisition chosen in the copy dialog into the bill.
    bool LYSelectSLD();
    // The requisition line the current line serves.
    bool LYSelectSLData();
    // The stock-in line the current line sends back to the supplier.
    bool THSelectRKData();
    bool TryCalcTHMoney(platform::TK8CtrlColumnSet& field);
    bool TryCalcTHPrice(platform::TK8CtrlColumnSet& field);
    bool TryResetDetail(platform::TK8CtrlColumnSet& field);
    int32_t GetBMID();
    int32_t GetGYSID();
    void HintSelectHBMFirst();
    void HintSelectHGYSFirst();
    // Whether a line edit must wait for the head.
    bool HintFirst() { return TryHintFirstSelectValue(); }

protected:
    bool TryHintFirstSelectValue() override;
    bool DoSetBodyBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;

private:
    bool DetailChanged(platform::TK8CtrlColumnSet& field, std::initializer_list<int16_t> columns) const;
    uint8_t busy_ = 0;
};

class TK8JXCCKDModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TK8JXCCKDModel, 0x12120080, 0x111f);
    std::string ModelDescription() const override { return FindCKDKind(ModelId()).Caption; }
    const TK8JXCCKDKind& CKDKind() const { return FindCKDKind(ModelId()); }
    TK8JXCCKDBillHelper& CKDHelper() const { return static_cast<TK8JXCCKDBillHelper&>(*Helper()); }
    // The first line of the goods; nullptr when none.
    platform::TK8CacheItem* FindItemByWPID(int32_t goodsID);

    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void AfterPaste() override;

protected:
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
};

// Returns to a supplier.
class TK8JXCCKDModel_T : public TK8JXCCKDModel {};

#define K8_CKD_KIND_(T, Base, ID, NUMBER) \
    class T : public Base {               \
    public:                               \
        K8_BILLMODEL(T, ID, NUMBER);      \
    }

// The requisition stock-out bill: the requisition actions, and after saving
// the goods at or below their safety stock in the head store.
class TK8JXCCKDModel_LY : public TK8JXCCKDModel {
public:
    K8_BILLMODEL(TK8JXCCKDModel_LY, 0x12120020, 0x1110);
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    // Shows the goods of the lines that are not above their safety stock.
    bool CheckKCWarn() override;
    void AfterSave() override;
};
K8_CKD_KIND_(TK8JXCCKDModel_PK, TK8JXCCKDModel, 0x12120021, 0x1111);
K8_CKD_KIND_(TK8JXCCKDModel_DB, TK8JXCCKDModel, 0x12120022, 0x1112);
K8_CKD_KIND_(TK8JXCCKDModel_TH, TK8JXCCKDModel_T, 0x12120023, 0x1113);
K8_CKD_KIND_(TK8JXCCKDModel_BS, TK8JXCCKDModel, 0x12120026, 0x1114);
K8_CKD_KIND_(TK8JXCCKDModel_ZG, TK8JXCCKDModel, 0x12120027, 0x1115);
K8_CKD_KIND_(TK8JXCCKDModel_ZGTH, TK8JXCCKDModel_T, 0x12120028, 0x1116);
K8_CKD_KIND_(TK8JXCCKDModel_HY, TK8JXCCKDModel, 0x1212002c, 0x1117);
K8_CKD_KIND_(TK8JXCCKDModel_TDK, TK8JXCCKDModel, 0x1212002d, 0x1118);
K8_CKD_KIND_(TK8JXCCKDModel_XS, TK8JXCCKDModel, 0x12120070, 0x1119);
K8_CKD_KIND_(TK8JXCCKDModel_QT, TK8JXCCKDModel, 0x12120025, 0x111a);
K8_CKD_KIND_(TK8JXCCKDModel_YCL, TK8JXCCKDModel, 0x12120076, 0x111b);
K8_CKD_KIND_(TK8JXCCKDModel_BCP, TK8JXCCKDModel, 0x12120079, 0x111c);
K8_CKD_KIND_(TK8JXCCKDModel_DXCK, TK8JXCCKDModel, 0x12120073, 0x1152);
#undef K8_CKD_KIND_

}  // namespace stock_client
