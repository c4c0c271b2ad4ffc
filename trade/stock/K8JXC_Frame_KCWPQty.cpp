/*
 * Pasting sends the clipboard text to the loader received in CreateNotify, then shows the loader's
 * Records in the list and its Msg in the memo. The loader is the state all steps share: without
 * one, both actions are disabled and a paste does nothing. OK only closes with result 1, so the
 * lines taken stay in the loader.
 */
#include "K8JXC_Frame_KCWPQty.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/screens/clipboard.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8KCWPQtyFrame);

TK8KCWPQtyFrame::TK8KCWPQtyFrame() {
    SetWidth(560);
    SetHeight(400);
    lstvwWPs.Columns = {{"物品代码", 80}, {"物品名称", 120}, {"规格型号", 80}, {"计量单位", 60},
                        {"数 量", 80},    {"单 价", 80},     {"金 额", 80}};
    lstvwWPs.RowSelect = true;
    lstvwWPs.ReadOnly = true;
    mmMsg.ReadOnly = true;
    mmMsg.SetHeight(89);
    ckbxMustInWPDL.SetVisible(false);
    btnPaste.SetAction(&actnPaste);
    btnOK.SetAction(&actnOK);
    btnCancel.ModalResult = 2;
    actnPaste.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnOK.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnPaste.OnExecute = [this](platform::TComponent&) { actnPasteExecute(); };
    actnOK.OnExecute = [this](platform::TComponent&) { SetModalResult(1); };
    ckbxMustInWPDL.OnClick = [this](platform::TComponent&) {
        if (loader_) loader_->MustInWPDL = ckbxMustInWPDL.Checked();
    };
    UpdateActions();
}

void TK8KCWPQtyFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Any other object gives null here, which also drops an earlier loader and disables both
    // actions.
    loader_ = dynamic_cast<TK8JXCWPBILoader*>(object);
    if (loader_ && loader_->WPDL()) {
        auto f = loader_->WPDL()->FindFieldByColumnID(platform::bcName);
        const std::string name = f.Item() && !f.IsNull() ? f.AsString() : std::string();
        ckbxMustInWPDL.SetCaption("过滤属于物品类别 \"" + name + "\" 的物品");
        // Read before SetChecked and written back after it, so the loader's setting survives
        // whatever the OnClick handler does in between.
        const bool must = loader_->MustInWPDL;
        ckbxMustInWPDL.SetChecked(must);
        loader_->MustInWPDL = must;
        ckbxMustInWPDL.SetVisible(true);
    }
    UpdateActions();
}

void TK8KCWPQtyFrame::UpdateActions() {
    actnPaste.SetEnabled(loader_ && !platform::ClipboardText().empty());
    actnOK.SetEnabled(loader_ && !loader_->Records.empty());
}

void TK8KCWPQtyFrame::actnPasteExecute() {
    if (!loader_) return;
    loader_->LoadWPBIs(platform::ClipboardText());
    lstvwWPs.Clear();
    for (int i = 0; i < int(loader_->Records.size()); ++i) {
        // The first text becomes the item's caption and the other six its further columns. The
        // loop bounds keep the index valid, so texts is not empty and front() may be used.
        auto texts = lstvwWPsData(i);
        std::string caption = texts.front();
        texts.erase(texts.begin());
        lstvwWPs.AddItem(std::move(caption), std::move(texts));
    }
    mmMsg.SetText(loader_->Msg.empty() ? std::string("全部数据解析成功!") : loader_->Msg);
    UpdateActions();
}

std::vector<std::string> TK8KCWPQtyFrame::lstvwWPsData(int index) const {
    if (!loader_ || index < 0 || index >= int(loader_->Records.size())) return {};
    const auto& r = loader_->Records[size_t(index)];
    // The order must match the columns set in the constructor. The unit price is derived: money 10
    // for quantity 4 shows 2.5000, while a quantity of zero or less leaves it blank and avoids the
    // division.
    return {r.WPCode,
            r.WPName,
            r.WPModel,
            r.DWName,
            platform::FormatFloat("#,##0.000", r.Qty),
            r.Qty > 0 ? platform::FormatFloat("#,##0.0000", r.Money / r.Qty) : std::string(),
            platform::FormatFloat("#,##0.00", r.Money)};
}

}  // namespace stock_client
