/*
 * Streams, copies and clears the payment-project job and the budget organisation query, and maps a
 * plan-type code to its two derived codes. In both jobs each override runs the TQELJob part first
 * and then handles its own fields one by one, so a new field has to be added to all three
 * overrides by hand. The TZFXMJob members are references into its Fields record, so loading,
 * assigning or clearing them also changes what DefineNamedFields hands to a filter.
 */
#include "K8_job_ZFXM.h"

#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace treasury_jobs {

// ---- TZFXMJob ------------------------------------------------------------------------

void TZFXMJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    // The order is the stream format: codes come before names, unlike in the record. Neighbouring
    // strings that change places would still load, but into the wrong fields.
    archive(ND, IsDB, DBDW, DWBH, DWID, JHXZ, JHLX, SBLX, JHXZName, JHLXName, SBLXName, JHZYBH, IsSucceed, ErrMsg,
            ZJXZ, ZFText1, DWBHList);
}

void TZFXMJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    const auto* o = dynamic_cast<const TZFXMJob*>(&source);
    // A source of another type has already given its TQELJob part; the fields below then keep
    // their values.
    if (!o || o == this) return;
    ND = o->ND;
    IsDB = o->IsDB;
    DBDW = o->DBDW;
    DWBH = o->DWBH;
    DWID = o->DWID;
    JHXZ = o->JHXZ;
    JHXZName = o->JHXZName;
    JHLX = o->JHLX;
    JHLXName = o->JHLXName;
    SBLX = o->SBLX;
    SBLXName = o->SBLXName;
    JHZYBH = o->JHZYBH;
    IsSucceed = o->IsSucceed;
    ErrMsg = o->ErrMsg;
    ZJXZ = o->ZJXZ;
    ZFText1 = o->ZFText1;
    DWBHList = o->DWBHList;
}

void TZFXMJob::ClearData() {
    TQELJob::ClearData();
    ND = DBDW = DWID = 0;
    IsDB = IsSucceed = false;
    for (std::string* s : {&DWBH, &JHXZ, &JHXZName, &JHLX, &JHLXName, &SBLX, &SBLXName, &JHZYBH, &ErrMsg, &ZJXZ,
                           &ZFText1, &DWBHList})
        s->clear();
}

// ---- TOrgQueryJob ----------------------------------------------------------------------

namespace K8_job_ZFXM {

void TOrgQueryJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    // QueryFlag5 goes before QueryFlag4. Both are bool, so a reader using field order would
    // exchange them without an error.
    archive(OrgParent, YSYear, YsPcID, QueryFlag1, IsLR, IsBJ, QueryFlag5, QueryFlag4);
}

void TOrgQueryJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    const auto* o = dynamic_cast<const TOrgQueryJob*>(&source);
    if (!o || o == this) return;
    OrgParent = o->OrgParent;
    YSYear = o->YSYear;
    YsPcID = o->YsPcID;
    QueryFlag1 = o->QueryFlag1;
    IsLR = o->IsLR;
    IsBJ = o->IsBJ;
    QueryFlag4 = o->QueryFlag4;
    QueryFlag5 = o->QueryFlag5;
}

void TOrgQueryJob::ClearData() {
    TQELJob::ClearData();
    OrgParent = YSYear = YsPcID = 0;
    QueryFlag1 = IsLR = IsBJ = QueryFlag4 = QueryFlag5 = false;
}

}  // namespace K8_job_ZFXM

// ---- SetJHLX ---------------------------------------------------------------------------

void SetJHLX(const std::string& code, std::string& zffs, std::string& zclx) {
    // Converted before either output is written, so a raised error leaves both unchanged. Strings
    // reused after "125" still hold "10" and "11" when the next code is "130", which falls between
    // the ranges.
    const int n = platform::StrToInt(code);
    if (n >= 125 && n <= 126) {
        zffs = "10";
        zclx = "11";
    } else if (n >= 135 && n <= 136) {
        zffs = "20";
        zclx = "11";
    } else if (n >= 221 && n <= 224) {
        zffs = "10";
        zclx = "12";
    } else if (n >= 231 && n <= 234) {
        zffs = "20";
        zclx = "12";
    }
}

K8_REGISTER_CLASSES(TZFXMJobItem, TZFXMJob, K8_job_ZFXM::TOrgQueryJobItem, K8_job_ZFXM::TOrgQueryJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TZFXMItemData, TZFXMJobFields, TK8JZZF_SysOpt, TK8HDSB_CXHZ, TK8HZSH_SHZT, TK8HZBH_JHZT);

}  // namespace treasury_jobs

namespace treasury_jobs::K8_job_ZFXM {
K8_RECORDS_DEFINE(TOrgQueryItemData);
}  // namespace treasury_jobs::K8_job_ZFXM
