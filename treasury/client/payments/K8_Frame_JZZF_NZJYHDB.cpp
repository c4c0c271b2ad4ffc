/*
 * Runs the year-end check of the finance office's figures against a unit's own, and supplies the
 * label and column helpers that the application table also uses. CustomizeFrame settles the role,
 * and from it CreateOrgTree either fixes the unit or docks a tree. On a query, BeforeProcessRqst
 * turns the unit into the filter's DWBH and sets the title captions, the fill hooks colour the
 * grid, and AfterProcessRqst lays the captions out. Row colouring relies on the column order set
 * in DefineQuery.
 */
#include "K8_Frame_JZZF_NZJYHDB.h"
#include "platform/core/color.h"

#include <algorithm>

#include "K8_Frame_QryOrgInfo.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/printjob.h"

namespace treasury_client {

using namespace platform;

namespace {

// The difference columns, each after its finance and sector columns.
constexpr const char* kDiffFields[] = {"SNJYCY", "BNSQCY", "SJZFCY", "JYCY"};
constexpr TColor kRed = 255;

}  // namespace

// Here x is the left edge of the next caption. With left 100, gap 100, a caption 60 wide, a value
// 40 wide and a minimum of 200, the value starts at 170 and the next caption at 170 + 200 + 100 =
// 470. A pair without a minimum counts with its real width.
void LayoutTitleLabels(const std::vector<std::pair<TLabel*, TLabel*>>& pairs, const std::vector<int>& minWidths,
                       int gap, int left) {
    int x = left;
    for (size_t i = 0; i < pairs.size(); ++i) {
        TLabel& caption = *pairs[i].first;
        TLabel& value = *pairs[i].second;
        caption.SetLeft(x);
        value.SetLeft(caption.Left() + caption.Width() + 10);
        const int width = std::max(value.Width(), i < minWidths.size() ? minWidths[i] : 0);
        x = value.Left() + width + gap;
    }
}

// Field names are joined from the parts: prefix "YKJHS" gives YKJHSHJ, YKJHSJBZJ, YKJHSJBSQ,
// YKJHSXMZJ and YKJHSXMSQ, in that order.
void AddYearEndAmountGroup(TQELQueryDef& q, const std::string& group, const std::string& prefix) {
    q.CreateColumn("合计", prefix + "HJ", qctAmount).AddCptns({group, "合计"});
    for (const auto& [kind, kindField] : {std::pair{"基本支出", "JB"}, {"项目支出", "XM"}})
        for (const auto& [way, wayField] : {std::pair{"财政直接支付", "ZJ"}, {"财政授权支付", "SQ"}})
            q.CreateColumn(way, prefix + kindField + wayField, qctAmount).AddCptns({group, kind, way});
}

TFrmNZJYHDB::TFrmNZJYHDB() {
    Action_ReQuery.SetCaption("核对");
    for (TLabel* l : {&lbDWMCTitle, &lbSBZTTitle, &lbNDTitle, &lbJEDWTitle}) l->SetBounds(0, 8, 60, 14);
    for (TLabel* l : {&lbDWMC, &lbSBZTMC, &lbNDMC, &LbJEDWMC}) l->SetBounds(0, 8, 40, 14);
    Action_ReQuery.OnExecute = [this](TComponent&) {
        ExecuteQuery();
        K8MsgHint("数据核对完成。");
    };
    // An entry unit has no tree, so the toggle does nothing there. Dock and tree are shown or
    // hidden together, and the check mark follows them.
    Action_ShowOrg.OnExecute = [this](TComponent&) {
        if (!tree_) return;
        const bool show = !K8P_Dock.Visible();
        K8P_Dock.SetVisible(show);
        tree_->SetVisible(show);
        Action_ShowOrg.SetChecked(show);
    };
}

std::unique_ptr<TAbsFixFilterBase> TFrmNZJYHDB::DefineAbsFixFilterClass() { return std::make_unique<TNZJYHDBFilter>(); }

void TFrmNZJYHDB::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("科目编码", "YSKMDM", qctString);
    q.CreateColumn("科目名称", "YSKMMC", qctString);
    q.CreateColumn("项目编码", "ZFXMDM", qctString);
    q.CreateColumn("项目名称", "ZFXMMC", qctString);
    q.CreateColumn("支出类型", "ZCLXMC", qctString);
    q.CreateColumn("支付方式", "ZFFSMC", qctString);
    const struct {
        const char* group;
        const char* fields[3];
    } groups[] = {{"年初结余", {"CZSNJYJE", "QVSNJYJE", "SNJYCY"}},
                  {"本年已申请用款额度", {"CZBNSQED", "QVBNSQED", "BNSQCY"}},
                  {"实际支付数", {"CZSJZFJE", "QVZFJE", "SJZFCY"}},
                  {"结余", {"CZJYJE", "QVJYJE", "JYCY"}}};
    const char* sources[] = {"财政数据", "鸿川数据", "差异"};
    // Each group puts its difference third, right after the two figures it compares;
    // AfterAppendRow counts two columns back from it, so this order must stay.
    for (const auto& g : groups)
        for (int i = 0; i < 3; ++i) q.CreateColumn(sources[i], g.fields[i], qctAmount).AddCptns({g.group, sources[i]});
}

void TFrmNZJYHDB::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    lbDWMC.SetCaption("");
    LbJEDWMC.SetCaption(treasury_models::GetJEDWMC(GetK8Context()));
    SetAlign(alClient);
}

void TFrmNZJYHDB::CustomizeFrame() {
    const uint8_t role = treasury_models::GetJZZFOrgAthrztn(GetK8Context(), "11");
    if (role == treasury_models::athNone) RaiseMsgToUI("没有对账权限。");
    entryUnit_ = role == treasury_models::athEntry;
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    CreateOrgTree();
}

// An entry unit gets its own RwID as the filter's OrgID and keeps tree_ null. For other units a
// second call finds tree_ set and returns.
void TFrmNZJYHDB::CreateOrgTree() {
    if (tree_) return;
    TK8UIContext& context = GetK8Context();
    if (entryUnit_) {
        Action_ShowOrg.SetVisible(false);
        Condition().SetOrgID(context.GetOrgRwID());
        return;
    }
    const int32_t own = context.GetOrgRwID();
    auto rs = context.OpenRecordSet("select RawToHex(orgguid) from sys_orgunit where rwid=" + std::to_string(own));
    const std::string hex = rs->Eof() ? std::string() : rs->Fields(0).AsString();
    // Limits the tree to the own unit and the units directly below it; the parent link holds a
    // GUID, hence the hex text read above.
    const std::string condition =
        " and (rwid = " + std::to_string(own) + "  or orgparent =  " + QuotedStr(hex) + ")";
    tree_ = DockQryOrgTree(this, K8P_Dock, condition);
    Action_ShowOrg.SetVisible(true);
    Action_ShowOrg.SetChecked(true);
}

// Fills the filter before the base handler gets the request. OrgID 0 means no unit is chosen and
// empties DWBH; otherwise DWBH comes from the unit's GUID and, with the login year, also finds the
// balance state for the title.
void TFrmNZJYHDB::BeforeProcessRqst(IQELRequest& request) {
    TK8UIContext& context = GetK8Context();
    TNZJYHDBFilter& condition = Condition();
    condition.SetUIContext(&context);
    if (condition.OrgID() != 0) {
        auto org = context.OpenRecordSet("Select StdCode,StdName,OrgGuid from Sys_OrgUnit Where RwID = " +
                                         std::to_string(condition.OrgID()));
        if (!org->Eof()) {
            condition.DWBH = OrgGuidSqlText(context, org->FieldByName("OrgGuid").AsString());
            const std::string year = treasury_models::GetJZZFCurrYear(context.GetCurrLoginDate());
            auto state = context.OpenRecordSet(
                "Select t2.StdName as JYZT_MC From  Jzzf_nzjyzt t1 Inner join jc_dzsbzt t2 on t1.jyzt_dm=t2.stdcode "
                "Where ND=? and DWBH=?",
                {Variant(year), Variant(condition.DWBH)});
            if (!state->Eof()) lbSBZTMC.SetCaption(state->FieldByName("JYZT_MC").AsString());
            lbDWMC.SetCaption(org->FieldByName("StdName").AsString());
            lbNDMC.SetCaption(year);
        }
    } else {
        condition.DWBH.clear();
    }
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
}

void TFrmNZJYHDB::BeforeFill() { TK8AbsFixQAlysBaseFrame::BeforeFill(); }

// Colours a row once the base class has appended it. If the difference in column 9 is not zero,
// columns 7 to 9 turn red; the test is exact, without rounding to cents.
void TFrmNZJYHDB::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    TK8GridView& grid = filler.Grid();
    for (const char* field : kDiffFields) {
        const int col = filler.ColByColumnName(field);
        if (col < 0) continue;
        if (CellDataAsFloat(grid.Cells(col, row)) == 0) continue;
        for (int c = col - 2; c <= col; ++c) grid.Cell(c, row).Color = kRed;
    }
}

// Data starts below the head rows: with two of them, rows 1 and 2 get green text and the focus
// goes to row 3, if there is one. It takes column 1 because column 0 is hidden here.
void TFrmNZJYHDB::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    TK8GridView& grid = GetGridView();
    grid.Columns(0).Visible = false;
    for (int r = 1; r <= GetHeadRowCount() && r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.Cell(c, r).FontColor = clGreen;
    if (grid.RowCount() > GetHeadRowCount() + 1) grid.FocusCell(1, GetHeadRowCount() + 1);
}

void TFrmNZJYHDB::AfterProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::AfterProcessRqst(request);
    ResetLables();
}

// Runs after the request because the captions set in BeforeProcessRqst can change the label
// widths.
void TFrmNZJYHDB::ResetLables() {
    LayoutTitleLabels({{&lbDWMCTitle, &lbDWMC}, {&lbSBZTTitle, &lbSBZTMC}, {&lbNDTitle, &lbNDMC}, {&lbJEDWTitle, &LbJEDWMC}},
                      {200, 100, 100, 0}, 100);
}

void TFrmNZJYHDB::PreparePrint(TK8QAlysPrinter& printer) {
    FixQAlysPreparePrint(GetK8Context(), printer, Condition().OrgID(), "", true, GetFilter().Caption());
}

K8_REGISTER_FRAMES(TFrmNZJYHDB);

}  // namespace treasury_client
