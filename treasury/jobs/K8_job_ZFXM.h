// Payment projects of the plan-entry dialog, the organisation query of the
// budget and balance screens, the plan-type code mapping, the special
// subject conversions and the typed-call records of the plan screens.
//
// TZFXMJob and the organisation query declare no data record: their fields
// are plain object fields that travel in a hand-written order after the
// job's own stream (codes before names; the last two query flags swapped).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

// ---- payment projects --------------------------------------------------------------

// One project line that a unit may plan (eight texts).
struct TZFXMItemData {
    std::string KMMC;    // (1) subject name
    std::string KMBM;    // (2) subject code, tree level 1
    std::string ZJMC;    // (3) name of an intermediate level
    std::string ZJBM;    // (4) its code
    std::string XMMC;    // (5) project name
    std::string XMBM;    // (6) project code, the leaf
    std::string Key1;    // (7) first key
    std::string Key2;    // (8) second key
};
K8_RECORD(TZFXMItemData, KMMC, KMBM, ZJMC, ZJBM, XMMC, XMBM, Key1, Key2);

class TZFXMJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TZFXMItemData> {
public:
    K8_CLASS(TZFXMJobItem, 0x13200006);
};

enum TJobMethodZFXM : uint8_t {
    jm_ZFXM_Load,
    jm_ZFXM_New,
    jm_ZFXM_Insert,
    jm_ZFXM_THLoad,
};

struct TZFXMJobFields {
    int32_t ND = 0;
    bool IsDB = false;
    int32_t DBDW = 0;
    std::string DWBH;
    int32_t DWID = 0;
    std::string JHXZ;
    std::string JHXZName;
    std::string JHLX;
    std::string JHLXName;
    std::string SBLX;
    std::string SBLXName;
    std::string JHZYBH;
    bool IsSucceed = false;
    std::string ErrMsg;
    std::string ZJXZ;
    std::string ZFText1;
    std::string DWBHList;
};
K8_RECORD(TZFXMJobFields, ND, IsDB, DBDW, DWBH, DWID, JHXZ, JHXZName, JHLX, JHLXName, SBLX, SBLXName, JHZYBH,
          IsSucceed, ErrMsg, ZJXZ, ZFText1, DWBHList);
class TZFXMJob : public platform::TQELJob {
public:
    K8_JOB(TZFXMJob, 0x13200005, TJobMethodZFXM, TZFXMJobItem);

    // The fields travel in a hand-written order after the job's stream; the
    // record only names them (fixtures, request logs).
    TZFXMJobFields Fields;
    int32_t& ND = Fields.ND;
    bool& IsDB = Fields.IsDB;            // on behalf of subordinate units
    int32_t& DBDW = Fields.DBDW;         // the unit entering on behalf
    std::string& DWBH = Fields.DWBH;
    int32_t& DWID = Fields.DWID;
    std::string& JHXZ = Fields.JHXZ;
    std::string& JHXZName = Fields.JHXZName;
    std::string& JHLX = Fields.JHLX;
    std::string& JHLXName = Fields.JHLXName;
    std::string& SBLX = Fields.SBLX;
    std::string& SBLXName = Fields.SBLXName;
    std::string& JHZYBH = Fields.JHZYBH;
    bool& IsSucceed = Fields.IsSucceed;
    std::string& ErrMsg = Fields.ErrMsg;
    std::string& ZJXZ = Fields.ZJXZ;          // fund nature code (no setter)
    std::string& ZFText1 = Fields.ZFText1;    // (no setter)
    std::string& DWBHList = Fields.DWBHList;  // unit codes, each quoted, joined by "," (no setter)
    void DefineNamedFields(platform::IQELFilter& filter) override {
        TQELJob::DefineNamedFields(filter);
        filter.DefineRecordData(Fields);
    }
    void SetND(int32_t v) { ND = v; }
    void SetIsDB(bool v) { IsDB = v; }
    void SetDBDW(int32_t v) { DBDW = v; }
    void SetDWBH(std::string v) { DWBH = std::move(v); }
    void SetDWID(int32_t v) { DWID = v; }
    void SetJHXZ(std::string v) { JHXZ = std::move(v); }
    void SetJHXZName(std::string v) { JHXZName = std::move(v); }
    void SetJHLX(std::string v) { JHLX = std::move(v); }
    void SetJHLXName(std::string v) { JHLXName = std::move(v); }
    void SetSBLX(std::string v) { SBLX = std::move(v); }
    void SetSBLXName(std::string v) { SBLXName = std::move(v); }
    void SetJHZYBH(std::string v) { JHZYBH = std::move(v); }
    void SetIsSucceed(bool v) { IsSucceed = v; }
    void SetErrMsg(std::string v) { ErrMsg = std::move(v); }

    TZFXMJobItem& GetItem(int index) const { return ItemAs<TZFXMJobItem>(index); }

    // The job's stream, then ND, IsDB, DBDW, DWBH, DWID, JHXZ, JHLX, SBLX,
    // JHXZName, JHLXName, SBLXName, JHZYBH, IsSucceed, ErrMsg, ZJXZ,
    // ZFText1, DWBHList.
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // The fields too, from a TZFXMJob.
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// ---- organisation query of the budget and balance screens ------------------------------

// (The direct-payment organisation query is K8_job_ZJZFSQ::TOrgQueryJob.)
namespace K8_job_ZFXM {

struct TOrgQueryItemData {
    std::string YSZTCode;   // budget (or balance) state code of the unit
    std::string OrgCode;
    std::string OrgName;
    int32_t OrgID = 0;
    int32_t Level = 0;
};
K8_RECORD(TOrgQueryItemData, YSZTCode, OrgCode, OrgName, OrgID, Level);

class TOrgQueryJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TOrgQueryItemData> {
public:
    K8_CLASS(TOrgQueryJobItem, 0x13200008);
    void SetYSZTCode(std::string v) { Data.YSZTCode = std::move(v); }
    void SetOrgName(std::string v) { Data.OrgName = std::move(v); }
    void SetOrgID(int32_t v) { Data.OrgID = v; }
    void SetLevel(int32_t v) { Data.Level = v; }
};

enum TJobMethodOrgQuery : uint8_t {
    jm_YSOrgQuery_Load,
    jm_JYOrgQuery_Load,
};

class TOrgQueryJob : public platform::TQELJob {
public:
    K8_JOB(TOrgQueryJob, 0x13200007, TJobMethodOrgQuery, TOrgQueryJobItem);

    int32_t OrgParent = 0;
    int32_t YSYear = 0;
    int32_t YsPcID = 0;
    bool QueryFlag1 = false;
    bool IsLR = false;        // set by the budget-entry screens
    bool IsBJ = false;        // only the unit's own level
    bool QueryFlag4 = false;
    bool QueryFlag5 = false;

    void SetOrgParent(int32_t v) { OrgParent = v; }
    void SetYSYear(int32_t v) { YSYear = v; }
    void SetYsPcID(int32_t v) { YsPcID = v; }

    TOrgQueryJobItem& GetItem(int index) const { return ItemAs<TOrgQueryJobItem>(index); }

    // The job's stream, then OrgParent, YSYear, YsPcID, QueryFlag1, IsLR,
    // IsBJ, QueryFlag5, QueryFlag4.
    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

}  // namespace K8_job_ZFXM

// ---- plan-type codes -------------------------------------------------------------------

// Payment-mode and expenditure-type codes of a plan-type code: 125-126 give
// "10"/"11", 135-136 "20"/"11", 221-224 "10"/"12", 231-234 "20"/"12"; other
// numbers leave both as they were. A text that is no number raises
// platform::EConvertError.
void SetJHLX(const std::string& code, std::string& zffs, std::string& zclx);

struct TSpecialKMConv {
    const char* KMCode;     // subject code
    const char* XMCode;     // project code
    const char* ZFXMCode;   // payment-project code
    const char* XMName;     // project name
};

inline constexpr std::array<TSpecialKMConv, 3> SpecialKMConvs{{
    {"2140301", "999000001", "140001", "工资统发－工资"},
    {"2080503", "996000001", "140011", "离退休管理机构人员工资财政直接支付项目"},
    {"2080501", "997000001", "140011", "离退休费财政直接支付项目"},
}};

// ---- typed-call records ------------------------------------------------------------------

// Reads a module option ("FJHQYZT", "YKJHEDDB", ...).
struct TK8JZZF_SysOpt {
    bool Enabled = false;   // answer
    std::string OptKey;
};
K8_RECORD(TK8JZZF_SysOpt, Enabled, OptKey);

// Undoes a summary plan's summary.
struct TK8HDSB_CXHZ {
    std::string JHZYBH;
};
K8_RECORD(TK8HDSB_CXHZ, JHZYBH);

// Sets the review state of a plan or summary plan ("02" submitted, "01"
// submission undone, "03" passed, "04" returned with the reason).
struct TK8HZSH_SHZT {
    std::string JHZYBH;
    std::string FSZT;
    std::string Reason;
};
K8_RECORD(TK8HZSH_SHZT, JHZYBH, FSZT, Reason);

// Answer set when detail plans of the summary are not yet audited.
struct TK8HZBH_JHZT {
    std::string JHZYBH;
    bool HasUnaudited = false;
};
K8_RECORD(TK8HZBH_JHZT, JHZYBH, HasUnaudited);

}  // namespace treasury_jobs
