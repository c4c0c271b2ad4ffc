/*
 * Runs one operation on a note's head row while the bill's own window is held disabled. The filter
 * hands over the bill data and window, CustomizeFrame binds the row and lets the derived frame add
 * its controls, and edits then go straight to the row. OK, undo and close each send one answer to
 * the model and close the form; FinalFrame answers for a frame closed in another way. The derived
 * frames do their own step first and end in BaseOk, BaseQuash or BaseClose.
 */
#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/receivables_jobs.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TNoteHandleBaseClassFrame);

namespace {

// The default names of the note states and of the note kind a new note gets.
const platform::TEnumItemsRegistrar kNoteEnumItems{{"空白", nsBlank, 0},       {"已背书", nsEndorsed, 0},
                                                   {"已贴现", nsDiscounted, 0}, {"已收款", nsCollected, 0},
                                                   {"已退票", nsReturned, 0},   {"商业承兑汇票", 27, 0}};

}  // namespace

TNoteHandleBaseClassFrame::TNoteHandleBaseClassFrame()
    : OkAction(alMain.AddAction("OkAction", "确定(&O)")),
      QuashAction(alMain.AddAction("QuashAction", "撤销(&Q)")),
      CloseAction(alMain.AddAction("CloseAction", "关闭")) {
    btnOK.SetAction(&OkAction);
    btnQuash.SetAction(&QuashAction);
    btnClose.SetAction(&CloseAction);
    btnClose.SetCaption("关闭(&C)");
    // sets_ is tested first because NoteState dereferences it and it is null until CustomizeFrame
    // has run. A blank note can only be confirmed, and a note in another state only undone.
    OkAction.OnUpdate = [this](platform::TComponent&) { OkAction.SetEnabled(sets_ && NoteState() == nsBlank); };
    QuashAction.OnUpdate = [this](platform::TComponent&) {
        QuashAction.SetEnabled(sets_ && NoteState() != nsBlank);
    };
    OkAction.OnExecute = [this](platform::TComponent&) { DoOk(); };
    QuashAction.OnExecute = [this](platform::TComponent&) { DoQuash(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { DoClose(); };
}

TNoteHandleBaseClassFrame::~TNoteHandleBaseClassFrame() = default;

void TNoteHandleBaseClassFrame::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    platform::TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TNoteHandleBaseClassFrame::FilterNote);
}

void TNoteHandleBaseClassFrame::FilterNote(platform::TQELFilterEvent& e, TNoteHandleFilterAtom& atom) {
    // Events of other modes stay unhandled. The two pointers taken below are not owned, and
    // CustomizeFrame throws if no bill data has arrived by then.
    if (e.Mode != 6) return;
    billData_ = atom.BillData;
    billFrame_ = atom.BillFrame;
    e.Handled = true;
}

void TNoteHandleBaseClassFrame::CustomizeFrame() {
    platform::TK8ClientBaseFrame::CustomizeFrame();
    const platform::TQELDBTableLabel* label =
        GetK8Context().TableLabelOfID(platform::receivables_jobs::tbl_YS_Note);
    platform::TK8CacheItem* head = billData_ ? billData_->GetMasterCacheItem() : nullptr;
    // Labels are compared by address, so the head row must use the very label object that the
    // context returns for the note table.
    if (!label || !head || &head->TableLabel() != label)
        throw platform::EQELException("票据处理初始化失败，无法定位表标签，TNoteHandleBaseClassFrame.CustomizeFrame");
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *label);
    sets_->Bind(nullptr, head);
    formatHandle_ = sets_->GetDataMonitor().RegisterFormat(
        [this](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
            MasterCCSValueFormatEvent(cs, text, handled);
        });
    // Derived frames may use Field and NoteState here, since sets_ is bound by now. LoadControls
    // has to follow, because it fills only the controls bound so far.
    BindControls();
    LoadControls();
    alMain.UpdateActions();
    // Comes after the steps that can throw, so a failed setup does not leave the bill's window
    // disabled.
    DisableBillFrame();
    open_ = true;
}

void TNoteHandleBaseClassFrame::FinalFrame() {
    // Does nothing if the model has already released the window, as billFrame_ is then null.
    ReleaseBillFrame();
    // The format handler captures this frame, so it is removed before the frame goes.
    if (sets_ && formatHandle_) sets_->GetDataMonitor().Unregister(formatHandle_);
    formatHandle_ = 0;
    // Closed by the window's close box: the model hears it as a close, so
    // that its bill is free again and the next note action opens a frame.
    if (open_ && !answered_) Answer(false);
    open_ = false;
    platform::TK8ClientBaseFrame::FinalFrame();
}

// While the note is handled here the bill's window takes no input: its
// controls are disabled and every action of its lists stays disabled, so
// nothing typed into the bill meanwhile is saved with the note's answer.
void TNoteHandleBaseClassFrame::DisableBillFrame() {
    if (!billFrame_ || billFrame_ == this) return;
    // Disabling a window that contains this frame would disable this frame's own controls too.
    for (platform::TControl* c = Parent(); c; c = c->Parent())
        if (c == billFrame_) return;  // shown inside the bill's own frame
    for (platform::TControl* c : billFrame_->Controls()) {
        // A control that was already disabled is not recorded, so the release does not enable it
        // by mistake.
        if (!c->Enabled()) continue;
        c->SetEnabled(false);
        disabled_.push_back(c);
    }
    for (platform::TActionList* list : billFrame_->ActionLists()) {
        // The old handler is saved before it is replaced; ReleaseBillFrame puts it back.
        lists_.emplace_back(list, list->OnUpdate);
        list->OnUpdate = [](platform::TAction& action, bool& handled) {
            action.SetEnabled(false);
            handled = true;
        };
    }
    billFrame_->UpdateActions();
}

void TNoteHandleBaseClassFrame::ReleaseBillFrame() {
    if (!billFrame_) return;
    platform::TQELClientBaseFrame* frame = billFrame_;
    // Cleared first, so a second call during the release returns at once.
    billFrame_ = nullptr;
    for (platform::TControl* c : disabled_) c->SetEnabled(true);
    disabled_.clear();
    for (auto& [list, handler] : lists_) list->OnUpdate = std::move(handler);
    // Moving the handlers out leaves the entries in place, so this still tells whether any list
    // was taken over.
    const bool restored = !lists_.empty();
    lists_.clear();
    if (restored) frame->UpdateActions();
}

// A zero shows as nothing; amounts show with two decimals.
void TNoteHandleBaseClassFrame::MasterCCSValueFormatEvent(platform::TK8CtrlColumnSet& cs, std::string& text,
                                                          bool& handled) {
    const platform::TQELDataType type = cs.DataType();
    if (type == platform::dtBoolean) return;
    const platform::Variant value = cs.Value();
    if (value.IsNull()) return;
    if (type == platform::dtFloat || type == platform::dtCurrency || type == platform::dtInteger) {
        // A zero integer is blanked too, while any other integer keeps the text it came with.
        if (value.AsDouble() == 0) {
            text.clear();
            handled = true;
        } else if (type != platform::dtInteger) {
            text = platform::FormatNumStrValue(text, 2);
            handled = true;
        }
    } else if (type == platform::dtDateTime && value.AsDouble() == 0) {
        text.clear();
        handled = true;
    }
}

std::string TNoteHandleBaseClassFrame::GetNoteStateCaption(int32_t state) {
    const auto item = platform::GetDefaultEnumItemByID(state);
    return item ? item->Caption : std::string();
}

// Callable only once CustomizeFrame has built sets_.
int32_t TNoteHandleBaseClassFrame::NoteState() const { return sets_->FieldByColumnID(ncState).AsInteger(); }

void TNoteHandleBaseClassFrame::SetNoteState(int32_t state) {
    Field(ncState).SetAsInteger(state);
    // State and caption are separate columns and must change together. The blank caption is fixed
    // here; the others come from the enumeration defaults.
    Field(ncStateCaption).SetAsString(state == nsBlank ? "空白" : GetNoteStateCaption(state));
}

void TNoteHandleBaseClassFrame::Answer(bool save) {
    // Set before the atom goes out, so a close that happens while the model handles it does not
    // send a second answer.
    answered_ = true;
    TNoteFilterAtom atom;
    atom.Save = save;
    platform::DoFilterObject(atom, 1);
}

void TNoteHandleBaseClassFrame::BaseOk() {
    // The model is told first and the form closed afterwards; FinalFrame then finds answered_ set
    // and stays silent.
    Answer(true);
    CloseParentForm(true);
}

void TNoteHandleBaseClassFrame::BaseQuash() {
    // The state must be blank before the answer, because the answer asks for the note to be saved.
    SetNoteState(nsBlank);
    Answer(true);
    CloseParentForm(true);
}

void TNoteHandleBaseClassFrame::BaseClose() {
    Answer(false);
    CloseParentForm(true);
}

void TNoteHandleBaseClassFrame::DoOk() { BaseOk(); }
void TNoteHandleBaseClassFrame::DoQuash() { BaseQuash(); }
void TNoteHandleBaseClassFrame::DoClose() { BaseClose(); }

// ---- bindings

void TNoteHandleBaseClassFrame::BindDate(platform::TDateEdit& edit, int16_t column) {
    bound_.push_back({&edit, column, 0});
    // The handler keeps a reference to the control, so a bound control must live as long as its
    // handler; the note frames bind their own members.
    edit.OnChange = [this, &edit, column](platform::TComponent&) {
        if (!loading_) Field(column).SetAsDateTime(edit.Date());
    };
}

void TNoteHandleBaseClassFrame::BindEdit(platform::TEdit& edit, int16_t column, bool readOnly) {
    bound_.push_back({&edit, column, 1});
    edit.ReadOnly = readOnly;
    edit.OnChange = [this, &edit, column](platform::TComponent&) {
        // LoadControls puts formatted text into the control. Without this test a rate of 3.125
        // would be written back with two decimals.
        if (loading_) return;
        // Blank input makes the column null, not zero.
        if (platform::Trim(edit.Text()).empty())
            Field(column).Clear();
        else
            sets_->FindColumnSet(column)->SetValueText(edit.Text());
    };
}

void TNoteHandleBaseClassFrame::BindRef(platform::TButtonEdit& edit, int16_t codeColumn, int16_t nameColumn) {
    // This entry serves LockControls only; the loop in LoadControls skips kind 2, and
    // LoadBoundControls fills the control through the binding below.
    bound_.push_back({&edit, codeColumn, 2});
    sets_->BindColumnSet(edit, codeColumn, 255, platform::cloRefLookup, nameColumn);
}

void TNoteHandleBaseClassFrame::LoadControls() {
    // Keeps the change handlers from writing to the row while the controls are being filled from
    // it.
    loading_ = true;
    for (const TBound& b : bound_) {
        if (b.Kind == 0) {
            static_cast<platform::TDateEdit*>(b.Control)->SetDate(Field(b.Column).AsDateTime());
        } else if (b.Kind == 1) {
            static_cast<platform::TEdit*>(b.Control)->SetText(sets_->FindColumnSet(b.Column)->DisplayText());
        }
    }
    sets_->LoadBoundControls();
    loading_ = false;
}

void TNoteHandleBaseClassFrame::ClearColumns(std::initializer_list<int16_t> columns) {
    for (int16_t column : columns) {
        platform::TQELPrmtrObjFld field = Field(column);
        // Columns that are not strings, dates among them, become 0 and not null; the format
        // handler shows such zeros as nothing.
        if (field.DataType() == platform::dtString)
            field.SetAsString("");
        else
            field.SetAsInteger(0);
    }
}

void TNoteHandleBaseClassFrame::LockControls() {
    // Reaches only controls already bound, so derived frames call this after their Bind calls.
    for (const TBound& b : bound_) {
        if (b.Kind == 0)
            b.Control->SetEnabled(false);
        else
            static_cast<platform::TEdit*>(b.Control)->ReadOnly = true;
        // A reference control is made read-only above and disabled here, so its button cannot pick
        // another value.
        if (b.Kind == 2) static_cast<platform::TButtonEdit*>(b.Control)->SetEnabled(false);
    }
}

}  // namespace receivables_client
