// Notes (应收票据): bills of exchange received from customers. Once audited
// a note is endorsed, discounted, collected or its interest computed in the
// note frames of the receivables client, one frame at a time; the frame's
// answer makes the model save the note as the frame left it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_ReceivablesBusinessModel.h"
#include "K8_Util_Receivables_FilterAtom.h"

namespace receivables_models {

// Head columns of a note (YS_Note).
enum TNoteModelColumn : int16_t {
    ntKind = 32,
    ntState = 33,
    ntMoney = 37,
    ntMaturityValue = 40,
    ntPayer = 42,
    ntPayee = 44,
    ntAudited = 53,
    ntCollected = 57,
    ntEndorsed = 67,
    ntKindCaption = 68,
    ntDiscountValue = 75,
    ntPeriod = 108,
};

// The note frames of the receivables client.
enum : uint32_t {
    kNoteEndorsementFrame = 0x1182015f,
    kNoteDiscountFrame = 0x11820160,
    kNoteGatheringFrame = 0x11820161,
    kNoteInterestFrame = 0x11820163,
};

class TReceNoteBusinessModel : public TReceivablesBusinessModel {
public:
    K8_BILLMODEL(TReceNoteBusinessModel, 0x1183003d, 42);
    TReceNoteBusinessModel();
    ~TReceNoteBusinessModel() override;
    std::string ModelDescription() const override { return "应收－票据业务模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitModel() override;
    // A note frame still open goes with the bill (closed, nothing saved).
    void FinalModel() override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool AuditBill(bool audit) override;
    bool CheckIsAudit(bool all) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override { NoteDefineActionData(definer); }

    // The note state 0 blank, 1 endorsed, 2 discounted, 3 collected, 4
    // returned; another value raises "无此票据状态！".
    int GetNoteState();
    // Opens the note frame unless one is open.
    void NoteHandle(uint32_t frameClassID);
    bool Handling() const { return handling_; }
    bool Saving() const { return saving_; }
    const receivables_client::TNoteHandleFilterAtom* HandleAtom() const { return atom_.get(); }

private:
    void FilterNoteHandler(platform::TQELFilterEvent& e, receivables_client::TNoteFilterAtom& atom);
    void BindNoteAction(int actionID, std::initializer_list<int> states, int64_t right, uint32_t frame);
    bool handling_ = false;
    bool saving_ = false;
    platform::TQELClientBaseFrame* noteFrame_ = nullptr;  // the open note frame, while handling
    std::unique_ptr<receivables_client::TNoteHandleFilterAtom> atom_;
};

}  // namespace receivables_models
