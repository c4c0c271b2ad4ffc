/*
 * Extends the bill designer's view with two filter handlers, one for bill list notifications and
 * one for data changes. The notifications work through active_: an activation message sets or
 * clears it, and the browse, preview and print messages act only while it is set. It starts out
 * true, so a view responds even before the first activation message arrives.
 */
#include "K8_Frame_BillView.h"

#include "platform/billdesign/bizmodel.h"

namespace hr_client {

void THrBillViewFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TBillViewFrame::DefineObjFilter(d);
    d.Define(this, &THrBillViewFrame::FilterBillNotify);
    d.Define(this, &THrBillViewFrame::FilterSyncDataChange);
}

void THrBillViewFrame::InitFrame() {
    TBillViewFrame::InitFrame();
    active_ = true;
}

void THrBillViewFrame::CustomizeFrame() {
    TBillViewFrame::CustomizeFrame();
    if (IsBrowsing()) ToolBar().SetVisible(false);  // the grid alone (nothing draws a bevel here)
}

// The number compared with an activation message: the view atom's style if there is an atom,
// otherwise the model's format, and 0 when there is neither.
int32_t THrBillViewFrame::OwnBillID() const {
    if (ViewAtom()) return ViewAtom()->Data.BillStyle;
    platform::TBizModel* model = Model();
    return model ? model->GetFormatID() : 0;
}

void THrBillViewFrame::FilterBillNotify(platform::TQELFilterEvent& e, hr_models::TEmplInfoBillNotifyFilter& msg) {
    if (e.Mode != hr_models::TEmplInfoBillNotifyFilter::DispatchMode) return;
    switch (msg.Data.NotifyItem) {
        case hr_models::eibniBillActive: active_ = OwnBillID() == msg.Data.BizType; break;
        case hr_models::eibniBrowseMaintain:
            if (active_ && IsBrowsing()) BrowseMaintain();
            break;
        case hr_models::eibniPreview:
            if (active_) Preview();
            break;
        case hr_models::eibniPrint:
            if (active_) Print();
            break;
        default: break;
    }
}

void THrBillViewFrame::FilterSyncDataChange(platform::TQELFilterEvent& e,
                                            platform::TBillViewSyncDataChangeFilterAtom& atom) {
    if (e.Mode != 5 || atom.Data.Code != 3) return;
    // Without a model the class comparison is skipped and the view still relocates.
    if (platform::TBizModel* model = Model(); model && atom.Data.ModelClassID != model->DefineClassID()) return;
    LocateLast();
}

K8_REGISTER_FRAMES(THrBillViewFrame);

}  // namespace hr_client
