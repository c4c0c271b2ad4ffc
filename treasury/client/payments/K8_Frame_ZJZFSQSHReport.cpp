/*
 * Shows the budget indicators for which a checked application exceeds the available amount.
 * FilterData takes over the check filter, whose bill number SetGrid binds into the query from
 * ReportSql. InitFrame prepares the headings and CustomizeFrame fills the rows beneath them. The
 * column order is shared by InitGvTitle and SetGrid, so a change to one needs the same change in
 * the other.
 */
#include "K8_Frame_ZJZFSQSHReport.h"

#include "platform/core/format.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using treasury_models::TZJZFSQCheckFilter;

TK8ZJZFSQSHReportFrame::TK8ZJZFSQSHReportFrame() {
    SetBounds(0, 0, 800, 460);
    plCenter.SetAlign(alTop);
    plCenter.SetHeight(41);
    lbTitle.SetBounds(0, 12, 96, 20);
    GvReport.SetAlign(alClient);
    GvReport.Options |= goRowSelect;
}

void TK8ZJZFSQSHReportFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8ZJZFSQSHReportFrame::FilterData, 1);
}

// Modes other than 6 are left unhandled for others. The filter is kept as a pointer, not copied,
// so it must still exist when SetGrid reads its BillNo.
void TK8ZJZFSQSHReportFrame::FilterData(TQELFilterEvent& e, TZJZFSQCheckFilter& atom) {
    if (e.Mode != 6) return;
    filter_ = &atom;
    e.Handled = true;
}

void TK8ZJZFSQSHReportFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    InitGvTitle();
}

void TK8ZJZFSQSHReportFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("审核报告");
    plCenterResize();
    SetGrid();
}

void TK8ZJZFSQSHReportFrame::plCenterResize() {
    // Centres the title in its panel: a panel 800 wide and a label 96 wide give (800 - 96) / 2 =
    // 352.
    lbTitle.SetLeft(int(SimpleRoundTo((plCenter.Width() - lbTitle.Width()) / 2.0, 0)));
}

void TK8ZJZFSQSHReportFrame::InitGvTitle() {
    struct Head { const char* Caption; int Width; };
    const Head heads[] = {{"序号", 30},       {"年度", 80},        {"科目编码", 100},    {"科目名称", 240},
                          {"项目编码", 100},  {"项目名称", 240},   {"全年预算", 100},    {"累计已上报", 100},
                          {"财政批复额度", 100}, {"年初结余金额", 100}, {"超额", 100}};
    // Column 0 is the fixed number column and row 0 the fixed heading; the second row leaves one
    // blank data row until SetGrid runs. Columns from 6 on hold amounts and are aligned right.
    GvReport.SetColCount(11);
    GvReport.SetRowCount(2);
    GvReport.SetFixedCols(1);
    GvReport.SetFixedRows(1);
    for (int c = 0; c < 11; ++c) {
        GvReport.SetCells(c, 0, heads[c].Caption);
        GvReport.Columns(c).Width = heads[c].Width;
        if (c >= 6) GvReport.Columns(c).Alignment = taRightJustify;
    }
}

// The two halves are joined with union all and then summed per indicator. A plain union would
// merge equal halves, so 50 from other applications and 50 from this one would count as 50 instead
// of 100. The first half leaves out the application checked, which keeps it from counting twice.
// Approved amount and opening balance come by outer joins and count as 0 when absent. With 100
// approved, 20 opening balance and 150 reported, qlys is 120 and cyje 30; at exactly 120 reported
// the indicator is not listed.
std::string TK8ZJZFSQSHReportFrame::ReportSql(int year, int orgRwID) {
    // The lines counted for an indicator: those of the unit's other
    // applications that are still on their way up (position different from
    // the unit's level), not returned by the bank, not in a summary, plus the
    // lines of the application checked.
    static constexpr const char* sql =
        "select t.dwid, t.nd, t.yszbbh, jc_yskm.stdcode as yskmcode, jc_yskm.stdname as yskm, "
        "jc_zfxm.stdcode as ysxmcode, jc_zfxm.stdname as ysxm, "
        "nvl(ky.kyje,0) + nvl(jy.jyje,0) as qlys, nvl(t.sbje,0) as sbje, nvl(ky.kyje,0) as kyje, "
        "nvl(jy.jyje,0) as jyje, nvl(t.sbje,0) - (nvl(ky.kyje,0) + nvl(jy.jyje,0)) as cyje "
        "from (select s.dwid, s.nd, s.yszbbh, sum(s.sbje) as sbje from ("
        "select d.dwid, d.nd, d.yszbbh, sum(nvl(d.sqje,0)) as sbje from ("
        "select e.dwid, a.nd, a.yszbbh, a.sqje from jzzf_zjzfsqmx a "
        "inner join jzzf_zjzfsq e on a.sqdbh = e.sqdbh inner join sys_orgunit g on e.dwid = g.rwid "
        "where a.sqdbh in (select sq.sqdbh from jzzf_zjzfsq sq inner join sys_orgunit org on sq.dwid = org.rwid "
        "where sq.dzzt_dm <> abs(org.\"LEVEL\")) "
        "and a.hdqrzt_dm <> '02' and a.nd = %0:d and e.dwid = %1:d and e.hz_bz = 'N' and a.sqdbh <> ?) d "
        "group by d.dwid, d.nd, d.yszbbh "
        "union all "
        "select d.dwid, d.nd, d.yszbbh, sum(nvl(d.sqje,0)) as sbje from ("
        "select e.dwid, a.nd, a.yszbbh, a.sqje from jzzf_zjzfsqmx a "
        "inner join jzzf_zjzfsq e on a.sqdbh = e.sqdbh where a.sqdbh = ?) d "
        "group by d.dwid, d.nd, d.yszbbh) s group by s.dwid, s.nd, s.yszbbh) t "
        "left outer join (select org.rwid, jh.nd, jh.yszbbh, sum(nvl(jh.sbje,0)) as kyje from jzzf_xvykjh jh "
        "inner join jzzf_ykjhzy zy on jh.jhzybh = zy.jhzybh inner join sys_orgunit org on jh.dwbh = org.orgguid "
        "where zy.jhzt_dm = '05' and jh.zffs_dm = '10' and jh.nd = %0:d and org.rwid = %1:d "
        "group by org.rwid, jh.nd, jh.yszbbh) ky on t.dwid = ky.rwid and t.yszbbh = ky.yszbbh "
        "left outer join (select org.rwid, jy.nd, jy.yszbbh, sum(nvl(jy.qvsnjyje,0)) as jyje from jzzf_qvnzjy jy "
        "inner join sys_orgunit org on jy.dwbh = org.orgguid "
        "where jy.zffs_dm = '10' and jy.nd = %0:d and org.rwid = %1:d "
        "group by org.rwid, jy.nd, jy.yszbbh) jy on t.dwid = jy.rwid and t.yszbbh = jy.yszbbh "
        "inner join jc_yszb on t.yszbbh = jc_yszb.yszbbh "
        "inner join jc_yskm on jc_yszb.yskmbh = jc_yskm.yskmbh "
        "left outer join jc_zfxm on jc_yszb.ysxmbh = jc_zfxm.xmbh "
        "where nvl(t.sbje,0) > nvl(ky.kyje,0) + nvl(jy.jyje,0) "
        "order by jc_yskm.stdcode, jc_zfxm.stdcode";
    // The placeholders are numbered because the year and the unit recur in several subqueries:
    // %0:d is the year, %1:d the unit. The question marks are left for binding.
    return Format(sql, {year, orgRwID});
}

void TK8ZJZFSQSHReportFrame::SetGrid() {
    auto& ctx = GetK8Context();
    const std::string billNo = filter_ ? filter_->BillNo : std::string();
    // The number is bound first to exclude the application from the others and then to select its
    // own lines; both values must stay the same. The year comes from the login date, not from the
    // application.
    auto rs = ctx.OpenRecordSet(ReportSql(ctx.GetCurrYearByLoginDate(), ctx.GetOrgRwID()), {billNo, billNo});
    std::vector<std::vector<std::string>> rows;
    for (; !rs->Eof(); rs->Next()) {
        // Amounts get thousands separators and two decimals, so 1234.5 shows as 1,234.50.
        auto amount = [&](const char* field) { return FormatFloat("0,.00", rs->FieldByName(field).AsFloat()); };
        // The order must match the headings from column 1 on: the amounts run full year, reported,
        // approved, opening balance, excess.
        rows.push_back({rs->FieldByName("nd").AsString(), rs->FieldByName("yskmcode").AsString(),
                        rs->FieldByName("yskm").AsString(), rs->FieldByName("ysxmcode").AsString(),
                        rs->FieldByName("ysxm").AsString(), amount("qlys"), amount("sbje"), amount("kyje"),
                        amount("jyje"), amount("cyje")});
    }
    // One row is added for the heading; an empty result leaves the heading alone. Cell (c, r)
    // takes rows[r - 1][c - 1], since row 0 and column 0 are not data.
    GvReport.SetRowCount(int(rows.size()) + 1);
    for (int r = 1; r <= int(rows.size()); ++r)
        for (int c = 1; c <= 10; ++c) GvReport.SetCells(c, r, rows[r - 1][c - 1]);
}

K8_REGISTER_FRAMES(TK8ZJZFSQSHReportFrame);

}  // namespace treasury_client
