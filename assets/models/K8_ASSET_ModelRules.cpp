/*
 * Gathers the decisions that asset forms need about editions, organisation units, card numbers and
 * stored settings. TAssetEditions::Current copies the application flags into a plain value, and
 * the rules take that value as a parameter instead of asking the context themselves. The refusal
 * functions return a message, with an empty string meaning permission, and the Sql functions build
 * text without running it. BuildCode puts a card number together from organisation, year and
 * serial, and MaxSerialSql reads the serial back out of the same positions, so the two layouts
 * must change together.
 */
#include "K8_ASSET_ModelRules.h"

#include <fmt/format.h>

#include <cstdlib>

#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billstore.h"
#include "platform/core/errors.h"
#include "platform/remote/request.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqlcompat.h"

namespace assets_models {

K8_REGISTER_CLASSES(TK8AssetConfigCollection);

// Without a UI context the default-constructed value is returned. The result is a snapshot: flags
// changed later do not reach a value already taken.
TAssetEditions TAssetEditions::Current() {
    TAssetEditions ed;
    const platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (!context) return ed;
    auto flag = [context](const char* name) { return context->GetAppFlag(name); };
    ed.VerCfgIsXZSY = flag("VerCfgIsXZSY");
    ed.ZCGL = flag("AppVer_ZCGL");
    ed.KVD = flag("AppVer_ZCGL_KVD");
    ed.KLOW = flag("AppVer_ZCGL_KLOW");
    ed.PERY = flag("AppVer_ZCGL_PERY");
    ed.SIMU = flag("AppVer_ZCGL_SIMU");
    ed.RAHM = flag("AppVer_ZCGL_RAHM");
    ed.WUF = flag("AppVer_ZCGL_WUF");
    ed.SupOrg = flag("AppMode_SupOrg");
    ed.SupOrgDownToUp = flag("AppMode_SupOrgDownToUp");
    ed.FilterOrg = flag("AppMode_FilterOrg");
    ed.SupDEC = flag("AppMode_SupDEC");
    return ed;
}

// A missing context and a missing setting both give 0. Text that is not wholly a number, such as
// "2x", raises an exception instead of being read as 2.
int CurrentAccountSetKind() {
    const platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (!context) return 0;
    const std::string text = context->Settings().Get("AccountSetKind", "0");
    char* end = nullptr;
    const long kind = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminator, just as it does
    // after a complete number.
    if (text.empty() || (end && *end != '\0'))
        throw platform::EQELException("帐套类别设置不是整数：" + text);
    return static_cast<int>(kind);
}

// A confirmed bill rules the suggestion out first. With KVD set, that edition alone decides: tag
// -1 or copying gives false, anything else true. Without KVD the tag plays no part.
bool MustSuggestValidated(const TAssetEditions& ed, bool hasConfirmFlag, bool confirmed, bool copying, int tag) {
    if (hasConfirmFlag && confirmed) return false;
    if (ed.KVD) return !copying && tag != -1;
    return !copying && ed.VerCfgIsXZSY && !ed.ZCGL;
}

std::string BillCanOpenRefusal(const TAssetEditions& ed, int32_t loginOrgRwID) {
    if (!ed.SupOrgDownToUp) return "";
    if (ed.SupOrg && loginOrgRwID > 0) return "";
    return MsgNoOrgUnit;
}

// The inner select turns the RwID into the orgguid that orgparent refers to. It counts direct
// children, and an unknown RwID gives 0, since a comparison with null matches no row.
std::string ChildOrgCountSql(int32_t loginOrgRwID) {
    return "select count(*) from sys_orgunit where orgparent = (select orgguid from sys_orgunit where RwID = " +
           std::to_string(loginOrgRwID) + ")";
}

std::string SummaryAccountSetRefusal(const TAssetEditions& ed, int accountSetKind, int32_t loginOrgRwID,
                                     const std::function<int()>& childCount) {
    if (accountSetKind != AccountSetKindSummary || ed.PERY) return "";
    // childCount stands last so that its cost, typically a query, arises just when the flags and
    // the login leave the answer open. An organisation without children is let through.
    if (ed.FilterOrg && loginOrgRwID != 0 && childCount() == 0) return "";
    return MsgSummaryAccountSet;
}

// Under CodeModeRule SerialNo is the number to use; in other modes it is the last one used, and 1
// is added. Example without rule mode: Prefix "12" with length 4, year 2026 with length 2,
// SerialNo 41 with length 4 and CheckSeed 0 give "1200" + "26" + "0042". The digits sum to 17, so
// 7 is appended: "12002600427".
std::string BuildCode(const assets_jobs::TCodeInfoRec& info, int codeMode, const TAssetEditions& ed) {
    // Organisation part: cut or padded on the right with "0".
    const size_t prefixLen = info.PrefixLen > 0 ? static_cast<size_t>(info.PrefixLen) : 0;
    std::string org = info.Prefix.substr(0, std::min(info.Prefix.size(), prefixLen));
    // The cut above keeps org no longer than prefixLen; otherwise this unsigned subtraction would
    // wrap to a huge count.
    org.append(prefixLen - org.size(), '0');
    // Year part: the last MiddleLen digits of the year.
    std::string year = std::to_string(info.MiddleNo);
    const size_t middleLen = info.MiddleLen > 0 ? static_cast<size_t>(info.MiddleLen) : 0;
    if (year.size() > middleLen) year = year.substr(year.size() - middleLen);
    // Sequence part: cut on the right or padded on the left with "0".
    std::string serial = std::to_string(codeMode == CodeModeRule ? info.SerialNo : info.SerialNo + 1);
    const size_t serialLen = info.SerialLen > 0 ? static_cast<size_t>(info.SerialLen) : 0;
    if (serial.size() > serialLen) serial.resize(serialLen);
    else serial.insert(0, serialLen - serial.size(), '0');

    std::string code = org + year + serial;
    // These editions use the number without a check digit, so a prefix with letters passes here
    // but raises the exception below in other editions.
    if (ed.KLOW || ed.KVD) return code;
    int64_t sum = info.CheckSeed;
    for (char c : code) {
        if (c < '0' || c > '9')
            throw platform::EQELException("卡片编号\"" + code + "\"含有非数字字符，无法计算校验位。");
        sum += c - '0';
    }
    // CheckSeed can make the sum negative, and % would then give a negative remainder and a
    // character below '0'. The sign is therefore dropped first: -13 gives 3.
    code.push_back(static_cast<char>('0' + (sum < 0 ? -sum : sum) % 10));
    return code;
}

// CodeModeOrgStdCode takes precedence over the edition; SupOrgDownToUp matters in the other modes.
std::string OrgCodeColumn(int codeMode, const TAssetEditions& ed) {
    if (codeMode == CodeModeOrgStdCode) return "StdCode";
    return ed.SupOrgDownToUp ? "OrgUnitCode" : "StdCode";
}

std::string OrgCodeSql(const std::string& column, int32_t loginOrgRwID) {
    return fmt::format(" select {0} from Sys_OrgUnit where RwID = {1} ", column, loginOrgRwID);
}

// SQL positions count from 1, hence the +1: with PrefixLen 4 and MiddleLen 2 the year starts at 5
// and the serial at 7. Table and column names are inserted as they are, so they must be
// identifiers chosen by the program. With no matching card the result is 0.
std::string MaxSerialSql(int sqlType, const assets_jobs::TCodeInfoRec& info, const std::string& table,
                         const std::string& codeColumn) {
    if (sqlType == platform::stSQLServer)
        return fmt::format(
            "select isnull(Max(cast(SubString({5},{0}+{1}+1,{2}) as int) ),0) from {4}  where "
            "cast(substring({5},{0}+1,{1}) as int)={3} ",
            info.PrefixLen, info.MiddleLen, info.SerialLen, info.MiddleNo, table, codeColumn);
    // This branch takes the maximum of text, not of numbers. That gives the same order as long as
    // serials are padded to one width, as BuildCode does: "0099" sorts before "0100".
    return fmt::format(
        "select nvl(Max(SubStr({5},{0}+{1}+1,{2})),0) from {4}  where substr({5},{0}+1,{1})={3} ", info.PrefixLen,
        info.MiddleLen, info.SerialLen, info.MiddleNo, table, codeColumn);
}

std::string NextPipeNoSql(int32_t billStyle, const std::string& table) {
    return fmt::format("Select Isnull(Max(PipeNo),0)+1 from {1} where BillTag={0}", billStyle, table);
}

int32_t ReadRuleSerialNo(int32_t orgRwID) {
    platform::IQELRequest request(platform::BillStoreServiceID, 0, 3);
    // job and builder are references into the request. Execute fills the builder there, so NextNo
    // may be read only afterwards, and a copy would miss the answer.
    auto& job = request.Add<platform::TBillCodeRuleReadJob>(platform::bcmReadRule);
    job.Data.OrgID = orgRwID;
    auto& builder = job.Add<platform::TBillCodeBuilder>();
    builder.Data.BillType = CardCodeRuleBillType;
    request.Execute();
    if (builder.Data.NextNo <= 0) throw platform::EQELException("编码规则服务没有给出卡片的流水号。");
    return builder.Data.NextNo;
}

platform::TQELAppOptInfoItem LoadAssetBillCfg(platform::TK8BillCfg& cfg, int32_t modelID, int32_t bizType) {
    // Defaults go in before the load, so that they cannot overwrite stored settings. ShowCard is
    // forced on just when the load returns no stored object.
    cfg.ApplyDefaults(platform::BillCfgOfAssets, modelID);
    platform::TQELAppOptInfoItem item = platform::LoadBillCfg(cfg, platform::BillCfgOfAssets, bizType);
    if (!item.HasObject()) cfg.Data.ShowCard = true;
    return item;
}

// The result is meant to follow an existing where condition, so the organisation part brings its
// own " and ". tailSql must bring its own as well: field "OrgID", login 7 and tail "and X=1" give
// " and OrgID = 7 and X=1". With both texts empty the result is empty.
std::string BillsSelectingCondition(const std::string& orgField, int32_t loginOrgRwID, const std::string& tailSql) {
    std::string cond;
    if (!orgField.empty()) cond = fmt::format(" and {} = {}", orgField, loginOrgRwID);
    if (!tailSql.empty()) cond = cond.empty() ? tailSql : cond + " " + tailSql;
    return cond;
}

bool GetAssetCfg(TK8AssetConfigCollection& cfg) {
    auto found = platform::CurrentUIContext().GetAppOptInfoProvider().FindItem(AssetCfgInfoType, AssetCfgKey);
    if (!found || !found->HasObject()) return false;
    // Loading into a separate object keeps cfg unchanged if LoadObject throws. When nothing is
    // stored, cfg is likewise untouched and the function returns false.
    TK8AssetConfigCollection loaded;
    found->LoadObject(loaded);
    cfg.Data = loaded.Data;
    return true;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8AssetConfigData);

}  // namespace assets_models
