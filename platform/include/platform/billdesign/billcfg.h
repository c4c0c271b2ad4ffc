// The bill configuration of a bill type: how the bill takes rows of cards or
// source bills (column mappings, filters, tail condition), change and
// declaration items, the six extension scripts, confirm texts, code mode,
// button rights and ledger settings. It is persisted whole as an option
// object of the application-option store:
//
//     TK8BillCfg cfg;
//     cfg.ApplyDefaults(BillCfgOfAssets, ModelId());
//     auto item = LoadBillCfg(cfg, BillCfgOfAssets, bizType);   // get-or-create; nothing stored yet
//     ...                                                        // the configuration frame answered OK
//     SaveBillCfg(cfg, item);
//
// TK8BillCfgFilter carries a configuration between a bill model and its
// configuration frame, with the bill's and the source's table labels and the
// bill's column sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/data/optstore.h"

namespace platform {

class TQELTableLabel;
class TQELCacheItem;
class TK8CtrlColumnSets;

// The configuration's own data record, copied whole (20 bytes).
using TBillCfgDataV13 = std::array<uint8_t, 20>;

// The configuration's data as the confirm calls carry it (24 bytes): the
// record, then the period limit the confirmation list puts in the last word.
struct TK8BillCfgDataBlock {
    TBillCfgDataV13 CfgData{};
    int32_t PeriodLimit = 0;
};
static_assert(sizeof(TK8BillCfgDataBlock) == 24);

// One column mapping: the source row's column goes into the target row's column.
struct TK8BillCfgItem {
    uint32_t DestTableID = 0;
    int16_t DestColumnID = 0;
    uint32_t SrcTableID = 0;
    int16_t SrcColumnID = 0;
};
K8_RECORD(TK8BillCfgItem, DestTableID, DestColumnID, SrcTableID, SrcColumnID);

// A change item (ID = change item RwID, key = StdCode, caption = StdName) or
// a declaration item (ID = column ID, key = column name, caption, table ID).
struct TK8BillCHGItem {
    int32_t ID = 0;
    std::string Key;
    std::string Caption;
    uint32_t TableID = 0;
};
K8_RECORD(TK8BillCHGItem, ID, Key, Caption, TableID);
using TK8BillCHGItems = std::vector<TK8BillCHGItem>;

// A toolbar button under rights: its index (0..11) and resource ID.
struct TK8BillButtonAthrztn {
    int32_t ButtonIndex = 0;
    int32_t ResID = 0;
};
K8_RECORD(TK8BillButtonAthrztn, ButtonIndex, ResID);

// Captions of the twelve buttons under rights and of the four code modes.
extern const std::array<const char*, 12> BillButtons;
extern const std::array<const char*, 4> K8BillCodeMode;

struct TK8BillCfgData {
    int32_t BillType = 0;         // the bill-model number
    uint32_t SrcTableID = 0;      // table whose rows a selection delivers
    uint32_t ScrDtlTableID = 0;   // detail table of the source bills
    int32_t BizType = 0;
    std::string BillName;
    int32_t SelMode = 0;          // 0 unset, 1 single (replaces), 2 multiple (adds)
    int32_t SrcKind = 0;          // 0 cards, 1 bills
    bool ShowCard = false;
    bool ShowBillButton = false;
    bool GeneralQuery = false;
    std::vector<TK8BillCfgItem> Items;
    TK8BillCHGItems CHGItems;
    TK8BillCHGItems DeclItems;
    std::string Filters;
    std::string TailSQL;
    std::string BeforeSaveSQL;
    std::string BeforeDelSQL;
    std::string CfmExSQL;
    std::string UnCfmExSQL;
    std::string BeforeCfmSQL;
    std::string BeforeUnCfmSQL;
    std::string ConfirmText1;
    std::string ConfirmText2;
    std::string UnConfirmText1;
    std::string UnConfirmText2;
    std::string CardSelText;
    bool CardSelFlag = false;
    int32_t CodeMode = 0;         // index into K8BillCodeMode
    std::vector<TK8BillButtonAthrztn> ButtonAthrztns;
    bool NeedLedger = false;
    uint32_t LedgerCardTableID = 0;
    int16_t LedgerCardColumnID = 0;
    std::string LedgerBizType;
    std::string LedgerBizDesc;
    std::string CardTypes;        // comma-separated bill types of card bills
    TBillCfgDataV13 Data{};
};
K8_RECORD(TK8BillCfgData, BillType, SrcTableID, ScrDtlTableID, BizType, BillName, SelMode, SrcKind, ShowCard,
          ShowBillButton, GeneralQuery, Items, CHGItems, DeclItems, Filters, TailSQL, BeforeSaveSQL, BeforeDelSQL,
          CfmExSQL, UnCfmExSQL, BeforeCfmSQL, BeforeUnCfmSQL, ConfirmText1, ConfirmText2, UnConfirmText1,
          UnConfirmText2, CardSelText, CardSelFlag, CodeMode, ButtonAthrztns, NeedLedger, LedgerCardTableID,
          LedgerCardColumnID, LedgerBizType, LedgerBizDesc, CardTypes, Data);

// Where a module keeps its configurations and what a new one holds.
struct TK8BillCfgModule {
    int32_t InfoType;         // option information type
    const char* KeyPrefix;    // option key = prefix + number in decimal
    uint32_t SrcTableID;      // default source table (0: none)
    int32_t DefaultSelMode;   // selection mode 0 becomes this before the frame opens
    bool HintBrokenBlob;      // a broken stored configuration: hint and keep defaults (else raise)
};
// Fixed assets: type 4099, "GD_BillCfgMsg" + business type, source the card head table.
inline constexpr TK8BillCfgModule BillCfgOfAssets{4099, "GD_BillCfgMsg", 70662, 2, true};
// Personnel: type 277, "HR_BillCfgMsg" + bill style.
inline constexpr TK8BillCfgModule BillCfgOfHr{277, "HR_BillCfgMsg", 0, 0, false};

// A source-row filter line ":table.field=value".
struct TK8BillCfgFilterLine {
    std::string Table, Field, Value;
};

class TK8BillCfg : public TQELRecordObj<TQELParameterObj, TK8BillCfgData> {
public:
    K8_CLASS(TK8BillCfg, 0x11520101);

    // A new configuration of the module for the bill-model number.
    void ApplyDefaults(const TK8BillCfgModule& module, int32_t modelID);
    // Before the configuration frame opens: selection mode 0 takes the module's default.
    void PrepareForFrame(const TK8BillCfgModule& module);

    uint32_t GetScrDtlTableID() const { return Data.ScrDtlTableID; }
    const std::vector<TK8BillCfgItem>& GetCfgItems() const { return Data.Items; }
    std::string GetFilters() const { return Data.Filters; }
    void SetFilters(std::string text) { Data.Filters = std::move(text); }
    std::string GetTailSQL() const { return Data.TailSQL; }
    void SetTailSQL(std::string text) { Data.TailSQL = std::move(text); }
    // Resource ID of a button under rights; 0 when the button is not.
    int32_t GetResID(int buttonIndex) const;

    // The bill's own tables (not persisted): targets a mapping may name.
    void BuildDestTblbCfgItems(const TQELTableLabel& label);
    const std::vector<const TQELTableLabel*>& DestTables() const { return destTables_; }
    // Whether the mapping names columns of existing tables (a target among
    // the bill's own tables once they are known).
    bool CfgIsValided(const TK8BillCfgItem& item) const;

    // Applies the valid mappings from source to target (later items win on
    // one target column); answers whether any value was copied.
    bool FillCacheItem(TQELCacheItem& target, const TQELCacheItem& source) const;
    // The filter lines (" and " separates them); malformed lines are left out.
    std::vector<TK8BillCfgFilterLine> FilterLines() const;
    // Whether a source row passes the filter lines: a line of another table
    // is skipped; a field the row lacks rejects nothing.
    bool CheckCacheItemByFilter(const TQELCacheItem& source) const;
    // The 24-byte block of the confirm calls.
    TK8BillCfgDataBlock DataBlock(int32_t periodLimit) const { return {Data.Data, periodLimit}; }

    // Deep copy including the table list (the frame's own copy).
    void Assign(const TQELBase& source) override;

private:
    std::vector<const TQELTableLabel*> destTables_;
};

// Reads the module's configuration number from the option store. A stored,
// non-empty item is loaded into cfg; otherwise the item is get-or-created
// (nothing written) and cfg keeps what it holds. The item is where
// SaveBillCfg writes.
TQELAppOptInfoItem LoadBillCfg(TK8BillCfg& cfg, const TK8BillCfgModule& module, int64_t number);
// Writes cfg into the item and stores the item.
void SaveBillCfg(const TK8BillCfg& cfg, TQELAppOptInfoItem& item);

// The configuration request between a bill model and its configuration frame.
class TK8BillCfgFilter : public TQELCollection {
public:
    K8_CLASS(TK8BillCfgFilter, 0);
    using TTableLabelList = std::vector<const TQELTableLabel*>;

    TK8BillCfg* BillCfg = nullptr;                // the bill's configuration (not owned)
    TTableLabelList MasterLabels;                  // the bill's own tables
    TTableLabelList DetailLabels;                  // the tables of its source rows
    std::vector<TK8CtrlColumnSets*> ColumnSetsList;  // the bill's column sets (not owned)

    // The first label of MasterLabels with the table ID, else the first of
    // DetailLabels; nullptr when neither holds it.
    const TQELTableLabel* TableLabelByID(uint32_t tableID) const;
};

}  // namespace platform
