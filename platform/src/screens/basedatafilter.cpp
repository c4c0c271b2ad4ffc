/*
 * Edits a list of column conditions in a modal form and gives it back on OK. The filter handed in
 * is copied into a working list when the form opens; adding and deleting change that copy and
 * redraw the grid. OK first builds the filter as a trial and then copies the list back, so Cancel
 * leaves the filter handed in untouched.
 */
#include "platform/screens/basedatafilter.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/screens/msgbox.h"

namespace platform {

TBaseDataFilterFrame::TBaseDataFilterFrame() {
    SetCaption("过滤条件");
    // Each field with the label a person names it by.
    Create<TLabel>("lblcbColumn", "列");
    Create<TLabel>("lbledLow", "从");
    Create<TLabel>("lbledHigh", "到");
    Create<TLabel>("lblcbConnector", "连接");
    cbConnector.AddItem("并且");
    cbConnector.AddItem("或者");
    cbConnector.SetItemIndex(0);
    btnAdd.OnClick = [this](TComponent&) {
        if (!util_ || !util_->QueryUtil || cbColumn.ItemIndex() < 0) {
            K8MsgHint("请选择过滤的列。");
            return;
        }
        const auto& column = util_->QueryUtil->Columns()[std::size_t(cbColumn.ItemIndex())];
        if (edLow.Text().empty() && edHigh.Text().empty()) {
            K8MsgHint("请输入过滤的值。");
            return;
        }
        // With the match box ticked the low value is stored as the high one too, and the text in
        // the high box is ignored.
        filter_.AddItem(column.Name, edLow.Text(), chkMatch.Checked() ? edLow.Text() : edHigh.Text(),
                        chkMatch.Checked(), cbConnector.ItemIndex() == 1 ? " OR " : " AND ");
        ShowItems();
    };
    btnDelete.OnClick = [this](TComponent&) {
        // Grid row 0 holds the headings, so grid row 3 is item 2.
        const int line = gvItems.Row() - 1;
        if (line < 0 || line >= filter_.Count()) return;
        filter_.Remove(&filter_[line]);
        ShowItems();
    };
    btnOk.OnClick = [this](TComponent&) {
        if (!util_) return;
        // The built result is dropped: a condition that cannot be built throws here, and the form
        // stays open with the list as it was.
        try {
            if (util_->QueryUtil) (void)filter_.BuildFilter(*util_->QueryUtil);
        } catch (const EQELException& e) {
            K8MsgWarnEx(e.what());
            return;
        }
        util_->Filter.AssignSelfAndSub(filter_);
        SetModalResult(1);
    };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

void TBaseDataFilterFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* util = dynamic_cast<TBaseDataFilterUtil*>(object)) util_ = util;
}

void TBaseDataFilterFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // CreateNotify must have supplied the object by now, since the column list and the starting
    // filter come from it.
    if (!util_ || !util_->QueryUtil) RaiseMsgToUI("过滤对话框缺少查询列。");
    filter_.AssignSelfAndSub(util_->Filter);
    cbColumn.Clear();
    for (const auto& c : util_->QueryUtil->Columns()) cbColumn.AddItem(c.Caption);
    ShowItems();
}

void TBaseDataFilterFrame::ShowItems() {
    gvItems.SetColCount(6);
    // Keeps one blank row under the headings when there are no conditions.
    gvItems.SetRowCount(std::max(2, filter_.Count() + 1));
    const char* heads[] = {"", "连接", "列", "从", "到", "模糊"};
    for (int c = 0; c < 6; ++c) gvItems.SetCells(c, 0, heads[c]);
    for (int r = 1; r < gvItems.RowCount(); ++r)
        for (int c = 0; c < 6; ++c) gvItems.SetCells(c, r, "");
    for (int i = 0; i < filter_.Count(); ++i) {
        const auto& d = filter_[i].Data;
        const TQELQueryUtilColumn* column = util_ && util_->QueryUtil ? util_->QueryUtil->FindColumn(d.ColumnName) : nullptr;
        gvItems.SetCells(0, i + 1, std::to_string(i + 1));
        // The first condition has nothing before it to join, so its stored connector is not shown.
        gvItems.SetCells(1, i + 1, i == 0 ? "" : (d.Connector == " OR " ? "或者" : "并且"));
        gvItems.SetCells(2, i + 1, column ? column->Caption : d.ColumnName);
        gvItems.SetCells(3, i + 1, d.LowValue);
        gvItems.SetCells(4, i + 1, d.Match ? "" : d.HighValue);
        gvItems.SetCells(5, i + 1, d.Match ? "√" : "");
    }
}

K8_REGISTER_CLASSES(TBaseDataFilterUtil);
K8_REGISTER_FRAMES(TBaseDataFilterFrame);

}  // namespace platform
