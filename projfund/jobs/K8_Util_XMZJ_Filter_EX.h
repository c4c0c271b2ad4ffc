// The header/item selection requests of the project-funds module.
//
// A request (TK8XMZJFilter) carries up to three lists (TK8XMZJFilterItem):
// a header list, an item list that follows the current header row, and an
// extra list. A bill model creates one of the six requests (its lists come
// with it), sets ShowDialog and the lists' conditions and flags, dispatches
// it (DoFilterObject, mode 1) and reads the rows the lists hold afterwards
// (after a dialog only the ticked ones); then it frees the request, which
// frees its lists and their rows.
//
// A list's record is also the call record with which the client fetches
// its rows; the rows are rows of the list's table. The layout answers of a
// list (shown, summed, fixed columns and its row class) are fixed per class.
//
// None of these classes is registered with the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Const_XMZJ.h"
#include "platform/data/cacheitem.h"
#include "platform/core/collection.h"
#include "platform/core/record.h"

namespace platform {
class TQELDBColumnLabel;
}

namespace projfund_jobs {

// The record of a request.
struct TK8FilterData {
    bool ShowDialog = true;        // answer with the dialog (else silently)
    bool Cancelled = false;        // set by the dialog when the user cancels
    std::string Title = "数据选择";  // caption of the dialog
};
K8_RECORD(TK8FilterData, ShowDialog, Cancelled, Title);

// The record of a list; also the call record of its fetch.
struct TK8FilterItemData {
    std::string Caption;       // page caption and name in the dialog's messages
    int32_t KeyColumnID = 0;   // header lists: the column whose value identifies a row
    int32_t LinkColumnID = 0;  // linked lists: the column holding the current header row's key; 0 = not linked
    int32_t TableID = 0;       // the list's table
    std::string Condition;     // set by the bill model (clauses each beginning with AND)
    std::string LinkCondition;   // the link condition last sent
    std::string ExtraCondition;  // not filled by the system
    bool Selectable = true;    // rows are chosen (tick column and the rules apply)
    bool SingleSelect = true;  // at most one row
    bool MustSelect = true;    // at least one row
    bool PreChecked = false;   // rows start ticked
};
K8_RECORD(TK8FilterItemData, Caption, KeyColumnID, LinkColumnID, TableID, Condition, LinkCondition, ExtraCondition,
          Selectable, SingleSelect, MustSelect, PreChecked);

// The common base of requests and lists.
class TK8XMZJFilterBase : public platform::TQELCollection {
public:
    // From another TK8XMZJFilterBase nothing at this level; from anything
    // else the inherited assignment.
    void Assign(const platform::TQELBase& source) override;
};

// One list: its record, its current row and the fetched rows (owned).
class TK8XMZJFilterItem : public TK8XMZJFilterBase {
public:
    TK8FilterItemData Data;
    int32_t ActiveIdx = -1;  // the current row; -1 = none

    // After the base: the record from another TK8XMZJFilterItem.
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // Rows of the list's table (of any table while TableID is 0).
    bool ValidateItem(const platform::TQELBase& item) const override;

    // The row class of the list's rows; 0 = none (the base).
    virtual platform::ClassID DefineCacheItemClass() const;
    // Whether the column is shown; base: true.
    virtual bool CheckCanVisibled(const platform::TQELDBColumnLabel& column) const;
    // Whether the list's sum row adds the column up; base: false.
    virtual bool CheckCanGathered(const platform::TQELDBColumnLabel& column) const;
    // Whether the grid is frozen up to and including this column; base: false.
    virtual bool CheckCanFixed(const platform::TQELDBColumnLabel& column) const;

    // Row i; raises EQELException when out of range.
    platform::TK8CacheItem& GetDatas(int index) const { return ItemAs<platform::TK8CacheItem>(index); }
    // Nothing when index is the current row; outside the rows the current
    // row stays when it still points at a row, else becomes -1; otherwise
    // index becomes the current row.
    void SetActiveIdx(int index);
};

// Fixed facts of a list class (defined with the classes).
struct TK8FilterListDef;

// A list class whose caption, table, key or link column, flags and layout
// answers are fixed (the thirteen lists below).
class TK8XMZJFixedListFilter : public TK8XMZJFilterItem {
public:
    // The registered row class of the list class's table; 0 when the table is not registered.
    platform::ClassID DefineCacheItemClass() const override;
    bool CheckCanVisibled(const platform::TQELDBColumnLabel& column) const override;
    bool CheckCanGathered(const platform::TQELDBColumnLabel& column) const override;
    bool CheckCanFixed(const platform::TQELDBColumnLabel& column) const override;

protected:
    explicit TK8XMZJFixedListFilter(const TK8FilterListDef& def);

private:
    const TK8FilterListDef* def_;
};

class TK8ContractRollHFilter : public TK8XMZJFixedListFilter {
public:
    TK8ContractRollHFilter();
    platform::TK8CacheItem& GetContractRollHs(int index) const { return GetDatas(index); }
};
class TK8ContractRollIFilter : public TK8XMZJFixedListFilter {
public:
    TK8ContractRollIFilter();
    platform::TK8CacheItem& GetContractRollIs(int index) const { return GetDatas(index); }
};
class TK8ContractHFilter : public TK8XMZJFixedListFilter {
public:
    TK8ContractHFilter();
    platform::TK8CacheItem& GetContractHs(int index) const { return GetDatas(index); }
};
class TK8PayApplyHFilter : public TK8XMZJFixedListFilter {
public:
    TK8PayApplyHFilter();
    platform::TK8CacheItem& GetPayApplyHs(int index) const { return GetDatas(index); }
};
class TK8PayApplyIFilter : public TK8XMZJFixedListFilter {
public:
    TK8PayApplyIFilter();
    platform::TK8CacheItem& GetPayApplyIs(int index) const { return GetDatas(index); }
};
class TK8IvstPlanHFilter : public TK8XMZJFixedListFilter {
public:
    TK8IvstPlanHFilter();
    platform::TK8CacheItem& GetIvstPlanHs(int index) const { return GetDatas(index); }
};
class TK8IvstPlanIFilter : public TK8XMZJFixedListFilter {
public:
    TK8IvstPlanIFilter();
    platform::TK8CacheItem& GetIvstPlanIs(int index) const { return GetDatas(index); }
};
class TK8ProjInvestPlanHFilter : public TK8XMZJFixedListFilter {
public:
    TK8ProjInvestPlanHFilter();
    platform::TK8CacheItem& GetInvestPlanHs(int index) const { return GetDatas(index); }
};
class TK8ProjInvestPlanIFilter : public TK8XMZJFixedListFilter {
public:
    TK8ProjInvestPlanIFilter();
    platform::TK8CacheItem& GetInvestPlanIs(int index) const { return GetDatas(index); }
};
class TK8MoneyApplyHFilter : public TK8XMZJFixedListFilter {
public:
    TK8MoneyApplyHFilter();
    platform::TK8CacheItem& GetMoneyApplyHs(int index) const { return GetDatas(index); }
};
class TK8MoneyApplyIFilter : public TK8XMZJFixedListFilter {
public:
    TK8MoneyApplyIFilter();
    platform::TK8CacheItem& GetMoneyApplyIs(int index) const { return GetDatas(index); }
};
class TK8ProjTgtDownHFilter : public TK8XMZJFixedListFilter {
public:
    TK8ProjTgtDownHFilter();
    platform::TK8CacheItem& GetProjTgtDownHs(int index) const { return GetDatas(index); }
};
class TK8ProjTgtDownIFilter : public TK8XMZJFixedListFilter {
public:
    TK8ProjTgtDownIFilter();
    platform::TK8CacheItem& GetProjTgtDownIs(int index) const { return GetDatas(index); }
};

// A header/item request: its record and its three lists (owned, each possibly absent).
class TK8XMZJFilter : public TK8XMZJFilterBase {
public:
    TK8FilterData Data;

    TK8XMZJFilter() = default;  // no lists
    // Destroys the header list, the item list and the extra list, in this order.
    ~TK8XMZJFilter() override;

    // After the base: the record from another TK8XMZJFilter (never the lists).
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;

    TK8XMZJFilterItem* HeaderList() const { return header_.get(); }
    TK8XMZJFilterItem* ItemList() const { return item_.get(); }
    TK8XMZJFilterItem* ExtraList() const { return extra_.get(); }

protected:
    TK8XMZJFilter(const char* title, std::unique_ptr<TK8XMZJFilterItem> header,
                  std::unique_ptr<TK8XMZJFilterItem> item, std::unique_ptr<TK8XMZJFilterItem> extra = nullptr);

private:
    std::unique_ptr<TK8XMZJFilterItem> header_;
    std::unique_ptr<TK8XMZJFilterItem> item_;
    std::unique_ptr<TK8XMZJFilterItem> extra_;
};

// Contracts: contract roll heads, their terms and the original contracts.
class TK8XMZJContractFilter : public TK8XMZJFilter {
public:
    TK8XMZJContractFilter();
    TK8ContractRollHFilter& GetContractRollH() const { return static_cast<TK8ContractRollHFilter&>(*HeaderList()); }
    TK8ContractRollIFilter& GetContractRollI() const { return static_cast<TK8ContractRollIFilter&>(*ItemList()); }
    TK8ContractHFilter& GetContractH() const { return static_cast<TK8ContractHFilter&>(*ExtraList()); }
};

// Payment applications and their lines.
class TK8XMZJPayApplyFilter : public TK8XMZJFilter {
public:
    TK8XMZJPayApplyFilter();
    TK8PayApplyHFilter& GetPayApplyH() const { return static_cast<TK8PayApplyHFilter&>(*HeaderList()); }
    TK8PayApplyIFilter& GetPayApplyI() const { return static_cast<TK8PayApplyIFilter&>(*ItemList()); }
};

// Investment plans of target projects and their lines.
class TK8XMZJIvstPlanFilter : public TK8XMZJFilter {
public:
    TK8XMZJIvstPlanFilter();
    TK8IvstPlanHFilter& GetIvstPlanH() const { return static_cast<TK8IvstPlanHFilter&>(*HeaderList()); }
    TK8IvstPlanIFilter& GetIvstPlanI() const { return static_cast<TK8IvstPlanIFilter&>(*ItemList()); }
};

// Project investment plans and their lines.
class TK8XMZJProjInvestPlanFilter : public TK8XMZJFilter {
public:
    TK8XMZJProjInvestPlanFilter();
    TK8ProjInvestPlanHFilter& GetInvestPlanH() const {
        return static_cast<TK8ProjInvestPlanHFilter&>(*HeaderList());
    }
    TK8ProjInvestPlanIFilter& GetInvestPlanI() const { return static_cast<TK8ProjInvestPlanIFilter&>(*ItemList()); }
};

// Money applications and their lines.
class TK8XMZJMoneyApplyFilter : public TK8XMZJFilter {
public:
    TK8XMZJMoneyApplyFilter();
    TK8MoneyApplyHFilter& GetMoneyApplyH() const { return static_cast<TK8MoneyApplyHFilter&>(*HeaderList()); }
    TK8MoneyApplyIFilter& GetMoneyApplyI() const { return static_cast<TK8MoneyApplyIFilter&>(*ItemList()); }
};

// Budget targets and their sub-items.
class TK8XMZJProjTgtDownFilter : public TK8XMZJFilter {
public:
    TK8XMZJProjTgtDownFilter();
    TK8ProjTgtDownHFilter& GetProjTgtDownH() const { return static_cast<TK8ProjTgtDownHFilter&>(*HeaderList()); }
    TK8ProjTgtDownIFilter& GetProjTgtDownI() const { return static_cast<TK8ProjTgtDownIFilter&>(*ItemList()); }
};

}  // namespace projfund_jobs
