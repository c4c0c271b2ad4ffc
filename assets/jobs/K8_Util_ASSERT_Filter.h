// The messages of the fixed-asset module: what its bill models, frames and
// data module hand each other (broadcast with DoFilterObject, or given to a
// frame they open), with their records and enumerations.
//
// A message lives for one exchange: the sender creates it, fills the request
// fields, dispatches it or opens a frame with it, reads the answer and frees
// it. A message that carries a record declares exactly that record
// (DefineRecord); Assign from a message of the same class copies the record
// and nothing else (no items, no references). The messages have no class
// identifier: they are created by class, never from an identifier, so they
// are not registered.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/billdesign/billcfg.h"
#include "platform/data/cacheitem.h"
#include "platform/core/guid.h"
#include "platform/platcore.h"
#include "platform/sql/recordset.h"

namespace platform {
class TQELTableLabel;
}

namespace assets_jobs {

// ---- enumerations ------------------------------------------------------------------

enum TBillMngType : uint8_t { btNone, btBillMng, btGRTVchr, btBillDel, btGenrCode };
enum TCallAssetType : uint8_t { ctNone, ctCur, ctParent, ctMinChild, ctIsAssetCard };
enum TLocationType : uint8_t { ltMaster, ltDetail, ltAssist };
enum TPageOpeType : uint8_t { potAll, potFirst, potLast, potPre, potNext };
enum TForeCastType : uint8_t { fctYear, fctMonth };
enum TGRTVchrSPCType : uint8_t { gstCount, gstData };
enum TBillDelRecActType : uint8_t { brtDel, brtUnConfirm };

// Operation and answer code of the card-tab messages. The answering model
// sets ntNo before it acts and ntYes when the action or query succeeded.
enum TNotifyType : uint8_t {
    ntNone = 0,
    ntYes = 1,
    ntNo = 2,
    ntAssetChanged = 3,
    ntCardChanged = 4,
    ntCardChanging = 5,
    ntBillChanged = 6,
    ntGetCard = 7,
    ntGetAsset = 8,
    ntNewCard = 9,
    ntNewCarded = 10,
    ntDelCard = 11,
    ntDelCarded = 12,
    ntModifyCard = 13,
    ntModifyCarded = 14,
    ntSaveCard = 15,
    ntSaveCarded = 16,
    ntConfirmCard = 17,
    ntSelCard = 18,
    ntIsAssetCard = 19,
    ntPrintCard = 20,
    ntFilterAsset = 21,
    ntGetColNameRwID = 22,
    ntGetColNameAssetCode = 23,
    ntGetColNameMstrID = 24,
    ntFindCard = 25,
    ntCanChange = 26,
    ntGetColNameBillCode = 27,
    ntGetColNameBillDate = 28,
    ntCondi = 29,
    ntField = 30,
    ntQueryCardActionState = 31,
    ntQueryModifyActionState = 32,
    ntQueryDelActionState = 33,
    ntQueryAddActionState = 34,
    ntQueryConfirmActionState = 35,
    ntQuerySaveActionState = 36,
    ntAuditSubmit = 37,
    ntAuditResult = 38,
    ntAccessoryCHG = 39,
};

// ---- records -----------------------------------------------------------------------

// Rows a page of the paged listings.
inline constexpr int32_t AssetPageSize = 50;

// The paging state of a paged listing call. A listing starts with zeros, no
// page keys, the page size and potFirst (NewPageInfo); every further call
// sends back the state the service answered with only PageOpe changed
// (NextPageInfo). The service keeps PageNo, PageCount and PageKeys.
struct TPageInfoData {
    int32_t PageNo = 0;
    int32_t PageCount = 0;
    int32_t PageSize = 0;
    std::vector<int32_t> PageKeys;
    TPageOpeType PageOpe = potAll;
};
K8_RECORD(TPageInfoData, PageNo, PageCount, PageSize, PageKeys, PageOpe);

TPageInfoData NewPageInfo(int32_t pageSize = AssetPageSize);
TPageInfoData NextPageInfo(const TPageInfoData& answered, TPageOpeType pageOpe);

// The parts of an asset code.
struct TCodeInfoRec {
    std::string Prefix;      // leading part of the code
    int32_t PrefixLen = 0;   // width of the leading part
    int32_t MiddleNo = 0;    // middle number
    int32_t MiddleLen = 0;   // digits of the middle number kept, from the right
    int32_t SerialNo = 0;    // serial number
    int32_t SerialLen = 0;   // width of the serial number
    int32_t CheckSeed = 0;   // start value of the check-digit sum
};
K8_RECORD(TCodeInfoRec, Prefix, PrefixLen, MiddleNo, MiddleLen, SerialNo, SerialLen, CheckSeed);

// The card condition of TASSERTFilter and the card listing call.
struct TASSERTFilterData {
    bool Flag0 = true;              // listing switch read by the service
    bool Flag1 = true;              // listing switch read by the service
    bool Flag2 = true;              // listing switch read by the service
    std::string CondSQL;            // condition appended to the card query
    bool NoUI = false;              // fetch without the selection frame
    bool SingleSel = false;         // single selection
    bool ForCardEquipment = false;  // fetch the equipment rows of CardID instead of cards
    int32_t CardID = 0;             // the card whose equipment rows are fetched
    bool Modal = true;              // selection frame as a modal dialog (else embedded, OnSelected)
    bool CallerSelects = false;     // the sender handles the selected cards itself
    int32_t ModelID = 0;            // bill-model number of the requesting bill
    std::string Text1;              // card code text of the condition
    std::string Text2;              // card name text of the condition
    double Value1 = 0;              // bill date from
    double Value2 = 0;              // bill date to
    double Value3 = 0;              // acquisition date from
    double Value4 = 0;              // acquisition date to
    std::string Text3;              // sent empty
    bool NormalFilter = true;       // show the plain filter page
    bool Flag69 = false;            // listing switch read by the service
    int32_t Int1 = 0;               // depreciation year of the routine fetch
    int32_t Int2 = 0;               // depreciation period of the routine fetch
    int32_t Reserved = 0;           // not filled by the client
    int32_t Int3 = 0;               // department row ID of the condition, 0 for none
    int32_t Int4 = 0;               // storage-place row ID of the condition, 0 for none
    std::string CfgText;            // card types allowed by the bill configuration
    TPageInfoData PageInfo;         // paging of the listing
    int32_t Int5 = 0;               // login organisation in the routine fetch (filtered KVD mode), else 0
};
K8_RECORD(TASSERTFilterData, Flag0, Flag1, Flag2, CondSQL, NoUI, SingleSel, ForCardEquipment, CardID, Modal,
          CallerSelects, ModelID, Text1, Text2, Value1, Value2, Value3, Value4, Text3, NormalFilter, Flag69, Int1,
          Int2, Reserved, Int3, Int4, CfgText, PageInfo, Int5);

// The card-tab message's record. Sender is a reference to the sending
// frame or model: it is copied with the record but not streamed.
struct TK8AssetTabsData {
    int32_t BillID = 0;               // card or bill to find (ntFindCard: below 1 adds a new one)
    int32_t TypeID = 0;               // asset type chosen in the type tree
    std::string TypeCode;
    std::string TypeName;
    bool TypeChanged = false;         // answer of the type tree
    TCallAssetType SenderKind = ctNone;
    int32_t CardID = 0;               // card chosen in the card tree
    std::string CardCode;
    std::string CardName;
    int32_t ModelID = 0;              // bill-model number the message is meant for
    TNotifyType NotifyType = ntNone;  // operation asked, and the answer
    platform::TQELBase* Sender = nullptr;
    std::string Text1;
    std::string Text2;
};
K8_RECORD(TK8AssetTabsData, BillID, TypeID, TypeCode, TypeName, TypeChanged, SenderKind, CardID, CardCode, CardName,
          ModelID, NotifyType, Text1, Text2);

// The show block of TK8AssetTabsShowTypeFileter: 20 bytes, streamed as they
// are. The shown object itself is TK8AssetTabsShowTypeFileter::ShowObject.
struct TK8AssetTabsShowData {
    uint32_t ShowObjectSlot = 0;  // the object reference's place in the block; not used by the client
    int32_t ShowInt1 = 0;
    int32_t ShowInt2 = 0;
    int32_t ShowInt3 = 0;
    uint8_t ShowKind = 0;
    std::array<uint8_t, 3> Filler{};
};
static_assert(sizeof(TK8AssetTabsShowData) == 20);

// The field choice of a user bill message.
struct TK8SelFieldItemData {
    int32_t TableID = 0;    // the table whose fields are chosen
    std::string FieldName;  // the chosen field names
};
K8_RECORD(TK8SelFieldItemData, TableID, FieldName);

struct TBillsFilterData {
    int32_t TableID = 0;     // the bill table to list
    std::string CondSQL;     // condition text
    bool SingleSel = false;  // single selection
};
K8_RECORD(TBillsFilterData, TableID, CondSQL, SingleSel);

// TableLabel is a reference, copied with the record but not streamed.
struct TAthrConditionFilterData {
    const platform::TQELTableLabel* TableLabel = nullptr;
    std::string Condition;  // answer: the SQL condition of the user's data rights
    std::string Alias;
};
K8_RECORD(TAthrConditionFilterData, Condition, Alias);

// ---- messages ----------------------------------------------------------------------

// Asks for asset cards. Items: the chosen card head rows (table 70662).
class TASSERTFilter : public platform::TQELRecordObj<platform::TQELCollection, TASSERTFilterData> {
public:
    K8_CLASS(TASSERTFilter, 0);
    using TASSERTFilterEvent = std::function<void(platform::TQELBase* sender)>;

    // The card whose equipment rows are fetched (not owned).
    platform::TK8CacheItem* Card = nullptr;
    // Called by an embedded selection frame when the user confirms.
    TASSERTFilterEvent OnSelected;

    // The card row at Index.
    platform::TK8CacheItem& GetItems(int Index) const { return ItemAs<platform::TK8CacheItem>(Index); }
    bool ValidateItem(const platform::TQELBase& item) const override;
};

// Opens the bill list frame for management, voucher generation or batch deletion.
class TK8AssetBillMngFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8AssetBillMngFilter, 0);
    explicit TK8AssetBillMngFilter(TBillMngType BillMngType = btNone) : BillMngType(BillMngType) {}
    void SetBillMngType(TBillMngType Value) { BillMngType = Value; }

    TBillMngType BillMngType;
};

// The card-tab message between the card screens and the bill models.
class TK8AssetTabsFilter : public platform::TQELRecordObj<platform::TQELCollection, TK8AssetTabsData> {
public:
    K8_CLASS(TK8AssetTabsFilter, 0);
    // Copies the record from any card-tab message.
    void Assign(const platform::TQELBase& source) override;
};

// A card-tab message that asks the show-bill frame to open a bill.
class TK8AssetTabsShowTypeFileter : public TK8AssetTabsFilter {
public:
    K8_CLASS(TK8AssetTabsShowTypeFileter, 0);
    TK8AssetTabsShowData Show;
    platform::TQELBase* ShowObject = nullptr;  // the object to show (not owned, not streamed)

    // The inherited record, then the 20-byte show block.
    void DefineRecord(platform::IQELFilter& filter) override;
    void Assign(const platform::TQELBase& source) override;
};

// The field choice of the card or bill filter frame.
class TK8UserMsgItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TK8UserMsgItem, 0);
    int32_t ItemFlag = 0;
    TK8SelFieldItemData Data;

    // ItemFlag (a 4-byte block), then the record.
    void DefineRecord(platform::IQELFilter& filter) override;
};

// Hands a field choice to the select-field frame, which edits it in place.
class TK8AssetUserMsgFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8AssetUserMsgFilter, 0);
    TK8UserMsgItem* Item = nullptr;
};

// The bill configuration request of a bill model (the platform's).
using TK8BillCfgFilter = platform::TK8BillCfgFilter;

// Opens the depreciation information dialog on the card's head row.
class TK8DeprInfoFilter : public platform::TQELCollection {
public:
    K8_CLASS(TK8DeprInfoFilter, 0);
    platform::TK8CacheItem* Card = nullptr;
};

// Asks for bills to reference. Items: the chosen bill rows.
class TBillsFilter : public platform::TQELRecordObj<platform::TQELCollection, TBillsFilterData> {
public:
    K8_CLASS(TBillsFilter, 0);
    bool ValidateItem(const platform::TQELBase& item) const override;
};

// Asks for the current user's data-rights condition on a table.
class TAthrConditionFilter
    : public platform::TQELRecordObj<platform::TQELCollectionItem, TAthrConditionFilterData> {
public:
    K8_CLASS(TAthrConditionFilter, 0);
};

// Opens the asset select frame. Items: the picked card rows. Not persisted.
class TAssetSelectFilter : public platform::TQELCollection {
public:
    K8_CLASS(TAssetSelectFilter, 0);
    int32_t ShowCardID = 0;
    int32_t ExcludeCardID = 0;
    bool MultiSel = true;
    bool ValidateItem(const platform::TQELBase& item) const override;
};

// The over-standard asset warning. Not persisted.
class TAssetSuperScaleWarn : public platform::TQELCollection {
public:
    K8_CLASS(TAssetSuperScaleWarn, 0);
    bool ShowWarn = false;
    platform::IQELRecordSet WarnRows;
};

// Opens the code generation frame. Not persisted.
class TAssetGenrCodeFilter : public platform::TQELCollection {
public:
    K8_CLASS(TAssetGenrCodeFilter, 0);
    int32_t CodeKind = 0;  // the navigation entry's value
};

// The approval request of a bill. Not persisted.
class TAuditProcFilter : public platform::TQELCollection {
public:
    K8_CLASS(TAuditProcFilter, 0);
    TK8AuditDataPackageData AuditData;
    std::string TableName;  // the bill's table name (result queries)
    uint8_t ProcMode = 0;   // 0 submit, 1 fetch the approval result
    bool Result = false;    // answer
};

// Chooses the card import: the workbook import (true) or the census import.
class TK8SelImportModeFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8SelImportModeFilter, 0);
    bool ExcelMode = false;
};

// The approval flow of the organisation unit's asset management changed.
class TK8OrgNotifyFlowChangeFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8OrgNotifyFlowChangeFilter, 0);
    int32_t FlowID = 0;
};

}  // namespace assets_jobs
