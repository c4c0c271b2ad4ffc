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
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"
#include "platform/datapack/orglist.h"
#include "platform/sql/recordset.h"

namespace platform {

struct TDpkStageContext;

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

}  // namespace platform
