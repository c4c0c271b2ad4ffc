/*
 * Fills a read-mostly dialog with a department, a goods item and the remaining budget. The data
 * arrives as a budget atom, either with the opening call or later through the object filter, and
 * both ways end in DoFilterBudget. The budget type comes only with the opening call and is kept
 * for the later ones.
 */
#include "K8JXC_Frame_BudgetQF.h"

#include "K8JXC_Util_CGUICommon.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TK8JXC_Frame_BudgetQ);

namespace {

// The name (column 8) of a base-data row, or the notice that base data
// does not know the identifier.
std::string BaseDataName(platform::TK8UIContext& context, uint32_t table, int32_t id) {
    if (auto* row = context.GetBaseDataProvider(table).FindByRwID(id)) return row->FieldByColumnID(8).AsString();
    return platform::Format("未设置基础数据。ID：%d", {id});
}

}  // namespace

TK8JXC_Frame_BudgetQ::TK8JXC_Frame_BudgetQ() {
    cedtYE.ReadOnly = true;
    edtBM.ReadOnly = edtWP.ReadOnly = true;
    edtBM.ButtonOnlyWhenEditable = true;  // the department's lookup button shows only while it may be changed
    btnClose.Default = true;
    btnClose.Cancel = true;
    btnClose.ModalResult = platform::mrOk;
}

void TK8JXC_Frame_BudgetQ::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("部门预算查询");
}

void TK8JXC_Frame_BudgetQ::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Stored before the fill because a later filter event brings an atom but no type. An opening
    // object of another class leaves the fields empty.
    budgetType_ = code;
    if (const auto* atom = dynamic_cast<const TBudgetFilterAtom*>(object)) DoFilterBudget(*atom, code);
}

void TK8JXC_Frame_BudgetQ::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8JXC_Frame_BudgetQ::DoFilterBudgetFA);
}

void TK8JXC_Frame_BudgetQ::DoFilterBudgetFA(platform::TQELFilterEvent& e, TBudgetFilterAtom& atom) {
    // Atoms with another action or events in another mode are left alone.
    if (e.Mode != 0 || atom.Action != baQuery) return;
    DoFilterBudget(atom, budgetType_);
}

void TK8JXC_Frame_BudgetQ::DoFilterBudget(const TBudgetFilterAtom& atom, int budgetType) {
    // Only the first item is shown; front() on an empty list would be undefined.
    if (!atom.Items || atom.Items->empty()) return;
    const TBudgetItem& item = atom.Items->front();
    auto& context = GetK8Context();
    edtBM.SetText(BaseDataName(context, platform::tbl_Dept, item.DeptID));
    // Bit 1 of the flags opens the department for editing and bit 16 the goods: 17 opens both, 0
    // neither.
    edtBM.ReadOnly = (atom.Flags & 1) == 0;
    edtWP.SetText(BaseDataName(context, platform::tbl_Goods, item.WPID));
    edtWP.ReadOnly = (atom.Flags & 16) == 0;
    if (budgetType == btDept) {
        // Goods ID 0 asks for the budget of the department as a whole, so the goods name set above
        // is replaced by a notice. A type other than these two leaves the amount untouched.
        cedtYE.SetText(platform::FormatFloat("0.00", JxcBudget_GetYe(item.DeptID, 0)));
        edtWP.SetText("(已设置按部门预算)");
    } else if (budgetType == btGoods) {
        cedtYE.SetText(platform::FormatFloat("0.00", JxcBudget_GetYe(item.DeptID, item.WPID)));
    }
}

}  // namespace purchase_client
