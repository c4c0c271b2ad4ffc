/*
 * Describes thirteen selection lists as constants and assembles them into six requests. Each list
 * constructor copies the caption, table, columns and flags of its definition into Data, which
 * travels as a record and can be changed per request. The layout answers instead read the constant
 * through def_ at every call, so they stay the same for a class. A request takes ownership of its
 * header, item and optional extra list when it is built, and assignment between requests or
 * between lists copies records, not rows.
 */
#include "K8_Util_XMZJ_Filter_EX.h"

#include <utility>

#include "platform/data/tablelabel.h"

namespace projfund_jobs {

// ---- fixed facts of the lists ---------------------------------------------------------

struct TK8FilterListDef {
    // The fields down to PreChecked are starting values for TK8FilterItemData. Shown, Summed and
    // FixedColumn have no counterpart there and hold column IDs of the list's own table.
    const char* Caption;
    uint32_t TableID;
    int16_t KeyColumnID;
    int16_t LinkColumnID;
    bool Selectable;
    bool SingleSelect;
    bool MustSelect;
    bool PreChecked;
    TXMZJColumnSet Shown;
    TXMZJColumnSet Summed;
    int16_t FixedColumn;  // 0 = none
};

namespace {

using Cols = TXMZJColumnSet;

// Caption, table, key, link, selectable / single / must select / pre-ticked,
// shown columns, summed columns, fixed column.
constexpr TK8FilterListDef kContractRollH{"合同信息", tbl_JJ_ContractRoll_H, 37, 0, true, true, true, false,
                                          Cols{51, 54}.Range(38, 45), Cols{}.Range(40, 45), 39};
// Key and link columns work as a pair across two definitions: column 42 here holds the value that
// column 37 has in the current row of kContractRollH. A change to one needs a matching change to
// the other. Item lists have no key of their own, hence the 0.
constexpr TK8FilterListDef kContractRollI{"合同条款", tbl_JJ_ContractRoll_I, 0, 42, true, true, true, false,
                                          Cols{}.Range(46, 50), Cols{}.Range(48, 50), 0};
// Linked to the contract roll head as well, through column 48. Selectable is false, so the list
// only shows rows and its single and must-select flags do not come into play.
constexpr TK8FilterListDef kContractH{"原始合同", tbl_JJ_Contract_H, 0, 48, false, true, true, false,
                                      Cols{36, 42, 43, 46, 47, 53, 56, 57, 59}, Cols{57, 59}, 0};
// Column 47 is also in the shown set, so the frozen edge falls on a visible column. Likewise, the
// summed columns of each definition here are a subset of its shown ones.
constexpr TK8FilterListDef kPayApplyH{"请款信息", tbl_JJ_PayApply_H, 1, 0, true, true, true, false,
                                      Cols{15, 36, 44, 47, 49, 50, 53, 57, 59, 61, 62}, Cols{57, 59, 61, 62}, 47};
// SingleSelect is false while MustSelect is true: one or more lines may be ticked, but not zero.
// Column 2 holds the header's column 1.
constexpr TK8FilterListDef kPayApplyI{"请款明细", tbl_JJ_PayApply_I, 0, 2, true, false, true, false,
                                      Cols{}.Range(44, 47), Cols{}.Range(45, 47), 0};
// With an empty Summed set, CheckCanGathered answers false for each column of this list.
constexpr TK8FilterListDef kIvstPlanH{"投资计划", tbl_JJ_TgtProjIvstPlan_H, 1, 0, true, true, true, false,
                                      Cols{32, 34, 35, 39, 49, 51, 52}, Cols{}, 0};
constexpr TK8FilterListDef kIvstPlanI{"投资明细", tbl_JJ_TgtProjIvstPlan_I, 0, 2, true, false, true, false,
                                      Cols{33, 34, 39, 40, 41, 45, 52}, Cols{39, 40, 41}, 0};
constexpr TK8FilterListDef kProjInvestPlanH{"项目投资计划", tbl_JJ_ProjIvstPlan_H, 1, 0, true, true, true, false,
                                            Cols{4, 6, 15, 32, 34, 35, 39, 53, 57, 62, 63, 64}, Cols{62, 63, 64}, 0};
// The one definition with PreChecked set: its lines start ticked and the user removes those not
// wanted.
constexpr TK8FilterListDef kProjInvestPlanI{"计划明细", tbl_JJ_ProjIvstPlan_I, 0, 2, true, false, true, true,
                                            Cols{36, 37, 39, 41, 45, 51, 52, 53, 56},
                                            Cols{39, 41, 51, 52, 53, 56}, 0};
constexpr TK8FilterListDef kMoneyApplyH{"用款申请", tbl_JJ_MoneyApply_H, 1, 0, true, true, true, false,
                                        Cols{6, 15, 33, 34, 36}.Range(43, 48), Cols{44}, 0};
// Not selectable, so in this request the choice is made in the header list and the lines are there
// to look at.
constexpr TK8FilterListDef kMoneyApplyI{"请款明细", tbl_JJ_MoneyApply_I, 0, 2, false, true, true, false,
                                        Cols{41, 45, 46, 48, 50}, Cols{46, 48, 50}, 0};
constexpr TK8FilterListDef kProjTgtDownH{"指标", tbl_JJ_ProjTgt_H, 1, 0, true, true, true, false,
                                         Cols{6, 15, 35, 38, 42, 51, 54, 57, 58, 59}, Cols{}, 0};
constexpr TK8FilterListDef kProjTgtDownI{"指标子项", tbl_JJ_ProjTgt_I, 0, 2, true, false, true, false,
                                         Cols{34, 38, 42, 46, 49, 52, 55, 56, 57}, Cols{38, 56, 57}, 0};

}  // namespace

// ---- TK8XMZJFilterBase --------------------------------------------------------------

void TK8XMZJFilterBase::Assign(const platform::TQELBase& source) {
    // Returning early keeps the inherited collection assignment from running between two requests
    // or lists, so the target keeps the rows it has. The derived classes then copy their own
    // record.
    if (dynamic_cast<const TK8XMZJFilterBase*>(&source)) return;
    TQELCollection::Assign(source);
}

// ---- TK8XMZJFilterItem --------------------------------------------------------------

void TK8XMZJFilterItem::Assign(const platform::TQELBase& source) {
    TK8XMZJFilterBase::Assign(source);
    // ActiveIdx is left alone because it is an index into the source's rows, which are not copied.
    // A source that is a request rather than a list fails the cast and changes nothing.
    if (const auto* other = dynamic_cast<const TK8XMZJFilterItem*>(&source)) Data = other->Data;
}

void TK8XMZJFilterItem::DefineRecord(platform::IQELFilter& filter) {
    TK8XMZJFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

bool TK8XMZJFilterItem::ValidateItem(const platform::TQELBase& item) const {
    // Data stores the table ID signed, as a record field; the cast restores the unsigned value. An
    // ID of 0x80000001 is held as -2147483647 and comes back as 0x80000001.
    return IsRowOfTable(item, uint32_t(Data.TableID));
}

platform::ClassID TK8XMZJFilterItem::DefineCacheItemClass() const { return 0; }

bool TK8XMZJFilterItem::CheckCanVisibled(const platform::TQELDBColumnLabel&) const { return true; }

bool TK8XMZJFilterItem::CheckCanGathered(const platform::TQELDBColumnLabel&) const { return false; }

bool TK8XMZJFilterItem::CheckCanFixed(const platform::TQELDBColumnLabel&) const { return false; }

void TK8XMZJFilterItem::SetActiveIdx(int index) {
    if (index == ActiveIdx) return;
    // With three rows and row 1 current, index 7 leaves row 1 current, and so does -1, so -1
    // cannot clear a valid current row. If only one row is left, index -1 finds the old value 1
    // out of range and sets it to -1.
    if (index < 0 || index >= Count()) {
        if (ActiveIdx < 0 || ActiveIdx >= Count()) ActiveIdx = -1;
        return;
    }
    ActiveIdx = index;
}

// ---- the lists ------------------------------------------------------------------------

TK8XMZJFixedListFilter::TK8XMZJFixedListFilter(const TK8FilterListDef& def) : def_(&def) {
    Data.Caption = def.Caption;
    Data.TableID = int32_t(def.TableID);
    Data.KeyColumnID = def.KeyColumnID;
    Data.LinkColumnID = def.LinkColumnID;
    Data.Selectable = def.Selectable;
    Data.SingleSelect = def.SingleSelect;
    Data.MustSelect = def.MustSelect;
    Data.PreChecked = def.PreChecked;
}

// Uses the definition's table, not Data.TableID. Changing the record therefore alters which rows
// ValidateItem accepts but not the row class given here.
platform::ClassID TK8XMZJFixedListFilter::DefineCacheItemClass() const { return RowClassOfTable(def_->TableID); }

bool TK8XMZJFixedListFilter::CheckCanVisibled(const platform::TQELDBColumnLabel& column) const {
    return def_->Shown.Has(column.ColumnID());
}

bool TK8XMZJFixedListFilter::CheckCanGathered(const platform::TQELDBColumnLabel& column) const {
    return def_->Summed.Has(column.ColumnID());
}

bool TK8XMZJFixedListFilter::CheckCanFixed(const platform::TQELDBColumnLabel& column) const {
    // The test for 0 keeps "no fixed column" from matching a column whose ID is 0. For
    // kContractRollH the answer is true for column 39 alone.
    return def_->FixedColumn != 0 && column.ColumnID() == def_->FixedColumn;
}

// The base keeps a pointer to the definition, so each constructor must pass an object that
// outlives the list. These constants last for the whole program.
TK8ContractRollHFilter::TK8ContractRollHFilter() : TK8XMZJFixedListFilter(kContractRollH) {}
TK8ContractRollIFilter::TK8ContractRollIFilter() : TK8XMZJFixedListFilter(kContractRollI) {}
TK8ContractHFilter::TK8ContractHFilter() : TK8XMZJFixedListFilter(kContractH) {}
TK8PayApplyHFilter::TK8PayApplyHFilter() : TK8XMZJFixedListFilter(kPayApplyH) {}
TK8PayApplyIFilter::TK8PayApplyIFilter() : TK8XMZJFixedListFilter(kPayApplyI) {}
TK8IvstPlanHFilter::TK8IvstPlanHFilter() : TK8XMZJFixedListFilter(kIvstPlanH) {}
TK8IvstPlanIFilter::TK8IvstPlanIFilter() : TK8XMZJFixedListFilter(kIvstPlanI) {}
TK8ProjInvestPlanHFilter::TK8ProjInvestPlanHFilter() : TK8XMZJFixedListFilter(kProjInvestPlanH) {}
TK8ProjInvestPlanIFilter::TK8ProjInvestPlanIFilter() : TK8XMZJFixedListFilter(kProjInvestPlanI) {}
TK8MoneyApplyHFilter::TK8MoneyApplyHFilter() : TK8XMZJFixedListFilter(kMoneyApplyH) {}
TK8MoneyApplyIFilter::TK8MoneyApplyIFilter() : TK8XMZJFixedListFilter(kMoneyApplyI) {}
TK8ProjTgtDownHFilter::TK8ProjTgtDownHFilter() : TK8XMZJFixedListFilter(kProjTgtDownH) {}
TK8ProjTgtDownIFilter::TK8ProjTgtDownIFilter() : TK8XMZJFixedListFilter(kProjTgtDownI) {}

// ---- TK8XMZJFilter ----------------------------------------------------------------------

TK8XMZJFilter::TK8XMZJFilter(const char* title, std::unique_ptr<TK8XMZJFilterItem> header,
                             std::unique_ptr<TK8XMZJFilterItem> item, std::unique_ptr<TK8XMZJFilterItem> extra)
    : header_(std::move(header)), item_(std::move(item)), extra_(std::move(extra)) {
    // Replaces the default title; ShowDialog stays true and Cancelled false until someone sets
    // them.
    Data.Title = title;
}

// Members would otherwise be destroyed in reverse order of declaration, extra list first. The
// explicit resets give header, item, extra; resetting an absent list does nothing.
TK8XMZJFilter::~TK8XMZJFilter() {
    header_.reset();
    item_.reset();
    extra_.reset();
}

void TK8XMZJFilter::Assign(const platform::TQELBase& source) {
    TK8XMZJFilterBase::Assign(source);
    // The whole record is taken over, so Cancelled and ShowDialog come along with the title.
    if (const auto* other = dynamic_cast<const TK8XMZJFilter*>(&source)) Data = other->Data;
}

void TK8XMZJFilter::DefineRecord(platform::IQELFilter& filter) {
    TK8XMZJFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

// Argument order matters: the typed getters cast the header, item and extra list by position
// without a check. Swapped lists would still compile, because all three parameters have the same
// type.
TK8XMZJContractFilter::TK8XMZJContractFilter()
    : TK8XMZJFilter("合同选择", std::make_unique<TK8ContractRollHFilter>(), std::make_unique<TK8ContractRollIFilter>(),
                    std::make_unique<TK8ContractHFilter>()) {}

// No extra list is passed here or in the requests below, so their ExtraList() returns null.
TK8XMZJPayApplyFilter::TK8XMZJPayApplyFilter()
    : TK8XMZJFilter("请款选择", std::make_unique<TK8PayApplyHFilter>(), std::make_unique<TK8PayApplyIFilter>()) {}

TK8XMZJIvstPlanFilter::TK8XMZJIvstPlanFilter()
    : TK8XMZJFilter("投资计划选择", std::make_unique<TK8IvstPlanHFilter>(), std::make_unique<TK8IvstPlanIFilter>()) {}

// Has the same title as TK8XMZJIvstPlanFilter but lists other tables, so the title does not tell
// the two requests apart.
TK8XMZJProjInvestPlanFilter::TK8XMZJProjInvestPlanFilter()
    : TK8XMZJFilter("投资计划选择", std::make_unique<TK8ProjInvestPlanHFilter>(),
                    std::make_unique<TK8ProjInvestPlanIFilter>()) {}

TK8XMZJMoneyApplyFilter::TK8XMZJMoneyApplyFilter()
    : TK8XMZJFilter("用款申请选择", std::make_unique<TK8MoneyApplyHFilter>(),
                    std::make_unique<TK8MoneyApplyIFilter>()) {}

TK8XMZJProjTgtDownFilter::TK8XMZJProjTgtDownFilter()
    : TK8XMZJFilter("指标选择", std::make_unique<TK8ProjTgtDownHFilter>(), std::make_unique<TK8ProjTgtDownIFilter>()) {}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8FilterData, TK8FilterItemData);

}  // namespace projfund_jobs
