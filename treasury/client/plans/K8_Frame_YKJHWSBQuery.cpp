/*
 * Lists the direct child units of the current organisation whose spending plan is in the chosen
 * state, together with their contact data. The filter arrives through FilterData from the opening
 * screen, or falls back to ownFilter_ with the login year. CustomizeFrame puts the filter, the
 * combo entries and the grid heads in place before it runs the first query. WSBSql turns the combo
 * index and the filter into one statement, QueryWSBDW opens it and ShowDataOnGv fills the grid;
 * the query button repeats just this last part.
 */
#include "K8_Frame_YKJHWSBQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

TK8YKJHWSBFrame::TK8YKJHWSBFrame() {
    SetBounds(0, 0, 941, 673);
    plCenter.SetAlign(alTop);
    plCondi.SetAlign(alTop);
    GvReport.SetAlign(alClient);
    GvReport.Options |= goRowSelect;
    cbYKJHZT.Style = csDropDownList;
    btnQuery.OnClick = [this](TComponent&) { btnQueryClick(); };
    btnClose.OnClick = [this](TComponent&) { BtnCancelClick(); };
}

void TK8YKJHWSBFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YKJHWSBFrame::FilterData, 1);
}

// Keeps the address of the caller's atom, not a copy, so the atom must stay alive as long as this
// frame can query. Events with a mode other than 6 are left unhandled.
void TK8YKJHWSBFrame::FilterData(TQELFilterEvent& e, TYKJHWSBFilter& atom) {
    if (e.Mode != 6) return;
    filter_ = &atom;
    e.Handled = true;
}

void TK8YKJHWSBFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("未上报查询");
}

void TK8YKJHWSBFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    plCenterResize();
    if (!filter_) {
        ownFilter_.ND = DecodeDate(GetK8Context().GetCurrLoginDate()).Year;
        filter_ = &ownFilter_;
    }
    InitCbYKJHZTList();
    SetGridProp();
    InitGvTitle();
    // Must come before the query: with a negative index WSBSql returns an empty statement and
    // QueryWSBDW does nothing.
    cbYKJHZT.SetItemIndex(0);
    QueryWSBDW();
}

void TK8YKJHWSBFrame::plCenterResize() {
    lbWSBTitle.SetLeft(int(std::nearbyint((plCenter.Width() - lbWSBTitle.Width()) / 2.0)));
}

void TK8YKJHWSBFrame::InitCbYKJHZTList() {
    cbYKJHZT.Clear();
    // The position of an entry is the case number in WSBSql, so a new or moved entry needs the
    // same change in that switch.
    for (const char* s : {"全部未上报", "未上报", "审核通过", "驳回"}) cbYKJHZT.AddItem(s);
}

void TK8YKJHWSBFrame::SetGridProp() {
    GvReport.SetColCount(3);
    GvReport.SetRowCount(3);
    GvReport.SetFixedCols(1);
    GvReport.SetFixedRows(1);
}

void TK8YKJHWSBFrame::InitGvTitle() {
    struct Head { const char* Caption; int Width; };
    const Head heads[] = {{"序号", 30},       {"单位代码", 80},   {"单位国标码", 80}, {"单位名称", 240},
                          {"状态", 60},       {"单位负责人", 80}, {"单位联系人", 80}, {"财务负责人", 80},
                          {"单位电话", 60},   {"邮政编码", 70},   {"单位联系地址", 160}, {"备注", 150}};
    // Widens the three columns of SetGridProp, so it has to run after it. Columns 1 to 11 must
    // stay in the order of the fields array in ShowDataOnGv.
    GvReport.SetColCount(12);
    for (int c = 0; c < 12; ++c) {
        GvReport.SetCells(c, 0, heads[c].Caption);
        GvReport.Columns(c).Width = heads[c].Width;
    }
}

std::string TK8YKJHWSBFrame::WSBSql() const {
    const int choice = cbYKJHZT.ItemIndex();
    if (choice < 0 || !filter_) return {};
    auto& context = GetK8Context();
    const std::string org = context.GUIDToSqlStr(context.GetOrgGUID());
    // A plan nature, type or fund nature the caller left open takes any.
    auto code = [](const char* column, const std::string& value) {
        return value.empty() ? std::string() : std::string(" and ") + column + " = " + QuotedStr(value);
    };
    const std::string nd = QuotedStr(std::to_string(filter_->ND));
    const std::string kind =
        code("y.jhxz_dm", filter_->JHXZDM) + code("y.jhlx_dm", filter_->JHLXDM) + code("y.zjxz_dm", filter_->ZJXZDM);
    const std::string units = " from sys_orgunit o where o.orgparent = " + org + " and o.orgparent <> o.orgguid";
    // The where parts added below test y.jhzt_dm, which drops units without a matching plan; the
    // left join therefore acts like an inner one.
    const std::string planJoin = " from sys_orgunit o left join jzzf_ykjhzy y on o.orgguid = y.dwbh" + kind +
                                 " and y.nd = " + nd + " where o.orgparent = " + org + " and o.orgparent <> o.orgguid";
    // Units with no plan row of this year and kind except rows in state '05'. A unit whose sole
    // row is '05' is listed here; one with a row in '01' is not, but branch b picks it up.
    const std::string a = "select o.StdCode, '未上报' as JHZT_MC" + units +
                          " and o.orgguid not in (select dwbh from jzzf_ykjhzy where nd = " + nd +
                          code("jhxz_dm", filter_->JHXZDM) + code("jhlx_dm", filter_->JHLXDM) +
                          code("zjxz_dm", filter_->ZJXZDM) + " and jhzt_dm <> '05')";
    const std::string b = "select o.StdCode, '编辑' as JHZT_MC" + planJoin + " and y.jhzt_dm = '01'";
    const std::string c = "select o.StdCode, '驳回' as JHZT_MC" + planJoin + " and y.jhzt_dm = '03'";
    const std::string d = "select o.StdCode, '审核通过' as JHZT_MC" + planJoin + " and y.jhzt_dm = '02' and y.YHZ_BZ = 'N'";
    std::string parts;
    switch (choice) {
        case 0: parts = a + " union " + b + " union " + c; break;
        case 1: parts = a + " union " + b; break;
        case 2: parts = d; break;
        default: parts = c; break;
    }
    // Distinct works on code and state together, so a unit with plans in two of the chosen states
    // gets two rows.
    return "select V1.StdCode, StdName, OrgManager, OrgAddress, OrgTel, OrgPostalCode, Reserved3, QinglanCode, "
           "HrManager, HrSoftManager, JHZT_MC from sys_orgunit V0 inner join (select distinct StdCode, JHZT_MC from (" +
           parts + ") V2) V1 on V0.Stdcode = V1.StdCode order by V1.stdcode";
}

void TK8YKJHWSBFrame::QueryWSBDW() {
    const std::string sql = WSBSql();
    if (sql.empty()) return;
    ShowDataOnGv(GetK8Context().OpenRecordSet(sql));
}

void TK8YKJHWSBFrame::ShowDataOnGv(const IQELRecordSet& rs) {
    for (int r = 1; r < GvReport.RowCount(); ++r)
        for (int c = 0; c < GvReport.ColCount(); ++c) GvReport.SetCells(c, r, "");
    // Five records give six rows with the title; an empty result still keeps one blank row under
    // the fixed title row.
    GvReport.SetRowCount(std::max(rs->RecordCount() + 1, 2));
    const char* fields[] = {"StdCode", "QinglanCode", "StdName", "JHZT_MC", "OrgManager", "HrManager",
                            "HrSoftManager", "OrgTel", "OrgPostalCode", "OrgAddress", "Reserved3"};
    int row = 1;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        GvReport.SetCells(0, row, std::to_string(row));
        for (int c = 0; c < 11; ++c) GvReport.SetCells(c + 1, row, rs->FieldByName(fields[c]).AsString());
    }
}

void TK8YKJHWSBFrame::btnQueryClick() {
    if (cbYKJHZT.ItemIndex() >= 0) QueryWSBDW();
}

K8_REGISTER_FRAMES(TK8YKJHWSBFrame);

}  // namespace treasury_client
