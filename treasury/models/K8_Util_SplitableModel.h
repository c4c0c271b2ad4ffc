// Splittable bills: a unit divides a budget item it received among its
// direct subordinate units and issues (下达) the divided rows down; each
// issued row becomes an item the subordinate unit can divide in turn. Each
// item is known by its split item code (CFItemCode), which grows by a fixed
// number of digits per level.
//
// TSplitableBaseModel knows the login unit and its direct subordinates,
// opens a bill for one chosen item, fills, validates and numbers the rows,
// keeps the issue status of the open bill and of the unit, restricts the
// organisation lookup of the rows and writes the operation log. The four
// operations (issue down, issue all, revoke, revoke a row) are offered by
// TDownKnownActPromulgator. All server work goes through TSplitableJob.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"

namespace platform {
class TK8CacheItem;
class TQELRecordSet;
}  // namespace platform

namespace treasury_models {

enum TActionType : uint8_t { atDownKnown = 0, atAllDownKnown = 1, atRudeForceDelete = 2, atThinForceDelete = 3 };
enum TLogMsgType : uint8_t {
    lmtNewBill = 0,
    lmtModifyBill = 1,
    lmtDeleteBill = 2,
    lmtDownKnown = 3,
    lmtAllDownKnown = 4,
    lmtRudeForceDelete = 5,
    lmtThinForceDelete = 6,
};
using TDownKnownStatus = int16_t;  // -1..200

// Action IDs of the promulgator's actions.
enum TSplitableActionID : int {
    saDownKnown = 2601,
    saAllDownKnown = 2602,
    saRudeForceDelete = 2603,
    saThinForceDelete = 2604,
    saModify = 2605,
    saDelete = 2606,
    saAddLine = 2607,
    saFreeze = 2608,
    saOpen = 2609,  // the open action: a bill for a received item
};

// ---- unit functions
int AddIDToArray(std::vector<int32_t>& array, int32_t value);
bool ArrayIDExist(const std::vector<int32_t>& array, int32_t value);
// "1,2,3"; "" for an empty array.
std::string BulidIntArrayString(const std::vector<int32_t>& array);
// " 'a',  'b' " as the split models quote code lists.
std::string QuotedCodeList(const std::vector<std::string>& codes);

class TDownKnownActPromulgator;

class TSplitableBaseModel : public platform::TBizVTBillModel {
public:
    TSplitableBaseModel();
    ~TSplitableBaseModel() override;

    // ---- fields
    std::string BillNameCache;
    int32_t CFItemRwID = 0;
    bool UniqueOrgPerRow = false;
    std::vector<std::string> CFItemFields;
    int16_t BasedOnColumnID = 0;
    int16_t BasedOnNameColumnID = 0;
    int16_t BasedOnCodeColumnID = 0;
    uint32_t BasedOnTableID = 0;
    std::vector<int32_t> ChildOrgIDs;
    int32_t CurOrgID = 0;
    std::string CurOrgCode;
    std::string CurOrgName;
    int32_t CurOrgLevel = 0;
    TDownKnownStatus DownKnownStatus = 0;
    TDownKnownStatus AllDownKnownStatus = 0;
    std::vector<std::string> UnDownKnownItems;
    std::vector<std::string> UnDealItems;
    std::vector<std::string> AllDownKnownItems;
    std::vector<std::string> ParentDownKnownItems;
    bool WorkEnabled = false;
    std::vector<std::string> SelectColumns;
    std::vector<std::string> SelectCaptions;
    std::string SelectHint;
    std::string SelectCaption;
    std::string SelectError;

    // ---- virtual operations
    virtual bool CanWork() { return WorkEnabled; }
    virtual bool DoFilterOrgItem(platform::TK8CacheItem& candidate);
    virtual std::string ExtraCondition(const std::string& alias) { (void)alias; return ""; }
    virtual void LoadBaseInfo();
    virtual void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn);
    virtual void DoCFItemChangedBeforeOpen(platform::TQELRecordSet& rs);
    virtual void DoCFItemChangedAfterOpen(platform::TQELRecordSet& rs);
    virtual std::string GetLogMsg(TLogMsgType type) { (void)type; return ""; }
    virtual std::string GetActName(TLogMsgType type) { (void)type; return ""; }
    virtual bool ValidateBeforeSave();
    virtual bool ValidateMasterItem();
    virtual bool ValidateDetailItems();
    virtual bool ParentHasDownKnown() { return !ParentDownKnownItems.empty(); }
    virtual bool CanDownKnown();
    virtual bool HasDownKnown() { return DownKnownStatus == CurOrgLevel; }
    virtual void RefreshDownKnownStatus();
    virtual void DownKnownExecute(const std::string& text);
    virtual void RudeForceDeleteExecute(const std::string& text);
    virtual void ThinForceDeleteExecute(const std::string& text);
    virtual bool CanAllDownKnown();
    virtual bool HasAllDownKnown() { return AllDownKnownStatus == CurOrgLevel; }
    virtual void RefreshAllDownKnownStatus();
    virtual void AllDownKnownExecute(const std::string& text);

    // ---- methods
    void SetBasedOnColumn(uint32_t tableID, int16_t columnID);
    std::string BaseOnColumnName();
    std::string MasterTableName() const;
    std::string DetailTableName() const;
    std::string BuildDetailItems();
    std::string GetUnDealCFItemCondtion(const std::string& alias);
    bool IsChildOrg(int32_t orgID) const { return ArrayIDExist(ChildOrgIDs, orgID); }
    // The highest number in use under the master's code (rows whose code is
    // exactly width characters longer); raises on overflow and on a number
    // that is not all digits (naming the row).
    int MaxCFItemCount(int width);
    int NextCFItemCout(int& counter, int width);
    bool GetBaseDataCodeAndName(uint32_t tableID, int16_t keyColumn, std::string& name, std::string& code,
                                int32_t& rowID, const platform::Variant& key);
    void SetDownKnownStatus(TDownKnownStatus v) { DownKnownStatus = v; }
    void SetAllDownKnownStatus(TDownKnownStatus v) { AllDownKnownStatus = v; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    std::string GetCaption() const { return caption_; }
    std::string GetActTextByActType(TActionType type);
    std::string GetBillName();
    void DoLogMsg(TLogMsgType type);
    void ResetAllResultList();
    // Opens the bill of an item chosen in the select-rows dialog (the
    // platform's open action): CanLoad(0), then HandleOpen.
    bool OpenByItem();
    // Whether the open action is enabled (OpenUpdate of the platform).
    virtual bool OpenActionEnabled() { return CanWork() && !UnDealItems.empty(); }
    TDownKnownActPromulgator* DownKnownPromulgator() const;
    // A split bill's rows are those of its item's code: read after a load
    // (the detail table has no head link).
    void LoadItemRows();

    // Field helpers of the master and the detail rows.
    platform::TK8CacheItem& Master();
    platform::TK8CacheItem& DetailRow(int index);
    int DetailCount();

    // ---- platform hooks
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    bool CanAdd() override;
    void DoAdded() override;
    bool CanDelete() override;
    void DoDeleted() override;
    bool CanEdit() override;
    bool CanLoad(int32_t rowID) override;
    void DoLoaded() override;
    bool CanSave() override;
    void DoSaved() override;
    void DoItemAdded() override;
    bool CheckSavedBill() override;
    void HandleOpen() override;
    void DoInitialize() override;
    void DoFinalize() override;
    std::string GetBrowseFilter(const std::string& alias) override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override;

    // The message sink's boxes.
    void Hint(const std::string& text);
    bool Ask(const std::string& text);

protected:
    // Runs the three refresh steps after an operation, also when it raised.
    void RefreshAfterOperation(bool allFirst, int cursor = -1);
    // The common frame of issue down and issue all.
    bool DownKnownFrame(const std::string& text);

private:
    std::string caption_;
    int lookupHandle_ = 0;
    bool savingNew_ = false;
    std::string deleteLogName_, deleteLogText_;
};

// The actions of a splittable bill: issue down, issue all, revoke, revoke
// a row, modify and delete.
class TDownKnownActPromulgator : public platform::TActPromulgator {
public:
    static const std::array<const char*, 4> kDefaultTexts;
    TDownKnownActPromulgator();
    void DefineActions(platform::TActionItemDefiner& definer) override;
    TSplitableBaseModel& SplitModel() const;
    // The caption of the action that ran (the tool button's when given).
    std::string GetActText(const platform::TActionCollectionItem* sender) const;
    std::string GetActTextByActType(TActionType type);
    void SetActionText(TActionType type, const std::string& text) { texts_[type] = text; }
    const std::string& StoredText(TActionType type) const { return texts_[type]; }

protected:
    void Run(TActionType type, platform::TActionCollectionItem& sender);

private:
    std::array<std::string, 4> texts_;
};

}  // namespace treasury_models
