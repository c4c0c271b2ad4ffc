// Base-data atoms: the questions the modules broadcast (DoFilterObject, mode
// 1) for the rows of a base-data table, and the batch information atom.
//
//     platform::TBaseDataGetGivenDataFilterAtom atom(0x1200C);    // silent fetch
//     atom.SetUserDynamicFilter([](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
//         return row.FieldByName("StdCode").AsString() != "99";
//     });
//     platform::DoFilterObject(atom, 1);
//     for (auto* row : atom.Rows()) ...
//
//     platform::TBaseDataListFilterAtom pick(0x10227);             // pick list, several answers
//     pick.AddPreselected(orgID);
//     DoFilterObject(pick, 1);
//     if (pick.ResultCode == platform::brConfirmed) for (auto* row : pick.Rows()) ...
//
// The platform's picker (local/basedatapicker.h) answers them from the
// embedded database; a row filter (SetUserDynamicFilter) hides the rows it
// rejects. An atom that someone already answered (Handled) is left alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/data/cacheitem.h"

namespace platform {

// Result codes of a selection.
enum : int32_t {
    brNone = 0,       // not answered
    brCancelled = 1,  // the user cancelled
    brConfirmed = 2,  // the user confirmed a choice
};

// Lookup option bits of a base-data atom.
enum : uint32_t {
    boOnlyDetail = 1,    // only rows without subordinates
    boShowAllCodes = 2,  // rows of every level, also those the filter of the field hides
};

struct TBaseDataAtomData {
    uint32_t TableID = 0;
    uint32_t Options = 0;
    bool Handled = false;  // the atom was answered
};
K8_RECORD(TBaseDataAtomData, TableID, Options, Handled);

class TBaseDataAtom : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataAtom, 0x11720001);
    ~TBaseDataAtom() override;
    using TRowFilter = std::function<bool(TBaseDataAtom& atom, TK8CacheItem& row)>;

    TBaseDataAtom() = default;
    explicit TBaseDataAtom(uint32_t tableID) { Data.TableID = tableID; }

    TBaseDataAtomData Data;
    uint32_t TableID() const { return Data.TableID; }
    bool Handled() const { return Data.Handled; }
    void SetHandled(bool handled) { Data.Handled = handled; }

    // The row predicate: rows it answers false for are not offered. owner
    // is the party that installed it (kept for its own use); words say what
    // it keeps, as a person reads it ("属于仓库“主仓库”的库存物品"), so that a
    // refused code can be told why.
    void SetUserDynamicFilter(TRowFilter filter, void* owner = nullptr, std::string words = {}) {
        filter_ = std::move(filter);
        filterOwner_ = owner;
        filterWords_ = std::move(words);
    }
    void* UserDynamicFilterOwner() const { return filterOwner_; }
    const std::string& UserDynamicFilterWords() const { return filterWords_; }
    bool HasUserDynamicFilter() const { return bool(filter_); }
    // Whether the row passes the row predicate (true without one).
    bool AcceptRow(TK8CacheItem& row) { return !filter_ || filter_(*this, row); }

    // The answer: copies of rows, owned by the atom.
    std::vector<TK8CacheItem*> Rows() const;
    int RowCount() const { return rows_.Count(); }
    void ClearRows() { rows_.Clear(); }
    TK8CacheItem& AddRow(const TK8CacheItem& row);

    void DefineRecord(IQELFilter& filter) override {
        TQELFilterAtom::DefineRecord(filter);
        filter.DefineRecordData(Data);
    }

private:
    TRowFilter filter_;
    void* filterOwner_ = nullptr;
    std::string filterWords_;
    TQELCollection rows_;
};

struct TBaseDataGetGivenDataData {
    int32_t DictKind = 0;  // JC_EnumDict: the dictionary kind of the rows (0: every row)
};
K8_RECORD(TBaseDataGetGivenDataData, DictKind);

// Silent fetch: every row of the table that passes the filter, no dialog.
class TBaseDataGetGivenDataFilterAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBaseDataGetGivenDataFilterAtom, 0x11720002);
    using TBaseDataAtom::TBaseDataAtom;
    TBaseDataGetGivenDataData Given;
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataAtom::DefineRecord(filter);
        filter.DefineRecordData(Given);
    }
};

// A lookup: with IsSelect the user chooses one row (Rows() holds it after
// ResultCode brConfirmed).
class TBaseDataFilterAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBaseDataFilterAtom, 0x11720003);
    using TBaseDataAtom::TBaseDataAtom;
    bool IsSelect = false;        // an interactive selection is asked for
    int32_t ResultCode = brNone;  // brCancelled, brConfirmed
    // The chosen row; nullptr when none.
    TK8CacheItem* CacheItem() const {
        const auto rows = Rows();
        return rows.empty() ? nullptr : rows.front();
    }
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataAtom::DefineRecord(filter);
        filter.DefineField(IsSelect);
        filter.DefineField(ResultCode);
    }
};

struct TBaseDataListData {
    int32_t Mode = 2;  // selection mode: 2 = several rows
};
K8_RECORD(TBaseDataListData, Mode);

// A pick list: preselected rows in, the chosen rows out (in table order),
// ResultCode brConfirmed when the user confirmed.
class TBaseDataListFilterAtom : public TBaseDataFilterAtom {
public:
    K8_CLASS(TBaseDataListFilterAtom, 0x11720004);
    explicit TBaseDataListFilterAtom(uint32_t tableID = 0) : TBaseDataFilterAtom(tableID) { IsSelect = true; }
    TBaseDataListData List;
    // Row identifiers shown as chosen when the list opens.
    std::vector<int64_t> Preselected;
    void AddPreselected(int64_t rowID) { Preselected.push_back(rowID); }
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataFilterAtom::DefineRecord(filter);
        filter.DefineRecordData(List);
    }
};

struct TBaseDataSingleData {
    int16_t KeyColumn = 6;   // the column the seed is compared with (6: code)
    std::string KeyValue;    // the seed: the row shown as chosen when the list opens
    uint8_t Option1 = 0;     // the caller's two option bytes, kept for the answerer
    uint8_t Option2 = 0;
};
K8_RECORD(TBaseDataSingleData, KeyColumn, KeyValue, Option1, Option2);

// A lookup of one row seeded with the key value (the text of an edit): the
// user confirms it or chooses another; CacheItem() is the row after
// ResultCode brConfirmed.
class TBaseDataQuerySingleDataFilterAtom : public TBaseDataFilterAtom {
public:
    K8_CLASS(TBaseDataQuerySingleDataFilterAtom, 0x11720010);
    explicit TBaseDataQuerySingleDataFilterAtom(uint32_t tableID = 0) : TBaseDataFilterAtom(tableID) {
        IsSelect = true;
    }
    TBaseDataSingleData Single;
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataFilterAtom::DefineRecord(filter);
        filter.DefineRecordData(Single);
    }
};

// A fixed filter of a visual pick: only rows whose column holds the value
// are offered. Kind is the caller's second field, kept as given (every
// caller sends 0: the column equals the value).
struct TBaseDataFixedFilterRec {
    int16_t ColumnID = 0;
    int32_t Kind = 0;
    Variant Value;
};

class TK8CtrlColumnSet;

// The visual pick: the user chooses a row (several with ListLookup) of the
// table in the selection window. The fixed filters narrow the rows offered:
// every filter must hold, or with FiltersAreAlternatives (the atom's first
// flag) any one of them. The row filter (SetUserDynamicFilter) applies as
// well. The bill designer runs its lookups with this atom (its column set in
// ColumnSet, the rows of the referenced table in Offered); the picker
// (local/basedatapicker.h) answers one broadcast in mode 1.
//
//     platform::TBaseDataVisualAtom atom(0x10205);
//     atom.FiltersAreAlternatives = true;
//     atom.AddNewFilter({52, 0, platform::Variant(12)});
//     atom.AddNewFilter({52, 0, platform::Variant(13)});
//     platform::DoFilterObject(atom, 1);
//     if (atom.ResultCode == platform::brConfirmed) use(*atom.CacheItem());
class TBaseDataVisualAtom : public TBaseDataFilterAtom {
public:
    K8_CLASS(TBaseDataVisualAtom, 0x11720014);
    ~TBaseDataVisualAtom() override;
    explicit TBaseDataVisualAtom(uint32_t tableID = 0) : TBaseDataFilterAtom(tableID) { IsSelect = true; }

    bool FiltersAreAlternatives = false;
    bool ListLookup = false;                 // several rows may be picked
    TK8CtrlColumnSet* ColumnSet = nullptr;   // the designer's column set looked up (not owned)
    std::string Text;                        // a lookup that is no selection: the text typed into the cell

    void AddNewFilter(TBaseDataFixedFilterRec filter) { filters_.push_back(std::move(filter)); }
    const std::vector<TBaseDataFixedFilterRec>& FixedFilters() const { return filters_; }
    // Whether the row passes the fixed filters (true without any).
    bool AcceptFixedFilters(TK8CacheItem& row) const;

    // The rows the caller offers instead of the table's rows (not owned).
    void SetOffered(std::vector<TK8CacheItem*> rows) {
        offered_ = std::move(rows);
        hasOffered_ = true;
    }
    bool HasOffered() const { return hasOffered_; }
    // The offered rows that pass the fixed filters and the row filter.
    std::vector<TK8CacheItem*> OfferedRows();

    void DefineRecord(IQELFilter& filter) override {
        TBaseDataFilterAtom::DefineRecord(filter);
        filter.DefineField(FiltersAreAlternatives);
        filter.DefineField(ListLookup);
    }

private:
    std::vector<TBaseDataFixedFilterRec> filters_;
    std::vector<TK8CacheItem*> offered_;
    bool hasOffered_ = false;
};

// Every row of a table, silently (no window); Flag is the caller's option,
// kept for the answerer.
class TBaseDataExtraCommQueryAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBaseDataExtraCommQueryAtom, 0x11720015);
    using TBaseDataAtom::TBaseDataAtom;
    int32_t Flag = 0;
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataAtom::DefineRecord(filter);
        filter.DefineField(Flag);
    }
};

// The currency row (table JC_HB) with the identifier CurrencyID: Rows()
// holds it after the answer, nothing when no currency has it.
class TBaseDataGetCurrencyHLAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBaseDataGetCurrencyHLAtom, 0x11720016);
    TBaseDataGetCurrencyHLAtom();
    explicit TBaseDataGetCurrencyHLAtom(int32_t currencyID) : TBaseDataGetCurrencyHLAtom() { CurrencyID = currencyID; }
    int32_t CurrencyID = 0;
    void DefineRecord(IQELFilter& filter) override {
        TBaseDataAtom::DefineRecord(filter);
        filter.DefineField(CurrencyID);
    }
};

// The "all currencies" entry the currency lists of the queries end with.
struct TCurrencyEntry {
    int32_t ID;
    const char* Code;
    const char* Name;
};
inline constexpr TCurrencyEntry CR_AllCurrency{-1, "%All%", "(所有币别)"};

class TBaseDataProvider;

// Asks for the base-data provider of a table (the platform's cache of its
// rows); Provider() is nullptr until answered.
class TBaseDataGetProviderAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBaseDataGetProviderAtom, 0x11720011);
    using TBaseDataAtom::TBaseDataAtom;
    TBaseDataProvider* Provider() const { return provider_; }
    void SetProvider(TBaseDataProvider* provider) { provider_ = provider; }
    // A row changed by the caller goes into the provider's own rows: the
    // provider's row of the same identifier (column 1) takes its values, so
    // later lookups see the change without a reload. False when no provider
    // was answered or it holds no such row.
    bool SetItemToSelfList(const TK8CacheItem& row);

private:
    TBaseDataProvider* provider_ = nullptr;
};

// The rows of a table the login user may see by the row rights. A table
// is under row rights when the table dictionary (jc_tabledict, category =
// table ID) marks it IsAuth; its rows are granted through the unit they
// belong to (their OrgGuid): the user holds read or change on that unit in
// the rights kit. HasList() is false for a table not under row rights (no
// restriction: the asker adds no condition); otherwise Rows() holds the
// granted rows that pass the row filter, possibly none.
class TBasDataGetDataBySelectAthrztnAtom : public TBaseDataAtom {
public:
    K8_CLASS(TBasDataGetDataBySelectAthrztnAtom, 0x11720013);
    using TBaseDataAtom::TBaseDataAtom;
    bool HasList() const { return hasList_; }
    void SetHasList(bool hasList) { hasList_ = hasList; }

private:
    bool hasList_ = false;
};

class TK8GridView;
class TClientDataSet;

// A value of a workbook import, offered cell by cell to the modules: a
// module that converts the value (a code to a GUID, ...) writes it back and
// sets Handled. Begin and End mark the first and last call of an import.
class TFilterDataImport : public TQELFilterAtom {
public:
    K8_CLASS(TFilterDataImport, 0x11720012);
    std::string TableName;
    std::string FieldName;
    Variant Value;                        // written back by the module that handles it
    bool IsBegin = false;
    bool IsEnd = false;
    int32_t CurrentRow = 0;
    TK8GridView* Grid = nullptr;          // the workbook grid, or (not owned, not persisted)
    TClientDataSet* DataSet = nullptr;    // the dataset imported into (not owned, not persisted)
    bool Handled = false;
};

// The current budget batch, answered by the module that keeps it.
struct TYSPCInfoData {
    int32_t YSND = 0;         // budget year
    int32_t YSPCID = 0;       // budget batch row
    std::string YSPCName;     // "一上", "二下", ...
    std::string YSPCCode;
    int32_t SBPCID = 0;       // reporting batch row
    bool PCQR = false;        // batch confirmed
    int32_t JYND = 0;         // balance year
    bool JYQR = false;        // balance confirmed
    int32_t ZJND = 0;         // fund year
    int32_t TZCount = 0;      // current adjustment (0: none open)
    bool TZQR = false;        // adjustment confirmed
};
K8_RECORD(TYSPCInfoData, YSND, YSPCID, YSPCName, YSPCCode, SBPCID, PCQR, JYND, JYQR, ZJND, TZCount, TZQR);

class TYSPCInfoFilter : public TQELRecordObj<TQELFilterAtom, TYSPCInfoData> {
public:
    K8_CLASS(TYSPCInfoFilter, 0x11720005);
};

}  // namespace platform
