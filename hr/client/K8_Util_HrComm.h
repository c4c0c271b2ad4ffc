// Types several personnel screens share: the field descriptors of the batch
// operations and their stored definitions, the condition object of the
// employee query, the personnel options, the column-update atom of batch
// modify, the organisation range handed to frames, and the employee
// register print (one printed register form per employee).
//
//     const THRSystemOption& opt = Hr_GetSysOpt(ctx);       // read once a client run
//     if (opt.SyncWithPayroll()) ...
//
//     EmpRegisterPrint(frame, {"{E1}", "{E2}"});              // one page an employee
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/core/collection.h"
#include "platform/core/filter.h"
#include "platform/core/record.h"
#include "platform/sql/recordset.h"
#include "platform/data/optstore.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/sheet/reportprinter.h"

namespace platform {
class TK8UIContext;
}

namespace hr_client {

// ---- field descriptors of the batch operations ---------------------------------------

struct TFieldItemData {
    std::string Name;           // the column's database name
    std::string Caption;        // the column's display caption
    int32_t ColumnID = 0;
    uint8_t DataType = 0;       // platform column type
    int32_t LinkGroup = 0;
    int32_t TableID = 0;        // the table label the column belongs to
    std::string TableName;
    int32_t RefTableID = 0;     // 0 for a plain column
    int32_t DictKind = 0;       // high half of the referenced column word
    int32_t RefColumnID = 0;
    int32_t DispColumnID = 0;   // the column shown and written
    std::string DispColumnName;
    bool CanEdit = false;
    bool RelatedUpdate = false;
    std::string RelatedTables;  // further tables a change must update, comma-separated
};
K8_RECORD(TFieldItemData, Name, Caption, ColumnID, DataType, LinkGroup, TableID, TableName, RefTableID, DictKind,
          RefColumnID, DispColumnID, DispColumnName, CanEdit, RelatedUpdate, RelatedTables);

class TFieldItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TFieldItemData> {
public:
    K8_CLASS(TFieldItem, 0x12760101);
    bool GetCanEdit() const { return Data.CanEdit; }
    // The whole record from another field item; nothing from other classes.
    void Assign(const platform::TQELBase& source) override;
};

// An owning collection whose items are of the class DefineClass names.
class THrCollection : public platform::TQELCollection {
public:
    // A blank object of the item class (the generic collection item by default).
    virtual std::unique_ptr<platform::TQELBase> DefineClass() const;
    std::unique_ptr<platform::TQELBase> CreateItem() const override { return DefineClass(); }
    bool ValidateItem(const platform::TQELBase&) const override { return true; }
};

struct TFieldCollectionData {
    std::string Text;
};
K8_RECORD(TFieldCollectionData, Text);

class TFieldCollection : public platform::TQELRecordObj<THrCollection, TFieldCollectionData> {
public:
    K8_CLASS(TFieldCollection, 0x12760102);
    std::unique_ptr<platform::TQELBase> DefineClass() const override { return std::make_unique<TFieldItem>(); }

    TFieldItem& GetField(int index) const { return ItemAs<TFieldItem>(index); }
    // The first item of that name / caption, without regard to case; nullptr when absent.
    TFieldItem* FieldByName(std::string_view name) const;
    TFieldItem* FieldByTitle(std::string_view caption) const;
    // The text and copies of the other's items in place of these.
    void Assign(const platform::TQELBase& source) override;
    void AddCollection(const TFieldCollection&) {}
};

// ---- stored batch-operation definitions --------------------------------------------------

inline constexpr int32_t BatchThingInfoType = 1537;

struct TBatchThingNodeData {
    std::string Name;      // the key the definition is stored under (the table name)
    std::string Caption;   // the operation's name shown to users
    int32_t InfoType = 0;  // 1537 for the personnel batch operations
    int32_t Order = 0;     // position in the list of operations
};
K8_RECORD(TBatchThingNodeData, Name, Caption, InfoType, Order);

struct TBatchThingTableData {
    int32_t TableID = 0;
    std::string TableName;
};
K8_RECORD(TBatchThingTableData, TableID, TableName);

class TBatchThingSet : public platform::TQELParameterObj {
public:
    K8_CLASS(TBatchThingSet, 0x12760103);
    TBatchThingNodeData Node;
    TBatchThingTableData Table;
    TFieldCollection ModifyFields;   // "设置修改字段"
    TFieldCollection DisplayFields;  // "设置显示字段"

    void SetContext(platform::TK8UIContext* context) { context_ = context; }
    // The store item the definition is bound to; nullptr before a load or save.
    const platform::TQELAppOptInfoItem* OptItem() const { return item_ ? &*item_ : nullptr; }

    void DefineRecord(platform::IQELFilter& filter) override;
    void Assign(const platform::TQELBase& source) override;

    // Both records and both collections cleared.
    void Init();
    // Loads the definition stored under the type and the trimmed name; an
    // empty name stops with "请指定批处理功能名称". A definition that cannot
    // be read leaves the object as it was.
    void LoadAs(const std::string& name, int32_t infoType);
    void Load() { LoadAs(Node.Name, Node.InfoType); }
    // Stores the definition under the type and name with its caption and
    // order; a failing store raises the message with its reason.
    void SaveAs(const std::string& name, const std::string& caption, bool asNew, int32_t infoType, int32_t order);
    void Save() { SaveAs(Node.Name, Node.Caption, false, Node.InfoType, Node.Order); }

private:
    platform::TK8UIContext* context_ = nullptr;  // the owner's; not streamed
    std::optional<platform::TQELAppOptInfoItem> item_;
};

// The custom sort of stored definitions by their order: -1, 0 or 1.
int SortList(const TBatchThingNodeData& a, const TBatchThingNodeData& b);

// ---- the employee query's condition object -------------------------------------------------

struct TEmpQueryFieldsRec {
    std::vector<std::string> Tables;
    std::vector<std::string> Columns;
    int32_t Unused = 0;
    std::string EmpSet;  // an SQL list or sub-select the employee GUIDs must be in
};
K8_RECORD(TEmpQueryFieldsRec, Tables, Columns, Unused, EmpSet);

class TEmpQueryFields : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TEmpQueryFieldsRec> {
public:
    K8_CLASS(TEmpQueryFields, 0x12760027);
    std::string BuildSQL() override;
};

// ---- personnel options ----------------------------------------------------------------------

inline constexpr int32_t HrOptionInfoType = 277;
inline constexpr const char* HrSysOptKey = "1301";
inline constexpr const char* HrSysOptCaption = "人力资源系统系统选项";

// The personnel options: a 4-byte block and, when its marker byte is set,
// the 40-byte extension. A saved object always carries the extension; an
// object stored before the extension existed (marker 0) loads with the
// extension cleared.
class THRSystemOption : public platform::TQELParameterObj {
public:
    K8_CLASS(THRSystemOption, 0x12740018);
    std::array<uint8_t, 4> Block{};
    std::array<uint8_t, 40> Extension{};  // THrSystemOptionDataEx

    bool SuperiorHoldsRights() const { return Block[0] != 0; }  // "上级公司是否拥有下级公司权限"
    bool AutoPromptService() const { return Block[1] != 0; }    // "自动提示服务打开"
    bool SyncWithPayroll() const { return Block[2] != 0; }      // "员工数据是否与薪资模块同步"
    bool SyncWithStaff() const { return Extension[0] != 0; }    // "员工数据是否与职员信息同步"
    void SetSuperiorHoldsRights(bool on) { Block[0] = on; }
    void SetAutoPromptService(bool on) { Block[1] = on; }
    void SetSyncWithPayroll(bool on) { Block[2] = on; }
    void SetSyncWithStaff(bool on) { Extension[0] = on; }
    uint8_t Marker() const { return Block[3]; }

    void DefineRecord(platform::IQELFilter& filter) override;
    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// The process-wide personnel options, read from the store on the first call
// only. An unreadable stored object leaves the defaults (all off) and is
// reported once with its reason.
const THRSystemOption& Hr_GetSysOpt(platform::TK8UIContext& context);
// Forgets the options read, as a new client run does.
void Hr_ResetSysOpt();
// Stores the options; a failing store raises the message with its reason.
void Hr_SaveSysOpt(platform::TK8UIContext& context, const THRSystemOption& option);

// ---- the organisation range and batch modify's update -------------------------------------

struct TOrgRangeData {
    std::string OrgRange;  // quoted organisation GUIDs, comma-separated
};
K8_RECORD(TOrgRangeData, OrgRange);

class TOrgRange : public platform::TQELRecordObj<platform::TQELParameterObj, TOrgRangeData> {
public:
    K8_CLASS(TOrgRange, 0x12760104);
};

class TBatchUpdateAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBatchUpdateAtom, 0x12760105);
    TFieldCollection* Fields = nullptr;  // the caller's collection; not owned
    std::string UpdateSql;               // "Update " + table + " Set" + the assignments
    bool UpdateRelated = false;
    std::string RelatedTables;

    void AppendFieldArr(const platform::hr_jobs::TFieldInfo& info) { fieldInfos_.push_back(info); }
    int GetFieldInfoArrLength() const { return int(fieldInfos_.size()); }
    // Only grows the array.
    void SetFieldInfoArrLength(int length);
    const std::vector<platform::hr_jobs::TFieldInfo>& FieldInfos() const { return fieldInfos_; }
    void Assign(const platform::TQELBase& source) override;

private:
    std::vector<platform::hr_jobs::TFieldInfo> fieldInfos_;
};

// ---- the employee register print ------------------------------------------------------------

// Eight texts; the data sit in the second to eighth.
struct TEmpStdData {
    std::array<std::string, 8> Texts;
};

struct TEmpRegisterEntry {
    std::string Key;
    TEmpStdData Data;
};
using TEmpRegisterList = std::vector<TEmpRegisterEntry>;

// One employee's register form: the form's fields (key = caption of the
// field, value in the second text), the education, work and family rows and
// the photo.
class TEmpRegisterInfo : public platform::TQELCollectionItem {
public:
    K8_CLASS(TEmpRegisterInfo, 0x12760106);
    std::string EmpGuid;
    TEmpRegisterList Fields;
    TEmpRegisterList EduRows;
    TEmpRegisterList WorkRows;
    TEmpRegisterList FamilyRows;
    std::string Photo;  // the picture's bytes

    void Clear();
};

inline constexpr const char* EmpRegisterTemplateName = "PRNTTMP_EMPREGISTER";
inline constexpr int EduGridRows = 8;
inline constexpr int WorkGridRows = 9;
inline constexpr int FamilyGridRows = 6;

class THREmpRegisterPrinter;

// Prints the register forms; its filter dispatch asks the personnel data
// module for each employee's data (TEmpRegisterInfo, mode 1).
class THREmpRegisterPrintModel : public platform::TQELFilterParticipant {
public:
    explicit THREmpRegisterPrintModel(platform::TQELFilterParticipant* owner = nullptr);
    ~THREmpRegisterPrintModel() override;

    THREmpRegisterPrinter& CreateVchrPrinter();
    THREmpRegisterPrinter& CreateVchrPrinter(const std::vector<std::string>& guids);
    THREmpRegisterPrinter* Printer() const { return printer_.get(); }
    // The text of the template "PRNTTMP_EMPREGISTER".
    static std::string LoadDfltBuilder();

private:
    std::unique_ptr<THREmpRegisterPrinter> printer_;
};

class THREmpRegisterPrinter : public platform::TKWReportPrinter {
public:
    // owner must be a THREmpRegisterPrintModel, else
    // "THREmpRegisterPrinter.Create(AOwner must be THREmpRegisterPrintModel)".
    THREmpRegisterPrinter(platform::TQELFilterParticipant* owner, const std::vector<std::string>& guids);

    const std::vector<std::string>& Guids() const { return guids_; }
    int CurrentPage() const { return page_; }
    const TEmpRegisterInfo& Info() const { return info_; }

    void PreparePage(int pageIndex, bool& accept);
    // The fields of the page's employee (the engine expands a run's texts
    // after it has prepared all its pages).
    void ExpandExpr(int pageIndex, const std::string& expr, std::string& value, bool& handled) const;
    void GetComponentData(platform::TPrintElement& element);

private:
    THREmpRegisterPrintModel& model_;
    std::vector<std::string> guids_;
    int page_ = -1;
    TEmpRegisterInfo info_;
    std::map<int, TEmpRegisterList> pageFields_;
};

// Prints the register forms of the employees (the print view).
platform::TPrintJob EmpRegisterPrint(platform::TQELFilterParticipant* owner, const std::vector<std::string>& guids);

// The refusal of a changing action without its right.
inline constexpr const char* HrNoRightMsg = "没有当前操作的权限。";

// Node types of the organisation tree.
inline constexpr int16_t HrCorpNodeType = 4062;
inline constexpr int16_t HrDeptNodeType = 4063;

// An entry of a choice list: shown text, identifier and (organisations) GUID.
struct THrChoice {
    std::string Text;
    int32_t ID = 0;
    std::string Guid;
};
// The entries of an enumeration family (dictionary 0x10211), in its order.
std::vector<THrChoice> HrEnumChoices(platform::TK8UIContext& context, int32_t family);
// The rows of a base-data table (name, row identifier; organisation units
// with their GUID), every node of its tree depth first.
std::vector<THrChoice> HrBaseDataChoices(platform::TK8UIContext& context, uint32_t tableID);

// ---- the personnel SQL job --------------------------------------------------------------------

// The rows of a select run by the personnel service (TExcuteSqlJob method
// 1); nullptr when the job answers without success or fails.
platform::IQELRecordSet HrOpenSql(const std::string& sql);
// Runs statements on the personnel service (method 0); answers the job's
// success flag, false when the request fails.
bool HrExecSql(const std::string& sql);

}  // namespace hr_client
