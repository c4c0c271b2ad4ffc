/*
 * Holds the column layouts of the budget report tables and turns a chosen one into columns of a
 * query definition. Small builders expand short "a|b|c" paths into descriptors, from which the
 * report and approval layouts are built once per process and kept in two maps by mark. The balance
 * layout is rebuilt at each request because its headings contain the year. FindSBBColumnSet picks
 * the layout; DefineSBBColumns applies it and SBBColumnSetText prints it. Captions and generated
 * field names live in static stores that are filled only during the one-time build.
 */
#include "K8_YS_SBBColumns.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/analysis/querydef.h"

namespace treasury_client {

using platform::qctAmount;
using platform::qctInteger;
using platform::qctString;

namespace {

constexpr int S = qctString, A = qctAmount, I = qctInteger;

// Splits at each bar and keeps empty parts: "a|b" gives two parts, "a|" gives "a" and an empty
// one. Even an empty path gives one part, so callers may use back() without a check.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = path.find('|', start);
        out.push_back(path.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// A column: path "top|...|own caption" (one part: no header levels), flags
// "h" hidden, "s" summed.
TSBBColumnDesc C(const char* field, const char* path, int type, const char* flags = "") {
    // "上年结转|小计" gives the caption "小计" and the levels "上年结转", "小计"; the last level repeats the
    // caption. "合计" gives a caption and no levels.
    TSBBColumnDesc d{field, "", {}, type};
    std::vector<std::string> parts = Split(path);
    static std::vector<std::unique_ptr<std::string>> captions;  // the captions outlive every set
    // Each string sits in its own heap object, so growth of the vector moves only the pointers and
    // c_str() stays valid. Strings stored directly could move their text along. The caption must
    // be copied before parts is moved into Levels below. The vector has no lock, so C may be
    // called only from the one-time build in Sets.
    captions.push_back(std::make_unique<std::string>(parts.back()));
    d.Caption = captions.back()->c_str();
    if (parts.size() > 1) d.Levels = std::move(parts);
    // Flags are single letters in any order and can be combined; a letter not tested here has no
    // effect.
    for (const char* f = flags; *f; ++f) {
        if (*f == 'h') d.Hidden = true;
        if (*f == 's') d.Summed = true;
    }
    return d;
}

// KMName comes fourth here, the hidden RWID included, so sets built on this lead report label
// position 4.
std::vector<TSBBColumnDesc> LeadA() {
    return {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("OrgCode", "单位代码", S),
            C("KMName", "单位名称（科目）", S)};
}
TSBBColumnDesc Tail() { return C("ChuTiFlag", "ChuTiFlag", S, "h"); }

// lead A + own + tail, label KMName
TSBBColumnSet WithLeadA(const char* method, std::vector<TSBBColumnDesc> own) {
    // The final order is lead, own columns, tail. The label name must match the Field of a column
    // in the set, or DefineSBBColumns finds no label.
    TSBBColumnSet set{method, LeadA(), "KMName"};
    for (auto& c : own) set.Columns.push_back(std::move(c));
    set.Columns.push_back(Tail());
    return set;
}
// own + tail with the given label
TSBBColumnSet Own(const char* method, std::vector<TSBBColumnDesc> own, const char* label) {
    // For sets whose leading columns differ from LeadA in fields or captions, so the caller lists
    // them in full. A null label means that the set has no label column.
    TSBBColumnSet set{method, std::move(own), label};
    set.Columns.push_back(Tail());
    return set;
}

// The key is the mark by which callers ask for a table. ApprovalSets copies many of these entries,
// so a change here usually reaches the approval view as well.
std::map<int, TSBBColumnSet> ReportSets() {
    std::map<int, TSBBColumnSet> m;
    // Built directly because neither LeadA nor the hidden ChuTiFlag tail belongs to this two-sided
    // table of income and expenditure.
    m[0] = TSBBColumnSet{"DefineSZYSZBCol",
                         {C("RWID", "RWID", S, "h"), C("SRKMName", "收    入|项    目", S),
                          C("SRJE", "收    入|预 算 数", A), C("ZCKMName", "支    出|项    目", S),
                          C("ZCJE", "支    出|预 算 数", A)},
                         nullptr};
    // The "s" flag is set column by column, not per heading: the columns under "上年结转" have it,
    // those under "事业收入" do not.
    m[1] = WithLeadA("DefineSRYSBCol",
                     {C("HJ", "合计", A), C("SNXJ", "上年结转|小计", A, "s"), C("SNCZ", "上年结转|财政拨款结余资金", A, "s"),
                      C("SNYSW", "上年结转|预算外资金", A, "s"), C("SNQT", "上年结转|其他资金", A, "s"),
                      C("CZBK", "财政拨款收入", A), C("YSWZJ", "行政单位预算外资金收入", A), C("SJBZ", "上级补助收入", A),
                      C("sysr_je", "事业收入|金额", A), C("sysr_qz", "事业收入|其中:预算外资金", A),
                      C("syjy", "事业单位经营收入", A), C("fssj", "附属单位上缴收入", A), C("qtsr", "其他收入", A),
                      C("symb", "用事业基金弥补收支差额", A)});
    m[2] = WithLeadA("DefineZCYSBCol",
                     {C("HJ", "合计", A), C("JBZC", "基本支出", A), C("XMZC", "项目支出", A), C("SJSJZC", "上缴上级支出", A),
                      C("SYDWJYZC", "事业单位经营支出", A), C("DFSDWBZZC", "对附属单位补助支出", A)});
    m[3] = WithLeadA("DefineZBZCYSBCol",
                     {C("LYHJ", "合计", A), C("LYCZ", "财政拨款", A), C("LYYSW", "预算外资金", A),
                      C("LYQT_JE", "其他资金|金额", A, "s"), C("LYQT_CZJY", "其他资金|其中：以前年度财政拨款结余资金", A, "s")});
    // Apart from the total ZCHJ, the own columns fall under two headings and are flagged as
    // summed.
    m[4] = WithLeadA("DefineJBZCRYJFYSBCol",
                     {C("ZCHJ", "合计", A), C("GZFL_XJ", "工资福利|小计", A, "s"), C("GZFL_JBGZ", "工资福利|基本工资", A, "s"),
                      C("GZFL_JTJJ", "工资福利|津(补)贴奖金", A, "s"), C("GZFL_SHBZJF", "工资福利|社会保障缴费", A, "s"),
                      C("GZFL_HSBZ", "工资福利|伙食及补助费", A, "s"), C("GZFL_QT", "工资福利|其他", A, "s"),
                      C("BZ_XJ", "对个人和家庭的补助支出|小计", A, "s"),
                      C("BZ_TXTZ", "对个人和家庭的补助支出|离退休及退职（役）费", A, "s"),
                      C("BZ_FXJJ", "对个人和家庭的补助支出|抚恤及救济费", A, "s"),
                      C("BZ_YLF", "对个人和家庭的补助支出|医疗费", A, "s"), C("BZ_ZXJ", "对个人和家庭的补助支出|助学金", A, "s"),
                      C("BZ_GJJ", "对个人和家庭的补助支出|住房公积金", A, "s"),
                      C("BZ_TZBT", "对个人和家庭的补助支出|提租补贴", A, "s"),
                      C("BZ_GFBT", "对个人和家庭的补助支出|购房补贴", A, "s"), C("BZ_QT", "对个人和家庭的补助支出|其他", A, "s")});
    m[5] = WithLeadA("DefineJBZCRCGYJFYSBCol",
                     {C("ZCHJ", "合计", A), C("BGYSF", "办公及印刷费", A), C("SDF", "水电费", A), C("YDF", "邮电费", A),
                      C("QNF", "取暖费", A), C("WYGLF", "物业管理费", A), C("JTF", "交通费", A), C("CLF", "差旅费", A),
                      C("WXF", "维修费", A), C("HYF", "会议费", A), C("PXF", "培训费", A), C("FLF", "福利费", A),
                      C("ZYCLF", "专用材料费", A), C("BGGZF", "办公设备购置费", A), C("ZYGZF", "专用设备购置费", A),
                      C("JTGZF", "交通工具购置费", A), C("QTFY", "其他费用", A)});
    // This lead has no OrgCode, so KMName is third and the label position is 3. Paths with three
    // parts, such as "总支出|其中：财政拨款|小计", give two heading rows above the column's own caption.
    m[6] = Own("DefineXMZCYSBCol",
               {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "单位名称（项目）", S),
                C("XMCode", "项目代码", S), C("PXH", "项目排序号", I), C("StartYear", "起始年", I), C("EndYear", "终止年", I),
                C("OrgName", "项目单位", S), C("IsCG", "是否政府采购", I), C("CGJE", "政府采购金额", A),
                C("ZZC_HJ", "总支出|合计", A, "s"), C("ZZC_CZXJ", "总支出|其中：财政拨款|小计", A, "s"),
                C("ZZC_CZJS", "总支出|其中：财政拨款|建设性资金", A, "s"),
                C("ZZC_CZZX", "总支出|其中：财政拨款|财政专项资金", A, "s"), C("BN_HJ", "本年安排支出|合计", A, "s"),
                C("BN_CZXJ", "本年安排支出|财政拨款|小计", A, "s"), C("BN_CZJS", "本年安排支出|财政拨款|建设性资金", A, "s"),
                C("BN_CZZX", "本年安排支出|财政拨款|财政专项资金", A, "s"), C("BN_YSW", "本年安排支出|预算外资金", A, "s"),
                C("BN_QTJE", "本年安排支出|其他资金|金额", A, "s"),
                C("BN_QTZX", "本年安排支出|其他资金|其中：使用以前年度财政拨款专项结余资金", A, "s"),
                C("BN_QTJJY", "本年安排支出|其他资金|其中：使用以前年度财政拨款净结余资金", A, "s")},
               "KMName");
    m[7] = WithLeadA("DefineCZBKZCYSBCol",
                     {C("HJ", "合计", A), C("JBZC_XJ", "基本支出|小计", A, "s"), C("JBZC_RYJF", "基本支出|人员经费", A, "s"),
                      C("JBZC_RCGYJF", "基本支出|日常公用经费", A, "s"), C("XMZC_XJ", "项目支出|小计", A, "s"),
                      C("XMZC_GWYXM", "项目支出|国务院已研究确定项目", A, "s"),
                      C("XMZC_JCXXM", "项目支出|经常性专项业务费项目", A, "s"),
                      C("XMZC_KNXM", "项目支出|跨年度支出项目", A, "s"), C("XMZC_QTXM", "项目支出|其他项目", A, "s")});
    // The lead has the same fields as LeadA, but KMName carries another caption, so the columns
    // are written out. The label position is still 4.
    m[8] = Own("DefineZFXJJSRYSBCol",
               {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("OrgCode", "单位代码", S),
                C("KMName", "科目名称（项目）", S), C("HJ", "合计", A), C("SNJZ", "上年结转", A), C("BNYS", "本年预算", A)},
               "KMName");
    m[9] = Own("DefineZFXJJZCYSBCol",
               {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("OrgCode", "单位代码", S),
                C("KMName", "科目名称（项目）", S), C("HJ", "合计", A), C("JBZC_XJ", "基本支出|小计", A, "s"),
                C("JBZC_RY", "基本支出|人员经费", A, "s"), C("JBZC_GY", "基本支出|日常公用经费", A, "s"),
                C("XMZC", "项目支出", A)},
               "KMName");
    m[10] = Own("DefineYSNXZSYXSFYSBCol",
                {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "科目名称", S),
                 C("OrgName", "执收单位", S), C("BNYS", "本年预算", A)},
                "KMName");
    m[11] = Own("DefineYSWZJSRYSBCol",
                {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "科目名称", S),
                 C("OrgName", "执收单位", S), C("HJ", "合计", A), C("SNJZ", "上年结转", A), C("BNYS", "本年预算", A)},
                "KMName");
    m[12] = WithLeadA("DefineYSWZJZCYSBCol",
                      {C("HJ", "合计", A), C("JBZC_XJ", "基本支出|小计", A, "s"), C("JBZC_RYJF", "基本支出|人员经费", A, "s"),
                       C("JBZC_RCGYJF", "基本支出|日常公用经费", A, "s"), C("XMZC", "项目支出", A)});
    m[13] = Own("DefineZFCGYSBCol",
                {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "科目名称（品目）", S),
                 C("OrgName", "项目单位", S), C("JLDW", "计量单位", S), C("CGSL", "采购数量", I),
                 C("BNYS_XJ", "本年预算|小计", A, "s"), C("BNYS_CZ", "本年预算|财政拨款", A, "s"),
                 C("BNYS_YSW", "本年预算|预算外资金", A, "s"), C("BNYS_QT", "本年预算|其他资金", A, "s"),
                 C("SYSJ", "投入使用或开工时间", S)},
                "KMName");
    // Head counts use the integer type, unlike the amounts in most other sets.
    m[14] = WithLeadA("DefineDWRYQKJBSZBCol",
                      {C("ZZRY_BZ", "在职人员|编制数", I, "s"), C("ZZRY_SY", "在职人员|编制内实有", I, "s"),
                       C("ZZRY_QT", "在职人员|其他", I, "s"), C("LZRY", "离休人员实有数", I),
                       C("TXRY", "退休（职）人员实有数", I), C("XSRY", "学生人员实有数", I), C("QTRY", "其他人员|工人", I, "s"),
                       C("QTRY_CQ", "其他人员|长期聘用人员", I, "s"), C("QTRY_LS", "其他人员|临时工", I, "s"),
                       C("QTRY_YS", "其他人员|遗属人员", I, "s")});
    // Several BN_ fields also occur in set 6, where they are flagged as summed; here they are not.
    // Flags belong to the set, not to the field name.
    m[15] = Own("DefineSYYQNDCZBKCol",
                {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "科目名称（项目）", S),
                 C("XMCode", "项目代码", S), C("OrgName", "项目单位", S), C("BN_HJ", "本年安排支出|合计", A),
                 C("BN_CZXJ", "本年安排支出|财政拨款", A), C("BN_YSW", "本年安排支出|预算外资金", A),
                 C("BN_QTJE", "本年安排支出|其他资金|金额", A),
                 C("BN_QTJJY", "本年安排支出|其他资金|其中：使用以前年度财政拨款净结余资金", A),
                 C("QKMCode", "净结余资金来源及科目调整情况|调整前科目编码", S),
                 C("QKMName", "净结余资金来源及科目调整情况|科目名称", S), C("XJ", "净结余资金来源及科目调整情况|小计", A),
                 C("GGQJY", "净结余资金来源及科目调整情况|使用国库集中支付改革前结余", A),
                 C("GGHZJJY", "净结余资金来源及科目调整情况|使用国库集中支付改革后结余|直接支付结余", A),
                 C("GGHSQJY", "净结余资金来源及科目调整情况|使用国库集中支付改革后结余|授权支付结余", A),
                 C("BZ", "备注", S)},
                "KMName");
    // The years in these captions are fixed text. The set is built once and the year argument of
    // FindSBBColumnSet does not reach it. The first column is visible, as there is no RWID before
    // it.
    m[16] = Own("DefineZYXZSYDWZFCol",
                {C("XMMC", "项目", S), C("ZCZE", "支出总额", A), C("SNJY_XJ", "2007年年末结余|小计", A, "s"),
                 C("SNJY_QZ", "2007年年末结余|其中：安排本年支出", A, "s"),
                 C("SNSR_XJ", "2007年末售房收入结余|售房收入小计", A, "s"),
                 C("SNSR_QZ", "2007年末售房收入结余|其中：安排本年支出", A, "s"), C("YSW_ZC", "用预算外资金安排本年支出", A),
                 C("QT_ZC", "用其他资金安排本年支出", A), C("CZBK_ZC", "申请用财政拨款安排本年支出", A),
                 C("RY_BZN", "单位基本情况|在职职工人数（人）|编制内", I, "s"),
                 C("RY_QT", "单位基本情况|在职职工人数（人）|其他", I, "s"),
                 C("RY_TX", "单位基本情况|离退休职工人数（人）", I, "s"),
                 C("GZJBT", "单位基本情况|2007年职工基本工资及津（补）贴总额", A, "s"),
                 C("QNJY", "单位基本情况|2006年年末结余", A, "s")},
                nullptr);
    // ZCZE is a string here but an amount in set 16, so a field's type has to be read from its own
    // set.
    m[17] = Own("DefineZCCLQKCOl",
                {C("XMMC", "项目", S), C("ZCZE", "是否中央部门行政机关本级", S),
                 C("CLNum", "截止2008年6月1日资产存量情况|数量", I), C("BZNum", "截止2008年6月1日资产存量情况|编制数", I),
                 C("Remarks", "备注", S)},
                nullptr);
    // Three fixed columns, six for each of the four groups, the remarks and the tail make 29
    // columns.
    std::vector<TSBBColumnDesc> m18{C("XMMC", "项目", S), C("DWDM", "单位代码", S), C("ISBJ", "是否中央部门行政机关本级", S)};
    const struct {
        const char* prefix;
        const char* group;
        const char* count;
    } groups[] = {{"CL", "车辆购置", "数量（辆/台）"},
                  {"FW", "房屋构建", "数量（平方米）"},
                  {"TD", "土地购置", "数量（平方米）"},
                  {"SB", "单价200万(含)以上设备购置", "数量（台/套）"}};
    // Field names are put together at run time, while C takes them as bare pointers. A temporary's
    // text would end with its statement, so keep stores each string for the life of the process.
    // As in C, separate heap objects keep the pointers valid while the vector grows.
    static std::vector<std::unique_ptr<std::string>> names;
    auto keep = [](std::string s) {
        names.push_back(std::make_unique<std::string>(std::move(s)));
        return names.back()->c_str();
    };
    // For the prefix "CL" this gives CL_SL for the quantity and five amounts from CL_ZJ_HJ to
    // CL_ZJ_QT_QZ. The deepest path, "申请新增资产情况|车辆购置|资金来源|其他资金|金额", has five levels.
    for (const auto& g : groups) {
        const std::string p = g.prefix, top = std::string("申请新增资产情况|") + g.group;
        m18.push_back(C(keep(p + "_SL"), keep(top + "|" + g.count), I));
        const std::string src = top + "|资金来源";
        m18.push_back(C(keep(p + "_ZJ_HJ"), keep(src + "|合计"), A));
        m18.push_back(C(keep(p + "_ZJ_CZ"), keep(src + "|财政拨款"), A));
        m18.push_back(C(keep(p + "_ZJ_YSW"), keep(src + "|预算外资金"), A));
        m18.push_back(C(keep(p + "_ZJ_QT_JE"), keep(src + "|其他资金|金额"), A));
        m18.push_back(C(keep(p + "_ZJ_QT_QZ"), keep(src + "|其他资金|其中：财政拨款结余金额"), A));
    }
    m18.push_back(C("Remarks", "备注", S));
    m[18] = Own("DefineDWXZZCPZBCOl", std::move(m18), nullptr);
    return m;
}

std::map<int, TSBBColumnSet> ApprovalSets(const std::map<int, TSBBColumnSet>& report) {
    std::map<int, TSBBColumnSet> m;
    // These marks share the report layout. The call to at() throws if a mark is not in the report
    // map, so a mark added here must exist there first. Marks 4, 5 and 14 get no entry, and a
    // lookup of them in the approval view gives null.
    for (int mark : {0, 2, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18}) m[mark] = report.at(mark);
    // The carry-over from last year is one plain column here instead of a heading with four
    // columns; it keeps the field SNXJ and its summed flag.
    m[1] = WithLeadA("DefineSRYSBCol",
                     {C("HJ", "合计", A), C("SNXJ", "上年结转", A, "s"), C("CZBK", "财政拨款收入", A),
                      C("YSWZJ", "行政单位预算外资金收入", A), C("SJBZ", "上级补助收入", A), C("sysr_je", "事业收入|金额", A),
                      C("sysr_qz", "事业收入|其中:预算外资金", A), C("syjy", "事业单位经营收入", A),
                      C("fssj", "附属单位上缴收入", A), C("qtsr", "其他收入", A), C("symb", "用事业基金弥补收支差额", A)});
    // The fields differ from those of report set 3, not just the captions, so the data behind the
    // approval view must supply XJ, RYJF and GYJF.
    m[3] = WithLeadA("DefineZBZCYSBCol", {C("XJ", "财政拨款|小计", A), C("RYJF", "财政拨款|人员经费", A),
                                          C("GYJF", "财政拨款|公用经费", A)});
    // Compared with report set 6, the sort number, the start and end years and the whole "总支出"
    // group are left out. KMName stays third.
    m[6] = Own("DefineXMZCYSBCol",
               {C("RWID", "RWID", S, "h"), C("KMCode", "科目编码", S), C("KMName", "单位名称（项目）", S),
                C("XMCode", "项目代码", S), C("OrgName", "项目单位", S), C("IsCG", "是否政府采购", I),
                C("CGJE", "政府采购金额", A), C("BN_HJ", "本年安排支出|合计", A, "s"),
                C("BN_CZXJ", "本年安排支出|财政拨款|小计", A, "s"), C("BN_CZJS", "本年安排支出|财政拨款|建设性资金", A, "s"),
                C("BN_CZZX", "本年安排支出|财政拨款|财政专项资金", A, "s"), C("BN_YSW", "本年安排支出|预算外资金", A, "s"),
                C("BN_QTJE", "本年安排支出|其他资金|金额", A, "s"),
                C("BN_QTZX", "本年安排支出|其他资金|其中：使用以前年度财政拨款专项结余资金", A, "s"),
                C("BN_QTJJY", "本年安排支出|其他资金|其中：使用以前年度财政拨款净结余资金", A, "s")},
               "KMName");
    // Of the report layout only five own columns remain, and ZCZE is captioned "合计" instead of
    // "支出总额".
    m[16] = Own("DefineZYXZSYDWZFCol",
                {C("XMMC", "项目", S), C("ZCZE", "合计", A), C("CZBK_ZC", "用财政拨款安排本年支出", A),
                 C("SNJY_QZ", "动用以前年度结余", A, "s"), C("SNSR_QZ", "动用售房收入结余", A, "s")},
                nullptr);
    return m;
}

// For 2008 the headings become "2008年度" and "截止2008年底累计结余数". Descriptors are written out instead
// of going through C, so repeated calls add nothing to the static caption store. The year appears
// only in the levels, while the captions are literals. Caption and last level are entered
// separately and may differ, as for BNYS. Method has the same text as in set 18, so it does not
// identify a layout.
TSBBColumnSet BalanceSet(int year) {
    const std::string y = std::to_string(year) + "年度";
    const std::string till = "截止" + std::to_string(year) + "年底累计结余数";
    auto L = [](std::initializer_list<std::string> l) { return std::vector<std::string>(l); };
    return TSBBColumnSet{
        "DefineDWXZZCPZBCOl",
        {{"KMCode", "科目编码", {}, S},
         {"KMName", "科目名称", {}, S},
         {"XMDM", "项目代码", {}, S},
         {"XMDW", "项目单位", {}, S},
         {"PFNF", "预算批复年份", {}, S},
         {"JZSNJY", "截止上年年底累计结余", {}, A},
         {"BNYS", "本年预算数", L({y, "预算数"}), A},
         {"SJZC_HJ", "总计", L({y, "当年实际支出数", "总计"}), A},
         {"SJZC_BNBK", "当年财政拨款支出数", L({y, "当年实际支出数", "当年财政拨款支出数"}), A},
         {"SJZC_YQZCHJ", "合计", L({y, "当年实际支出数", "使用以前年度结余", "合计"}), A},
         {"SJZC_YQZC", "基本支出结余", L({y, "当年实际支出数", "使用以前年度结余", "基本支出结余"}), A},
         {"XJ", "小计", L({y, "当年实际支出数", "使用以前年度结余", "项目支出结余", "小计"}), A},
         {"ZXJY", "专项结余", L({y, "当年实际支出数", "使用以前年度结余", "项目支出结余", "专项结余"}), A},
         {"JJY", "净结余", L({y, "当年实际支出数", "使用以前年度结余", "项目支出结余", "净结余"}), A},
         {"BNJY_JE", "金额", L({y, "当年结余数", "金额"}), A},
         {"BNJY_ZFK", "其中：暂付款", L({y, "当年结余数", "其中：暂付款"}), A},
         {"JZBNJY_JE", "金额", L({till, "金额"}), A},
         {"JZBNJY_ZFK", "其中：暂付款", L({till, "其中：暂付款"}), A},
         {"JYLX", "项目支出结余类型", L({till, "项目支出结余类型"}), S},
         {"ZJXZFlag", "是否建设性资金", {}, S},
         {"Remarks", "备注", {}, S},
         {"ChuTiFlag", "ChuTiFlag", {}, S, true}},
        nullptr};
}

const std::map<int, TSBBColumnSet>& Sets(TSBBViewKind kind) {
    static std::once_flag once;
    static std::map<int, TSBBColumnSet> report, approval;
    // The first caller builds both maps while other threads wait; afterwards they are only read.
    // The report map must come first because ApprovalSets copies from it. If building throws, the
    // next call tries again.
    std::call_once(once, [] {
        report = ReportSets();
        approval = ApprovalSets(report);
    });
    // Any kind other than Approval gets the report map; FindSBBColumnSet handles Balance before it
    // comes here.
    return kind == TSBBViewKind::Approval ? approval : report;
}

}  // namespace

// Returns null for a mark without a layout. For reports and approvals the pointer stays valid for
// the life of the process; for the balance kind, only until the next balance lookup on the same
// thread.
const TSBBColumnSet* FindSBBColumnSet(TSBBViewKind kind, int mark, int year) {
    if (kind == TSBBViewKind::Balance) {
        // Marks 0 and 1 share one balance layout; the mark has no influence on its columns.
        if (mark != 0 && mark != 1) return nullptr;
        // One instance per thread lets callers on different threads ask for different years
        // without overwriting each other. It is replaced on each call, so a caller needing two
        // years at once must copy the first.
        thread_local TSBBColumnSet balance;
        balance = BalanceSet(year);
        return &balance;
    }
    const auto& sets = Sets(kind);
    auto it = sets.find(mark);
    return it == sets.end() ? nullptr : &it->second;
}

// Adds the columns in layout order and returns the position of the label column, counted from 1
// with hidden columns included. The result is -1 both for an unknown mark, when nothing is added,
// and for a layout without a label. The position refers to the layout, so it matches the query's
// own numbering only if the query had no columns before.
int DefineSBBColumns(platform::TQELQueryDef& query, TSBBViewKind kind, int mark, int year) {
    const TSBBColumnSet* set = FindSBBColumnSet(kind, mark, year);
    if (!set) return -1;
    int label = -1;
    for (size_t i = 0; i < set->Columns.size(); ++i) {
        const TSBBColumnDesc& d = set->Columns[i];
        auto& col = query.CreateColumn(d.Caption, d.Field, d.Type);
        col.SetVisibled(!d.Hidden).SetGathered(d.Summed);
        // Columns without a heading have empty levels and keep just the caption given to
        // CreateColumn.
        if (!d.Levels.empty()) col.AddCptns(d.Levels);
        // The string_view makes this a comparison of text; two bare pointers would be compared by
        // address. The loop goes on after a match because the remaining columns must still be
        // created.
        if (set->LabelField && std::string_view(set->LabelField) == d.Field) label = int(i) + 1;
    }
    return label;
}

// Prints one line per column, such as "SNXJ | 小计 | 上年结转 / 小计 | amount summed", between the method
// name and a closing label line. The third part is blank for columns without heading levels.
std::string SBBColumnSetText(TSBBViewKind kind, int mark, int year) {
    const TSBBColumnSet* set = FindSBBColumnSet(kind, mark, year);
    if (!set) return "(none)\n";
    std::string out = std::string(set->Method) + "\n";
    for (const TSBBColumnDesc& d : set->Columns) {
        out += std::string(d.Field) + " | " + d.Caption + " | ";
        for (size_t i = 0; i < d.Levels.size(); ++i) out += (i ? " / " : "") + d.Levels[i];
        // A type other than string or amount is printed as integer, so a new column type needs its
        // own case here.
        out += " | " + std::string(d.Type == S ? "string" : d.Type == A ? "amount" : "integer");
        out += std::string(d.Hidden ? " hidden" : "") + (d.Summed ? " summed" : "") + "\n";
    }
    out += std::string("label: ") + (set->LabelField ? set->LabelField : "none") + "\n";
    return out;
}

// Covers 1 to 20 and returns an empty text outside that range. The empty first entry lets the
// position serve as index directly. 14 becomes "十" plus digits[4], that is "十四"; 20 is handled
// apart, since the same rule would give "十十".
std::string SBBChineseNumeral(int position) {
    static const char* const digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (position < 1 || position > 20) return {};
    if (position <= 10) return digits[position];
    if (position < 20) return std::string("十") + digits[position - 10];
    return "二十";
}

}  // namespace treasury_client
