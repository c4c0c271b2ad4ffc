// Jobs of the departmental balance entry (结余录入): the balance twins of
// the budget-entry job, summary information and audit statistics, plus
// summary-bill update, batch approval and its undo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_job_YSLR.h"

namespace treasury_jobs {

// ---- summary information ---------------------------------------------------------------

class TJYLRFieldItem : public platform::TQELRecordObj<platform::TQELParameterObj, TYSLRFieldData> {
public:
    K8_CLASS(TJYLRFieldItem, 0x13200056);
};

class TJYLRFieldItems : public TK8HZFieldItemsT<TJYLRFieldItem> {
public:
    K8_CLASS(TJYLRFieldItems, 0x13200055);
    TJYLRFieldItem& GetJYLRFieldItem(int index) const { return GetFieldItem(index); }
    // The list is changed through AddFieldItem and Delete; the indexed writer does nothing.
    void SetJYLRFieldItem(int, const TJYLRFieldItem&) {}
};

class TJYLRHZInfo : public TK8HZInfoT<TJYLRFieldItems> {
public:
    K8_CLASS(TJYLRHZInfo, 0x13200057);
    TJYLRFieldItems& GetJYLRFieldItems(int index) const { return GetFieldItems(index); }
    // The list is changed through AddItem and DelItem; the indexed writer does nothing.
    void SetJYLRFieldItems(int, const TJYLRFieldItems&) {}
};

// ---- balance entry -----------------------------------------------------------------------

// Kind of a balance state query.
enum TZTQueryType : uint8_t {
    qtWSB = 0,
    qtWSH = 1,
    qtZT = 2,
    qtWBZ = 3,
    qtWHZ = 4,
};

struct TJYLRJobData {
    int32_t JYND = 0;                 // balance year
    int32_t OrgID = 0;                // unit; -1 when several units are shown together
    std::string JYZT;                 // new balance state, codes as YSZT
    int32_t Int4 = 0;
    std::string BHYY;                 // reject reason
    int32_t BillRwID = 0;             // head row id of the unit's bill
    bool IsSucceed = false;
    TZTQueryType QueryKind = qtWSB;   // kind of jm_JYLR_Query
    bool IsUpdateZT = false;          // set for jm_JYLR_Update
    uint8_t QueryOption = 0;          // 0 from the screens
    bool IsPart = false;              // summarise: other units chosen; undo: the query answered rows
    std::vector<int32_t> ChildOrgs;   // units of a batch confirmation or approval
    std::vector<int32_t> SelectOrgs;  // units whose summary bill is updated
    int32_t PFMode = 0;               // approval mode of the calling screen
    int32_t PFOrgID = 0;              // login unit (approval)
    std::string ErrMsg;               // failure of approval and its undo
};
K8_RECORD(TJYLRJobData, JYND, OrgID, JYZT, Int4, BHYY, BillRwID, IsSucceed, QueryKind, IsUpdateZT, QueryOption,
          IsPart, ChildOrgs, SelectOrgs, PFMode, PFOrgID, ErrMsg);

enum TJobMethodJYLR : uint8_t {
    jm_JYLR_Find,
    jm_JYLR_Update,
    jm_JYLR_PLSH,
    jm_JYLR_Query,
    jm_JYLR_HZ,
    jm_JYLR_UndoHZ,
    jm_JYLR_Copy,
    jm_JYLR_GetBHYY,
    jm_JYLR_SaveTime,
    jm_JYLR_UpdateHZDJ,
    jm_JYLR_PLPF,
    jm_JYLR_CXPF,
    jm_JYLR_ImPortXM,
};

class TJYLRJob : public TK8HZJobT<TJYLRJobData, TJYLRHZInfo> {
public:
    K8_JOB(TJYLRJob, 0x13200054, TJobMethodJYLR);
};

// ---- audit statistics (the budget job's twin without the batch) ---------------------------

struct TJYSHTJJobData {
    std::string GLTables;
    std::string FormulaText;
    std::string DWList;
    std::string DWCodes;
    std::string KMCodes;
    std::string XMCodes;
    int32_t ND = 0;
    int32_t Count = 0;
    bool IsSucceed = false;
    TSHMode Mode = shBJSH;
};
K8_RECORD(TJYSHTJJobData, GLTables, FormulaText, DWList, DWCodes, KMCodes, XMCodes, ND, Count, IsSucceed, Mode);

enum TJobMethodJYSHTJ : uint8_t { jm_JYSH_GetJYLRSHTJ };

class TJYSHTJJob : public platform::TQELRecordObj<platform::TQELJob, TJYSHTJJobData> {
public:
    K8_JOB(TJYSHTJJob, 0x13200058, TJobMethodJYSHTJ);
};

}  // namespace treasury_jobs
