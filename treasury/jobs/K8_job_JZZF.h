// Jobs of the treasury module's spending plans, and the shapes every
// treasury job shares.
//
// A treasury job carries one typed data record (declared once, so it is
// copied, streamed and compared as one block) and a method index, the
// ordinal of its method enumeration; jobs with items accept only their own
// item class. Every treasury job goes to the module's service
// JZZFServiceID; a failure comes back as the platform's message exception
// or as IsSucceed false with ErrMsg.
//
// This unit declares the spending-plan jobs (load, save, delete, report up,
// review, summarise, reject, list, filter choices, header updates), the
// table synchronisation job, the reconciliation / year-end summary job and
// the five import jobs of the module, and registers them (TYKJHUpdateJob
// stays unregistered).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/remote/job.h"
#include "platform/remote/request.h"
#include "platform/core/variant.h"

namespace treasury_jobs {

// The treasury module's service in the application server.
inline constexpr uint32_t JZZFServiceID = 0x13210001;

// A request for the treasury service.
inline platform::IQELRequest NewJZZFRequest() { return platform::IQELRequest(JZZFServiceID); }

// Rows read from an import file: one inner array per row, one text per column.
using TStringArrays = std::vector<std::vector<std::string>>;

// ============================================================================
// Spending plans
// ============================================================================

// Which amounts a save carries.
enum TYKJHModifyType : uint8_t {
    ymtSbs = 0,  // reported amounts (entry screens)
    ymtKzs = 1,  // control amounts (summary screens)
};

// One changed plan line: detail number and its two amounts (元).
struct TModifiedYKJHMxRec {
    std::string MXBH;  // detail number
    double SBS = 0;    // reported amount
    double KZS = 0;    // control amount
};
K8_RECORD(TModifiedYKJHMxRec, MXBH, SBS, KZS);
using TModifiedYKJHMxArry = std::vector<TModifiedYKJHMxRec>;

struct TYKJHJobData {
    std::string JHZYBH;                // plan header number, the plan's key
    std::string JHText1;               // header text (load answer; required by the grid logic)
    int32_t ND = 0;                    // budget year
    int32_t YF = 0;                    // month chosen for a summary
    std::string JHText3;
    int32_t DWID = 0;                  // row id of the login organisation unit
    std::string JHText2;               // header text (load answer; required)
    std::string JHZT;                  // plan state "01".."05"
    int32_t IsDB = 0;                  // 1 = on behalf of a unit, 0 = own report
    std::vector<std::string> DelMxBHs; // detail numbers of deleted rows
    TModifiedYKJHMxArry ModifiedMxs;   // changed amounts
    TYKJHModifyType ModifyType = ymtSbs;
    std::string ErrMsg;
    bool IsSucceed = false;
    std::string DWMC;                  // unit name
    std::string JHDH;                  // plan bill number
    std::string SBLXName;
    std::string JHZTName;
    std::string JEDWName;              // money unit name
    std::string JHXZ;                  // plan nature "01" positive, "02" negative
    std::string FSZT;                  // review state "01".."04"
    std::string JHLX;                  // plan type code
    std::string JHLXName;
    std::string SBLX;                  // report type code
    std::string ZT1;                   // reject type "01" control amounts kept, "02" cleared
    std::string ZJXZ;                  // fund nature code
    std::string JHText4;
    std::string ZKZS_BZ;               // "Y": control amounts are set
    std::string JHMC;                  // plan name
    std::string HZBHZT;                // "03" with JHZT "03": sent back by a summary
    int32_t JHInt1 = 0;
    int32_t JHInt2 = 0;
    std::string SJBH_BZ;               // "Y": rejected by the superior's summary
    std::string ZSB_BZ;                // "Y": reported into the formal version
    std::string JHWZ;                  // plan position code
    std::string DWBHs;                 // codes of the units a summary takes
};
K8_RECORD(TYKJHJobData, JHZYBH, JHText1, ND, YF, JHText3, DWID, JHText2, JHZT, IsDB, DelMxBHs, ModifiedMxs,
          ModifyType, ErrMsg, IsSucceed, DWMC, JHDH, SBLXName, JHZTName, JEDWName, JHXZ, FSZT, JHLX, JHLXName, SBLX,
          ZT1, ZJXZ, JHText4, ZKZS_BZ, JHMC, HZBHZT, JHInt1, JHInt2, SJBH_BZ, ZSB_BZ, JHWZ, DWBHs);

// One plan row; the months interleave reported amount, control amount and
// detail number.
struct TYKJHItemData {
    std::string Kmbm;     // budget subject code
    std::string Kmmc;     // budget subject name
    std::string Ysxmmc;   // budget project name
    std::string Zfxmmc;   // payment project name
    std::string Ysxmbm;   // budget project code
    std::string Zfxmbm;   // payment project code
    std::string Yszbbh;   // budget indicator number
    std::string SQFL_DM;  // period code "1".."6"
    double kzzb = 0;      // annual budget
    double ljsb = 0;      // cumulative reported amount
    double sb1 = 0, kz1 = 0; std::string MXBH1;
    double sb2 = 0, kz2 = 0; std::string MXBH2;
    double sb3 = 0, kz3 = 0; std::string MXBH3;
    double sb4 = 0, kz4 = 0; std::string MXBH4;
    double sb5 = 0, kz5 = 0; std::string MXBH5;
    double sb6 = 0, kz6 = 0; std::string MXBH6;
    double sb7 = 0, kz7 = 0; std::string MXBH7;
    double sb8 = 0, kz8 = 0; std::string MXBH8;
    double sb9 = 0, kz9 = 0; std::string MXBH9;
    double sb10 = 0, kz10 = 0; std::string MXBH10;
    double sb11 = 0, kz11 = 0; std::string MXBH11;
    double sb12 = 0, kz12 = 0; std::string MXBH12;
};
K8_RECORD(TYKJHItemData, Kmbm, Kmmc, Ysxmmc, Zfxmmc, Ysxmbm, Zfxmbm, Yszbbh, SQFL_DM, kzzb, ljsb,  //
          sb1, kz1, MXBH1, sb2, kz2, MXBH2, sb3, kz3, MXBH3, sb4, kz4, MXBH4, sb5, kz5, MXBH5, sb6, kz6, MXBH6,
          sb7, kz7, MXBH7, sb8, kz8, MXBH8, sb9, kz9, MXBH9, sb10, kz10, MXBH10, sb11, kz11, MXBH11, sb12, kz12,
          MXBH12);

class TYKJHJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TYKJHItemData> {
public:
    K8_CLASS(TYKJHJobItem, 0x13200001);

    void SetKmbm(std::string v) { Data.Kmbm = std::move(v); }
    void SetKmmc(std::string v) { Data.Kmmc = std::move(v); }
    void SetYsxmmc(std::string v) { Data.Ysxmmc = std::move(v); }
    void SetZfxmmc(std::string v) { Data.Zfxmmc = std::move(v); }
    void SetYsxmbm(std::string v) { Data.Ysxmbm = std::move(v); }
    void SetZfxmbm(std::string v) { Data.Zfxmbm = std::move(v); }
    void SetYszbbh(std::string v) { Data.Yszbbh = std::move(v); }
    void SetSQFL_DM(std::string v) { Data.SQFL_DM = std::move(v); }
    void Setkzzb(double v) { Data.kzzb = v; }
    void Setljsb(double v) { Data.ljsb = v; }

    // Amounts and detail number of month 1..12 (sb1..sb12, kz1..kz12,
    // MXBH1..MXBH12); other months read 0 / "" and are not written. The
    // detail numbers are the service's: they have no setter.
    double sb(int month) const;
    double kz(int month) const;
    const std::string& MXBH(int month) const;
    void Setsb(int month, double v);
    void Setkz(int month, double v);
};

enum TJobMethodYKJH : uint8_t {
    jm_YKJH_Load,
    jm_YKJH_Save,
    jm_YKJH_DeleteBill,
    jm_YKJH_DeleteRow,
    jm_YKJH_SB,
    jm_YKJH_UnSB,
    jm_YKJH_HZ,
    jm_YKJH_Audit,
    jm_YKJH_CXHZ,
    jm_YKJH_GetYKJHName,
    jm_YKJH_CheckCanHZBH,
    jm_YKJH_YKJHHZBH,
    jm_YKJH_HZSC,
};

// Load, save, delete, report up, review, summarise and reject one plan.
class TYKJHJob : public platform::TQELRecordObj<platform::TQELJob, TYKJHJobData> {
public:
    K8_JOB(TYKJHJob, 0x13200002, TJobMethodYKJH, TYKJHJobItem);
    TYKJHJobItem& GetItem(int index) const { return ItemAs<TYKJHJobItem>(index); }
};

// ---- plan tree ---------------------------------------------------------------

struct TYKJHTreeData {
    bool IsSH = false;        // from the review and summary-audit screens
    int32_t OrgID = 0;        // login organisation unit
    bool IsDB = false;        // unit entry (subordinates' plans)
    bool ListMode = false;    // list page chosen by the screen
    std::string TreeText1;    // plan type code (summary-audit list)
    std::string TreeText2;    // plan nature code (summary-audit list)
    std::string TreeText3;    // report type code (summary-audit list)
    std::string ZJXZ;         // fund nature code
    std::string TreeText4;    // caption of the root node (answer)
    int32_t ND = 0;           // year of the login date
    int32_t TreeInt1 = 0;     // month of the summary-audit month list
    std::string JHZTs;        // plan states for an IN condition: "02','03"
    bool IsBH = false;        // from the summary-reject screen
    std::string JHZT;         // single plan state to list
};
K8_RECORD(TYKJHTreeData, IsSH, OrgID, IsDB, ListMode, TreeText1, TreeText2, TreeText3, ZJXZ, TreeText4, ND,
          TreeInt1, JHZTs, IsBH, JHZT);

struct TTreeNodeData {
    std::string StdCode;
    std::string StdName;
    std::string DWBH;     // unit
    std::string JHLX_DM;  // plan type
    std::string JHZYBH;   // plan header number
    std::string HZJHBH;   // number of the summary plan that holds it
};
K8_RECORD(TTreeNodeData, StdCode, StdName, DWBH, JHLX_DM, JHZYBH, HZJHBH);

class TYKJHTreeNodeItem : public platform::TQELRecordObj<platform::TQELParameterObj, TTreeNodeData> {
public:
    K8_CLASS(TYKJHTreeNodeItem, 0x13200004);
    void SetStdCode(std::string v) { Data.StdCode = std::move(v); }
    void SetStdName(std::string v) { Data.StdName = std::move(v); }
    void SetDWBH(std::string v) { Data.DWBH = std::move(v); }
    void SetJHLX_DM(std::string v) { Data.JHLX_DM = std::move(v); }
    void SetJHZYBH(std::string v) { Data.JHZYBH = std::move(v); }
    void SetHZJHBH(std::string v) { Data.HZJHBH = std::move(v); }
};

enum TJobMethodLoadYKJHTree : uint8_t {
    jm_YKJHTree_LoadYKJH,
    jm_YKJHTree_LoadHZYKJH,
    jm_YKJHTree_LoadSHHZYKJH,
};

class TYKJHTreeJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TYKJHTreeData> {
public:
    K8_JOB(TYKJHTreeJob, 0x13200003, TJobMethodLoadYKJHTree, TYKJHTreeNodeItem);
    TYKJHTreeNodeItem& GetItem(int index) const { return ItemAs<TYKJHTreeNodeItem>(index); }
};

// ---- summary choices -----------------------------------------------------------

// Record of the filter job (not the client filter's record of that name).
struct TYKJHFilterData {
    int32_t OrgID = 0;
    std::string FilterText;
    int32_t ND = 0;
    std::string ZJXZ;
};
K8_RECORD(TYKJHFilterData, OrgID, FilterText, ND, ZJXZ);

// One combination of plan nature, report type and plan type waiting for a summary.
struct TYKJHFilterItemData {
    std::string JHXZ;
    std::string JHXZName;
    std::string SBLX;
    std::string SBLXName;
    std::string JHLX;
    std::string JHLXName;
    int32_t FilterInt = 0;
    std::string JHZT;
};
K8_RECORD(TYKJHFilterItemData, JHXZ, JHXZName, SBLX, SBLXName, JHLX, JHLXName, FilterInt, JHZT);

class TYKJHFilterItem : public platform::TQELRecordObj<platform::TQELParameterObj, TYKJHFilterItemData> {
public:
    K8_CLASS(TYKJHFilterItem, 0x13200010);
};

enum TJobMethodFilterYKJH : uint8_t { jm_YKJH_LoadFilterInfo };

class TYKJHFilterJob : public platform::TQELRecordObj<platform::TQELJob, TYKJHFilterData> {
public:
    K8_JOB(TYKJHFilterJob, 0x13200011, TJobMethodFilterYKJH, TYKJHFilterItem);
    TYKJHFilterItem& GetItem(int index) const { return ItemAs<TYKJHFilterItem>(index); }
};

// ---- header updates (not registered) ------------------------------------------------

struct TYKJHUpdateData {
    std::string FieldName;   // column of JZZF_YKJHZY
    platform::Variant Value;
};
K8_RECORD(TYKJHUpdateData, FieldName, Value);
using TYKJHUpdateArry = std::vector<TYKJHUpdateData>;

struct TYKJHUpdateJobData {
    std::string JHZYBH;
    TYKJHUpdateArry Updates;
};
K8_RECORD(TYKJHUpdateJobData, JHZYBH, Updates);

enum TJobMethodYKJHUpdate : uint8_t { jm_ykjh_Update };

class TYKJHUpdateJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TYKJHUpdateJobData> {
public:
    K8_NOT_REGISTERED(TYKJHUpdateJob, "the header update travels inside the save of its plan");
    K8_JOB(TYKJHUpdateJob, 0x13200012, TJobMethodYKJHUpdate);
    // Appends one column and its new value.
    void AddUpdate(std::string fieldName, platform::Variant value) {
        Data.Updates.push_back(TYKJHUpdateData{std::move(fieldName), std::move(value)});
    }
};

// ---- table synchronisation ---------------------------------------------------------

struct TTableStru {
    std::string TableName;
    std::string ColLine;     // column line (the key field)
    int32_t TableID = 0;
    std::string DataLines;   // one record a line
};
K8_RECORD(TTableStru, TableName, ColLine, TableID, DataLines);

enum TJobMethod_SynData : uint8_t {
    jm_SynData,
    jm_ReCalcOrgData,
    jm_DelBadOrg,
    jm_ImpOrgToOHc,
};

// The rows to write travel as the job's items (rows of the table catalogue).
class TSynDataJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TTableStru> {
public:
    K8_JOB(TSynDataJob, 0x13200009, TJobMethod_SynData);
};

// ============================================================================
// Reconciliation and year-end summaries
// ============================================================================

struct TCZDZJYJobData {
    std::string DWGuid;  // login unit's GUID as SQL text of the connection's dialect
    std::string ND;      // year
    int32_t YF = 0;      // month
    std::string ErrMsg;
    bool IsSucceed = false;
};
K8_RECORD(TCZDZJYJobData, DWGuid, ND, YF, ErrMsg, IsSucceed);

// The organisation-state item of this unit (the scope-division one is
// K8_job_FWHF::TOrgZTJobItem).
namespace K8_job_JZZF {

struct TOrgZTItemData {
    int32_t OrgID = 0;
    std::string OrgText;     // not read by the screens
    std::string OrgName;     // node caption
    std::string OrgCode;
    std::string SBZTCode;    // report state: "02" rejected, "03" reported, ...
    std::string SBZTName;
    platform::TDateTime CZSJ = 0;  // time of the last operation
    std::string BHYY;        // reject reason
    bool IsHZ = false;       // the unit has summarised its subordinates
};
K8_RECORD(TOrgZTItemData, OrgID, OrgText, OrgName, OrgCode, SBZTCode, SBZTName, CZSJ, BHYY, IsHZ);

class TOrgZTJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TOrgZTItemData> {
public:
    K8_CLASS(TOrgZTJobItem, 0x13200041);
};

}  // namespace K8_job_JZZF

enum TJobMethodCZDZJY : uint8_t {
    jm_Czdz_Hz,
    jm_Czdz_CxHz,
    jm_Nzjy_Hz,
    jm_Nzjy_CxHz,
    jm_czdz_UpdateZcje,
    jm_Nzjy_UpdateJY,
    jm_Nzjy_JZXN,
    jm_Czdz_OrgQuery,
    jm_Nzjy_OrgQuery,
};

class TCZDZJYJob : public platform::TQELRecordObj<platform::TQELJob, TCZDZJYJobData> {
public:
    K8_JOB(TCZDZJYJob, 0x1320002d, TJobMethodCZDZJY, K8_job_JZZF::TOrgZTJobItem);
    K8_job_JZZF::TOrgZTJobItem& GetItem(int index) const { return ItemAs<K8_job_JZZF::TOrgZTJobItem>(index); }
    // The record (same class) and a copy of every item of the source: the
    // items held before are replaced.
    void Assign(const platform::TQELBase& source) override;
};

// ============================================================================
// Import jobs
// ============================================================================

// Payment-application details.
struct TSQMXJobData {
    bool IsSucceed = false;
    std::string ND;        // year of the login date
    TStringArrays Arrx;    // rows
};
#define K8_TSQMXJOBDATA_FIELDS IsSucceed, ND, Arrx
K8_RECORD(TSQMXJobData, K8_TSQMXJOBDATA_FIELDS);

// Reconciliation data.
struct TCZDZJobData {
    bool IsSucceed = false;
    std::string RQ;        // date: year, month and day joined by "-"
    std::string ND;
    std::string YF;
    std::string RI;        // day
    int32_t OrgLevel = 0;  // organisation level of fund nature "11"
    TStringArrays Arrx;
};
K8_RECORD(TCZDZJobData, IsSucceed, RQ, ND, YF, RI, OrgLevel, Arrx);

// Direct payments: the layout of the payment-application details.
struct TZJZFJobData : TSQMXJobData {};
K8_RECORD(TZJZFJobData, K8_TSQMXJOBDATA_FIELDS);
#undef K8_TSQMXJOBDATA_FIELDS

// Year-end balances.
struct TNZJYJobData {
    std::string ND;        // year of the data (first field of the first row)
    std::string Msg;       // answer message (empty = no objection)
    bool IsAsk = false;    // answer: true = the message is a question
    TStringArrays Arrx;
};
K8_RECORD(TNZJYJobData, ND, Msg, IsAsk, Arrx);

// Spending plans.
struct TYKJHImJobData {
    std::string ZGTempDH;     // quoted list of the summary-plan numbers of the file
    int32_t OrgLevel11 = 0;   // organisation level of fund nature "11"
    int32_t OrgLevel12 = 0;   // organisation level of fund nature "12"
    bool BoHuiFlag = false;   // every line belongs to the top unit (a rejection file)
    TStringArrays Arrx;
    std::string Msg;          // answer of the typed call (empty = imported)
    bool IsSucceed = false;   // answer of the check
};
K8_RECORD(TYKJHImJobData, ZGTempDH, OrgLevel11, OrgLevel12, BoHuiFlag, Arrx, Msg, IsSucceed);

enum TJobMethodSQMXImport : uint8_t { jm_zjgl_SQMXImport };
enum TJobMethodCZDZImport : uint8_t { jm_ZJZF_CZDZImport };
enum TJobMethodZJZFImport : uint8_t { jm_ZJZF_ZJZFImport };
enum TJobMethodNZJYImport : uint8_t { jm_ZJZF_NZJYImport };
enum TJobMethodYKJHImport : uint8_t { jm_ZJZF_YKJHImport };

// An import job: a record holding the rows as Arrx. AssignArrx copies the
// rows (each inner array taken as it is).
template <class Rec>
class TK8ImportJob : public platform::TQELRecordObj<platform::TQELJob, Rec> {
public:
    void AssignArrx(const TStringArrays& rows) { this->Data.Arrx = rows; }
};

class TSQMXImportJob : public TK8ImportJob<TSQMXJobData> {
public:
    K8_JOB(TSQMXImportJob, 0x13200047, TJobMethodSQMXImport);
};

class TCZDZImportJob : public TK8ImportJob<TCZDZJobData> {
public:
    K8_JOB(TCZDZImportJob, 0x13200048, TJobMethodCZDZImport);
};

class TZJZFImportJob : public TK8ImportJob<TZJZFJobData> {
public:
    K8_JOB(TZJZFImportJob, 0x13200049, TJobMethodZJZFImport);
};

class TNZJYImportJob : public TK8ImportJob<TNZJYJobData> {
public:
    K8_JOB(TNZJYImportJob, 0x13200051, TJobMethodNZJYImport);
    // The exchange code of an organisation code: "140002010" and
    // "140003008" give "140002021001", "140030005" gives "140024001"; any
    // other code gives itself when it ends in "001", else itself + "001".
    static std::string WJDW(const std::string& orgCode);
};

class TYKJHImportJob : public TK8ImportJob<TYKJHImJobData> {
public:
    K8_JOB(TYKJHImportJob, 0x13200052, TJobMethodYKJHImport);
};

}  // namespace treasury_jobs
