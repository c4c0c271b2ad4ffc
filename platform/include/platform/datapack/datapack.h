// Data packages: the part of the platform's data-collection engine the
// packages build on.
//
// A data package is a persistent collection: its own data (declared in
// DefineRecord, the base's first) followed by its item packages, so packages
// nest into a tree (a task package holding approval packages holding bill
// packages, ...). The engine creates packages by class identifier, asks them
// the class answers below (captions, visibility, default mode, setup frame,
// IsSame, ...), moves them through stages, fills them and persists them
// (object persistence, platcore.h).
//
//     class TMyPackage : public platform::TQELRecordObj<platform::TK8ValuesDataPackage, TMyData> {
//     public:
//         K8_CLASS_VERSION(TMyPackage, 0x12610099, 3);       // class version = structure version
//         platform::TQELCollection Items;
//         std::string GetAttribuilt(int kind) const override;
//         void DefineRecord(platform::IQELFilter& f) override {
//             TQELRecordObj::DefineRecord(f);                 // the base's data, then the record
//             if (f.StoredVersion() >= 2) f.DefineObject(Items);
//         }
//     };
//
// Structure version: a package is written with its class version; reading
// passes the stored version to DefineRecord (IQELFilter::StoredVersion), and
// the package remembers it (StructVersion) until it is written again, so an
// old package answers as the old package it is.
//
// Base data, in declaration order: the record TQELDataPackageData (stage,
// stage state, mode, identity GUID, caption, description, message, time
// stamp), then the source and the destination organisation unit, each one
// row of Sys_OrgUnit (all values null when the unit is not set).
//
// Besides: the organisation list TOrgUnitList, the table-label copy a package
// carries (TQELTableLabelCopy), and the engine's own package kinds that other
// packages nest or that the exchange formats write: the task package and the
// data-collection package (datapack_server), the base-data, organisation and
// base-data group packages with the base-data lists (masterdata_server), and
// the bill packages (formkit_server).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/cacheitem.h"
#include "platform/core/collection.h"
#include "platform/sql/recordset.h"

namespace platform {

class TQELTableLabel;
class TQELDBColumnLabel;
struct TDpkStageContext;

// ---- table-label copies ---------------------------------------------------------

// A table label as a package carries it: the label of a registered table,
// limited to chosen columns in a chosen order (all columns, in column order,
// unless set otherwise). Empty when it names no table. Streams the table
// identifier and the column identifiers; reading a table that is not
// registered raises EStreamError.
class TQELTableLabelCopy : public TQELBase {
public:
    K8_CLASS(TQELTableLabelCopy, 0x11610005);

    TQELTableLabelCopy() = default;
    explicit TQELTableLabelCopy(const TQELTableLabel* label) { SetLabel(label); }

    // All columns of label in column order; nullptr empties.
    void SetLabel(const TQELTableLabel* label);
    // The label with the columns at the given positions (of the full label),
    // in that order; raises EQELException on a bad or repeated position.
    void SetLabel(const TQELTableLabel& label, std::vector<int> positions);
    void Clear() { SetLabel(nullptr); }

    bool IsEmpty() const { return label_ == nullptr; }
    const TQELTableLabel* Label() const { return label_; }
    uint32_t TableID() const;       // 0 when empty
    std::string TableName() const;  // "" when empty
    bool HasAllColumns() const;

    int ColumnCount() const { return int(positions_.size()); }
    const TQELDBColumnLabel& Columns(int index) const;  // raises on a bad index
    int ColumnPosition(int index) const;                // position in the full label
    // Among the copy's columns; nullptr when absent.
    const TQELDBColumnLabel* FindColumnLabel(int16_t columnID) const;
    const TQELDBColumnLabel* FindColumnLabelByName(std::string_view name) const;  // ASCII case-insensitive

    void Assign(const TQELBase& source) override;
    void SaveOrLoad(TQELArchive& archive) override;

private:
    const TQELTableLabel* label_ = nullptr;
    std::vector<int> positions_;
};

// Declares the card head table label of a card package (the label a
// receiver checks the card columns against).
inline void DefineCardRecord(IQELFilter& filter, TQELTableLabelCopy& cardLabel) { filter.DefineObject(cardLabel); }

// The master table of a detail table (its column 2 refers to it), else 0.
uint32_t LabelMasterTableID(const TQELTableLabel& label);
// The first registered table whose column 2 refers to this one, else 0.
uint32_t LabelDetailTableID(const TQELTableLabel& label);

// ---- organisation lists -----------------------------------------------------------

struct TOrgInfoData {
    int32_t OrgID = 0;
    TGUID OrgGUID;
    std::string OrgCode;
    std::string OrgName;
};
K8_RECORD(TOrgInfoData, OrgID, OrgGUID, OrgCode, OrgName);

// The unit of a Sys_OrgUnit row (row ID, GUID, code, name).
TOrgInfoData OrgInfoOfRow(const TQELCacheItem& orgRow);

class TOrgInfo : public TQELRecordObj<TQELCollectionItem, TOrgInfoData> {
public:
    K8_CLASS(TOrgInfo, 0x11610004);
};

// The organisation units a package concerns, in order.
class TOrgUnitList : public TQELCollectionOf<TOrgInfo> {
public:
    K8_CLASS(TOrgUnitList, 0x11610003);

    TOrgInfo& AddOrg(int32_t orgID, std::string orgName, std::string orgCode, const TGUID& orgGUID = {});
    TOrgInfo& AddOrg(const TOrgInfoData& org);
    // nullptr when absent (an empty GUID finds nothing).
    TOrgInfo* FindByGUID(const TGUID& orgGUID) const;
    TOrgInfo* FindByCode(std::string_view orgCode) const;
};

// ---- the package base -------------------------------------------------------------

// Opens a record set for a package (the engine gives one to the packages
// that count or check rows while it handles them).
using TDataPackRecordSetOpener = std::function<IQELRecordSet(const std::string& sql)>;

// A setup frame: class identifier and version; null when ID is 0.
struct TQELDataPackFrameID {
    ClassID ID = 0;
    int32_t Version = 0;
    bool IsNull() const { return ID == 0; }
    friend bool operator==(const TQELDataPackFrameID&, const TQELDataPackFrameID&) = default;
};

// Package modes the packages test.
inline constexpr int32_t dpmReportUp = 1;  // 上报
inline constexpr int32_t dpmDownload = 2;  // 下载

struct TQELDataPackageData {
    int32_t Stage = 0;       // stage of the engine's handling
    int32_t StageState = 0;  // 0: the stage is not handled yet
    int32_t Mode = -1;       // -1: the class's default mode
    TGUID PackageGUID;       // identity
    std::string Caption;
    std::string Description;
    std::string Message;  // why the engine refused the package
    TDateTime TimeStamp = 0;
};
K8_RECORD(TQELDataPackageData, Stage, StageState, Mode, PackageGUID, Caption, Description, Message, TimeStamp);

class TQELDataPackage : public TQELCollection {
public:
    TQELDataPackage();
    ~TQELDataPackage() override;

    // ---- class answers (the engine asks them of a package class)
    // Captions: 0 the group, 1 the name, 2 the description. "" by default.
    virtual std::string GetAttribuilt(int kind) const;
    virtual double GetVisibility() const { return 0; }
    virtual int32_t GetDefaultMode() const { return dpmReportUp; }
    // The setup frame; null by default (no setup frame).
    virtual TQELDataPackFrameID GetFrameID() const { return {}; }
    virtual int32_t GetOpePowers() const { return 0; }
    virtual bool GetIgoreStages() const { return true; }
    virtual bool MustUpdateOrg() const { return true; }
    // Whether other describes the same data (the engine keeps one of them).
    // By default: a package of the same class.
    virtual bool IsSame(const TQELDataPackage& other) const;
    // Item packages: data packages only, by default.
    bool ValidateItem(const TQELBase& item) const override;
    // The number of data items; 0 by default.
    virtual int GetDataCount() const { return 0; }
    // The package's mode (the class's default until set).
    virtual int32_t GetMode() const;
    void SetMode(int32_t mode) { base_.Mode = mode; }
    // The engine's hint for the user; "" by default.
    virtual std::string HintMessage() const { return {}; }
    // Takes over data items of source (count of them from start); nothing by default.
    virtual void CopyData(const TQELDataPackage* source, int start, int count);
    // Adds the organisation units the data concerns to orgList; nothing by default.
    virtual void GetOrgListFromData(const TQELCacheItem* sourceOrg, TOrgUnitList& orgList) const;
    // The package's work in a stage of the engine (dpkengine.h): 2 collects
    // its data, 3 writes it. The base does the item packages' work in order.
    virtual void DoStage(TDpkStageContext& context);
    // Empties the package's data between runs; the base clears its message.
    // The identity, stage, mode and units stay, and so do the item packages.
    void ClearData() override;

    // ---- stages
    int32_t GetStage() const { return base_.Stage; }
    int32_t GetStageState() const { return base_.StageState; }
    // Puts the package at the start of stage (state 0).
    void ResteStage(int32_t stage);
    void SetStageState(int32_t state) { base_.StageState = state; }

    // ---- identity and texts
    const TGUID& GetGUID() const { return base_.PackageGUID; }
    void SetGUID(const TGUID& guid) { base_.PackageGUID = guid; }
    const std::string& GetCaption() const { return base_.Caption; }
    void SetCaption(std::string caption) { base_.Caption = std::move(caption); }
    const std::string& GetDescription() const { return base_.Description; }
    void SetDescription(std::string text) { base_.Description = std::move(text); }
    const std::string& GetResultMsg() const { return base_.Message; }
    void SetResultMsg(std::string text) { base_.Message = std::move(text); }
    TDateTime GetTimeStamp() const { return base_.TimeStamp; }
    void SetTimeStamp(TDateTime stamp) { base_.TimeStamp = stamp; }
    const TQELDataPackageData& BaseData() const { return base_; }

    // ---- structure version: the class version the package was read with,
    // or its class version when it was not read.
    int32_t StructVersion() const { return storedVersion_ >= 0 ? storedVersion_ : ClassVersion(); }

    // ---- organisation units (rows of Sys_OrgUnit)
    const TK8CacheItem& SourOrgCacheItem() const { return *sourOrg_; }
    TK8CacheItem& SourOrgCacheItem() { return *sourOrg_; }
    const TK8CacheItem& DestOrgCacheItem() const { return *destOrg_; }
    TK8CacheItem& DestOrgCacheItem() { return *destOrg_; }
    // The unit takes the row's values (and sub-rows); nullptr clears it.
    // Raises EQELException for a row of another table.
    void AssignSourOrgCacheItem(const TQELCacheItem* orgRow);
    void SetDestOrgCacheItem(const TQELCacheItem* orgRow);
    bool HasSourOrg() const;
    bool HasDestOrg() const;

    // Whether the engine goes on with this package when a package-execution
    // callback asks (not persisted).
    bool GoAhead = true;

    // ---- changes
    void DoModified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    void ClearModified() { modified_ = false; }

    // ---- record-set opener (not persisted)
    void SetRecordSetOpener(TDataPackRecordSetOpener opener) { opener_ = std::move(opener); }
    bool HasRecordSetOpener() const { return bool(opener_); }
    // Raises EQELException when the package has no opener.
    IQELRecordSet OpenRecordSet(const std::string& sql) const;

    // ---- the package tree
    // The item at index as a package; nullptr when it is another object.
    TQELDataPackage* ItemPackage(int index) const;
    // The package this one is an item of; nullptr when none.
    TQELDataPackage* OwnerPackage() const;

    // The base data: the record, then the two units.
    void DefineRecord(IQELFilter& filter) override;
    // The declarations (same class), and the structure version read.
    void Assign(const TQELBase& source) override;
    // Remembers the stored version while reading.
    void SaveOrLoad(TQELArchive& archive) override;

private:
    TQELDataPackageData base_;
    std::unique_ptr<TK8CacheItem> sourOrg_;
    std::unique_ptr<TK8CacheItem> destOrg_;
    int32_t storedVersion_ = -1;
    bool modified_ = false;
    TDataPackRecordSetOpener opener_;
};

// The engine's custom values given to a values package when it is created
// (name, value), kept while the package lives; not persisted.
using TK8DpkCustomValues = std::vector<std::pair<std::string, std::string>>;

// The business server's package base: a package with custom values.
class TK8ValuesDataPackage : public TQELDataPackage {
public:
    TK8ValuesDataPackage() = default;
    explicit TK8ValuesDataPackage(TK8DpkCustomValues values) : values_(std::move(values)) {}

    const TK8DpkCustomValues& CustomValues() const { return values_; }
    void SetCustomValues(TK8DpkCustomValues values) { values_ = std::move(values); }
    // The value of name (ASCII case-insensitive); "" when absent.
    std::string CustomValue(std::string_view name) const;

private:
    TK8DpkCustomValues values_;
};

// ---- datapack_server ------------------------------------------------------------------

struct TK8DpkCycleInfo {
    int32_t CycleType = 0;
    int32_t Month = 0;
    int32_t Week = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
};
K8_RECORD(TK8DpkCycleInfo, CycleType, Month, Week, Day, Hour, Minute);

struct TK8DpkOrgInfo {
    int32_t OrgID = 0;
    std::string OrgName;
    std::string OrgCode;
};
K8_RECORD(TK8DpkOrgInfo, OrgID, OrgName, OrgCode);

struct TK8DataPackageData {
    TK8DpkCycleInfo CycleInfo;  // when a cycle task runs
    int32_t Version = 0;        // the task's version number
    bool IsCycleTask = false;
    bool OrgUnitMode = false;
    bool IsSharedToOffspring = false;
    bool IsSelectAllOrg = false;
    TDateTime UsefulLife = 0;  // the task is valid until this date
    TK8DpkOrgInfo SourOrg;     // the reporting unit
    TK8DpkOrgInfo DestOrg;     // the receiving unit
};
K8_RECORD(TK8DataPackageData, CycleInfo, Version, IsCycleTask, OrgUnitMode, IsSharedToOffspring, IsSelectAllOrg,
          UsefulLife, SourOrg, DestOrg);

// The task package: the root of what is handled, reported or received
// together. Its items are the packages of the task.
class TK8DataPackage : public TQELRecordObj<TQELDataPackage, TK8DataPackageData> {
public:
    K8_CLASS(TK8DataPackage, 0x11610001);
    TOrgUnitList OrgList;  // the units the task concerns

    void DefineRecord(IQELFilter& filter) override;
};

// The data-collection package the engine keeps beside a values package
// created with custom values.
class TK8DCstDataPackage : public TK8ValuesDataPackage {
public:
    K8_CLASS(TK8DCstDataPackage, 0x11610002);
    using TK8ValuesDataPackage::TK8ValuesDataPackage;
};

// ---- masterdata_server ----------------------------------------------------------------

// The table of a base-data package's single header row (66074).
inline constexpr uint32_t tbl_BaseDataHead = 0x1021A;

struct TBaseDataPackageData {
    int32_t MainTableID = 0;
    int32_t SecondTableID = 0;  // 0: none
};
K8_RECORD(TBaseDataPackageData, MainTableID, SecondTableID);

// Rows of a base-data table (and of its detail table), with one header row.
class TBaseDataPackage : public TQELRecordObj<TQELDataPackage, TBaseDataPackageData> {
public:
    K8_CLASS(TBaseDataPackage, 0x11710001);
    TQELCollection MainRows;
    TQELCollection SecondRows;
    TQELCollection HeaderRows;  // at most one row

    // The header row; nullptr when none.
    TK8CacheItem* HeaderRow() const;
    // The header row becomes a copy of row (values and sub-rows).
    void SetHeaderRow(const TK8CacheItem& row);
    void DefineRecord(IQELFilter& filter) override;
};

// Organisation unit rows, as a tree (sub-units held under their unit).
class TOrgUnitDataPackage : public TQELDataPackage {
public:
    K8_CLASS(TOrgUnitDataPackage, 0x11710002);
    TQELCollection OrgRows;
    void DefineRecord(IQELFilter& filter) override;
};

class TBaseDataGroupPackage : public TQELDataPackage {
public:
    K8_CLASS(TBaseDataGroupPackage, 0x11710003);
};

struct TBaseDataListItemData {
    int32_t RwID = 0;
    std::string StdCode;
    std::string ParentCode;  // standard code of the parent entry; "" at the top
    int32_t ParentRwID = 0;  // row ID of the parent entry; 0 when unknown
};
K8_RECORD(TBaseDataListItemData, RwID, StdCode, ParentCode, ParentRwID);

// One base-data entry of a list.
class TBaseDataListItem : public TQELRecordObj<TQELCollectionItem, TBaseDataListItemData> {
public:
    K8_CLASS(TBaseDataListItem, 0x11710004);
    // The parent entry in the same list (set by LinkParents; not persisted).
    TBaseDataListItem* Parent = nullptr;
};

// The base-data entries of one table that bill rows refer to.
class TBaseDataList : public TQELCollectionOf<TBaseDataListItem> {
public:
    K8_CLASS(TBaseDataList, 0x11710005);
    int32_t TableID = 0;

    TBaseDataListItem& AddItem(int32_t rwID, std::string stdCode, std::string parentCode = {});
    TBaseDataListItem* FindByRwID(int32_t rwID) const;
    TBaseDataListItem* FindByCode(std::string_view stdCode) const;
    // Links every entry with a parent row ID above 0 to the entry of that row
    // ID, which also gives it its parent code; entries without one keep theirs.
    void LinkParents();
    void DefineRecord(IQELFilter& filter) override;
};

class TBaseDataLists : public TQELCollectionOf<TBaseDataList> {
public:
    K8_CLASS(TBaseDataLists, 0x11710006);
};

// ---- formkit_server -------------------------------------------------------------------

// A committed record of a bill table: its GUID and version.
struct TBillRecordBrief {
    TGUID GUID;
    int32_t Version = 0;
};
K8_RECORD(TBillRecordBrief, GUID, Version);

// One table of a bill package: its label, its rows, the briefs of the
// committed records (by GUID, in the order added) and the GUIDs of deleted
// records.
class TBillTableProp : public TQELCollectionItem {
public:
    K8_CLASS(TBillTableProp, 0x11510003);
    TQELTableLabelCopy Label;
    TQELCollection Rows;
    std::vector<TBillRecordBrief> RecordBriefs;
    std::vector<TGUID> DeletedGUIDs;

    // Adds the brief, or sets the version of the brief of that GUID.
    void AddRecordBrief(const TGUID& guid, int32_t version);
    const TBillRecordBrief* FindRecordBrief(const TGUID& guid) const;
    void DefineRecord(IQELFilter& filter) override;
};

struct TBillDsgnPackageData {
    int32_t PackageKind = 0;
    int32_t BillIdentifier = 0;  // the bill model's number (bill type)
    bool IncludeBlob = false;
    bool GetSelfAndSubData = false;
    int32_t PrepareAction = 0;  // 0 to 3
};
K8_RECORD(TBillDsgnPackageData, PackageKind, BillIdentifier, IncludeBlob, GetSelfAndSubData, PrepareAction);

// The bills of one bill model: master, detail and assist tables.
class TBillDsgnPackage : public TQELRecordObj<TQELDataPackage, TBillDsgnPackageData> {
public:
    K8_CLASS(TBillDsgnPackage, 0x11510001);
    TBillTableProp MasterTable;
    TBillTableProp DetailTable;
    TBillTableProp AssistTable;
    TBaseDataLists BaseDataLists;
    // The bills' row condition on the master table (" and G_ID = '...'");
    // used by the collect stage, not persisted.
    std::string RowFilter;

    // The three tables by identifier (0: none); raises for an unknown table.
    void SetTables(uint32_t masterTableID, uint32_t detailTableID, uint32_t assistTableID);
    // Stage 2 reads the master rows of RowFilter and the detail and assist
    // rows under them (their column 2 holds the master's row identifier);
    // stage 3 replaces those rows in the database by the carried ones.
    void DoStage(TDpkStageContext& context) override;
    void DefineRecord(IQELFilter& filter) override;
};

// A group of bill packages.
class TBillDsgnDataPackage : public TQELDataPackage {
public:
    K8_CLASS(TBillDsgnDataPackage, 0x11510002);
};

}  // namespace platform
