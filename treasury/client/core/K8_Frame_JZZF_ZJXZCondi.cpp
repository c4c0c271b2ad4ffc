/*
 * Offers a list of fund natures and writes the chosen one into the filter object the caller passed
 * in. CreateNotify takes the filter, CustomizeFrame fills the list, and BtnOKClick splits the
 * chosen text back into code and name. The dialog does not own the filter, which must outlive its
 * use here.
 */
#include "K8_Frame_JZZF_ZJXZCondi.h"

#include "K8_TBLB_JZZF.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"

namespace treasury_client {

TK8ZJXZCondiFrame::TK8ZJXZCondiFrame() {
    SetBounds(0, 0, 260, 110);
    Label1.SetBounds(16, 20, 60, 14);
    CBZJXZ.SetBounds(80, 16, 160, 21);
    CBZJXZ.Style = platform::csDropDownList;
    BtnOK.SetBounds(80, 60, 75, 25);
    BtnCancel.SetBounds(165, 60, 75, 25);
    BtnOK.Default = true;
    // Cancel needs no handler, its result is 2; OK has one because the choice must be checked and
    // copied before result 1 is set.
    BtnCancel.ModalResult = 2;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](platform::TComponent&) { BtnOKClick(); };
}

void TK8ZJXZCondiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The cast gives nullptr for a null object as well as for another class, so both raise.
    filter_ = dynamic_cast<TZJXZCondiFilter*>(object);
    if (!filter_) platform::RaiseMsgToUI("TK8ZJXZCondiFrame.CreateNotify，参数错误");
}

void TK8ZJXZCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("选择资金性质");
    AddBaseDataValuesToCbb();
}

void TK8ZJXZCondiFrame::AddBaseDataValuesToCbb() {
    platform::TBaseDataGetGivenDataFilterAtom atom(treasury_jobs::tbl_JC_ZJXZ);
    platform::DoFilterObject(atom, 1);
    CBZJXZ.Clear();
    for (platform::TK8CacheItem* row : atom.Rows()) {
        if (!ZJXZFilter.DoFilterZJXZ(*row)) continue;
        const int code = row->IndexOfColumnID(6), name = row->IndexOfColumnID(8), id = row->IndexOfColumnID(1);
        auto text = [&](int pos) { return pos < 0 || row->IsNull(pos) ? std::string() : row->GetValue(pos).AsString(); };
        CBZJXZ.AddItem(text(code) + " " + text(name), id < 0 || row->IsNull(id) ? 0 : row->GetValue(id).AsInteger());
    }
    if (CBZJXZ.Count() > 0) CBZJXZ.SetItemIndex(0);
}

void TK8ZJXZCondiFrame::BtnOKClick() {
    if (CBZJXZ.ItemIndex() < 0) platform::RaiseMsgToUI("资金性质不能为空");
    const platform::TListItemData& item = CBZJXZ.Items(CBZJXZ.ItemIndex());
    const std::string& text = item.Text;
    // The first blank divides the text: "11 A B" gives code "11" and name "A B". A code must
    // therefore not contain a blank.
    const size_t blank = text.find(' ');
    if (filter_) {
        // The list has to store the id as int32_t; this cast throws on another type.
        filter_->ZJXZID = std::any_cast<int32_t>(item.Object);
        filter_->ZJXZDM = blank == std::string::npos ? text : text.substr(0, blank);
        filter_->ZJXZMC = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    SetModalResult(1);
}

K8_REGISTER_FRAMES(TK8ZJXZCondiFrame);

}  // namespace treasury_client
