// Stock-in bills: the bill models of every stock-in kind and the goods-line
// helper they share.
//
// The kinds are rows of one table (K8_JXC_RKD_Kinds): number, class,
// caption, the head fields they require, the store kinds their head store
// may have and the helper's switches. Each registered kind is a small class
// that names its row; the behaviour lives in TK8JXCRKDModel and its helper:
//
//     auto m = std::make_unique<TK8JXCRKDModel_CG>();   // "库存-采购入库单"
//     m->Initialize(nullptr, &format);                  // a format of kind 0x1100
//     m->AddBill();                                     // store, goods, save, audit ...
//
// Return kinds (the T base) pick the stock-out line a line takes back
// through the stock-out line dialog (0x12120057); every kind imports a
// pasted goods quantity list (action 7181, Ctrl+Alt+I) through the
// quantity dialog (0x12120065).
#pragma once

#include <cstdint>
#include <string>

#include "K8_BillModel_JXC_KC.h"

namespace stock_client {

// The head lists of required fields a stock-in kind checks.
enum TK8JXCRKDHeadList : uint8_t {
    rkhlBase,   // code, store, store keeper (ignorable)
    rkhlG,      // the base list and the supplier
    rkhlCG,     // the G list and the inspector (ignorable)
    rkhlZG,     // code and supplier
    rkhlTK,     // the base list and the returning department
    rkhlZGTK,   // code, the returning department and the supplier
};

// Switches of a stock-in kind (bits).
enum : uint16_t {
    rkkNeverEdit = 0x01,      // made by processing: never modified, deleted or audited by hand
    rkkMultiWP = 0x02,        // the action "按类别选取物品"
    rkkNoQtyCalc = 0x04,      // no quantity arithmetic on the lines (amounts only)
    rkkNoStore = 0x08,        // no head store and no line store
    rkkInspector = 0x10,      // the inspector lookup offers inspectors only
    rkkClearLines = 0x20,     // a department or head store change clears the lines
};

// One stock-in kind. Base: 'G' purchases from a supplier, 'T' returns of
// goods that left stock, 0 neither.
struct TK8JXCRKDKind {
    int32_t ModelID;
    platform::ClassID ClassID;
    const char* ClassName;
    const char* Caption;
    bool Registered;
    char Base;
    uint8_t StoreKinds;     // bit n: store kind n may head the bill
    int32_t SourceModel;    // the stock-out kind a return kind takes back (0: none)
    uint16_t Flags;
    TK8JXCRKDHeadList HeadList;
};
inline constexpr int K8_JXC_RKD_KindCount = 16;
extern const TK8JXCRKDKind K8_JXC_RKD_Kinds[K8_JXC_RKD_KindCount];
// The row of a bill-model number; the base row (0x110f) for an unknown one.
const TK8JXCRKDKind& FindRKDKind(int32_t modelID);

// Frames the stock-in bills open.
inline constexpr platform::ClassID cls_KCCKDSelectFrame = cls_CKDSelectFrame;
inline constexpr platform::ClassID cls_KCWPQtyFrame = 0x12120065;      // goods quantity list

// Actions of the stock-in bills.
enum : int { rkaSelectSource = 7173, rkaImportWPQtys = 7181 };

class TK8JXCRKDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCRKDBillHelper"; }

    bool ClearOnDeptChange = false;   // a department change clears the lines
    bool ClearOnStoreChange = false;  // a head store change clears the lines (else only their store)
    int32_t SourceModel = 0;          // the stock-out kind a return takes back (0: not a return kind)
    platform::ClassID CKDFrameID = cls_KCCKDSelectFrame;
    platform::ClassID WPQtyFrameID = cls_KCWPQtyFrame;

    void HandleFieldValueChanged(platform::TK8CtrlColumnSet& field) override;
    uint32_t GetBillCanDo() override;
    void StoreChangedResetBill() override;
    void DoMultiAddWP(TK8MultiWPSelectFA& atom) override;

    // Reads a pasted goods quantity list through the quantity dialog into
    // the lines; true when the user confirmed.
    bool ImportWPQtys();
    // The lines become the records (replace: all lines cleared first).
    void DoMultiAddWP2(const TK8JXCWPBIRecArray& records, bool replace);
    // Whether a line holds the goods; emptyLine: the last line without
    // goods (-1: none).
    bool RKWPExists(platform::TK8CacheItem& head, int32_t goodsID, int& emptyLine);
    // The stock-out line the current line takes back (return kinds).
    bool TKSelectCKData();
    bool UserSelectCKData(TK8JXCCKDDataInfo& info);
    bool TryResetDetail(platform::TK8CtrlColumnSet& field);
    void HintSelectHBMFirst();
    int32_t GetBMID();
    // Whether a line edit must wait for the head (store or department).
    bool HintFirst();
    bool InspectorFilter = false;     // the inspector lookup offers inspectors only

protected:
    bool TryHintFirstSelectValue() override;
    bool DoSetHeadBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;
    bool DoSetBodyBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;

private:
    // The line row at index, a new one appended for -1; fills the goods
    // columns from the goods row.
    platform::TK8CacheItem* FillWPLine(int index, platform::TK8CacheItem& goods);
    bool resetting_ = false;
};

class TK8JXCRKDModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TK8JXCRKDModel, 0x12120081, 0x110f);
    std::string ModelDescription() const override { return FindRKDKind(ModelId()).Caption; }
    const TK8JXCRKDKind& RKDKind() const { return FindRKDKind(ModelId()); }
    TK8JXCRKDBillHelper& RKDHelper() const { return static_cast<TK8JXCRKDBillHelper&>(*Helper()); }

    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void AfterPaste() override;
    // The required fields, then the quantity: nothing comes into stock
    // with a quantity below zero (the amount adjustment has none).
    bool CheckBillBodyItem() override;

protected:
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
};

// Purchases from a supplier: lines date their goods today when the
// production date is shown.
class TK8JXCRKDModel_G : public TK8JXCRKDModel {
public:
    void Notify(int code) override;
};
// Returns of goods that left stock.
class TK8JXCRKDModel_T : public TK8JXCRKDModel {};

#define K8_RKD_KIND_(T, Base, ID, NUMBER) \
    class T : public Base {               \
    public:                               \
        K8_BILLMODEL(T, ID, NUMBER);      \
    }
K8_RKD_KIND_(TK8JXCRKDModel_CG, TK8JXCRKDModel_G, 0x12120010, 0x1100);
K8_RKD_KIND_(TK8JXCRKDModel_TK, TK8JXCRKDModel_T, 0x12120011, 0x1101);
K8_RKD_KIND_(TK8JXCRKDModel_PY, TK8JXCRKDModel, 0x12120012, 0x1102);
K8_RKD_KIND_(TK8JXCRKDModel_DB, TK8JXCRKDModel, 0x12120013, 0x1103);
K8_RKD_KIND_(TK8JXCRKDModel_CS, TK8JXCRKDModel, 0x12120014, 0x1104);
K8_RKD_KIND_(TK8JXCRKDModel_TZ, TK8JXCRKDModel, 0x12120016, 0x1105);
K8_RKD_KIND_(TK8JXCRKDModel_ZG, TK8JXCRKDModel_G, 0x12120018, 0x1106);
K8_RKD_KIND_(TK8JXCRKDModel_BY, TK8JXCRKDModel, 0x12120017, 0x1107);
K8_RKD_KIND_(TK8JXCRKDModel_ZGTK, TK8JXCRKDModel_T, 0x12120019, 0x1108);
K8_RKD_KIND_(TK8JXCRKDModel_LR, TK8JXCRKDModel, 0x1212001c, 0x1109);
K8_RKD_KIND_(TK8JXCRKDModel_QT, TK8JXCRKDModel, 0x12120015, 0x110a);
K8_RKD_KIND_(TK8JXCRKDModel_XST, TK8JXCRKDModel_T, 0x12120071, 0x110b);
K8_RKD_KIND_(TK8JXCRKDModel_BCP, TK8JXCRKDModel, 0x12120077, 0x110c);
K8_RKD_KIND_(TK8JXCRKDModel_YCLTK, TK8JXCRKDModel, 0x1212007a, 0x110d);
K8_RKD_KIND_(TK8JXCRKDModel_DXRK, TK8JXCRKDModel, 0x12120072, 0x1151);
#undef K8_RKD_KIND_

}  // namespace stock_client
