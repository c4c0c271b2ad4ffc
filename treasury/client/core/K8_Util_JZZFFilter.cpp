/*
 * Holds the filters of the treasury screens: atoms that carry values between screens, conditions
 * that build SQL for query lists, and the project synchronisation. Each Assign tests the source's
 * type first and leaves its own fields alone when the type differs. The two query filters take the
 * unit from their own field and the year from the login date, then return the finished statement
 * as text. Synchronisation needs a context set beforehand, through which it runs its SQL block and
 * then resets the base data.
 */
#include "K8_Util_JZZFFilter.h"

#include "K8_TBLB_JZZF.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

const TZJXZFilter ZJXZFilter{};

void TJZZFBaseFilter::Assign(const platform::TQELBase& source) {
    platform::TQELFilterAtom::Assign(source);
    if (auto* other = dynamic_cast<const TJZZFBaseFilter*>(&source)) {
        // Both filters refer to the same context afterwards.
        context_ = other->context_;
        ZJXZDM = other->ZJXZDM;
    }
}

int64_t SBSJDFactor(TSBSJDType type) {
    // Ten to the power of the type's numeric value: 0 gives 1, 2 gives 100. Reordering the enum
    // would change the factors.
    int64_t f = 1;
    for (int i = 0; i < static_cast<int>(type); ++i) f *= 10;
    return f;
}

void TYKJHFilter::Assign(const platform::TQELBase& source) {
    TJZZFBaseFilter::Assign(source);
    if (auto* other = dynamic_cast<const TYKJHFilter*>(&source)) Data = other->Data;
}

void TYKJHAuditFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TYKJHAuditFilter*>(&source);
    if (!s) return;
    JEDWMC = s->JEDWMC;
    UIContext = s->UIContext;
    YFList = s->YFList;
    YKJHJob = s->YKJHJob;
}

void THZJHBackFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const THZJHBackFilter*>(&source);
    if (!s) return;
    BackType = s->BackType;
    BHYY = s->BHYY;
    BHType = s->BHType;
    JHZYBH = s->JHZYBH;
    IsBrowse = s->IsBrowse;
}

void TYKJHWSBFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TYKJHWSBFilter*>(&source);
    if (!s) return;
    JHXZDM = s->JHXZDM;
    JHLXDM = s->JHLXDM;
    ZJXZDM = s->ZJXZDM;
}

void TCZDZWSBFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TCZDZWSBFilter*>(&source);
    if (!s) return;
    DWBH = s->DWBH;
    ND = s->ND;
    YF = s->YF;
}

// ---- query conditions

namespace {
// The login year as a quoted SQL text.
std::string QuotedLoginYear(const platform::TAbsFixFilterBase& filter) {
    return platform::QuotedStr(std::to_string(filter.UIContext().GetCurrYearByLoginDate()));
}
}  // namespace

TYKJHLJFilter::TYKJHLJFilter() {
    SetCaption("累计额度查询表");
    Base.Grouped = true;
}

void TYKJHLJFilter::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    if (auto* s = dynamic_cast<const TYKJHLJFilter*>(&source)) DWBM = s->DWBM;
}

void TYKJHLJFilter::SaveOrLoad(platform::TQELArchive& archive) {
    // One sequence serves saving and loading, so the base part must stay first and the field order
    // must not change, or archives already saved no longer match.
    TAbsFixFilterBase::SaveOrLoad(archive);
    archive(DWBM);
}

std::string TYKJHLJFilter::BuildSQL() {
    // Trimming serves this test only; the condition below uses DWBM as entered.
    if (platform::Trim(DWBM).empty()) platform::RaiseMsgToUI("查询错误，单位代码(DWDM)不能为空。");
    // Payment method '10' is the direct part, '20' the authorized part; the
    // totals are the two parts together.
    auto part = [](const char* field, const char* code) {
        // For SBJE and '10' this gives sum(case when V.ZFFSBM = '10' then nvl(V.SBJE,0) else 0
        // end). The nvl and the else branch make a group without such rows yield 0; a null would
        // turn the totals and balances built from it into null.
        return std::string("sum(case when V.ZFFSBM = '") + code + "' then nvl(V." + field + ",0) else 0 end)";
    };
    // The outer brackets matter where one total is subtracted from another: without them the '20'
    // part of SBJE would be added instead of subtracted.
    auto both = [&](const char* field) { return "(" + part(field, "10") + " + " + part(field, "20") + ")"; };
    std::string sql = "Select V.DWBM, V.DWMC, V.KMBM, V.KMMC, V.XMMC, V.ZCLXMC,\n";
    // Each field yields three columns, for example SNJYHJ for the total, SNJYZJ for '10' and
    // SNJYSQ for '20'.
    for (const char* f : {"SNJY", "BNYS", "SBJE"}) {
        const std::string n(f);
        sql += "       " + both(f) + " as " + n + "HJ,\n";
        sql += "       " + part(f, "10") + " as " + n + "ZJ,\n";
        sql += "       " + part(f, "20") + " as " + n + "SQ,\n";
    }
    // The balances, BNYS less SBJE, repeat the full sums because a select list cannot refer to its
    // own column aliases.
    sql += "       " + both("BNYS") + " - " + both("SBJE") + " as SYEDHJ,\n";
    sql += "       " + part("BNYS", "10") + " - " + part("SBJE", "10") + " as SYEDZJ,\n";
    sql += "       " + part("BNYS", "20") + " - " + part("SBJE", "20") + " as SYEDSQ\n";
    sql += "From JZZF_YKJHLJView V\n";
    sql += "Where V.DWBM = " + platform::QuotedStr(DWBM) + " and V.ND = " + QuotedLoginYear(*this) + "\n";
    // Must name each plain column of the select list; a column added there without a sum has to be
    // added here too.
    sql += "Group by V.DWBM, V.DWMC, V.KMBM, V.KMMC, V.XMMC, V.ZCLXMC";
    return sql;
}

TYKJHPFFilter::TYKJHPFFilter() { SetCaption("用款计划批复查询"); }

void TYKJHPFFilter::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    if (auto* s = dynamic_cast<const TYKJHPFFilter*>(&source)) DWBH = s->DWBH;
}

void TYKJHPFFilter::SaveOrLoad(platform::TQELArchive& archive) {
    TAbsFixFilterBase::SaveOrLoad(archive);
    archive(DWBH);
}

// The left joins keep a plan whose JHLX_DM or SBLX_DM has no entry in its code table; the name is
// then null.
std::string TYKJHPFFilter::BuildSQL() {
    // DWBH is already an SQL literal (the platform's GUID conversion).
    return "Select JHMC,SBSJ,JHLX.StdName as JHLXName,SBLX.StdName as SBLXName,JHDH\n"
           "From JZZF_YKJHZY JHZY\n"
           "  left join JC_JHLX JHLX on JHLX.StdCode = JHZY.JHLX_DM\n"
           "  left join JC_SBLX SBLX on SBLX.StdCode = JHZY.SBLX_DM\n"
           "Where JHZY.JHZT_DM = '05' and JHZY.HZJH_BZ = 'Y' and JHZY.JHWZ_DM = '05'\n"
           "  and JHZY.DWBH = " + DWBH + " and JHZY.Nd = " + QuotedLoginYear(*this);
}

K8_REGISTER_CLASSES(TYKJHLJFilter, TYKJHPFFilter);

bool TZJXZFilter::DoFilterZJXZ(const platform::TQELCacheItem& item) const {
    const int pos = item.IndexOfColumnID(6);
    // A missing column and a null value both count as no match.
    if (pos < 0 || item.IsNull(pos)) return false;
    const std::string code = item.GetValue(pos).AsString();
    return code == "11" || code == "12";
}

// Runs as one block. The delete removes the current year's rows without an organisation whose mcid
// is null or no longer in jc_hzmc; the insert then adds each jc_hzmc row not yet linked. Adding
// rownum keeps the new numbers distinct within one insert: with a largest rwid of 500 the new rows
// get 502, 503 and so on. The inner "mcid is not null" is essential, since a single null in a "not
// in" list would let no row through.
const char* TSyncAbsXMFilter::SynchronizeSql() {
    // The current budget year is ysnd of the first row of jc_dqyspc. The
    // largest project code counts six-digit codes only (texts of six digits
    // compare as their numbers).
    return "begin\n"
           "  delete from jc_ysxm\n"
           "   where nd = (select ysnd from jc_dqyspc where rownum = 1)\n"
           "     and (orgid is null or orgid = 0)\n"
           "     and (mcid is null or mcid not in (select rwid from jc_hzmc));\n"
           "  insert into jc_ysxm (rwid, stdname, stdcode, orgid, kmid, hzbsid, mcid, nd, ztyear, rwvrsn)\n"
           "  select (select nvl(max(rwid), 0) from jc_ysxm) + 1 + t.rn,\n"
           "         t.stdname,\n"
           "         to_char((select nvl(max(stdcode), 140000) from jc_ysxm\n"
           "                   where length(stdcode) = 6 and stdcode between '000000' and '999999'\n"
           "                     and upper(stdcode) = lower(stdcode)) + 1 + t.rn),\n"
           "         0, t.kmid, t.hzbsid, t.rwid,\n"
           "         (select ysnd from jc_dqyspc where rownum = 1),\n"
           "         2008,\n"
           "         (select nvl(max(rwvrsn), 0) from jc_ysxm) + t.rn\n"
           "    from (select mc.rwid, mc.stdname, mc.hzbsid, bs.kmid, rownum rn\n"
           "            from jc_hzmc mc left join jc_hzbs bs on bs.rwid = mc.hzbsid\n"
           "           where mc.rwid not in (select mcid from jc_ysxm\n"
           "                                  where nd = (select ysnd from jc_dqyspc where rownum = 1)\n"
           "                                    and (orgid is null or orgid = 0) and mcid is not null)) t;\n"
           "end;";
}

void TSyncAbsXMFilter::Synchronize() {
    if (!context_) platform::RaiseMsgToUI("未设置业务环境，无法同步预算项目。");
    context_->ExecuteSQL(SynchronizeSql());
    // Must follow the SQL, so that the reset happens once the changed rows exist; if the SQL
    // throws, it is not reached.
    context_->ResetBaseData(treasury_jobs::tbl_JC_YSXM);
}

}  // namespace treasury_client
