// Filters the treasury screens hand to each other: the filters a screen
// passes to a modal sub-dialog opened by class identifier (the dialog fills
// them, the caller reads them after OK), the atoms broadcast through the
// object-filter dispatch, their enumerations, the fund-nature row filter and
// the project synchronisation.
//
// The party that creates an atom frees it; a dialog only keeps a pointer to
// the atom it receives. Where an atom overrides Assign, copying from an
// object of another class does nothing. The atoms are created directly by
// class and not registered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/core/filter.h"
#include "platform/core/registry.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
class TQELCacheItem;
}  // namespace platform

namespace treasury_jobs {
class TYKJHJob;
}

namespace treasury_client {

// The base of the plan-frame filters: the fund nature (code and name) and
// the UI context (not owned). The party that creates a filter frees it; a
// dialog only keeps a pointer to the filter it receives.
class TJZZFBaseFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TJZZFBaseFilter, "created by the plan frames from the class their DefineFilterClass names");
    std::string ZJXZDM;  // fund-nature code
    std::string ZJXZMC;  // fund-nature name

    platform::TK8UIContext* UIContext() const { return context_; }
    void SetUIContext(platform::TK8UIContext* context) { context_ = context; }

    // From another TJZZFBaseFilter: the UI context and ZJXZDM only (the
    // name is never copied); from any other class nothing.
    void Assign(const platform::TQELBase& source) override;

private:
    platform::TK8UIContext* context_ = nullptr;
};

// ---- enumerations (ordinals from 0)
enum class TYKJHEditType : uint8_t { yetCreateForSelf, yetCreateForSub };
enum class TYKJHEditKind : uint8_t { yekCreateNew, yekAddRow };
enum class TYKJHBackType : uint8_t { yetBH, yetTH, yetHZBH, yetYSBH, yetJYBH };
enum class TYKJHBHType : uint8_t { yetKZSBH, yetWTJBH };  // by control amounts / unconditional
enum class THDSBActType : uint8_t { hatNone, hatReDo, hatSave, hatCancel };
enum class TSBSJDType : uint8_t { sjtOne, sjtTen, sjtHundred, sjtThousand, sjtTenThousand, sjtHunderdThousand };
enum class TWSBQueryType : uint8_t { wqtCZDZ, wqtJY };
enum class TFWHFBHYYShowType : uint8_t { fbstBrowse, fbstEdit };

// The amount a precision cuts to: 1, 10, ... 100000.
int64_t SBSJDFactor(TSBSJDType type);

// ---- plan-frame filters

struct TYKJHFilterData {
    TYKJHEditType EditType = TYKJHEditType::yetCreateForSelf;
    TYKJHEditKind EditKind = TYKJHEditKind::yekCreateNew;
    std::string JHZYBH;     // plan header number (rows are added to it; after creation the new plan's)
    std::string SpareText;  // carried, read by no screen
    std::string JHLXDM;     // plan type chosen in the dialog
};

// The filter of all spending-plan screens and of the new-plan dialog.
class TYKJHFilter : public TJZZFBaseFilter {
public:
    K8_NOT_REGISTERED(TYKJHFilter, "created by the plan frames from the class their DefineFilterClass names");
    TYKJHFilterData Data;
    // The base fields, then (from a TYKJHFilter) the whole record.
    void Assign(const platform::TQELBase& source) override;
};

// ---- report, reason and choice dialogs

// The audit report dialog.
class TYKJHAuditFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYKJHAuditFilter, "an atom of the screens, made by the screen that sends it");
    bool ShowUnitCol = false;  // unit-name column instead of the excess percentage
    std::string JEDWMC;        // money-unit name
    platform::TK8UIContext* UIContext = nullptr;  // the login context, not owned
    std::vector<int> YFList;   // months of the plan period in grid-column order
    // The opening frame's plan job: not owned, not copied beyond the pointer.
    treasury_jobs::TYKJHJob* YKJHJob = nullptr;
    // Every field but ShowUnitCol.
    void Assign(const platform::TQELBase& source) override;
};

// The reason dialog of rejections and returns.
class THZJHBackFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(THZJHBackFilter, "an atom of the screens, made by the screen that sends it");
    TYKJHBackType BackType = TYKJHBackType::yetBH;
    std::string BHYY;  // the reason entered
    TYKJHBHType BHType = TYKJHBHType::yetKZSBH;
    bool IsBrowse = false;  // show the stored reason read-only
    std::string JHZYBH;
    int32_t OrgID = 0;
    int32_t BillKey = 0;   // the bill whose rejection reason is shown
    int32_t BillKey2 = 0;
    // BackType, BHYY, BHType, JHZYBH and IsBrowse.
    void Assign(const platform::TQELBase& source) override;
};

// The summary-plan name dialog.
class THZJHNameFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(THZJHNameFilter, "an atom of the screens, made by the screen that sends it");
    std::string JHMC;    // proposed name in, entered name out
    std::string Title;   // dialog caption
    std::string Prompt;  // caption of the name field
};

// The failure dialog after a report.
class THDSBActOptionsFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(THDSBActOptionsFilter, "an atom of the screens, made by the screen that sends it");
    THDSBActType ActType = THDSBActType::hatNone;
    std::string DataText;  // the upload text "另存为" saves
    std::string ErrMsg;    // the server's error text
};

// The precision dialog.
class TSetSBSJDFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TSetSBSJDFilter, "an atom of the screens, made by the screen that sends it");
    TSBSJDType SBSJD = TSBSJDType::sjtOne;
};

// The not-reported units dialog.
class TYKJHWSBFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYKJHWSBFilter, "an atom of the screens, made by the screen that sends it");
    int32_t ND = 0;  // year of the login date
    std::string JHXZDM;
    std::string JHLXDM;
    std::string ZJXZDM;
    // The three codes.
    void Assign(const platform::TQELBase& source) override;
};

// The fund nature chosen (fund-nature dialog); the approval-reporting frame
// also hands its page index (ZJXZID) and fund-nature code with it.
class TZJXZCondiFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TZJXZCondiFilter, "an atom of the screens, made by the screen that sends it");
    int32_t ZJXZID = 0;
    std::string ZJXZMC;
    std::string ZJXZDM;
};

// ---- atoms of the payment, reconciliation and budget screens

// The not-reported query of reconciliations and year-end balances.
class TCZDZWSBFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TCZDZWSBFilter, "an atom of the screens, made by the screen that sends it");
    TWSBQueryType QueryType = TWSBQueryType::wqtCZDZ;
    std::string DWBH;  // the unit's GUID as SQL text
    std::string ND;    // module year
    int32_t YF = 0;    // month
    // DWBH, ND and YF.
    void Assign(const platform::TQELBase& source) override;
};

// The scope-division condition; its broadcast opens the scope-division screen.
class TFWHFCondiFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TFWHFCondiFilter, "an atom of the screens, made by the screen that sends it");
    int32_t ZJXZID = 0;
    std::string ZJXZDM;
    std::string ZJXZMC;
    int32_t ND = 0;           // budget year
    int32_t FWHFPCID = 0;     // budget batch
    int32_t FWHFTZCount = 0;  // adjustment number; 0 for a plain batch
    std::string PCMC;
    std::string PCDM;
};

struct TFWHFZTQueryData {
    int32_t ZJXZID = 0;
    int32_t OrgID = 0;
    std::string Title;  // "未上报查询", ...
    int32_t ND = 0;
    int32_t FWHFPCID = 0;
    std::string PCMC;
    std::string PCDM;
    int32_t FWHFTZCount = 0;
};

// The scope-division status query.
class TFWHFZTQueryFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TFWHFZTQueryFilter, "an atom of the screens, made by the screen that sends it");
    TFWHFZTQueryData Data;
};

// The scope-division reason dialog.
class TFWHFBHYYFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TFWHFBHYYFilter, "an atom of the screens, made by the screen that sends it");
    TFWHFBHYYShowType ShowType = TFWHFBHYYShowType::fbstBrowse;
    std::string BHYY;
};

// The project check result dialog: the record set of the check, shared with it.
class TProjectInfoFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TProjectInfoFilter, "an atom of the screens, made by the screen that sends it");
    platform::IQELRecordSet CheckResult;
};

// The unit-selection export dialog's answer.
class TSelectedUnitsFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TSelectedUnitsFilter, "an atom of the screens, made by the screen that sends it");
    // The caller's list of chosen units: not copied, not owned.
    std::vector<std::string>* GetSelUnitsList() const { return selUnits_; }
    void SetGetSelUnitsList(std::vector<std::string>* v) { selUnits_ = v; }
    int32_t GetYSND() const { return ysnd_; }
    void SetGetYSND(int32_t v) { ysnd_ = v; }
    int32_t GetSBPC() const { return sbpc_; }
    void SetGetSBPC(int32_t v) { sbpc_ = v; }
    int32_t GetSelOrgID() const { return selOrgID_; }
    void SetGetSelOrgID(int32_t v) { selOrgID_ = v; }
    const std::string& GetSelStdCode() const { return selStdCode_; }
    void SetGetSelStdCode(std::string v) { selStdCode_ = std::move(v); }
    const std::string& GetStdName() const { return stdName_; }
    void SetGetStdName(std::string v) { stdName_ = std::move(v); }
    int32_t GetOrgLevel() const { return orgLevel_; }
    void SetGetOrgLevel(int32_t v) { orgLevel_ = v; }
    const std::string& GetHCRBStdCode() const { return hcrbStdCode_; }
    void SetGetHCRBStdCode(std::string v) { hcrbStdCode_ = std::move(v); }

private:
    std::vector<std::string>* selUnits_ = nullptr;
    int32_t ysnd_ = 0;
    int32_t sbpc_ = 0;
    int32_t selOrgID_ = 0;
    std::string selStdCode_;
    std::string stdName_;
    int32_t orgLevel_ = 0;
    std::string hcrbStdCode_;
};

// ---- query conditions

// The cumulative-quota query: the unit's code (DWBM); the year is the login
// year. The view JZZF_YKJHLJView it reads is kept by the installation's
// service.
class TYKJHLJFilter : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TYKJHLJFilter, 0x132200f1);
    TYKJHLJFilter();
    std::string DWBM;  // unit code; "0" matches no unit
    void Assign(const platform::TQELBase& source) override;
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // Raises "查询错误，单位代码(DWDM)不能为空。" for an empty DWBM.
    std::string BuildSQL() override;
};

// The plan-approval query: the unit's GUID as an SQL literal (DWBH).
class TYKJHPFFilter : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TYKJHPFFilter, 0x132200f2);
    TYKJHPFFilter();
    std::string DWBH;
    void Assign(const platform::TQELBase& source) override;
    void SaveOrLoad(platform::TQELArchive& archive) override;
    std::string BuildSQL() override;
};

// ---- service objects

// Row filter of base-data lists that keeps the fund natures "11" and "12".
class TZJXZFilter {
public:
    // True when the row's standard code (column 6) is exactly "11" or "12".
    bool DoFilterZJXZ(const platform::TQELCacheItem& item) const;
};
// The instance the combo fillers of the condition dialogs take.
extern const TZJXZFilter ZJXZFilter;

// Keeps the budget projects (jc_ysxm) in step with the summary names (jc_hzmc).
class TSyncAbsXMFilter {
public:
    explicit TSyncAbsXMFilter(platform::TK8UIContext* context = nullptr) : context_(context) {}
    void SetUIContext(platform::TK8UIContext* context) { context_ = context; }
    platform::TK8UIContext* UIContext() const { return context_; }

    // In one block for the current budget year (ysnd of jc_dqyspc): removes
    // the unit-less projects whose summary name is gone, adds a numbered
    // project for each summary name without one, then reloads the project
    // list. Raises when no context is set.
    void Synchronize();
    // The block itself.
    static const char* SynchronizeSql();

private:
    platform::TK8UIContext* context_;
};

}  // namespace treasury_client
