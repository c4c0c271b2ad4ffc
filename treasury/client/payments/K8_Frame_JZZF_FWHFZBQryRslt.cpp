/*
 * Shows the indicator query and turns a double-clicked row into the condition of the detail
 * screen. The drill-down reads its values from the grid by field name, so the column names in
 * DefineQuery and those in DrillDownCondition have to agree, hidden columns included.
 */
#include "K8_Frame_JZZF_FWHFZBQryRslt.h"

#include "K8_Util_JZZFCtrl.h"
#include "platform/data/uicontext.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

using namespace platform;

namespace {
constexpr ClassID kZBMXQryFrameID = 0x1322010a;
}

std::unique_ptr<TAbsFixFilterBase> TFrmFWHFZBQryRslt::DefineAbsFixFilterClass() {
    return std::make_unique<TFWHFZBQryAtom>();
}

void TFrmFWHFZBQryRslt::DefineQuery(TQELQueryDef& q) {
    const std::string km = "预算科目(功能分类)";
    // Hidden columns still carry data: DrillDownCondition reads pcname, ZJXZCode and OrgCode from
    // the row.
    q.CreateColumn("批次", "pcname", qctString).SetVisibled(false);
    q.CreateColumn("资金性质代码", "ZJXZCode", qctString).SetVisibled(false);
    q.CreateColumn("序号", "seq", qctInteger);
    q.CreateColumn("预算单位名称", "OrgName", qctString);
    q.CreateColumn("预算单位编码", "OrgCode", qctString).SetVisibled(false);
    q.CreateColumn("类", "KmCode_l", qctString).AddCptns({km, "编码", "类"});
    q.CreateColumn("款", "KmCode_k", qctString).AddCptns({km, "编码", "款"});
    q.CreateColumn("项", "KmCode_x", qctString).AddCptns({km, "编码", "项"});
    q.CreateColumn("科目名称", "KMName", qctString).AddCptns({km, "名称"});
    q.CreateColumn("项目编码和名称", "xm", qctString);
    q.CreateColumn("预算数", "ysje", qctAmount);
    DefineAmountColumns(q, true);
}

void TFrmFWHFZBQryRslt::BeforeProcessRqst(IQELRequest& request) {
    GetFilter().SetUIContext(&GetK8Context());
    TFWHFQryResultBase::BeforeProcessRqst(request);
}

std::unique_ptr<TFWHFZBMXQryAtom> TFrmFWHFZBQryRslt::DrillDownCondition(int row) {
    TK8GridView& g = GetGridView();
    auto cell = [&](const char* field) {
        // A field without a column gives an empty text instead of reading a cell at a negative
        // index.
        const int col = ColByColumnName(field);
        return col < 0 ? std::string() : g.Cells(col, row);
    };
    const std::string km = cell("KmCode_l") + cell("KmCode_k") + cell("KmCode_x");
    // The three code parts are joined and need at least 7 characters: "201" + "01" + "01" passes,
    // "201" + "01" with an empty third part has 5 and gives no condition.
    if (km.size() <= 6) return nullptr;
    auto& ctx = GetK8Context();
    auto atom = std::make_unique<TFWHFZBMXQryAtom>();
    atom->SetUIContext(&ctx);
    atom->SetGivenObject(true);
    atom->Data.ND = Condition().Data.ND;
    atom->Data.ZJXZDM = cell("ZJXZCode");
    atom->Data.OrgCode = cell("OrgCode");
    // The code comes from the grid: bound, never pasted into the text.
    const Variant level =
        ctx.OpenValue("Select \"LEVEL\" From Sys_OrgUnit where StdCode = ?", {Variant(atom->Data.OrgCode)});
    // A null level counts as 0, which leaves the unit code unchanged below.
    const int lv = level.IsNull() ? 0 : level.AsInteger();
    // A unit whose level differs from the one GetFWHFOrgLevel gives for this fund nature is
    // queried under its code with "001" appended, for example "1234" as "1234001".
    if (lv > 0 && lv != treasury_models::GetFWHFOrgLevel(ctx, atom->Data.ZJXZDM)) atom->Data.OrgCode += "001";
    atom->Data.KMBM = km;
    const std::string xm = cell("xm");
    // The cell holds code and name parted by a space: "A01 Road" gives "A01". Without a space find
    // returns npos and the whole text is taken.
    atom->Data.XMBM = xm.substr(0, xm.find(' '));
    atom->Data.PCMC = cell("pcname");
    return atom;
}

void TFrmFWHFZBQryRslt::DoGridViewDblClick(bool& handled) {
    handled = false;  // no bill behind a row
    auto atom = DrillDownCondition(GetGridView().Row());
    if (!atom) return;
    // The condition is moved into the call, so atom is empty afterwards.
    ShowFixQueryFrame(this, 4, kZBMXQryFrameID, std::move(atom));
}

K8_REGISTER_FRAMES(TFrmFWHFZBQryRslt);

}  // namespace treasury_client
