/*
 * Edits a batch processor's filter on a private copy and writes it back on OK. One base class does
 * the work for both screens; the derived classes supply the head table with its columns and accept
 * only their own processor type. InitFrame builds the rows and their control bindings, FilterCondi
 * fills them from the processor, OkButtonClick copies them back, and FinalFrame takes them down.
 * FilterCondi uses those rows without a test, so InitFrame has to come first.
 */
#include "K8JXC_Frame_KCProcessFilterCondi.h"

#include <utility>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"

namespace stock_client {

K8_REGISTER_FRAMES(TRKDProcessFilterCondiFrame, TCKDProcessFilterCondiFrame);

namespace {
using namespace platform::stock_jobs;
// The frame keeps only a pointer to its kind, so these two must outlive every screen; being
// namespace constants, they do.
const TKCFilterScreenKind kStockInScreen = {"入库类型：", tbl_JXC_RKDH, rkdhStore, rkdhSupplier, rkdhDept, rkdhMan,
                                            rkdhKeeper};
const TKCFilterScreenKind kStockOutScreen = {"出库类型：", tbl_JXC_CKDH, ckdhStore, ckdhSupplier, ckdhDept, ckdhMan,
                                             ckdhKeeper};
}  // namespace

TKCProcessFilterCondiFrame::TKCProcessFilterCondiFrame(const TKCFilterScreenKind& kind) : kind_(&kind) {
    SetWidth(436);
    SetHeight(223);
    BillTypeLabel.SetCaption(kind.KindLabel);
    // Each lookup is named as its label reads (without the spacing).
    for (auto [edit, caption] : {std::pair{&StoreEdit, "仓库"}, std::pair{&GysEdit, "供应商"}, std::pair{&DeptEdit, "部门"},
                                 std::pair{&ManEdit, "领用人"}, std::pair{&KGYEdit, "库管员"}, std::pair{&WpBEdt, "物品类别"}})
        edit->SetCaption(caption);
    BillStatusPanel.SetVisible(false);
    OkButton.OnClick = [this](platform::TComponent&) { OkButtonClick(); };
    CancelButton.ModalResult = 2;
}

TKCProcessFilterCondiFrame::~TKCProcessFilterCondiFrame() = default;

void TKCProcessFilterCondiFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("过滤条件设置");
    const auto* head = GetK8Context().TableLabelOfID(kind_->HeadTable, true);
    headRow_ = head->CreateEmptyCacheItem();
    headSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *head);
    headSets_->Bind(nullptr, headRow_.get());
    const std::pair<platform::TButtonEdit*, int16_t> edits[] = {
        {&StoreEdit, kind_->Store}, {&GysEdit, kind_->Gys}, {&DeptEdit, kind_->Dept},
        {&ManEdit, kind_->Man},     {&KGYEdit, kind_->KGY}};
    // Each edit shows and takes the code of its reference; a chosen row fills the ID beside it.
    for (const auto& [edit, column] : edits)
        headSets_->BindColumnSet(*edit, int16_t(column + 1), 255, platform::cloRefLookup);
    refLabel_ = std::make_unique<platform::TK8RefTableLabel>(platform::tbl_Goods);
    refSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, refLabel_->Label());
    // The goods category is kept apart from the head row, in a reference row of its own.
    // FilterCondi and OkButtonClick ask for the same item 1, so they work on the row that WpBEdt
    // is bound to.
    refSets_->Bind(nullptr, &refLabel_->AddOrGetRefItem(1));
    refSets_->BindColumnSet(WpBEdt, platform::ricCode, 255, platform::cloRefLookup | platform::cloCategories,
                            platform::ricName);
}

void TKCProcessFilterCondiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* processor = dynamic_cast<trade_common_client::TK8JXCBillProcessor*>(object))
        helpContext_ = processor->GetHelpContext();
}

void TKCProcessFilterCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Without a processor the status panel stays hidden.
    SetStatusVsb(processor_ && processor_->SupportsProcess(2));
}

// Keeps a plain pointer to the processor, which OkButtonClick writes through, so the processor
// must still exist when OK is pressed. Both rows are filled before the bound controls are loaded;
// in the reverse order the edits would show the previous values.
void TKCProcessFilterCondiFrame::FilterCondi(TK8JXCKCInOutBillProcessor& processor) {
    processor_ = &processor;
    const auto& c = processor.Condi;
    BillDateFromDatePickEdit.SetDate(c.BillDateFrom);
    BillDateToDatePickEdit.SetDate(c.BillDateTo);
    BillCodeFromEdit.SetText(c.BillCodeFrom);
    BillCodeToEdit.SetText(c.BillCodeTo);
    BillTypeComboBox.Clear();
    std::vector<platform::TListItemData> kinds;
    const int index = processor.FillBillModelDescs(kinds, c.ModelID);
    for (auto& k : kinds) BillTypeComboBox.AddItem(k.Text, k.Object);
    if (index >= 0 && index < BillTypeComboBox.Count()) BillTypeComboBox.SetItemIndex(index);
    auto& category = refLabel_->AddOrGetRefItem(1);
    category.FieldByColumnID(platform::ricRwID).SetAsInteger(c.WPLBID);
    category.FieldByColumnID(platform::ricCode).SetAsString(c.WPLBCode);
    category.FieldByColumnID(platform::ricName).SetAsString(c.WPLBName);
    headRow_->Assign(processor.FilterBuffer());
    headSets_->LoadBoundControls();
    refSets_->LoadBoundControls();
}

void TKCProcessFilterCondiFrame::OkButtonClick() {
    if (processor_) {
        auto& c = processor_->Condi;
        c.BillDateFrom = BillDateFromDatePickEdit.Date();
        c.BillDateTo = BillDateToDatePickEdit.Date();
        c.BillCodeFrom = BillCodeFromEdit.Text();
        c.BillCodeTo = BillCodeToEdit.Text();
        // The pointer form of any_cast gives null instead of throwing when the item holds no
        // int32_t. ModelID then becomes 0, as it does when nothing is selected.
        const auto* kind = std::any_cast<int32_t>(&BillTypeComboBox.SelectedObject());
        c.ModelID = BillTypeComboBox.ItemIndex() >= 0 && kind ? *kind : 0;
        auto& category = refLabel_->AddOrGetRefItem(1);
        auto id = category.FieldByColumnID(platform::ricRwID);
        c.WPLBID = id.IsNull() ? 0 : id.AsInteger();
        c.WPLBCode = category.FieldByColumnID(platform::ricCode).AsString();
        c.WPLBName = category.FieldByColumnID(platform::ricName).AsString();
        processor_->FilterBuffer().Assign(*headRow_);
    }
    SetModalResult(1);
}

void TKCProcessFilterCondiFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    // The sets refer to the row and the reference label, so the head row is unbound and both sets
    // are destroyed before the data they point to. The test covers a frame whose InitFrame did not
    // get as far as creating headSets_.
    if (headSets_) headSets_->Bind(nullptr, nullptr);
    headSets_.reset();
    refSets_.reset();
    headRow_.reset();
    refLabel_.reset();
}

TRKDProcessFilterCondiFrame::TRKDProcessFilterCondiFrame() : TKCProcessFilterCondiFrame(kStockInScreen) {}

void TRKDProcessFilterCondiFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TKCProcessFilterCondiFrame::DefineObjFilter(d);
    // Matching on the processor type keeps a stock-out processor, whose head columns differ, from
    // being loaded here. Events in other modes leave the screen unchanged.
    d.Define<TK8JXCRKDBillProcessor>([this](platform::TQELFilterEvent& e, TK8JXCRKDBillProcessor& p) {
        if (e.Mode == 5 || e.Mode == 6) FilterCondi(p);
    });
}

TCKDProcessFilterCondiFrame::TCKDProcessFilterCondiFrame() : TKCProcessFilterCondiFrame(kStockOutScreen) {}

void TCKDProcessFilterCondiFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TKCProcessFilterCondiFrame::DefineObjFilter(d);
    d.Define<TK8JXCCKDBillProcessor>([this](platform::TQELFilterEvent& e, TK8JXCCKDBillProcessor& p) {
        if (e.Mode == 5 || e.Mode == 6) FilterCondi(p);
    });
}

}  // namespace stock_client
