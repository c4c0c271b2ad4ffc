/*
 * Passes bill operations to whoever handles the filter objects sent out, and finds the bill format
 * for the scope bills. BillOp and BillStateQuery share one filter object that carries the request
 * out and the answer back. Its fields are therefore reset before sending and read straight
 * afterwards.
 */
#include "K8_Util_FWHFBillUICtrl.h"

#include <algorithm>
#include <typeinfo>

#include "K8_Util_FWHFModel.h"
#include "K8_job_JZZF.h"
#include "platform/billdesign/billview.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TFWHFBillUtil::~TFWHFBillUtil() { Finalize(); }

void TFWHFBillUtil::InitModel() {
    TK8BusinessModel::InitModel();
    if (!filter_) filter_ = std::make_unique<TFWHFBillOpNotifyFilter>();
}

void TFWHFBillUtil::FinalModel() {
    // A later BillOp or BillStateQuery would create a new filter, as both do so on demand.
    filter_.reset();
    TK8BusinessModel::FinalModel();
}

void TFWHFBillUtil::CreateBill(TControl& parent, int32_t formatID) {
    // The atom lives on the stack, so a handler must not keep a pointer to it beyond this call.
    TBillReferenceFilterAtom atom;
    atom.Data.FormatID = formatID;
    atom.Sender = this;
    atom.Owner = this;
    atom.Parent = &parent;
    DoFilterObject(atom, 0);
}

bool TFWHFBillUtil::BillOp(TFWHFBillOpType op, int32_t formatID) {
    if (!filter_) filter_ = std::make_unique<TFWHFBillOpNotifyFilter>();
    filter_->OpType = op;
    filter_->BillIndex = formatID;
    // Reset first, so an operation that nobody handles answers false instead of the previous
    // result.
    filter_->Succeed = false;
    DoFilterObject(*filter_, 5);
    return filter_->Succeed;
}

void TFWHFBillUtil::BillStateQuery(int32_t formatID, bool& frozen, bool& canSave, bool& canModify) {
    if (!filter_) filter_ = std::make_unique<TFWHFBillOpNotifyFilter>();
    // The query borrows three general fields for its answers: LockAtCurCol for frozen, CanOptRow
    // for canSave, DataValid for canModify. Without a handler all three come back false.
    filter_->LockAtCurCol = false;
    filter_->CanOptRow = false;
    filter_->DataValid = false;
    BillOp(fbotQuery, formatID);
    frozen = filter_->LockAtCurCol;
    canSave = filter_->CanOptRow;
    canModify = filter_->DataValid;
}

// Works from model classes to their bill types and then to the formats of those types. Earlier
// results are cleared, so it can be called again. If several formats bear the name, the last one
// found wins; if none does, FormatID stays 0 and the answer is false.
bool TGetFWHFBillInfo::Find() {
    ModelClassIDs.clear();
    BillTypeIDs.clear();
    FormatID = 0;
    std::vector<int32_t> numbers;  // bill-model numbers of the collected classes
    for (const TBillModelClassInfo& info : GetAllModel())
        if (info.DefaultSvcID == JZZFServiceID && info.InheritsFrom(typeid(treasury_models::TFWHF_LRModel))) {
            ModelClassIDs.push_back(info.ClassIDValue);
            numbers.push_back(info.ModelId);
        }
    for (const TBillTypeInfo& type : GetBillStorage().BillTypes())
        if (std::find(numbers.begin(), numbers.end(), type.ModelID) != numbers.end())
            BillTypeIDs.push_back(type.TypeID);
    for (int32_t typeID : BillTypeIDs)
        for (const TBillFormatInfo& format : GetBillStorage().Formats(typeID))
            if (format.Name == "范围划分编制") FormatID = format.FormatID;
    return FormatID != 0;
}

K8_REGISTER_MODELS(TFWHFBillUtil);

}  // namespace treasury_client
