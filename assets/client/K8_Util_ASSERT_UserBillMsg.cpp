/*
 * Keeps field lists per user and bill format in one stored tree shared by all users. An operator
 * object loads the tree when constructed and stores it when destroyed, and the two free functions
 * each work through such a short-lived object. A lookup goes by user name first and then by format
 * ID; only writing adds the missing nodes.
 */
#include "K8_Util_ASSERT_UserBillMsg.h"

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace assets_client {

void TK8UserBillMsgBase::Assign(const platform::TQELBase& source) {
    if (dynamic_cast<const TK8UserBillMsgBase*>(&source)) return;
    TQELCollection::Assign(source);
}

void TK8BillMsg::Assign(const platform::TQELBase& source) {
    TK8UserBillMsgBase::Assign(source);
    // Only the record is copied between messages; the base call returns early for them.
    if (auto* msg = dynamic_cast<const TK8BillMsg*>(&source)) Data = msg->Data;
}

int TK8UserBillMsgItem::AddItem() {
    Add<TK8BillMsg>();
    return Count() - 1;
}

TK8BillMsg* TK8UserBillMsgItem::GetMsgByRwID(int32_t billFormatID) const {
    // The first match wins, so a format should occur once per user; WriteUserFieldList keeps to
    // this by searching before it adds.
    for (int i = 0; i < Count(); ++i)
        if (GetMsg(i).Data.BillFormatID == billFormatID) return &GetMsg(i);
    return nullptr;
}

std::unique_ptr<platform::TQELBase> TK8UserBillMsgItem::CreateItem() const { return std::make_unique<TK8BillMsg>(); }

int TK8UserBillMsgs::AddItem() {
    Add<TK8UserBillMsgItem>();
    return Count() - 1;
}

TK8UserBillMsgItem* TK8UserBillMsgs::GetMsgByGuidItem(const std::string& userName) const {
    for (int i = 0; i < Count(); ++i)
        if (GetMsgItem(i).Data.UserName == userName) return &GetMsgItem(i);
    return nullptr;
}

std::unique_ptr<platform::TQELBase> TK8UserBillMsgs::CreateItem() const {
    return std::make_unique<TK8UserBillMsgItem>();
}

TK8UserBillMsgOpt::TK8UserBillMsgOpt(platform::TK8UIContext* ctx) : ctx_(ctx) { LoadMsgs(); }

TK8UserBillMsgOpt::~TK8UserBillMsgOpt() {
    try {
        SaveMsgs();
    } catch (...) {
        // A destructor does not throw; the next write stores the tree.
    }
}

void TK8UserBillMsgOpt::LoadMsgs() {
    // Without a context the tree stays empty, and SaveMsgs does nothing either.
    if (!ctx_) return;
    item_ = ctx_->GetAppOptInfoProvider().FindItem(UserBillMsgInfoType, UserBillMsgKey);
    if (!item_ || !item_->HasObject()) return;
    try {
        item_->LoadObject(msgs_);
    } catch (const std::exception& e) {
        item_.reset();  // a damaged tree is not written back over
        platform::RaiseMsgToUI(std::string("用户单据列设置已损坏，无法读取：") + e.what());
    }
}

void TK8UserBillMsgOpt::SaveMsgs() {
    if (!ctx_) return;
    auto& store = ctx_->GetAppOptInfoProvider();
    if (!item_) item_ = store.GetOrCreateItem(UserBillMsgInfoType, UserBillMsgKey);
    // The item must take over the current tree before the store writes it.
    item_->SetObject(msgs_);
    store.SaveItem(*item_);
}

std::string ReadUserFieldList(platform::TK8UIContext& ctx, int32_t billFormatID) {
    TK8UserBillMsgOpt opt(&ctx);
    auto* user = opt.Msgs().GetMsgByGuidItem(ctx.GetCurrUser());
    if (!user) return "";
    auto* msg = user->GetMsgByRwID(billFormatID);
    // The text is returned as a string of its own, since the tree it comes from ends with opt.
    return msg ? msg->Data.FieldList : "";
}

void WriteUserFieldList(platform::TK8UIContext& ctx, int32_t billFormatID, const std::string& fieldList) {
    TK8UserBillMsgOpt opt(&ctx);
    auto* user = opt.Msgs().GetMsgByGuidItem(ctx.GetCurrUser());
    if (!user) {
        // AddItem answers an index, through which the new node is fetched and then named, so that
        // the next lookup finds it.
        user = &opt.Msgs().GetMsgItem(opt.Msgs().AddItem());
        user->Data.UserName = ctx.GetCurrUser();
    }
    auto* msg = user->GetMsgByRwID(billFormatID);
    if (!msg) {
        msg = &user->GetMsg(user->AddItem());
        msg->Data.BillFormatID = billFormatID;
    }
    msg->Data.FieldList = fieldList;
    // Saving explicitly lets a store error reach the caller; the destructor, which saves again,
    // would swallow it.
    opt.SaveMsgs();
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8UserBillMsgData, TK8BillMsgData);

}  // namespace assets_client
