// The goods-line helper of the trade bills, the trade option readers and
// the department-mode atom.
//
// A trade bill line names goods (JC_WP), a unit (JC_JLDW), a packing rate,
// packing and loose quantities, a quantity, a price, money and a production
// and an expiry date. The model's InitBillHelper names the detail columns
// that carry them; a field change then recalculates the others in a fixed
// order (HandleFieldValueChanged), each step guarded against running inside
// itself while its own writes come back as field changes:
//
//     void TMyStockInModel::InitBillHelper(TK8JXCWPBillHelper& helper) {
//         helper.WPColumnID = 20;  helper.DWColumnID = 23;  helper.BZLColumnID = 26;
//         helper.BZQtyColumnID = 27;  helper.LSQtyColumnID = 28;  helper.QtyColumnID = 29;
//         helper.PriceColumnID = 30;  helper.MoneyColumnID = 31;
//         helper.DumpCheckMode = wpdcmWaring;
//     }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/filter.h"

namespace trade_common_client {

using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;

// One packing unit of a goods item.
struct TK8JXCBZDWInfo {
    double Rate = 1;       // base units in one of it (1: the base unit)
    int32_t DWID = 0;      // unit row ID (JC_JLDW)
    std::string DWCode;
    std::string DWName;
    int32_t Tag = 0;       // kept for callers; nothing here sets it
};
using TK8JXCBZDWInfoDArray = std::vector<TK8JXCBZDWInfo>;

// A goods text with its packing units (declared for callers; unused here).
struct TK8JXCBHWPInfo {
    std::string Text;
    TK8JXCBZDWInfoDArray Units;
};

// The steps of the recalculation chain while they write.
enum TK8JXCWPBillHelperTrying : uint8_t {
    tTryUpdateBZL,
    tTryUpWPInfo,
    tTryResetBZQ,
    tTryCalcQty,
    tTryCalcBZQty,
    tTryCalcPrice,
    tTryCalcMoney,
    tTryCalcSXQ,
};

// How goods entered twice on one bill are met.
enum TK8JXCWPDumpCheckMode : uint8_t { wpdcmNone, wpdcmWaring, wpdcmError };

// The department mode question, answered by the inventory data module.
class TJXCKCZYWZAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TJXCKCZYWZAtom, 0x11f20040);
    bool ZYWZ = false;
    void DefineRecord(platform::IQELFilter& filter) override {
        platform::TQELFilterAtom::DefineRecord(filter);
        filter.DefineField(ZYWZ);
    }
};

class TK8JXCWPBillHelper : public platform::TQELBase {
public:
    // Raises the object check "Create(BillModel)" for a nil model.
    explicit TK8JXCWPBillHelper(platform::TAbstractBillBusinessModel* billModel);
    ~TK8JXCWPBillHelper() override = default;
    const char* ClassName() const override { return "TK8JXCWPBillHelper"; }

    // ---- the bill
    platform::TAbstractBillBusinessModel& BillModel() const { return *model_; }
    platform::TK8UIContext& Context() const;
    TK8CtrlColumnSets& GetDetailVisitor() const { return model_->GetDetailCtrlColumnSets(); }
    TK8CtrlColumnSets& GetMasterVisitor() const { return model_->GetMasterCtrlColumnSets(); }
    int32_t GetBillTag() const { return model_->BillStyle(); }
    int32_t GetBillModelID() const { return model_->ModelId(); }
    void RefreshBill() { model_->RefreshDataObj(0); }
    uint32_t DetailTableID() const { return detailTable_; }
    uint32_t MasterTableID() const { return masterTable_; }
    // Sets or clears the read-only option of the detail column (0: ignored).
    void SetDetailReadOnly(int16_t columnID, bool readOnly);

    // ---- detail columns (0: the bill has none), set by InitBillHelper
    int16_t BZLColumnID = 0;     // packing rate
    int16_t BZQtyColumnID = 0;   // packing quantity
    int16_t LSQtyColumnID = 0;   // loose quantity
    int16_t QtyColumnID = 0;     // quantity
    int16_t DWColumnID = 0;      // unit
    int16_t MoneyColumnID = 0;
    int16_t PriceColumnID = 0;
    int16_t SXRQColumnID = 0;    // expiry date
    int16_t SCRQColumnID = 0;    // production date
    int16_t WPColumnID = 0;      // goods
    // ---- switches
    bool Disabled = false;
    bool SetSCRQToday = false;   // a goods change with a shelf life dates the production today
    TK8JXCWPDumpCheckMode DumpCheckMode = wpdcmNone;
    bool SortByWPCode = false;   // the lines sorted by goods code after a load

    // ---- the current goods
    int32_t WPID() const { return wpID_; }
    const std::string& WPText() const { return wpText_; }   // "code name"
    int32_t WPVersion() const { return wpVersion_; }
    int32_t ShelfDays() const { return shelfDays_; }
    const TK8JXCBZDWInfoDArray& BZDWs() const { return units_; }
    int32_t WPKind() const { return wpKind_; }
    bool WPBatch() const { return wpBatch_; }
    bool WPStock() const { return wpStock_; }
    bool WPHasShelfLife() const { return hasShelfLife_; }
    bool UpdateWPInfo(TK8CtrlColumnSets& visitor, bool force);
    void FillWPInfo(platform::TK8CacheItem& goods);
    void ClearWPInfo();
    bool GetBZDWInfo(int32_t unitID, TK8JXCBZDWInfo& info) const;
    // The steps in progress.
    bool IsTrying(TK8JXCWPBillHelperTrying step) const { return (trying_ & (1u << step)) != 0; }

    // ---- the model's events
    virtual void HandleFieldValueChanged(TK8CtrlColumnSet& field);
    bool TrySetHelperBaseDataFilter(TK8CtrlColumnSet& field, platform::TQELFilterAtom& atom, bool& accept);
    bool TryAftertBaseDataQuery(TK8CtrlColumnSet& field, platform::TQELFilterAtom& atom);
    void TryCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse);
    // The duplicate-goods check of the visitor's row: true refuses.
    bool TryHintWPDump(TK8CtrlColumnSets& visitor, bool ask);
    virtual void DetailIndexChanged(TK8CtrlColumnSets& visitor) { UpdateWPInfo(visitor, false); }
    virtual void AfterBillLoad();
    virtual void AfterBillAdd() {}
    // Department mode, asked once (TJXCKCZYWZAtom).
    bool GetZYWZ();
    // Actions the current bill allows (the inventory helper answers them).
    virtual uint32_t GetBillCanDo() { return 0; }

    // ---- the steps of the chain, in their order
    bool TryUpdateWPInfo(TK8CtrlColumnSet& field, bool force);
    bool TryUpdateBZL(TK8CtrlColumnSet& field);
    bool TryCalcQty(TK8CtrlColumnSet& field);
    bool TryCalcBZQty(TK8CtrlColumnSet& field);
    bool TryCalcMoney(TK8CtrlColumnSet& field);
    bool TryCalcPrice(TK8CtrlColumnSet& field);
    bool TryCalcExprtnDate(TK8CtrlColumnSet& field);

protected:
    virtual bool TryHintFirstSelectValue() { return false; }
    virtual void DoWPChanged(TK8CtrlColumnSets& visitor, bool force);
    virtual bool DoSetHeadBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                   platform::TBaseDataAtom& atom, bool& accept);
    virtual bool DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                   platform::TBaseDataAtom& atom, bool& accept);
    virtual bool DoAfterHeadQRBD(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field, platform::TBaseDataAtom& atom);
    virtual bool DoAfterBodyQRBD(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field, platform::TBaseDataAtom& atom);
    virtual void DoHeadCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse);
    virtual void DoBodyCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse);

    // Whether field is a detail field of that column (0 never).
    bool IsDetailField(const TK8CtrlColumnSet& field, int16_t columnID) const;
    // The detail column set of the current row; nullptr when absent or 0.
    TK8CtrlColumnSet* DetailSet(int16_t columnID) const;

private:
    class TTryingScope;
    bool Excluded(std::initializer_list<TK8JXCWPBillHelperTrying> steps) const;
    void ResetToBaseUnit(TK8CtrlColumnSet& unit);
    // Positions of the goods ID and goods code in a detail row, found once.
    void FindWPPositions(TK8CtrlColumnSets& visitor, platform::TK8CacheItem& row);
    platform::TAbstractBillBusinessModel* model_;
    uint32_t masterTable_ = 0;
    uint32_t detailTable_ = 0;
    uint32_t trying_ = 0;
    int wpIDPos_ = 0;     // positions in a detail row, found at the first duplicate check (0: not yet)
    int wpCodePos_ = 0;
    bool positionsFound_ = false;
    int32_t wpID_ = 0;
    std::string wpText_;
    int32_t wpVersion_ = 0;
    int32_t shelfDays_ = 0;
    TK8JXCBZDWInfoDArray units_;
    int32_t wpKind_ = 0;
    bool wpBatch_ = false;
    bool wpStock_ = false;
    bool hasShelfLife_ = false;
    int zywz_ = 0;  // 0 not asked, 1 yes, -1 no
};

// The field of the same row in field's reference group with that column
// identifier; field itself when it is no reference or the group has no such
// column; nullptr for nullptr.
TK8CtrlColumnSet* TryGetFieldToRef(TK8CtrlColumnSet* field, int16_t columnID);
// Replaces field by TryGetFieldToRef's answer; true when it changed.
bool TryAdjFieldToRef(TK8CtrlColumnSet*& field, int16_t columnID);

// ---- the trade options (information type 273 of the option store)
inline constexpr int32_t JXCOptionInfoType = 273;
bool KCWPNeedFilter(platform::TK8UIContext& context);      // "SFWP": missing or 0
bool KCWarnValidFilter(platform::TK8UIContext& context);   // "KCWarnValid" = 1
bool WZFDFilter(platform::TK8UIContext& context);          // "WZFD" = 1
bool ZYWZFilter(platform::TK8UIContext& context);          // "ZYWZ" = 1: department mode
int ViewLastRecordsFilter(platform::TK8UIContext& context);  // "ViewLastRecords" above 0, else 1000

}  // namespace trade_common_client
