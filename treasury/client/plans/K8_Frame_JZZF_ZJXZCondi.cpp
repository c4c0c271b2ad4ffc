/*
 * Lets the user pick one fund nature and returns it in the opener's TZJXZCondiFilter. CreateNotify
 * takes that filter and refuses any other object, CustomizeFrame fills the list from base data,
 * and OK splits the chosen entry into id, code and name. The filter is written on OK alone, so
 * Cancel leaves it unchanged.
 */
#include "K8_Frame_JZZF_ZJXZCondi.h"

#include "K8_TBLB_JZZF.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"

namespace treasury_client {

using namespace platform;

TK8ZJXZCondiFrame::TK8ZJXZCondiFrame() {
    SetBounds(0, 0, 260, 110);
    CBZJXZ.Style = csDropDownList;
    BtnCancel.ModalResult = mrCancel;
    BtnOK.OnClick = [this](TComponent&) { BtnOKClick(); };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(mrCancel); };
}

void TK8ZJXZCondiFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    filter_ = dynamic_cast<TZJXZCondiFilter*>(object);
    if (!filter_) RaiseMsgToUI("TK8ZJXZCondiFrame.CreateNotify，参数错误");
}

void TK8ZJXZCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("选择资金性质");
    AddBaseDataValuesToCbb();
}

void TK8ZJXZCondiFrame::AddBaseDataValuesToCbb() {
    CBZJXZ.Clear();
    TBaseDataGetGivenDataFilterAtom atom(treasury_jobs::tbl_JC_ZJXZ);
    DoFilterObject(atom, 1);
    for (TK8CacheItem* row : atom.Rows()) {
        if (!ZJXZFilter.DoFilterZJXZ(*row)) continue;
        const auto value = [&](int16_t column) {
            const int pos = row->IndexOfColumnID(column);
            // A column missing from the row gives an empty value instead of a read at a negative
            // position.
            return pos < 0 ? Variant() : row->GetValue(pos);
        };
        // Standard columns: 1 row id, 6 code, 8 name.
        CBZJXZ.AddItem(value(6).AsString() + " " + value(8).AsString(), int32_t(value(1).AsInteger()));
    }
    if (CBZJXZ.Count() > 0) CBZJXZ.SetItemIndex(0);
}

void TK8ZJXZCondiFrame::BtnOKClick() {
    if (CBZJXZ.ItemIndex() < 0) {
        K8MsgHint("资金性质不能为空");
        return;
    }
    const std::string text = CBZJXZ.Items(CBZJXZ.ItemIndex()).Text;
    // The first blank is the separator, so "11 A B" gives the code "11" and the name "A B".
    const auto blank = text.find(' ');
    filter_->ZJXZID = std::any_cast<int32_t>(CBZJXZ.SelectedObject());
    filter_->ZJXZDM = text.substr(0, blank);
    filter_->ZJXZMC = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8ZJXZCondiFrame);

}  // namespace treasury_client
