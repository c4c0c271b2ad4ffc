/*
 * Builds the Oracle statements of the budget queries from condition objects. Each BuildSQL fills a
 * template with the batch, year, unit and row keys its object holds. Where a unit code is needed
 * it is looked up through the UI context, so the context must be set first. The batch name "二下"
 * with a positive adjustment count moves the split queries from ys_yscfdetail to ys_ystzdetail.
 * The detail objects rely on their row keys and on Data being filled before BuildSQL runs.
 */
#include "K8_Util_YSYE_Filter.h"

#include <cctype>

#include "K8_YS_QuerySql.h"
#include "platform/core/datetime.h"
#include "platform/core/filter.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

// Leaves row untouched when it returns false, so a caller must test the result before reading it.
bool FindFinalBatch(platform::TK8UIContext& ctx, TYSPCRow& row) {
    auto rs = ctx.OpenRecordSet("select RwID, StdName from JC_YSPC where StdName = ?", {platform::Variant("二下")});
    if (rs->RecordCount() == 0) return false;
    row.RwID = rs->FieldByName("RwID").AsInteger();
    row.StdName = rs->FieldByName("StdName").AsString();
    return true;
}

std::string OrgCodeOf(platform::TK8UIContext& ctx, int32_t orgID) {
    platform::Variant v = ctx.OpenValue("select StdCode from Sys_OrgUnit where RwID = ?", {platform::Variant(orgID)});
    return v.IsNull() ? std::string() : v.AsString();
}

std::string OrgNameOf(platform::TK8UIContext& ctx, int32_t orgID) {
    platform::Variant v = ctx.OpenValue("select StdName from Sys_OrgUnit where RwID = ?", {platform::Variant(orgID)});
    return v.IsNull() ? std::string() : v.AsString();
}

// Returns only the body of the literal, since the templates supply the outer quotes: O'Neil
// becomes O''Neil.
std::string SqlQuoted(const std::string& text) {
    std::string out;
    for (char ch : text) {
        out += ch;
        if (ch == '\'') out += '\'';
    }
    return out;
}

// "二下" with 3 gives "第3次调整"; with 0, or with another batch name, the name comes back unchanged.
std::string YSPCLabel(const std::string& batchName, int adjustment) {
    if (batchName == "二下" && adjustment > 0) return platform::Format("第%d次调整", {adjustment});
    return batchName;
}

// ---- final budget

std::string TYSYEQueryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    // Building the statement also changes this object: the batch found replaces YSPCID and
    // YSPCName. When none is found, the YSPCID already in Data goes into the statement.
    if (TYSPCRow row; FindFinalBatch(ctx, row)) {
        Data.YSPCID = row.RwID;
        Data.YSPCName = row.StdName;
    }
    std::string code = OrgCodeOf(ctx, OrgID());
    // An empty code would turn the filter into like '%', which matches each unit that has a code.
    // LIKE takes asterisks literally, so only codes starting with two of them could match.
    if (code.empty()) code = "**";
    return platform::Format(kYSYESql, {SqlQuoted(code), Data.YSPCID, Data.YSYear});
}

// Copies the parent part first, then the row keys if the source is such a detail object too. For
// another type the cast gives null and the keys here keep their values.
void TYSYEMXQueryAtom::Assign(const platform::TQELBase& source) {
    TYSYEQueryAtom::Assign(source);
    if (auto* s = dynamic_cast<const TYSYEMXQueryAtom*>(&source)) {
        KMID = s->KMID;
        ZJXZID = s->ZJXZID;
        HZMCID = s->HZMCID;
        XMID = s->XMID;
        OrgRowID = s->OrgRowID;
    }
}

// The values follow the halves of the union: seven for the split rows of the batch, then seven for
// the adjustments up to TZCount. XMID is passed twice per half, once to compare and once to test
// for zero. Unlike the parent, this does not look up the batch, so YSPCID must already be in Data.
std::string TYSYEMXQueryAtom::BuildSQL() {
    return platform::Format(kYSYEMXSql, {ZJXZID, Data.YSYear, Data.YSPCID, OrgRowID, KMID, XMID, XMID, ZJXZID,
                                         Data.YSYear, Data.TZCount, OrgRowID, KMID, XMID, XMID});
}

// ---- split detail

std::string TYSCFMXQueryAtom::Conditions() const {
    // Zero or an empty list means no restriction. The parts use the aliases cf and xm of kCFMX_S.
    // Spacing aside, ZJXZID 3 with KMIDs 5 and 7 gives "cf.zjxzid = 3 and cf.KMID in (5,7)".
    std::vector<std::string> parts;
    if (Data.ZJXZID) parts.push_back(" cf.zjxzid = " + std::to_string(Data.ZJXZID));
    if (Data.HZBSID) parts.push_back(" xm.HZBSID = " + std::to_string(Data.HZBSID));
    if (!Data.KMIDs.empty()) {
        std::string ids;
        for (size_t i = 0; i < Data.KMIDs.size(); ++i) ids += (i ? "," : "") + std::to_string(Data.KMIDs[i]);
        parts.push_back(" cf.KMID in (" + ids + ")");
    }
    if (Data.HZMCID) parts.push_back(" xm.MCID = " + std::to_string(Data.HZMCID));
    // Both dates are needed; one alone adds nothing. The + 1 moves the upper bound to the midnight
    // after the end day, so times during that day still count.
    if (Data.StartDate != 0 && Data.EndDate != 0)
        parts.push_back(" cf.DownKnownDate >= to_date('" + platform::FormatDateTime("yyyy-MM-dd", Data.StartDate) +
                        "','yyyy-mm-dd') " + " and " + " cf.DownKnownDate <= to_date('" +
                        platform::FormatDateTime("yyyy-MM-dd", Data.EndDate) + "','yyyy-mm-dd') + 1");
    if (parts.empty()) return " 1 = 1";
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? " and " : "") + parts[i];
    return out;
}

std::string TYSCFMXQueryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    const int32_t login = ctx.GetOrgRwID();
    // Table and where clause must switch together: kCFMX_W2 filters on CFCount with the adjustment
    // number, kCFMX_W1 on YSPCID with the batch.
    const bool adjustment = Data.YSPCName == "二下" && Data.TZCount >= 1;
    const std::string where =
        adjustment ? platform::Format(kCFMX_W2, {Data.YSYear, Data.TZCount, OrgID(), login, login})
                   : platform::Format(kCFMX_W1, {Data.YSYear, Data.YSPCID, OrgID(), login, login});
    return platform::Format(kCFMX_S, {std::string(adjustment ? "ys_ystzdetail" : "ys_yscfdetail")}) + "\r\n" + where +
           " and " + Conditions();
}

// ---- split tracking

void TYSCFInvalidQueryAtom::SetUIContext(platform::TK8UIContext* context) {
    // Compared before the parent call, which may replace the stored context. Null, or the same
    // context again, skips the reload below.
    const bool changed = context && context != GetUIContext();
    TYSYEQueryAtom::SetUIContext(context);
    if (!changed) return;
    platform::TYSPCInfoFilter info;
    platform::DoFilterObject(info, 1);
    Data.YSPCID = info.Data.YSPCID;
    Data.YSPCName = info.Data.YSPCName;
    Data.YSYear = info.Data.YSND;
    Data.TZCount = info.Data.TZCount;
}

namespace {

// Every "yspcid", whatever its letter case, becomes "CFCount".
std::string ReplaceBatchColumn(const std::string& sql) {
    static const std::string key = "yspcid";
    std::string out;
    size_t i = 0;
    while (i < sql.size()) {
        // Near the end fewer characters remain than the key has, so the comparison is skipped and
        // the rest is copied as it is.
        bool match = i + key.size() <= sql.size();
        for (size_t k = 0; match && k < key.size(); ++k)
            match = std::tolower(static_cast<unsigned char>(sql[i + k])) == key[k];
        if (match) {
            out += "CFCount";
            i += key.size();
        } else {
            out += sql[i++];
        }
    }
    return out;
}

}  // namespace

std::string TYSCFInvalidQueryAtom::BuildSQL() {
    std::string code = OrgCodeOf(UIContext(), OrgID());
    if (code.empty()) code = "aa";
    code = SqlQuoted(code);
    // One template serves both tables. For an adjustment TZCount takes the place of YSPCID and the
    // column is renamed afterwards, so adjustment 2 filters with cf.CFCount = 2 in both halves.
    if (Data.YSPCName != "二下" || Data.TZCount <= 0) {
        const std::string t = "ys_yscfdetail";
        return platform::Format(kCFInvalidSql, {t, Data.YSYear, Data.YSPCID, code, t, Data.YSYear, Data.YSPCID, code});
    }
    const std::string t = "ys_ystzdetail";
    return ReplaceBatchColumn(
        platform::Format(kCFInvalidSql, {t, Data.YSYear, Data.TZCount, code, t, Data.YSYear, Data.TZCount, code}));
}

void TYSCFInvalidMXQueryAtom::Assign(const platform::TQELBase& source) {
    TYSCFInvalidQueryAtom::Assign(source);
    if (auto* s = dynamic_cast<const TYSCFInvalidMXQueryAtom*>(&source)) {
        KMID = s->KMID;
        ZJXZID = s->ZJXZID;
        OrgRowID = s->OrgRowID;
    }
}

std::string TYSCFInvalidMXQueryAtom::BuildSQL() {
    // The code belongs to the chosen row's unit, not to OrgID(), because the where clause also
    // takes in the units one code step below that row.
    std::string code = OrgCodeOf(UIContext(), OrgRowID);
    if (code.empty()) code = "aa";
    code = SqlQuoted(code);
    const bool adjustment = Data.YSPCName == "二下" && Data.TZCount > 0;
    const std::string where =
        adjustment ? platform::Format(kCFInvMX_W2, {Data.YSYear, Data.TZCount, OrgRowID, code, KMID, ZJXZID})
                   : platform::Format(kCFInvMX_W1, {Data.YSYear, Data.YSPCID, OrgRowID, code, KMID, ZJXZID});
    // kCFInvMX_S ends with a blank, which keeps its last word apart from "Where".
    return platform::Format(kCFInvMX_S, {std::string(adjustment ? "ys_ystzdetail" : "ys_yscfdetail")}) + where +
           " Order by org.stdcode ";
}

K8_REGISTER_CLASSES(TYSCFMXQueryAtom, TYSYEQueryAtom, TYSCFInvalidQueryAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYSPCData, TYSCFMXData);

}  // namespace treasury_client
