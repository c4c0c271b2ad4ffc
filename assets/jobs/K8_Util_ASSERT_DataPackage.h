// The fixed-asset module's data packages: what it hands the platform's
// data-collection engine to move between organisation units and files. The
// asset-card package, the bill-approval package with its items, the
// approval-parameter package, the file package, the balance-table package
// with its tables, and the automatic-task package (the confirm package is
// in K8_Job_ASSERT).
//
// The declaration order of every package's data is the layout of the
// approval files ("*.AUD", "*.AUP"), which hold the hex text of persisted
// packages: change it only together with the class version.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "K8_TBLB_ASSET.h"
#include "platform/datapack/datapack.h"
#include "platform/platcore.h"

namespace platform {
class TQELTableLabel;
}

namespace assets_jobs {

// ---- enumerations and records of the approval side ----------------------------------

// What an approval package asks the approval side to do.
enum TAuditPackageProcMode : uint8_t {
    tpuProcAudit = 0,
    tpuProcDatas = 1,
    tpuGetDatas = 2,
    tpuGetDatasByTblb = 3,
    tpuOnLineSubmit = 4,
    tpuOnLineGetAuditResult = 5,
    tpuOutLineGetAuditResult = 6,
    tpuProcExport = 7,
    tpuSaveAndConfirm = 8,
};
enum TAuditProcMode : uint8_t { apmOnLine, apmOutLine };
enum TPackDataProcMode : uint8_t { pdpGear, pdpGetResult };
enum TK8ReadFileProcMode : uint8_t { rfpReadFile };

// The record of the approval data package (36 bytes).
struct TK8AuditDataPackageData {
    TAuditPackageProcMode ProcMode = tpuProcAudit;
    int32_t BillType = 0;          // bill-model number of the bills
    int32_t IsTakeOrgBack = 0;     // Boolean held in 4 bytes
    int32_t Reserved = 0;          // not filled by the client
    std::vector<int32_t> BillIDs;  // not filled by the client
    std::vector<platform::TGUID> BillGUIDs;
    std::string Text1;      // not filled by the client
    std::string Text2;      // not filled by the client
    bool IsFiling = false;  // filing (报备) instead of approval
};
K8_RECORD(TK8AuditDataPackageData, ProcMode, BillType, IsTakeOrgBack, Reserved, BillIDs, BillGUIDs, Text1, Text2,
          IsFiling);
using TK8AuditDataPackageDatas = std::vector<TK8AuditDataPackageData>;

// A task of the approval side (52 bytes; only the text is named).
struct TTaskInfo {
    std::array<uint8_t, 16> Head{};
    std::string TaskText;
    std::array<uint8_t, 32> Tail{};
};
K8_RECORD(TTaskInfo, Head, TaskText, Tail);

// ---- bill approval ------------------------------------------------------------------

// The data of one approval: head rows each holding its body rows, and bill
// master rows each holding its detail rows.
class TK8AuditDataItem : public platform::TQELCollection {
public:
    K8_CLASS(TK8AuditDataItem, 0x12610016);
    struct TKindValue {
        int32_t ItemKind = 1;
        int32_t ItemValue = 0;
    };
    TKindValue KindValue;
    platform::TQELCollection AuditRows;
    platform::TQELCollection BillRows;

    // The two integers (one raw block of 8 bytes), then the two row collections.
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The bill-approval package: the bills of one bill model sent for approval
// (or filing) and the approval data that comes back.
class TK8AuditDataPackage : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS(TK8AuditDataPackage, 0x12610015);
    TK8AuditDataPackage();
    explicit TK8AuditDataPackage(platform::TK8DpkCustomValues values);

    // The engine's form: a package with its custom values added to owner,
    // followed there by the data-collection package the engine keeps for it.
    static TK8AuditDataPackage& CreateWithValues(platform::TQELCollection& owner, platform::TK8DpkCustomValues values);

    // Approval items (TK8AuditDataItem) or, for a plain row store, rows.
    platform::TQELCollection Items;
    TK8AuditDataPackageData Data;

    // Stores Value (masked with 0x7F) into the take-org-back cell.
    void GetIsTakeOrgBack(bool Value);
    // Answers the take-org-back cell.
    bool SetIsTakeOrgBack() const;
    // The package's source unit (AssignSourOrgCacheItem).
    void SetSourOrgCacheItem(const platform::TQELCacheItem* OrgUnit);
    // The approval items among Items, in order.
    std::vector<TK8AuditDataItem*> AuditItems() const;

    std::string GetAttribuilt(int Kind) const override;
    double GetVisibility() const override { return 1023.0; }
    int32_t GetDefaultMode() const override { return 3; }
    bool IsSame(const platform::TQELDataPackage&) const override { return false; }
    bool ValidateItem(const platform::TQELBase&) const override { return true; }
    int GetDataCount() const override { return Items.Count(); }
    void ClearData() override;
    // The base, the items (object), the record.
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The approval parameters: the approval flow rows the upper unit publishes.
class TK8AuditParamPacking : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS(TK8AuditParamPacking, 0x12610014);
    int32_t ParamInt = 0;                    // not set by the client
    platform::TQELCollection FlowSortRows;   // yvam_cfgflowsort
    platform::TQELCollection FlowTradeRows;  // yvam_cfgflowtrade
    platform::TQELCollection FlowRows;       // yvam_cfgflow

    std::string GetAttribuilt(int Kind) const override;
    double GetVisibility() const override { return 1025.0; }
    int32_t GetDefaultMode() const override { return 2; }
    platform::TQELDataPackFrameID GetFrameID() const override { return {}; }
    bool IsSame(const platform::TQELDataPackage&) const override { return false; }
    bool ValidateItem(const platform::TQELBase&) const override { return true; }
    int GetDataCount() const override;
    void ClearData() override;
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The request of the file-reading mode (16 bytes).
struct TK8ReadFileData {
    int32_t Int1 = 0;
    std::string Text1;
    int32_t Int2 = 0;
    std::string Text2;
};
K8_RECORD(TK8ReadFileData, Int1, Text1, Int2, Text2);

// Reads several package files.
class TK8FileDataPackage : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS(TK8FileDataPackage, 0x12610017);
    platform::TQELCollection Items;
    TK8ReadFileData Data;

    std::string GetAttribuilt(int Kind) const override;
    double GetVisibility() const override { return 1023.0; }
    int32_t GetDefaultMode() const override { return 3; }
    bool IsSame(const platform::TQELDataPackage&) const override { return false; }
    bool ValidateItem(const platform::TQELBase&) const override { return true; }
    int GetDataCount() const override { return Items.Count(); }
    void ClearData() override;
    void DefineRecord(platform::IQELFilter& filter) override;
};

// ---- balance tables -----------------------------------------------------------------

// One table of a balance-table package: a copy of its label and its rows.
class TTableWithData : public platform::TQELCollection {
public:
    K8_CLASS(TTableWithData, 0x12610019);
    platform::TQELTableLabelCopy TableLabel;
    platform::TQELCollection Rows;

    uint32_t TableID() const { return TableLabel.TableID(); }
    // The label (declared), then the base's items, then the rows.
    void DefineRecord(platform::IQELFilter& filter) override;
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // A copy of the source's label and of its rows.
    void Assign(const platform::TQELBase& source) override;
};

// The tables of a balance-table package, in order; a table identifier
// occurs at most once.
class TTableWithDataCollection : public platform::TQELCollection {
public:
    K8_CLASS(TTableWithDataCollection, 0x12610020);
    K8_ITEM_CLASS(TTableWithData);

    // A new table with a copy of the label (and of rows, when given). Raises
    // EQELException when the label is empty or its table is present already.
    TTableWithData& AddTableItem(const platform::TQELTableLabelCopy& TableLabel, const platform::TQELCollection* Rows);
    TTableWithData& AddTableItem(const platform::TQELTableLabel& TableLabel, const platform::TQELCollection* Rows);
    TTableWithData& GetTableData(int Index) const { return ItemAs<TTableWithData>(Index); }
    // Takes the table out without freeing it; nullptr when absent.
    std::unique_ptr<TTableWithData> RemoveItemByTbID(uint32_t TableID);
    TTableWithData* FindByTbID(uint32_t TableID) const;
    bool TbidExists(uint32_t TableID) const { return FindByTbID(TableID) != nullptr; }
};

// The balance-table package: tables with their rows, for the units in Orgs.
class TTableDataPackage : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS(TTableDataPackage, 0x12610018);
    TTableWithDataCollection Tables;
    int16_t TableMode = 0;
    platform::TOrgUnitList Orgs;

    // The three table operations; each change marks the package modified.
    TTableWithData& AddTableItem(const platform::TQELTableLabel& TableLabel,
                                 const platform::TQELCollection* Rows = nullptr);
    std::unique_ptr<TTableWithData> RemoveItemByTbID(uint32_t TableID);
    bool TbidExists(uint32_t TableID) const { return Tables.TbidExists(TableID); }

    std::string GetAttribuilt(int Kind) const override;
    double GetVisibility() const override { return 1025.0; }
    int32_t GetDefaultMode() const override { return 1; }
    platform::TQELDataPackFrameID GetFrameID() const override { return {0x12630061, 0}; }
    bool MustUpdateOrg() const override { return false; }
    // The rows of every table (the tables stay) and the organisation list.
    void ClearData() override;
    // The base and TableMode (raw 2).
    void DefineRecord(platform::IQELFilter& filter) override;
    // The declarations and the item packages, then Tables and Orgs.
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // TableMode, the tables and the organisations.
    void Assign(const platform::TQELBase& source) override;
};

// ---- automatic cycle tasks ------------------------------------------------------------

class TAutoTaskDataPackage : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS(TAutoTaskDataPackage, 0x12610021);
    double GetVisibility() const override { return -1.0; }
    int32_t GetDefaultMode() const override { return 3; }
    bool IsSame(const platform::TQELDataPackage&) const override { return false; }
};

// ---- asset cards ----------------------------------------------------------------------

// A card identifier and version of a list.
class TUtilDataItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TUtilDataItem, 0);
    struct TIDVersion {
        int32_t ID = 0;
        int32_t Version = 0;
    };
    TIDVersion Data;
    // ID and Version, one raw block of 8 bytes.
    void DefineRecord(platform::IQELFilter& filter) override;
};

// Card identifiers (and versions), with a sorted text index.
class TUtilDataList : public platform::TQELCollection {
public:
    K8_CLASS(TUtilDataList, 0);
    K8_ITEM_CLASS(TUtilDataItem);

    TUtilDataItem& AddItem(int32_t ID, int32_t Version = 0);
    TUtilDataItem& GetUtilDataItem(int Index) const { return ItemAs<TUtilDataItem>(Index); }

    // The index key of an identifier (ByID) or of an identifier and version:
    // the two numbers joined by ":", so that 1 and 23 differ from 12 and 3.
    static std::string IndexKey(int32_t ID);
    static std::string IndexKey(int32_t ID, int32_t Version);
    // Builds the sorted index of every item's key.
    void CreateIndex(bool ByID);
    // Position of Key in the sorted index; -1 when absent (or no index).
    int Find(std::string_view Key) const;
    void FreeIndex() { index_.clear(); }

private:
    std::vector<std::string> index_;
};

struct TK8AssertDataListData {
    int32_t Int1 = 0;
    int32_t Int2 = 0;
    std::string Text1;
};
K8_RECORD(TK8AssertDataListData, Int1, Int2, Text1);

class TK8AssertDataList : public platform::TQELRecordObj<platform::TQELCollection, TK8AssertDataListData> {
public:
    K8_CLASS(TK8AssertDataList, 0x12610012);
};

// The card condition (32 bytes).
struct TK8AssertDataPackageData {
    std::string BillDateFrom;  // dates as date text
    std::string BillDateTo;
    std::string PlaceCode;     // storage place
    std::string TypeCode;      // asset type
    std::string BMCode;        // department
    std::string CatalogCode;   // asset catalogue
    std::string BillTag;       // card type (card bill type ID as text)
    bool IgnoreBlob = false;   // leave BLOB columns such as pictures out
    bool DealCatalog = false;  // process the catalogue codes
};
K8_RECORD(TK8AssertDataPackageData, BillDateFrom, BillDateTo, PlaceCode, TypeCode, BMCode, CatalogCode, BillTag,
          IgnoreBlob, DealCatalog);

// The card condition, continued (24 bytes).
struct TK8AssertDataPackageData1 {
    std::string BillCode;
    std::string RwIDs;                  // comma-separated card row identifiers
    std::array<uint8_t, 8> Reserved{};  // not filled by the client
    std::string Text3;
    std::string Text4;
};
K8_RECORD(TK8AssertDataPackageData1, BillCode, RwIDs, Reserved, Text3, Text4);

// Asset cards to report up or download.
class TK8AssertDataPackage : public platform::TK8ValuesDataPackage {
public:
    K8_CLASS_VERSION(TK8AssertDataPackage, 0x12610011, 7);
    TK8AssertDataPackage();

    TK8AssertDataPackageData Data;
    TK8AssertDataPackageData1 Data1;               // stored from version 2
    platform::TQELCollection Items;                // the cards
    platform::TQELTableLabelCopy CardLabel;        // stored from version 4
    platform::TQELTableLabelCopy CardDetailLabel;  // stored from version 4
    TUtilDataList IncludeList;                     // stored from version 5
    TUtilDataList ExcludeList;                     // stored from version 5
    platform::TBaseDataLists BaseDataLists;        // stored from version 6
    bool OnlySelfAndSub = false;                   // stored from version 6: only own and subordinate units' data
    platform::TOrgUnitList Orgs;                   // stored from version 7
    bool Flag181 = false;                          // stored from version 7

    std::string GetAttribuilt(int Kind) const override;
    double GetVisibility() const override { return -1.0; }
    int32_t GetDefaultMode() const override { return 3; }
    platform::TQELDataPackFrameID GetFrameID() const override { return {0x12630057, 0}; }
    int32_t GetOpePowers() const override { return 4; }
    bool GetIgoreStages() const override { return false; }
    // An asset-card package with the same seven condition texts and IgnoreBlob.
    bool IsSame(const platform::TQELDataPackage& Other) const override;
    int GetDataCount() const override { return Items.Count(); }
    // The base's mode from structure version 4 on, else 1 (report up).
    int32_t GetMode() const override;
    std::string HintMessage() const override;
    // From an asset-card package: the own data emptied, then clones of
    // Source's items from Start, at most Count of them. Raises the object
    // check "CopyData(Sour)" without a source.
    void CopyData(const platform::TQELDataPackage* Source, int Start, int Count) override;
    void GetOrgListFromData(const platform::TQELCacheItem* SourceOrg, platform::TOrgUnitList& OrgList) const override;
    // The items (the cards).
    void ClearData() override;
    void DefineRecord(platform::IQELFilter& filter) override;

    // " where 1 = 1 " and the condition terms (texts quoted).
    std::string BuildConditionSQL() const;
    // The row-identifier condition of IncludeList items from Start, at most Count.
    std::string BuildUtilDataListToSQL(int Start, int Count, bool WithVersion) const;
    // The number of cards the condition counts, in blocks of 1000 identifiers,
    // through the package's record-set opener.
    int GetCountOfUnPackCard() const;
};

}  // namespace assets_jobs
