// The depreciation bill: which cards enter a run, the routine fetch, each
// row's charge and the reason when nothing is charged, year and period.

#include <fmt/format.h>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// The placeholders are numbered (0 the year, 1 the period, 2 the unit), so each value is passed
// once and used several times. Year and period are compared as one number: for 2024 and 3, a card
// of 202312 passes 202403. Cards already on a bill of that period are left out, as are parts split
// from an asset that a confirmed bill of the period holds, and assets whose own split is
// confirmed.
constexpr char kRoutineCondition[] =
    " and (ZTYear*100+Period<=%0:d*100+%1:d) and (not (RwID in (select CardID from    GD_AssetDPRCT_H H, "
    "GD_AssetDPRCT_I I    where H.RwID = I.MstrID and H.ZTYear=%0:d and H.Period =%1:d))) and (not (RwID in "
    "(select I.CardID from GD_AssetSplit_H H inner join    GD_AssetSplit_I I on H.RwID = I.MstrID  and "
    "H.AssetCode in    (select N.AssetCode from GD_AssetDPRCT_H M inner join  GD_AssetDPRCT_I N    on M.RwID = "
    "N.MstrID and M.ZTYear=%0:d and M.Period =%1:d and M.ConfirmFlag <> 0)))) and BillCode not in (select "
    "AssetCode from GD_AssetSplit_H where ConfirmFlag <> 0)  and OrgID = %2:d";

// Without a head, a column or a value the result is 0, which the callers take as "not given".
int HeadInt(TASSERTBusinessModel& m, std::string_view name) {
    platform::TK8CacheItem* head = m.GetMasterCacheItem();
    if (!head) return 0;
    auto f = head->FindField(name);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

// On false the caller's date is left unchanged.
bool HeadDate(TASSERTBusinessModel& m, platform::TDateTime& date) {
    platform::TK8CacheItem* head = m.GetMasterCacheItem();
    if (!head) return false;
    auto f = head->FindField("BillDate");
    if (!f.Item() || f.IsNull()) return false;
    date = f.AsDateTime();
    return true;
}

int CardInt(const platform::TQELCacheItem& card, std::string_view name) {
    auto f = const_cast<platform::TQELCacheItem&>(card).FindField(name);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

}  // namespace

int32_t TASSERTBsnsModel_DPRCT::DPRCTType() { return HeadInt(*this, "DPRCTType"); }

// The first positive value wins: the head's year, then the year of the bill date, then the
// context's current year. The login date, or the system date without a context, comes last.
// BeforeSave writes the result into a head without a year.
int TASSERTBsnsModel_DPRCT::GetDPRCTYear() {
    if (int year = HeadInt(*this, "ZTYear"); year > 0) return year;
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (platform::TDateTime date = 0; HeadDate(*this, date) && platform::YearOf(date) > 0) return platform::YearOf(date);
    if (context && context->GetCurrYear() > 0) return context->GetCurrYear();
    return platform::YearOf(context ? context->GetCurrLoginDate() : platform::Date());
}

// The same order as for the year, except that the context translates the bill date into a period.
// The calendar month is the last resort.
int TASSERTBsnsModel_DPRCT::GetDPRCTPeriod() {
    if (int period = HeadInt(*this, "Period"); period > 0) return period;
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (platform::TDateTime date = 0; context && HeadDate(*this, date))
        if (int p = context->PeriodOfDate(date); p > 0) return p;
    if (context && context->GetCurrPeriod() > 0) return context->GetCurrPeriod();
    return platform::MonthOf(context ? context->GetCurrLoginDate() : platform::Date());
}

bool TASSERTBsnsModel_DPRCT::CheckNewAsset(platform::TDateTime date) {
    // The month of the date is set against the period of the bill: 15 March 2024 gives 202403 and
    // matches period 3 of 2024.
    return platform::YearOf(date) * 100 + platform::MonthOf(date) == GetDPRCTYear() * 100 + GetDPRCTPeriod();
}

double TASSERTBsnsModel_DPRCT::GetDPRCTValue(const platform::TQELCacheItem& card) {
    if (CardInt(card, "DPRCTState") != 182) return 0;
    // What may still be written off. With an original value of 12000, a DeValue of 0, an RMValue
    // of 600 and 11300 already depreciated, 100 is left. A monthly amount of 190 is then cut to
    // 100, so the charge does not go below the residual value.
    const double rest = FieldFloat(card, "OrgnValue") - FieldFloat(card, "DeValue") - FieldFloat(card, "RMValue") -
                        FieldFloat(card, "DPRCTTotal");
    // Written as a negation so that a NaN is refused as well as zero and negative rests.
    if (!(rest > 0)) return 0;
    const double monthly = FieldFloat(card, "DPRCTValue");
    return rest < monthly ? rest : monthly;
}

void TASSERTBsnsModel_DPRCT::NormalDPRCTFilterSQL(std::string& text) {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    // The text is assigned, so whatever the caller had in it is gone. Without a context the unit
    // is 0.
    text = platform::Format(kRoutineCondition,
                            {GetDPRCTYear(), GetDPRCTPeriod(), context ? context->GetOrgRwID() : 0});
    const TAssetEditions ed = TAssetEditions::Current();
    if (ed.KVD) text += platform::Format("  and %s <> 0 ", {"WeiCZ"});
    // The edition tails follow a number: a blank keeps the statement readable
    // to every engine (the embedded one refuses "1and").
    if (ed.KLOW) text += " and BillTag not in (529,562)";
    if (ed.VerCfgIsXZSY) text += " and DPRCTState = 182";
}

void TASSERTBsnsModel_DPRCT::FetchDefNormalDPRCTCards() {
    BeginUpdate(2);
    try {
        // The rows go before the type is looked at, so for a type other than the routine one this
        // call just empties the bill.
        ResetDetailData();
        if (DPRCTType() == DPRCTTypeRoutine) {
            auto& d = CardFilter().Data;
            CardFilter().Clear();
            d.ForCardEquipment = false;
            d.NoUI = true;
            NormalDPRCTFilterSQL(d.CondSQL);
            d.Flag2 = false;
            d.Flag69 = true;
            d.Int1 = GetDPRCTYear();
            d.Int2 = GetDPRCTPeriod();
            const TAssetEditions ed = TAssetEditions::Current();
            d.Int5 = ed.FilterOrg && ed.KVD ? platform::CurrentUIContext().GetOrgRwID() : 0;
            DoFilterObject(CardFilter(), 1);
            FillASSERTFilter();
        }
    } catch (...) {
        // BeginUpdate needs its EndUpdate on the failing path too, or the bill would stay in the
        // update state.
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The refresh waits until the update has ended and the new rows are complete.
    if (HasDetail()) RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

bool TASSERTBsnsModel_DPRCT::CardsCanSelected() {
    // A type of 0 means that none has been chosen; the cards that may enter depend on it, so the
    // user is asked to choose first.
    if (DPRCTType() != 0) return true;
    platform::K8MsgHint(MsgChooseDPRCTType);
    return false;
}

bool TASSERTBsnsModel_DPRCT::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    const std::string ids = JoinDetailCardIDs(*this, "CardID");
    d.Flag2 = true;
    if (!keepPassedCond_) d.CondSQL.clear();
    d.CondSQL += NotInCardsCond(ids);
    if (DPRCTType() == DPRCTTypeRoutine) {
        // Built in a string of its own because NormalDPRCTFilterSQL overwrites its argument; given
        // CondSQL directly, it would drop the exclusion of the cards already listed.
        std::string routine;
        NormalDPRCTFilterSQL(routine);
        d.CondSQL += routine;
        d.Flag2 = false;
    }
    CardFilter().Clear();
    return true;
}

void TASSERTBsnsModel_DPRCT::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

std::string TASSERTBsnsModel_DPRCT::LoadAmountSQL(int32_t cardID) {
    // The workload of the bill's own period, in the connection's dialect.
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    // The two functions do the same under different names: SQL type 2 has isnull, the others get
    // nvl.
    const char* nullFn = context && context->GetSqlType() == 2 ? "isnull" : "nvl";
    // Rate times workload is summed over the confirmed workload bills of the period. At a rate of
    // 0.5, loads of 100 and 60 give 80. With no such bill the sum is null, which NewDtlItem turns
    // into 0.
    return fmt::format(
        " select sum({0}(H.DPRCTRate*I.CurrLoad,0)) from GD_AssetCard_H H, GD_AssetLoad_H LH, GD_AssetLoad_I I  where "
        "H.RwID=I.CardID and LH.RwID=I.MstrID and LH.ConfirmFlag<>0 and H.RwID={1} and LH.ZTYear={2} and LH.Period "
        "= {3}",
        nullFn, cardID, GetDPRCTYear(), GetDPRCTPeriod());
}

void TASSERTBsnsModel_DPRCT::NewDtlItem(const platform::TQELCacheItem& card) {
    if (!HasDetail() || !InsertItem(0, -1, 1)) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    details.SetIndexSilently(details.RowCount() - 1);
    platform::TK8CacheItem* row = details.CurrentItem();
    if (!row) return;
    auto& c = const_cast<platform::TQELCacheItem&>(card);
    row->FieldByName("CardID").SetAsInteger(c.FieldByName("RwID").AsInteger());
    row->FieldByName("AssetCode").SetAsString(c.FieldByName("BillCode").AsString());
    row->FieldByName("AssetName").SetAsString(c.FieldByName("StdName").AsString());
    // For these cards the charge comes from the period's workload and not from the card's monthly
    // amount, so both amount columns get the same value.
    if (DPRCTType() == DPRCTTypeRoutine && CardInt(card, "DPRCTWayID") == 196) {
        platform::Variant amount = platform::CurrentUIContext().OpenValue(LoadAmountSQL(c.FieldByName("RwID").AsInteger()));
        const double value = amount.IsNull() ? 0.0 : amount.AsDouble();
        row->FieldByName("OrgnDPRCTValue").SetAsFloat(value);
        row->FieldByName("CurrDPRCTValue").SetAsFloat(value);
    } else {
        // The card's monthly amount is kept even when the charge is 0 or cut, so that the row
        // shows both.
        row->FieldByName("OrgnDPRCTValue").SetAsFloat(FieldFloat(card, "DPRCTValue"));
        auto added = c.FindField("AddDate");
        const int state = CardInt(card, "DPRCTState");
        double charge = 0;
        const char* remark = "";
        // The order of the tests decides which remark is given. A card added in this period counts
        // as new even in state 184, but state 183 is excepted and gets its own remark. The first
        // three cases leave the charge at 0; the last two use GetDPRCTValue, which itself gives 0
        // for a state other than 182.
        if (added.Item() && !added.IsNull() && CheckNewAsset(added.AsDateTime()) && state != 183) {
            remark = "新增卡片";
        } else if (state == 184) {
            remark = "已完成折旧";
        } else if (state == 183) {
            remark = "不提折旧";
        } else if (CardInt(card, "UseState") == 189) {
            charge = GetDPRCTValue(card);
            remark = "本月减少";
        } else {
            charge = GetDPRCTValue(card);
        }
        row->FieldByName("CurrDPRCTValue").SetAsFloat(charge);
        row->FieldByName("Remark").SetAsString(remark);
    }
    BillCfgFillCacheItems(*row, card);
}

void TASSERTBsnsModel_DPRCT::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::DetailCard);
}

void TASSERTBsnsModel_DPRCT::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    const auto& request = LastTabRequest().Data;
    // Without a requesting model the bill is filled by the routine fetch, with a type it opens on
    // that card. A model without a type leaves the bill without cards.
    if (request.ModelID < 1) {
        FetchDefNormalDPRCTCards();
    } else if (request.TypeID > 0) {
        // Opened from a card page: the bill holds that card (a routine
        // fetch would clear it again).
        keepPassedCond_ = true;
        try {
            OpenOnTabCard(*this);
        } catch (...) {
            keepPassedCond_ = false;
            throw;
        }
        keepPassedCond_ = false;
    }
}

void TASSERTBsnsModel_DPRCT::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) {
    TASSERTBusinessModel::FieldValueChangedEvent(sets, field);
    // Changes in the detail rows end here. Going on would let an edit in a row start a fetch that
    // throws the rows away.
    if (&sets != &GetMasterCtrlColumnSets()) return;
    // A change in this head column replaces the rows, provided a type is set.
    if (field.ColumnID() == 32) {
        if (DPRCTType() != 0) FetchDefNormalDPRCTCards();
    } else if (TAssetEditions::Current().VerCfgIsXZSY && field.ColumnID() == platform::bcBillDate) {
        platform::TDateTime date = 0;
        if (HeadDate(*this, date)) sets.FieldByName("Period").SetAsInteger(platform::MonthOf(date));
    }
}

bool TASSERTBsnsModel_DPRCT::BeforeSave() {
    const bool result = TASSERTBusinessModel::BeforeSave();
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // Stored in the head so that the saved bill keeps the period and year it was calculated for
    // and does not depend on a later login. Values already given are left alone.
    if (HeadInt(*this, "Period") <= 0) head.FieldByName("Period").SetAsInteger(GetDPRCTPeriod());
    if (HeadInt(*this, "ZTYear") <= 0) head.FieldByName("ZTYear").SetAsInteger(GetDPRCTYear());
    // A run that charges no card is no bill: it would be saved where no
    // list shows it.
    if (result && (!HasDetail() || BillDataObj().DetailCount() == 0)) {
        platform::K8MsgHint(MsgDPRCTNoRows);
        return false;
    }
    return result;
}

}  // namespace assets_models
