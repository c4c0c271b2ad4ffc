// The equipment replacement bill: the card's values and equipment rows, the
// edits allowed in them, and the card's values after the replacement.

#include "K8_Util_ASSERTModel_Bills.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Before, after and removed names of the values a replacement changes.
struct TValueNames {
    // The same name is also used to read the card's equipment records and the temporary card
    // filled by the calculator.
    const char* Row;      // the equipment row's value
    const char* Before;   // head before
    const char* After;    // head after
    const char* Removed;  // the row's removed share
};
// The loops below run over this table, so a value added here is copied, reset, removed and added
// everywhere at once, but all four of its fields must exist in the data. The depreciation rate is
// not listed; ResetOrgnCHGValues copies it separately.
constexpr TValueNames kValues[] = {
    {"OrgnValue", "OrgnValue", "NewOrgnValue", "RmOrgnValue"},
    {"DeValue", "DeValue", "NewDeValue", "RmDeValue"},
    {"RMValue", "RMValue", "NewRMValue", "RmRMValue"},
    {"DPRCTValue", "DPRCTValue", "NewDPRCTValue", "RmDPRCTValue"},
    {"DPRCTTotal", "DPRCTTotal", "NewDPRCTTotal", "RmDPRCTTotal"},
    {"CurrValue", "CurrValue", "NewCurrValue", "RmCurrValue"},
};

}  // namespace

void TASSERTBsnsModel_CHGDvc::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::CardBill);
}

void TASSERTBsnsModel_CHGDvc::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    OpenOnTabCard(*this);
}

bool TASSERTBsnsModel_CHGDvc::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    CardFilter().Clear();
    CardFilter().Data.Flag2 = true;
    return true;
}

// Copies the first chosen card into the head, then builds the detail from its equipment. The card
// stays in the filter and is used by reference, so the filter must not be cleared before the end
// of this method.
void TASSERTBsnsModel_CHGDvc::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    if (CardFilter().Count() == 0) return;
    platform::TK8CacheItem& card = CardFilter().GetItems(0);
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    head.FieldByName("CardID").SetAsInteger(card.FieldByName("RwID").AsInteger());
    head.FieldByName("AssetCode").SetAsString(card.FieldByName("BillCode").AsString());
    head.FieldByName("AssetName").SetAsString(card.FieldByName("StdName").AsString());
    const int32_t way = card.FieldByName("DPRCTWayID").AsInteger();
    head.FieldByName("DPRCTWayID").SetAsInteger(way);
    platform::TK8CacheItem* wayRow =
        platform::CurrentUIContext().LookUpBaseData(platform::tbl_EnumDict, platform::bcRwID, platform::Variant(way));
    // The lookup may find no record for the way; the name is then emptied so that it can't show
    // the way of an earlier card.
    head.FieldByName("DPRCTWayName").SetAsString(wayRow ? wayRow->FieldByName("StdName").AsString() : "");
    for (const char* name : {"OrgnValue", "DeValue", "RMValueRate", "RMValue", "DPRCTRate", "DPRCTValue", "DPRCTTotal",
                             "CurrValue"})
        head.FieldByName(name).SetAsFloat(FieldFloat(card, name));
    head.FieldByName("ExptMonth").SetAsInteger(card.FieldByName("ExptMonth").AsInteger());
    head.FieldByName("UsedMonth").SetAsInteger(card.FieldByName("UsedMonth").AsInteger());
    // Has to follow the copying above: it sets the after values equal to the before values, which
    // is right as long as no equipment is removed or added.
    ResetOrgnCHGValues();
    BillCfgFillCacheItems(head, card);
    ResetDetailData();
    ClearZeroDtlRows();
    FETCHCardEQPMTs(card);
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

// Makes one detail row per equipment record of the card. The handler ends the update before
// passing an exception on, so BeginUpdate is matched on both ways out.
void TASSERTBsnsModel_CHGDvc::FETCHCardEQPMTs(platform::TK8CacheItem& card) {
    BeginUpdate(2);
    try {
        // Equipment is fetched just when the card doesn't carry it yet, which avoids loading it
        // twice.
        if (card.Count() == 0) FetchCardEQPMTs(card);
        platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        details.SetIndexSilently(-1);
        for (int i = 0; i < card.Count(); ++i) {
            platform::TK8CacheItem& eq = card.ItemAs<platform::TK8CacheItem>(i);
            if (!InsertItem(0, -1, 1)) break;
            // The fields below are written through the current row, so the row just added at the
            // end is made current first.
            details.SetIndexSilently(details.RowCount() - 1);
            platform::TK8CacheItem& row = *details.CurrentItem();
            row.FieldByName("QTY").SetAsFloat(FieldFloat(eq, "QTY"));
            for (const TValueNames& v : kValues) row.FieldByName(v.Row).SetAsFloat(FieldFloat(eq, v.Row));
            for (const char* text : {"StdName", "Spec"}) {
                auto f = eq.FindField(text);
                row.FieldByName(text).SetAsString(f.Item() && !f.IsNull() ? f.AsString() : "");
            }
            row.FieldByName("CardStateCode").SetAsInteger(EqInUse);
            row.FieldByName("CardStateName").SetAsString("在用");
            // Marks the row as existing equipment. ResetCHGInfos takes removals from such rows and
            // additions from the others, and CheckDtlCanChanged applies different rules to the
            // two.
            row.FieldByName("FromCard").SetAsBoolean(true);
            row.FieldByName("EqRwID").SetAsInteger(eq.FieldByName("RwID").AsInteger());
            BillCfgFillCacheItems(row, eq);
        }
        // A card without equipment still gets one blank row to type into. It has no FromCard mark
        // and so counts as new equipment.
        if (card.Count() == 0) InsertItem(0, -1, 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Starting again from the before values keeps repeated calculations from adding the same removal
// or addition twice.
void TASSERTBsnsModel_CHGDvc::ResetOrgnCHGValues() {
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    for (const TValueNames& v : kValues) head.FieldByName(v.After).SetAsFloat(FieldFloat(head, v.Before));
    head.FieldByName("NewDPRCTRate").SetAsFloat(FieldFloat(head, "DPRCTRate"));
}

// Works out the head's after values from scratch: back to the before values, less the share of
// each removed card row, plus the values of each added row. Rows in other states contribute
// nothing.
void TASSERTBsnsModel_CHGDvc::ResetCHGInfos() {
    calculators_ = 0;
    ResetOrgnCHGValues();
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    std::unique_ptr<TGDASSERTDPRCTor> calculator;
    const platform::TQELDBTableLabel& cardLabel = platform::TableLabelByID(tbl_GD_AssetCard_H);
    auto addTo = [&head](const char* name, double delta) {
        head.FieldByName(name).SetAsFloat(FieldFloat(head, name) + delta);
    };
    const int count = BillDataObj().DetailCount();
    for (int i = 0; i < count; ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        const bool fromCard = row.FieldByName("FromCard").AsBoolean();
        const int32_t state = row.FieldByName("CardStateCode").AsInteger();
        const double qty = FieldFloat(row, "QTY");
        // The test for a positive quantity also keeps the division below from dividing by zero.
        if (fromCard && qty > 0 && state == EqRemoved && FieldFloat(row, "RemoveQTY") > 0) {
            const double removed = FieldFloat(row, "RemoveQTY");
            // Removing 1 of 4 gives 0.25, so a row value of 3000 passes 750 to R2. Removing as
            // many as there are, or more, gives 1.0, so no more than the whole value is taken.
            const double ratio = removed >= qty ? 1.0 : removed / qty;
            for (const TValueNames& v : kValues) {
                const double share = R2(ratio * FieldFloat(row, v.Row));
                row.FieldByName(v.Removed).SetAsFloat(share);
                // The same share goes to the row and off the head, so the removed amounts in the
                // rows agree with the change in the head.
                addTo(v.After, -share);
            }
        } else if (!fromCard && state == EqAdded) {
            // The calculator works on a card record, so the new equipment is put into an empty
            // card. Way and residual rate come from the head, value and quantity from the row.
            std::unique_ptr<platform::TK8CacheItem> temp = cardLabel.CreateEmptyCacheItem();
            temp->FieldByName("DPRCTWayID").SetAsInteger(head.FieldByName("DPRCTWayID").AsInteger());
            temp->FieldByName("OrgnValue").SetAsFloat(FieldFloat(row, "OrgnValue"));
            temp->FieldByName("QTY").SetAsFloat(qty);
            temp->FieldByName("RMValueRate").SetAsFloat(FieldFloat(head, "RMValueRate"));
            // New equipment is spread over the months the card has left: 60 expected and 24 used
            // give 36.
            temp->FieldByName("ExptMonth")
                .SetAsInteger(head.FieldByName("ExptMonth").AsInteger() - head.FieldByName("UsedMonth").AsInteger());
            // Created at the first added row and shared by the later ones, so a bill with removals
            // alone needs no calculator.
            if (!calculator) {
                calculator = std::make_unique<TGDASSERTDPRCTor>();
                ++calculators_;
            }
            try {
                calculator->CaculateDPRCTValue(*temp);
            } catch (const std::exception&) {
                // The row keeps what the calculator left.
            }
            for (const TValueNames& v : kValues) {
                const double value = FieldFloat(*temp, v.Row);
                row.FieldByName(v.Row).SetAsFloat(value);
                addTo(v.After, value);
            }
        }
        head.FieldByName("CHGOrgnValue").SetAsFloat(FieldFloat(head, "NewOrgnValue") - FieldFloat(head, "OrgnValue"));
        head.FieldByName("CHGDPRCTTotal").SetAsFloat(FieldFloat(head, "NewDPRCTTotal") - FieldFloat(head, "DPRCTTotal"));
    }
    if (count > 0) RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
}

// Despite its name, true means the edit is refused, as the caller assigns the result to refuse.
// Without a current row nothing is refused.
bool TASSERTBsnsModel_CHGDvc::CheckDtlCanChanged(platform::TK8CtrlColumnSet& cs, const std::string& text) {
    platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem();
    if (!row) return false;
    const int16_t column = cs.ColumnID();
    const int32_t state = row->FieldByName("CardStateCode").AsInteger();
    if (row->FieldByName("FromCard").AsBoolean()) {
        // Column 48 may not exceed the row's quantity: with QTY 4 the text 5 is refused and 4 is
        // accepted. Text that is no number counts as 0.
        if (column == 48) return platform::StrToFloatDef(text, 0.0) > FieldFloat(*row, "QTY");
        if (column == 46) return state == EqAdded;
        return true;
    }
    return column == 46 && state == EqInUse;
}

void TASSERTBsnsModel_CHGDvc::CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                                                    bool& refuse) {
    TASSERTBusinessModel::CCSValueChangingEvent(table, cs, text, refuse);
    if (Reinited() || !HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    // The new value is passed as text because the row still has to be changed at this point.
    refuse = CheckDtlCanChanged(cs, text);
}

void TASSERTBsnsModel_CHGDvc::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || !HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    switch (cs.ColumnID()) {
    // These columns feed the calculation. A column that is to affect the after values must be
    // listed here, or the head keeps its old totals after an edit.
    case 37: case 38: case 39: case 41: case 42: case 43: case 46: case 48: ResetCHGInfos(); break;
    default: break;
    }
}

void TASSERTBsnsModel_CHGDvc::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    // Set before the inherited call, so that it already works with mode 1; a mode other than 0 is
    // kept.
    if (BillCfg().Data.SelMode == 0) BillCfg().Data.SelMode = 1;
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
}

}  // namespace assets_models
