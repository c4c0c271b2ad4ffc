// Jobs of the departmental budget entry (预算录入): find, update state,
// batch audit, query, summarise, undo the summary, copy, reject reason and
// save time; the budget summary information (field settings per bill type);
// the audit statistics; the budget report-table query.
//
// The summary-information collections and the summary job shape are
// templates shared with the balance entry (K8_job_JYLR). The report-table
// mark, record and method enumeration of this unit are
// K8_job_YSLR::TSBBMark, TYSSBBDataRec and TJobMethod_YSSBB (the balance
// report has its own in K8_job_YSJY).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

// ============================================================================
// Summary information: field settings per bill type
// ============================================================================

// Kind of a field in a summary.
enum TFieldGroup : uint8_t {
    fgNumerical = 0,   // summed ("计算字段")
    fgDimensions = 1,  // grouping dimension ("分组字段")
    fgNormal = 2,      // not used ("未选字段")
};

struct TYSLRFieldData {
    std::string FieldName;
    TFieldGroup FieldGroup = fgNumerical;
};
K8_RECORD(TYSLRFieldData, FieldName, FieldGroup);

// Settings of one table; BillTypeID is the key.
struct TYSLRFieldsData {
    std::string TableName;
    int32_t TableID = 0;
    bool IsHZ = false;       // summary flag ("数据汇总")
    bool IsTQ = false;       // copy flag ("二上提取")
    int32_t BillTypeID = 0;  // the key
};
K8_RECORD(TYSLRFieldsData, TableName, TableID, IsHZ, IsTQ, BillTypeID);

// A collection of field settings (Item) with the table's settings record.
template <class FieldItemT>
class TK8HZFieldItemsT : public platform::TQELCollection {
public:
    TYSLRFieldsData Data{};

    void DefineRecord(platform::IQELFilter& filter) override {
        TQELCollection::DefineRecord(filter);
        filter.DefineRecordData(Data);
    }
    K8_ITEM_CLASS(FieldItemT);

    // A new field setting at the end.
    FieldItemT& AddFieldItem(std::string fieldName, TFieldGroup group) {
        FieldItemT& item = Add<FieldItemT>();
        item.Data.FieldName = std::move(fieldName);
        item.Data.FieldGroup = group;
        return item;
    }
    // Index of the field setting with exactly this name (case-sensitive); -1 when none.
    int FindItemByFieldName(std::string_view fieldName) const {
        for (int i = 0; i < Count(); ++i)
            if (ItemAs<FieldItemT>(i).Data.FieldName == fieldName) return i;
        return -1;
    }
    FieldItemT& GetFieldItem(int index) const { return ItemAs<FieldItemT>(index); }
};

// The summary information: a collection of table settings (FieldItemsT) found by
// bill type ID.
template <class FieldItemsT>
class TK8HZInfoT : public platform::TQELCollection {
public:
    K8_ITEM_CLASS(FieldItemsT);

    // A new, empty table settings object at the end.
    FieldItemsT& AddItem() { return Add<FieldItemsT>(); }
    // Removes and frees the table settings at index; raises when out of range.
    void DelItem(int index) { Delete(index); }
    // Index of the first table settings whose key (bill type ID) is key; -1 when none.
    int FindIndex(int32_t key) const {
        for (int i = 0; i < Count(); ++i)
            if (ItemAs<FieldItemsT>(i).Data.BillTypeID == key) return i;
        return -1;
    }
    FieldItemsT& GetFieldItems(int index) const { return ItemAs<FieldItemsT>(index); }
};

class TYSLRFieldItem : public platform::TQELRecordObj<platform::TQELParameterObj, TYSLRFieldData> {
public:
    K8_CLASS(TYSLRFieldItem, 0x13200014);
};

class TYSLRFieldItems : public TK8HZFieldItemsT<TYSLRFieldItem> {
public:
    K8_CLASS(TYSLRFieldItems, 0x13200015);
    TYSLRFieldItem& GetYSLRFieldItem(int index) const { return GetFieldItem(index); }
    // The list is changed through AddFieldItem and Delete; the indexed writer does nothing.
    void SetYSLRFieldItem(int, const TYSLRFieldItem&) {}
};

class TYSLRHZInfo : public TK8HZInfoT<TYSLRFieldItems> {
public:
    K8_CLASS(TYSLRHZInfo, 0x13200016);
    TYSLRFieldItems& GetYSLRFieldItems(int index) const { return GetFieldItems(index); }
    // The list is changed through AddItem and DelItem; the indexed writer does nothing.
    void SetYSLRFieldItems(int, const TYSLRFieldItems&) {}
};

// ============================================================================
// Entry jobs with summary information
// ============================================================================

// A record-set job of budget or balance entry: a record with ChildOrgs, and
// the summary information (Info) the caller attaches for summarising, undo
// and copy. The attached information travels after the job's stream (a
// present flag, then its frame); Assign copies it deeply; ClearData resets
// the record and the items and keeps it.
template <class Rec, class Info>
class TK8HZJobT : public platform::TQELRecordObj<platform::TQELRecordSetJob, Rec> {
    using Base = platform::TQELRecordObj<platform::TQELRecordSetJob, Rec>;

public:
    std::unique_ptr<Info> HZInfo;  // null when none is attached

    // Attaches a deep copy of info.
    void SetHZInfo(const Info& info) {
        auto copy = std::make_unique<Info>();
        copy->AssignSelfAndSub(info);
        HZInfo = std::move(copy);
    }
    // Appends a unit to ChildOrgs and answers the new length.
    int AddChildOrg(int32_t orgID) {
        this->Data.ChildOrgs.push_back(orgID);
        return int(this->Data.ChildOrgs.size());
    }
    void ClearChildOrg() { this->Data.ChildOrgs.clear(); }

    void SaveOrLoad(platform::TQELArchive& archive) override {
        Base::SaveOrLoad(archive);
        archive.Object(HZInfo);
    }
    void Assign(const platform::TQELBase& source) override {
        Base::Assign(source);
        if (typeid(source) != typeid(*this) || &source == this) return;
        const auto& other = static_cast<const TK8HZJobT&>(source);
        if (other.HZInfo)
            SetHZInfo(*other.HZInfo);
        else
            HZInfo.reset();
    }
};

struct TYSLRJobData {
    int32_t YSND = 0;           // budget year
    int32_t YSPCID = 0;         // budget batch
    int32_t Int3 = 0;
    int32_t OrgID = 0;          // unit; -1 when several units are shown together
    std::string YSZT;           // new state: "02" reported, "01" taken back, "03" confirmed, "04" rejected
    int32_t Int6 = 0;
    std::string BHYY;           // reject reason
    int32_t BillRwID = 0;       // head row id of the unit's bill
    bool IsSucceed = false;
    uint8_t QueryKind = 0;      // kind of jm_YSLR_Query
    bool IsUpdateZT = false;    // set for jm_YSLR_Update
    uint8_t QueryOption = 0;    // 0 from the screens
    std::vector<int32_t> ChildOrgs;
};
K8_RECORD(TYSLRJobData, YSND, YSPCID, Int3, OrgID, YSZT, Int6, BHYY, BillRwID, IsSucceed, QueryKind, IsUpdateZT,
          QueryOption, ChildOrgs);

enum TJobMethodYSLR : uint8_t {
    jm_YSLR_Find,
    jm_YSLR_Update,
    jm_YSLR_PLSH,
    jm_YSLR_Query,
    jm_YSLR_HZ,
    jm_YSLR_UndoHZ,
    jm_YSLR_Copy,
    jm_YSLR_GetBHYY,
    jm_YSLR_SaveTime,
};

class TYSLRJob : public TK8HZJobT<TYSLRJobData, TYSLRHZInfo> {
public:
    K8_JOB(TYSLRJob, 0x13200017, TJobMethodYSLR);
};

// ============================================================================
// Audit statistics
// ============================================================================

enum TSHMode : uint8_t { shBJSH, shZJXJ, shJJXJ };

struct TYSSHTJJobData {
    std::string GLTables;     // related tables, one a line
    std::string FormulaText;  // second text from the formula provider
    std::string DWList;       // unit row ids, one a line
    std::string DWCodes;      // answer: unit codes, one a line
    std::string KMCodes;      // answer: subject codes
    std::string XMCodes;      // answer: project codes
    int32_t ND = 0;
    int32_t YSPCID = 0;
    int32_t Count = 0;        // answer: number of combinations
    bool IsSucceed = false;
    TSHMode Mode = shBJSH;
};
K8_RECORD(TYSSHTJJobData, GLTables, FormulaText, DWList, DWCodes, KMCodes, XMCodes, ND, YSPCID, Count, IsSucceed,
          Mode);

enum TJobMethodYSSHTJ : uint8_t { jm_YSSH_GetYSLRSHTJ };

class TYSSHTJJob : public platform::TQELRecordObj<platform::TQELJob, TYSSHTJJobData> {
public:
    K8_JOB(TYSSHTJJob, 0x1320002c, TJobMethodYSSHTJ);
};

// ============================================================================
// Budget report tables
// ============================================================================

namespace K8_job_YSLR {

enum TSBBMark : uint8_t {
    sbbm_szyszb,
    sbbm_srysb,
    sbbm_zcysb,
    sbbm_jbzcysb,
    sbbm_jbzcryjf,
    sbbm_jbzcrcgyjf,
    sbbm_xmzcysb,
    sbbm_czbkzc,
    sbbm_zfxjjsr,
    sbbm_zfxjjzc,
    sbbm_ysnxzsyxsfsr,
    sbbm_yswzjsr,
    sbbm_yswzjzc,
    sbbm_zfcgysb,
    sbbm_dwryqkjbsz,
    sbbm_syyqndczbk,
    sbbm_zyxzsydwzf,
    sbbm_ZCCLQKB,
    sbbm_XZZCPZB,
};

struct TYSSBBDataRec {
    std::string SQLText;      // answer: the SQL that selects the table's rows
    TSBBMark Mark = sbbm_szyszb;
    std::string Text1;
    int32_t OrgID = 0;
    std::string Text2;
    int32_t YSPCID = 0;
    std::string Text3;
    int32_t ND = 0;
    bool IsDetail = false;
};
K8_RECORD(TYSSBBDataRec, SQLText, Mark, Text1, OrgID, Text2, YSPCID, Text3, ND, IsDetail);

enum TJobMethod_YSSBB : uint8_t {
    jm_SBBQuery,  // the report table
    jm_YSPFQry,   // the approval table
};

}  // namespace K8_job_YSLR

class TYSSBB_Job : public platform::TQELRecordObj<platform::TQELRecordSetJob, K8_job_YSLR::TYSSBBDataRec> {
public:
    K8_JOB(TYSSBB_Job, 0x1320002f, K8_job_YSLR::TJobMethod_YSSBB);
};

using enum K8_job_YSLR::TSBBMark;

}  // namespace treasury_jobs
