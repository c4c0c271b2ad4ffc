// Jobs of the direct-payment application and its summary: one
// application (TZJZFSQJob), summaries (TZJZFHZJob), further operations
// (TZJZFQTJob), and the payment organisation query
// (K8_job_ZJZFSQ::TOrgQueryJob; the budget one is K8_job_ZFXM::TOrgQueryJob).
// The three application jobs are record-set jobs.
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {
namespace K8_job_ZJZFSQ {

// ---- one application -----------------------------------------------------------------

struct TZJZFSQJobData {
    int32_t BillRwID = 0;     // head row id of the application
    std::string SQBH;         // application number
    std::string ErrMsg;
    bool IsSucceed = false;
    int32_t RwVrsn = 0;       // the head's row version as the application was read (in to the audit)
    int32_t OrgID = 0;        // organisation unit
    bool Bool7 = false;
    bool IsFS = false;        // the review step is on (lists)
    int32_t ND = 0;           // year of the login date
    int32_t OrgLevel = 0;     // organisation level; answer of jm_ZJZFSQ_StateCode: 2, 3 or 4
    std::string JEDWDM;       // money unit code, "01" 元, other 万元
    std::string MKBS;         // module key of the money-unit setting
    std::string DZZT;         // position of the application
    int32_t BHBZ = 0;         // 1: rejected by the superior
    std::string FSZT;         // review state "2", "3" or "4"
    int32_t IsFitJD = 0;      // non-zero: the amounts fit the reporting progress
    int32_t SelOrgID = 0;     // unit chosen in the screen's tree
    std::string ZCLX;         // expenditure type code
    int32_t FSQYZT = 0;       // review-step flag
};
K8_RECORD(TZJZFSQJobData, BillRwID, SQBH, ErrMsg, IsSucceed, RwVrsn, OrgID, Bool7, IsFS, ND, OrgLevel, JEDWDM, MKBS,
          DZZT, BHBZ, FSZT, IsFitJD, SelOrgID, ZCLX, FSQYZT);

enum TJobMethodZJZFSQ : uint8_t {
    jm_ZJZFSQ_QC,
    jm_ZJZFSQ_RWID,
    jm_ZJZFSQ_StateCode,
    jm_ZJZFSQ_MoneyUnitCode,
    jm_ZJJFSQ_Check,
    jm_ZJJFSQ_ReCheck,
    jm_ZJJFSQ_SHB,
    jm_ZJZFSQ_AfterSave,
    jm_ZJZFSQ_CheckBillInfo,
    jm_ZJZFSQ_BillReturn,
    jm_ZJZFSQ_BillCheckPass,
    jm_ZJZFSQ_BillInfo,
    jm_ZJZFSQ_BH,
    jm_ZJZFSQ_SHBAll,
    jm_ZJZFSQ_HandleDelete,
};

class TZJZFSQJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TZJZFSQJobData> {
public:
    K8_JOB(TZJZFSQJob, 0x13200034, TJobMethodZJZFSQ);
};

// ---- summaries and further operations (one record layout) ----------------------------

struct TZJZFHZJobData {
    int32_t HZFlag = 0;       // answer of jm_ZJZFSQ_HZDHQuery; -1: no header values needed
    std::string SQBH;         // application or bill number
    std::string Text3;
    bool IsSucceed = false;
    int32_t OrgID = 0;        // login unit
    int32_t ND = 0;
    int32_t YF = 0;           // month, 1-based
    int32_t Int8 = 0;
    std::string HZRQ;         // summary date
    std::string HZDH;         // summary bill number
    std::string HZMC;         // summary name
    std::string Text12;
    int32_t Int13 = 0;
    std::string Text14;
    int32_t Int15 = 0;
    int32_t Int16 = 0;
    std::string ZCLX;         // expenditure type code
    std::string ZJXZ;         // fund nature code
    std::string SQBHs;        // application numbers, each quoted, joined by ","
    std::string HZBH;         // summary sequence text / the summary's bill number
    std::string ListState;    // which bills to list ("YSB", "WSB", "WCL", ...)
    std::string YSKMBM;       // budget subject code
    int32_t FSQYZT = 0;       // review-step flag
};
#define K8_TZJZFHZJOBDATA_FIELDS                                                                                 \
    HZFlag, SQBH, Text3, IsSucceed, OrgID, ND, YF, Int8, HZRQ, HZDH, HZMC, Text12, Int13, Text14, Int15, Int16, \
        ZCLX, ZJXZ, SQBHs, HZBH, ListState, YSKMBM, FSQYZT
K8_RECORD(TZJZFHZJobData, K8_TZJZFHZJOBDATA_FIELDS);

struct TZJZFQTJobData : TZJZFHZJobData {};
K8_RECORD(TZJZFQTJobData, K8_TZJZFHZJOBDATA_FIELDS);
#undef K8_TZJZFHZJOBDATA_FIELDS

enum TJobMethodZJZFHZ : uint8_t {
    jm_ZJZFSQ_LoadZCLX,
    jm_ZJZFSQ_LoadZJXZ,
    jm_ZJZFSQ_HZList,
    jm_ZJZFSQ_HZ,
    jm_ZJZFSQ_HZDHQuery,
    jm_ZJZFSQ_CXHZ,
    jm_ZJZFSQ_SBCZ,
    jm_ZJZFSQ_AfterCZSave,
    jm_ZJZFSQ_HDQRBillInfo,
    jm_ZJZFSQ_YSKM,
    jm_ZJZFSQ_YSXM,
    jm_ZJZFSQ_FSQYZT,
    jm_ZJZFSQ_SQDBillInfo,
    jm_ZJZFSQ_CXSBCZ,
};

class TZJZFHZJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TZJZFHZJobData> {
public:
    K8_JOB(TZJZFHZJob, 0x13200038, TJobMethodZJZFHZ);
};

enum TJobMethodZJZFQT : uint8_t {
    jm_ZJZFSQ_GetFSZT,
    jm_ZJZFSQ_CXSS,
    jm_ZJZFSQ_ZHZBillInfo,
    jm_ZJZFSQ_ZHZ,
    jm_ZJZFSQ_ZHD,
};

class TZJZFQTJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TZJZFQTJobData> {
public:
    K8_JOB(TZJZFQTJob, 0x13200039, TJobMethodZJZFQT);
};

// ---- payment organisation query --------------------------------------------------------

struct TOrgQueryItemData {
    std::string OrgName;
    std::string OrgText;
    int32_t OrgID = 0;
};
K8_RECORD(TOrgQueryItemData, OrgName, OrgText, OrgID);

class TOrgQueryJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TOrgQueryItemData> {
public:
    K8_CLASS(TOrgQueryJobItem, 0x13200037);
};

enum TJobMethodOrgQuery : uint8_t {
    jm_OrgQuery_Load,
    jm_OrgQuert_ByParam,
};

class TOrgQueryJob : public platform::TQELJob {
public:
    K8_JOB(TOrgQueryJob, 0x13200036, TJobMethodOrgQuery, TOrgQueryJobItem);

    int32_t OrgParent = 0;
    bool QueryFlag1 = false;
    bool QueryFlag2 = false;
    bool QueryFlag3 = false;

    void SetOrgParent(int32_t v) { OrgParent = v; }
    TOrgQueryJobItem& GetItem(int index) const { return ItemAs<TOrgQueryJobItem>(index); }

    // The job's stream, then OrgParent and the three flags in field order.
    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

}  // namespace K8_job_ZJZFSQ

// The names that no other unit uses, also in the package's namespace.
using K8_job_ZJZFSQ::TJobMethodZJZFHZ;
using K8_job_ZJZFSQ::TJobMethodZJZFQT;
using K8_job_ZJZFSQ::TJobMethodZJZFSQ;
using K8_job_ZJZFSQ::TZJZFHZJob;
using K8_job_ZJZFSQ::TZJZFHZJobData;
using K8_job_ZJZFSQ::TZJZFQTJob;
using K8_job_ZJZFSQ::TZJZFQTJobData;
using K8_job_ZJZFSQ::TZJZFSQJob;
using K8_job_ZJZFSQ::TZJZFSQJobData;
using enum K8_job_ZJZFSQ::TJobMethodZJZFSQ;
using enum K8_job_ZJZFSQ::TJobMethodZJZFHZ;
using enum K8_job_ZJZFSQ::TJobMethodZJZFQT;

}  // namespace treasury_jobs
