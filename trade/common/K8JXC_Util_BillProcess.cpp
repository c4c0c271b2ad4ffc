/*
 * Presents a record set as the list of bills a batch can work on, and gives batch processors their
 * shared flow. The view maps display columns to record fields once, at construction, and then
 * reads from the record set's current row. Process checks the user's right and passes the bills to
 * DoProcess, which concrete processors override; the base versions select nothing and refuse the
 * work.
 */
#include "K8JXC_Util_BillProcess.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace trade_common_client {

// ---- the view -------------------------------------------------------------------------------

TK8JXCProcessBills::TK8JXCProcessBills(platform::IQELRecordSet records, int idIndex, int tagIndex,
                                       std::vector<std::string> captions)
    : records_(std::move(records)) {
    if (!records_) return;
    const int fields = records_->FieldCount();
    // An index outside the fields becomes -1, which GetBillID and GetBillTag answer with 0.
    idField_ = idIndex >= 0 && idIndex < fields ? idIndex : -1;
    tagField_ = tagIndex >= 0 && tagIndex < fields ? tagIndex : -1;
    // With 5 fields and 3 captions the last index is 2; without captions it is -1 and the loop
    // doesn't run.
    const int last = std::min(fields - 1, int(captions.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        // Both lists grow together, so one display index serves both. With the ID in field 0, no
        // tag and captions "ID", "No", "", "Date", columns_ becomes {1, 3}.
        if (i == idIndex || i == tagIndex || captions[i].empty()) continue;
        columns_.push_back(i);
        captions_.push_back(captions[i]);
    }
}

void TK8JXCProcessBills::CheckIndex(int i) const {
    if (i < 0 || i >= GetColumnCount()) throw platform::EQELException("GetColumn(Index out of bound)");
}

std::string TK8JXCProcessBills::GetColumnText(int i) const {
    CheckIndex(i);
    // records_ can't be null here: without a record set there are no columns, and CheckIndex has
    // already raised.
    if (records_->Eof()) return {};
    return JXCListCellText(records_->Fields(columns_[i]).AsString());
}

std::string JXCListCellText(std::string text) {
    // A bill's date is a day: its midnight time says nothing to the reader.
    constexpr std::string_view midnight = " 00:00:00";
    // The length test comes first because the indexing and substr below need those characters.
    // "2001-02-03 00:00:00.000" becomes "2001-02-03", while "2001-02-03 08:30:00" stays whole.
    if (text.size() >= 10 + midnight.size() && text[4] == '-' && text[7] == '-' &&
        std::string_view(text).substr(10, midnight.size()) == midnight &&
        text.find_first_not_of("0.", 10 + midnight.size()) == std::string::npos)
        text.resize(10);
    return text;
}

std::string TK8JXCProcessBills::GetColumnCaption(int i) const {
    CheckIndex(i);
    return captions_[i];
}

platform::TQELRecordSetField TK8JXCProcessBills::GetColumn(int i) const {
    CheckIndex(i);
    return records_->Fields(columns_[i]);
}

int32_t TK8JXCProcessBills::GetBillID() const {
    if (idField_ < 0 || GetIsEOF()) return 0;
    return records_->Fields(idField_).AsInteger();
}

int32_t TK8JXCProcessBills::GetBillTag() const {
    if (tagField_ < 0 || GetIsEOF()) return 0;
    return records_->Fields(tagField_).AsInteger();
}

// ---- the processor --------------------------------------------------------------------------

void TK8JXCBillProcessor::SetOwner(platform::TComponent* owner) {
    // An owner that is not a bill model is accepted and leaves the model number unset.
    if (auto* model = dynamic_cast<platform::TAbstractBillBusinessModel*>(owner)) DoSetModelID(model->ModelId());
}

void TK8JXCBillProcessor::SetProcessIndex(int32_t index) { processIndex_ = index; }

void TK8JXCBillProcessor::SetSupportedProcessIndex(int32_t index) {
    // SupportsProcess answers false in the base class, so a processor using this must override it
    // or every index is refused.
    if (!SupportsProcess(index)) throw platform::EQELException("SetProcessIndex(Invalid ProcessIndex)");
    processIndex_ = index;
}

void TK8JXCBillProcessor::GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) {
    title.clear();
    actionCaption.clear();
    imageIndex = -1;
}

IK8JXCProcessBillsRef TK8JXCBillProcessor::SelectBills() {
    // An empty view rather than a null pointer: it reports no columns, no rows and end of file, so
    // callers can read it as usual.
    return std::make_shared<TK8JXCProcessBills>(nullptr, -1, -1, std::vector<std::string>{});
}

void TK8JXCBillProcessor::Process(TBillIDPairDArray& bills, std::string& msg, const std::string& user) {
    msg.clear();
    const int64_t resource = GetResourceID();
    // Resource 0, the base class's answer, is refused without asking the rights provider; a
    // processor must override GetResourceID before its work can run.
    bool allowed = resource != 0;
    if (allowed) {
        auto& rights = platform::CurrentUIContext().GetAthrztnProvider();
        allowed = rights.HasRight(rights.ResourceIDToAthrztnID(resource));
    }
    if (!allowed) {
        msg = "没有相关的权限！";
        return;
    }
    DoProcess(bills, msg, user);
}

void TK8JXCBillProcessor::DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string& user) {
    (void)bills;
    (void)user;
    // bills is left as it came, which by the contract of DoProcess means that none were processed.
    msg = "不支持单据处理";
}

}  // namespace trade_common_client
