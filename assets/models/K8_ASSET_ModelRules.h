// Rules of the asset bill models that depend only on the installation's
// editions and the login: confirmation suggestion, the organisation checks
// of add and save, and the card code layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billcfg.h"

namespace assets_models {

// Edition and organisation-mode flags, read-only settings of the
// installation ("AppVer_ZCGL=1" in the current context's settings).
struct TAssetEditions {
    bool VerCfgIsXZSY = false;      // administrative and public institutions
    bool ZCGL = false;              // AppVer_ZCGL
    bool KVD = false;               // AppVer_ZCGL_KVD
    bool KLOW = false;              // AppVer_ZCGL_KLOW
    bool PERY = false;              // AppVer_ZCGL_PERY
    bool SIMU = false;              // AppVer_ZCGL_SIMU
    bool RAHM = false;              // AppVer_ZCGL_RAHM
    bool WUF = false;               // AppVer_ZCGL_WUF
    bool SupOrg = false;            // AppMode_SupOrg
    bool SupOrgDownToUp = false;    // AppMode_SupOrgDownToUp
    bool FilterOrg = false;         // AppMode_FilterOrg
    bool SupDEC = false;            // AppMode_SupDEC

    // The flags of the current context; all clear without one.
    static TAssetEditions Current();
};

// Account-set kind of a summary account set (汇总帐套); the context reports
// the kind in its setting "AccountSetKind".
constexpr int AccountSetKindSummary = 1;
int CurrentAccountSetKind();

// Messages of the checks.
inline constexpr char MsgNoOrgUnit[] = "当前帐套无法确定单位信息，请录入！！！";
inline constexpr char MsgSummaryAccountSet[] = "该帐套为汇总帐套，不能做业务操作!!!";
inline constexpr char MsgNoRight[] = "没有当前操作的权限！";
inline constexpr char MsgNoRightConfirm[] = "没有当前操作的权限。";
inline constexpr char MsgConfirmedNoModify[] = "该单据已经确认，不能做修改！！";
inline constexpr char MsgConfirmedNoDelete[] = "该单据已经确认，不能删除！！";
inline constexpr char MsgSuggestConfirm[] = "保存成功，请继续确认操作！";

// Whether a saved bill suggests confirmation. hasConfirmFlag: the head has
// the column ConfirmFlag; confirmed: its value.
bool MustSuggestValidated(const TAssetEditions& ed, bool hasConfirmFlag, bool confirmed, bool copying, int tag);

// The refusal of the organisation check of add and save ("" when the bill
// may open).
std::string BillCanOpenRefusal(const TAssetEditions& ed, int32_t loginOrgRwID);

// The refusal of the summary-account-set check ("" when bills may be edited).
// childCount answers the number of child units of the login unit; it is
// asked only when it decides.
std::string SummaryAccountSetRefusal(const TAssetEditions& ed, int accountSetKind, int32_t loginOrgRwID,
                                     const std::function<int()>& childCount);
// The query of the login unit's children.
std::string ChildOrgCountSql(int32_t loginOrgRwID);

// ---- card codes

// Code mode of the bill configuration: 1 the sequence comes from the
// code-rule service, 2 the organisation part is the unit's StdCode.
constexpr int CodeModeRule = 1;
constexpr int CodeModeOrgStdCode = 2;
constexpr int32_t CardCheckSeed = -416;

// Joins organisation part, year part and sequence part; outside the KLOW and
// KVD editions a check digit follows. Raises EQELException naming the code
// when it holds a character that is not a decimal digit.
std::string BuildCode(const assets_jobs::TCodeInfoRec& info, int codeMode, const TAssetEditions& ed);

// The query of the organisation part: column (StdCode or OrgUnitCode) of the
// login unit.
std::string OrgCodeSql(const std::string& column, int32_t loginOrgRwID);
// The column the organisation part is read from.
std::string OrgCodeColumn(int codeMode, const TAssetEditions& ed);
// The largest sequence in use for the layout's year, in the connection's
// dialect (platform::stSQLServer or stOracle).
std::string MaxSerialSql(int sqlType, const assets_jobs::TCodeInfoRec& info, const std::string& table,
                         const std::string& codeColumn);
// The next pipe number of a bill type.
std::string NextPipeNoSql(int32_t billStyle, const std::string& table);

// Bill type the code-rule service numbers the asset cards under.
constexpr int32_t CardCodeRuleBillType = 176;
// Code mode 1: reserves the next sequence number of the asset cards of the
// organisation at the bill service's code rule and answers it. The service's
// failures reach the caller as exceptions.
int32_t ReadRuleSerialNo(int32_t orgRwID);

// ---- bill configuration

// Loads the asset bill configuration of the business type from the option
// store (get-or-create). A bill type without a stored configuration starts
// from the defaults of the model with the show-card flag set, so that 卡片
// shows; a stored one that cannot be restored is hinted and the defaults
// stay. The answer is the option item a later save writes into.
platform::TQELAppOptInfoItem LoadAssetBillCfg(platform::TK8BillCfg& cfg, int32_t modelID, int32_t bizType);

// The condition of a source-bill selection: the login unit's bills when the
// head has the unit column (orgField not empty), then the configuration's
// tail condition after one space.
std::string BillsSelectingCondition(const std::string& orgField, int32_t loginOrgRwID, const std::string& tailSql);

// ---- the module's asset configuration

// Switches of the module's configuration (option 4101 "GD_AssetConfig"),
// which the setup writes; the models and the client only read it.
struct TK8AssetConfigData {
    bool FilterBeforeSelect = false;  // cards are filtered before a card selection
    bool MonthEndCheck = false;       // month-end checks run
    bool OverStandardWarn = false;    // over-standard warning after login
    bool ShowCover = false;           // the cover shows after login
    bool ProcedureSwitch = true;      // category rule of the use bill and filing of disposals
};
K8_RECORD(TK8AssetConfigData, FilterBeforeSelect, MonthEndCheck, OverStandardWarn, ShowCover, ProcedureSwitch);

class TK8AssetConfigCollection : public platform::TQELRecordObj<platform::TQELParameterObj, TK8AssetConfigData> {
public:
    K8_CLASS(TK8AssetConfigCollection, 0x12610040);
};

inline constexpr int32_t AssetCfgInfoType = 4101;
inline constexpr char AssetCfgKey[] = "GD_AssetConfig";

// Fills cfg and answers true when the option exists with a stored
// configuration; false (cfg unchanged) otherwise. A stored text that is not
// a configuration raises.
bool GetAssetCfg(TK8AssetConfigCollection& cfg);

}  // namespace assets_models
