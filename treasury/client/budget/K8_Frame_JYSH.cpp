/*
 * Runs six checks on one year's balance entries and lists the rows each one finds in a shared
 * grid, one tab per check. Opening the frame reads the year, which is put into every statement.
 * The check action requires imported data, enables the tabs and runs the first check; changing
 * tabs runs the others. Each check goes through Check, which either only tells whether rows exist,
 * to colour the tabs, or fills the grid too. No tab turns red until the check action has set
 * checkFlag_.
 */
#include "K8_Frame_JYSH.h"

#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;

namespace {

// The checks' statements; every %d is the balance year.
const char* const kJYLXSql =
    R"SQL( select org.stdcode as "单位代码",km.stdcode "科目编码",         xm.stdcode as "项目编码",xm.stdname as "项目名称",'请填写项目结余类型!' as "错误信息"  from jylr_zy zy inner join jylr02_xmzc xmzc on zy.rwid=xmzc.mstrid  left join sys_orgunit org on zy.orgid=org.rwid  left join jc_jyxm xm on xmzc.xmid=xm.rwid  left join jc_yskm km on xmzc.kmid=km.rwid  where zy.JYYear=%d and jylxid is null and org."LEVEL"<0  order by org.stdcode,km.stdcode,xm.stdname)SQL";
// Starts from the jc_hdxm rows of the year and left-joins the entered projects by year, project,
// unit and subject code. Keeping the rows where the joined year is null leaves those with no
// matching entry.
const char* const kJYXMSql =
    R"SQL(  select hdxm.xmcode,hdxm.kmcode,hdxm.orgcode,hdxm.xmname,'没有结余的项目,请删除!' as Remark   from   jc_hdxm hdxm left join  (select xmzc.jyyear,org.stdcode as orgcode,org.stdname as orgname,xm.stdcode as xmcode,xm.stdname as xmname,  km.stdcode as kmcode,km.stdname as kmname   from jylr_zy zy   inner join jylr02_xmzc xmzc on zy.rwid=xmzc.mstrid  left join jc_jyxm xm on xmzc.xmid=xm.rwid   left join sys_orgunit org on zy.orgid=org.rwid  left join jc_yskm km on xmzc.kmid=km.rwid  where zy.jyyear=%d )a   on a.jyyear=hdxm.nd and a.xmcode=hdxm.xmcode and a.orgcode=hdxm.orgcode and a.kmcode=hdxm.kmcode  left join sys_orgunit org on hdxm.orgcode=org.stdcode  where hdxm.nd=%d and a.jyyear is null  order by hdxm.xmcode,hdxm.kmcode,org.stdcode)SQL";
// Three parts, one per entry table, joined with union all, so each must return the same four
// columns; the third table has no subject or project and fills in empty text. A null amount alone
// doesn't list a row, because null < 0 isn't true.
const char* const kFSSql =
    R"SQL( select * from   (select org.stdcode as "单位代码",km.stdcode "科目编码",       jjfl.stdname as "项目编码",'存在负数,请核对该单位数据!' as "说明"   from jylr_zy zy inner join jylr01_jbzc jbzc on zy.rwid=jbzc.mstrid   left join sys_orgunit org on zy.orgid=org.rwid   left join jc_yskm km on jbzc.kmid=km.rwid   left join jc_zcjjfl jjfl on jbzc.zcjjflid=jjfl.rwid   where zy.jyyear=%d and org."LEVEL"<0 and         (jzsnjy <0 or bnys<0 or sjzc_hj<0 or sjzc_bnbk<0 or sjzc_yqzc<0 or bnjy_je<0 or bnjy_zfk<0 or jzbnjy_je<0 or jzbnjy_zfk<0)   union all   select org.stdcode as "单位代码",km.stdcode "科目编码",      xm.stdcode as "项目编码",'存在负数,请核对该单位数据!' as "说明"   from jylr_zy zy inner join jylr02_xmzc xmzc on zy.rwid=xmzc.mstrid   left join sys_orgunit org on zy.orgid=org.rwid   left join jc_jyxm xm on xmzc.xmid=xm.rwid  left join jc_yskm km on xmzc.kmid=km.rwid   where zy.jyyear=%d and org."LEVEL"<0 and         (jzsnjy<0 or bnys<0 or bnzc_hj<0 or sjzc_bnbk<0 or sjzc_yqzc<0 or sjzc_zxjy<0 or sjzc_jjy<0 or bnjy_je<0 or bnjy_zfk<0 or jzbnjy_je<0 or jzbnjy_zfk<0)   union all   select org.stdcode as "单位代码",'' as  "科目编码",       '' as "项目编码",'存在负数,请核对该单位数据!' as "说明"   from jylr_zy zy inner join jylr03_snzc snzc on zy.rwid=snzc.mstrid   left join sys_orgunit org on zy.orgid=org.rwid   where zy.jyyear=%d and org."LEVEL"<0 and (jzbnjy_zx<0 or jzbnjy_jjy<0)   )   order by "单位代码","科目编码","项目编码" )SQL";
// Lists units of the type '事业单位' that carry a nonzero jzsnjy. nvl makes a missing amount count as
// zero, so it isn't listed.
const char* const kJBZCSql =
    R"SQL( select xz.stdname,org.stdcode,km.stdcode,km.stdname,fl.stdcode,jzsnjy  from jylr_zy zy  left join jylr01_jbzc jbzc on zy.rwid=jbzc.mstrid  left join sys_orgunit org on zy.orgid=org.rwid  left join jc_yskm km on jbzc.kmid=km.rwid  left join jc_zcjjfl fl on jbzc.zcjjflid=fl.rwid  left join jc_industrytype xz on jbzc.dwxzid=xz.rwid  where org."LEVEL"<0 and xz.stdname = '事业单位' and nvl(jbzc.jzsnjy,0) <>0 and zy.jyyear=%d  order by xz.stdcode,org.stdcode,km.stdcode,km.stdname,fl.stdcode )SQL";
// Compares each entered bnys with the imported fzxjy of the same year, unit, subject and project.
// Missing figures count as 0 on both sides: an entry of 100 without an imported row is listed, an
// entry of 0 isn't.
const char* const kPFSSql =
    R"SQL( select a.xmcode,a.kmcode,a.orgcode,a.xmname,b.fzxjy,a.bnys,a.jyyear,a.jzsnjy,a.remark,a.shuoming   from (select xm.stdcode as xmcode,km.stdcode as kmcode,org.stdcode as orgcode,xm.stdname as xmname,  xmzc.bnys,zy.jyyear,xmzc.jzsnjy,xmzc.remark,'该批复项目的批复数和此次上报的预算数不一致!' as shuoming  from jylr_zy zy  inner join jylr02_xmzc xmzc on zy.rwid=xmzc.mstrid   left join jc_jyxm xm on xmzc.xmid=xm.rwid   left join jc_yskm km on xmzc.kmid=km.rwid  left join sys_orgunit org on zy.orgid=org.rwid  where org."LEVEL"<0 and zy.jyyear=%d) a   left join JY_YSHDData b on a.jyyear=b.jynd and a.orgcode=b.orgcode     and a.kmcode=b.kmcode and a.xmcode=b.xmcode where nvl(a.bnys,0)<>nvl(b.fzxjy,0) order by a.xmcode,a.kmcode,a.orgcode)SQL";
// The first part compares imported units with their summed entries: 500 imported against 480
// entered is listed, and so is any nonzero jzbnjy_jjy. The second adds units with entries but no
// imported row for the year, showing 0 as their imported figures. The year goes in at four places.
const char* const kJYZSSql =
    R"SQL( select * from  (  select a.ORGCode,b.jzbnjy_zx,a.JZSNJY, b.jzbnjy_jjy,0 as pfjjy  from JY_HDQC a left join  (select org.stdcode orgcode,nvl(sum(jzbnjy_zx),0)jzbnjy_zx,nvl(sum(jzbnjy_jjy),0)jzbnjy_jjy  from jylr_zy zy  inner join  jylr03_snzc snzc on zy.rwid=snzc.mstrid  left join sys_orgunit org on zy.orgid=org.rwid  where zy.jyyear=%d  group by org.stdcode)b  on a.orgcode=b.orgcode  where a.jynd=%d and (a.jzsnjy<>b.jzbnjy_zx or b.jzbnjy_jjy<>0)  union all  select org.stdcode,nvl(sum(jzbnjy_zx),0),0,nvl(sum(jzbnjy_jjy),0),0  from jylr_zy zy  inner join  jylr03_snzc snzc on zy.rwid=snzc.mstrid  left join sys_orgunit org on zy.orgid=org.rwid   where zy.jyyear=%d and abs(org."LEVEL")=2 and org.stdcode not in (select orgcode from JY_HDQC where jynd=%d)  group by org.stdcode  ) order by orgcode)SQL";

// The order must match the cases in RunCheck, which picks a check by tab index.
const char* const kTabCaptions[] = {"项目结余类型检查  ", "结余项目检查  ", "负数检查  ",
                                    "基本支出检查  ",     "批复数检查  ",   "项目结余总数检查  "};

// The statement with the year in every place.
std::string WithYear(const char* sql, int year) {
    std::string text = sql;
    // Works for any number of places, as the statements hold between one and four. For "jynd =%d "
    // and 2013 the match at 6 gives "jynd =2013 " and the search goes on from 7, inside the
    // digits, which can't match again. A literal %d, as in a LIKE pattern, would be replaced as
    // well.
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at))
        text.replace(at, 2, std::to_string(year)), at += 1;
    return text;
}

}  // namespace

TK8FrmJYSH::TK8FrmJYSH() {
    ToolBar1.SetAlign(alTop);
    ToolBar1.ShowCaptions = true;
    // The buttons take their order on the toolbar from this list.
    for (TAction* a : {&ImportAction, &ChecktAction, &Close}) {
        auto& b = ToolBar1.Create<TToolButton>("tb" + a->Name);
        b.SetAction(a);
    }
    ImportAction.OnExecute = [this](TComponent&) { ImportActionExecute(); };
    ChecktAction.OnExecute = [this](TComponent&) { ChecktActionExecute(); };
    Close.OnExecute = [this](TComponent&) { CloseExecute(); };
    TabSet1.SetAlign(alTop);
    for (const char* caption : kTabCaptions) TabSet1.AddTab(caption);
    TabSet1.OnChange = [this](TTabSet&, int newTab, bool&) { TabSet1Change(newTab); };
    K8GridView_JYSH.SetAlign(alClient);
    K8GridView_JYSH.ReadOnly = true;
}

void TK8FrmJYSH::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("结余审核");
    checkFlag_ = false;
    TabSet1.SetEnabled(false);
    // Must be read before TabSet1DrawTab below, whose statements all contain the year.
    currND_ = GetK8Context().OpenValue("select jynd from jc_dqyspc").AsInteger();
    PrepareGrid({{"单位代码", 80}, {"科目编码", 80}, {"项目编码", 80}, {"项目名称", 120}, {"错误信息", 180}});
    TabSet1DrawTab();
}

// One row for the year in any of the three imported tables is enough to go on; with none the tabs
// stay as they were and the user is told to import first.
void TK8FrmJYSH::ChecktActionExecute() {
    auto& ctx = GetK8Context();
    int total = 0;
    for (const char* sql : {"select  count(*) from JY_HDQC where jynd =%d ", "select  count(*) from JY_YSHDData where jynd =%d ",
                            "select  count(*) from JC_HDXM where nd =%d "})
        total += ctx.OpenValue(WithYear(sql, currND_)).AsInteger();
    if (total == 0) {
        K8MsgHint("请先导入审核文件!");
        return;
    }
    checkFlag_ = true;
    TabSet1.SetEnabled(true);
    // When tab 0 is already current there is no tab change to trigger the check, so it is called
    // directly.
    if (TabSet1.TabIndex() != 0)
        TabSet1.SetTabIndex(0);  // runs the first check
    else
        RunCheck(0, false);
    // Comes after checkFlag_ is set, since the tabs would otherwise keep the default colour.
    TabSet1DrawTab();
}

// Importing doesn't rerun the checks; the tab colours and the grid change only with the next check
// or tab change.
void TK8FrmJYSH::ImportActionExecute() { GetUIMgr().OpenFrame(this, omModal, 0x1322010d); }

void TK8FrmJYSH::CloseExecute() { CloseParentForm(); }

void TK8FrmJYSH::TabSet1Change(int newTab) { RunCheck(newTab, false); }

// Runs all six statements in count-only mode, so the grid keeps its content.
void TK8FrmJYSH::TabSet1DrawTab() {
    for (int i = 0; i < TabSet1.TabCount(); ++i) {
        const bool found = RunCheck(i, true);
        // Read as (found && checkFlag_) ? clRed : clDefault.
        TabSet1.SetTabFont(i, found && checkFlag_ ? clRed : clDefault, true);
    }
}

// An index without a check, such as -1 for no tab, counts as nothing found.
bool TK8FrmJYSH::RunCheck(int tab, bool countOnly) {
    switch (tab) {
        case 0: return JYLXCheck(countOnly);
        case 1: return JYXMCheck(countOnly);
        case 2: return FSCheck(countOnly);
        case 3: return JBZCCheck(countOnly);
        case 4: return PFSCheck(countOnly);
        case 5: return JYZSCheck(countOnly);
        default: return false;
    }
}

// In this and the following checks the headings belong to the selected fields by position, so a
// change to a statement's column list must be repeated here.
bool TK8FrmJYSH::JYLXCheck(bool countOnly) {
    return Check(kJYLXSql, {{"单位代码", 80}, {"科目编码", 80}, {"项目编码", 80}, {"项目名称", 120}, {"错误信息", 180}},
                 countOnly);
}

bool TK8FrmJYSH::JYXMCheck(bool countOnly) {
    return Check(kJYXMSql,
                 {{"项目代码", 80}, {"科目代码", 80}, {"单位代码", 80}, {"项目名称", 120},
                  {"非批复项目是否录入结余数的标志", 220}},
                 countOnly);
}

bool TK8FrmJYSH::FSCheck(bool countOnly) {
    return Check(kFSSql, {{"单位代码", 80}, {"科目编码", 80}, {"项目编码", 80}, {"说明", 180}}, countOnly);
}

bool TK8FrmJYSH::JBZCCheck(bool countOnly) {
    return Check(kJBZCSql,
                 {{"单位类型", 80}, {"单位代码", 80}, {"科目编码", 80}, {"科目名称", 120}, {"支出经济分类", 80},
                  {"截止" + std::to_string(currND_) + "年底累计结余", 130}},
                 countOnly);
}

// The balance heading names the year before: for 2013 it reads "截止2012年底累计结余".
bool TK8FrmJYSH::PFSCheck(bool countOnly) {
    const std::string year = std::to_string(currND_);
    return Check(kPFSSql,
                 {{"项目代码", 80}, {"科目编码", 80}, {"单位代码", 100}, {"数据表中项目名称", 120},
                  {year + "预算数", 80}, {"部门上报" + year + "年预算数", 130}, {"预算年份", 80},
                  {"截止" + std::to_string(currND_ - 1) + "年底累计结余", 130}, {"备注", 60}, {"说明", 220}},
                 countOnly);
}

bool TK8FrmJYSH::JYZSCheck(bool countOnly) {
    const std::string year = std::to_string(currND_);
    return Check(kJYZSSql,
                 {{"单位代码", 80}, {"录入03表专项结余", 100}, {year + "年批复的专项结余", 130},
                  {"录入03表净结余", 100}, {year + "年批复的净结余", 120}},
                 countOnly);
}

// Brings the grid back to a heading row and one empty row, whatever the last check left in it.
void TK8FrmJYSH::PrepareGrid(const std::vector<TColumn>& columns) {
    auto& g = K8GridView_JYSH;
    const int n = int(columns.size());
    // Eleven columns are the fixed column 0 plus the ten of PFSCheck, the widest check. A wider
    // one would need a larger number here.
    if (g.ColCount() < 11) g.SetColCount(11);
    g.SetRowCount(2);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 1; c < g.ColCount(); ++c) {
        // Columns past the current check's are hidden and emptied; with four headings these are
        // columns 5 to 10.
        g.Columns(c).Visible = c <= n;
        for (int r = 0; r < g.RowCount(); ++r) g.SetCells(c, r, "");
    }
    g.Columns(0).Width = 30;
    for (int c = 1; c <= n; ++c) {
        // Grid columns start at 1 after the fixed one, the vector at 0, hence c - 1.
        g.Columns(c).Width = columns[size_t(c - 1)].Width;
        g.SetCells(c, 0, columns[size_t(c - 1)].Caption);
    }
}

// Returns whether the statement found rows; a null record set counts as none.
bool TK8FrmJYSH::Check(const std::string& sql, const std::vector<TColumn>& columns, bool countOnly) {
    auto records = GetK8Context().OpenRecordSet(WithYear(sql.c_str(), currND_));
    const bool found = records && records->RecordCount() > 0;
    // Must come before PrepareGrid, or colouring the tabs would wipe the list on show.
    if (countOnly) return found;
    PrepareGrid(columns);
    if (!found) return false;
    auto& g = K8GridView_JYSH;
    // One more row for the headings: 3 records make 4 rows, filled from row 1 to row 3.
    g.SetRowCount(records->RecordCount() + 1);
    // Taking the smaller count keeps both the field index and the prepared columns in range when
    // headings and fields differ in number.
    const int n = std::min<int>(int(columns.size()), records->FieldCount());
    int row = 1;
    for (records->First(); !records->Eof(); records->Next(), ++row)
        for (int f = 0; f < n; ++f) g.SetCells(f + 1, row, records->Fields(f).AsString());
    return true;
}

K8_REGISTER_FRAMES(TK8FrmJYSH);

}  // namespace treasury_client
