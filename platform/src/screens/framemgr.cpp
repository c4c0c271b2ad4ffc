// The frame manager and the UI manager.
#include "platform/screens/framemgr.h"

#include <algorithm>
#include <memory>

#include "platform/core/registry.h"
#include "screens/screens_internal.h"

namespace platform {

class TQELFrameMgrImpl final : public IQELFrameMgr, public IQELUIMgr {
public:
    int ShowModalFrame(TQELFilterParticipant* owner, ClassID classID, TQELBase* atom, int code) override {
        auto form = std::make_unique<TForm>();
        form->BorderStyle = TForm::bsDialog;
        TQELClientBaseFrame& frame = Place(*form, classID);
        Host(frame, owner, nullptr);
        if (!RunLifeCycle(frame, owner, atom, code)) return mrNone;
        TakeTitle(*form, frame);
        // A frame that ended its window while it was being made: no user step.
        if (form->ModalResult() != mrNone || form->CloseRequested()) {
            int result = form->ModalResult();
            frame.Finalize();
            return result;
        }
        int result = form->ShowModal();
        frame.Finalize();
        return result;
    }

    TQELClientBaseFrame* EmbedFrame(TQELFilterParticipant* owner, ClassID classID, TControl& parent,
                                    TQELBase* atom, int code) override {
        TQELClientBaseFrame& frame = Place(parent, classID);
        Host(frame, owner, &parent);
        if (!RunLifeCycle(frame, owner, atom, code)) {
            parent.FreeComponent(frame);
            return nullptr;
        }
        return &frame;
    }

    TQELClientBaseFrame* ShowFrame(TQELFilterParticipant* owner, TControl* parent, ClassID classID,
                                   TQELBase* atom, int code) override {
        if (parent) return EmbedFrame(owner, classID, *parent, atom, code);
        auto form = std::make_unique<TForm>();
        TQELClientBaseFrame& frame = Place(*form, classID);
        Host(frame, owner, nullptr);
        if (!RunLifeCycle(frame, owner, atom, code)) return nullptr;
        TakeTitle(*form, frame);
        if (form->CloseRequested()) {  // closed while it was being made
            frame.Finalize();
            return nullptr;
        }
        TForm& window = *form;
        windows_.push_back(std::move(form));
        window.Show();
        return window.IsOpen() ? &frame : nullptr;
    }

    std::vector<TForm*> FrameWindows() const override {
        std::vector<TForm*> out;
        for (const auto& w : windows_)
            if (w->IsOpen()) out.push_back(w.get());
        return out;
    }

    void CloseAll() override {
        std::vector<std::unique_ptr<TForm>> windows = std::move(windows_);
        windows_.clear();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            TForm& w = **it;
            if (w.IsOpen()) {
                w.Close(true);
                if (w.IsOpen()) w.ProcessClose();
            }
        }
        while (!windows.empty()) windows.pop_back();
    }

    void ReleaseClosed() {
        // Windows may close while others are freed: take them out first.
        std::vector<std::unique_ptr<TForm>> closed;
        for (auto& w : windows_)
            if (!w->IsOpen()) closed.push_back(std::move(w));
        windows_.erase(std::remove(windows_.begin(), windows_.end(), nullptr), windows_.end());
    }

    int OpenFrame(TQELFilterParticipant* owner, int openMode, ClassID classID, TQELBase* atom, int code) override {
        switch (openMode) {
            case omModal: return ShowModalFrame(owner, classID, atom, code);
            case omNonModal: return ShowFrame(owner, nullptr, classID, atom, code) ? 1 : 0;
            default:
                throw EQELException("不支持的打开方式：" + std::to_string(openMode) + "（框架 " + ClassIDToStr(classID) +
                                    "）。");
        }
    }

private:
    // A new frame of the class, owned by and filling parent.
    static TQELClientBaseFrame& Place(TControl& parent, ClassID classID) {
        std::unique_ptr<TQELClientBaseFrame> frame = FrameRegistry().Create(classID);
        TQELClientBaseFrame& ref = *frame;
        if (ref.Name.empty()) ref.Name = ref.ClassName();
        if (auto* form = dynamic_cast<TForm*>(&parent)) {
            form->SetBounds(0, 0, ref.Width(), ref.Height());
            if (form->Caption().empty()) form->SetCaption(ref.Caption());
            form->Name = ref.Name;
        }
        parent.Own(std::unique_ptr<TComponent>(frame.release()));
        ref.SetAlign(alClient);
        return ref;
    }

    // A window without a title of its own carries its frame's caption, which
    // a frame usually sets while it is customized.
    static void TakeTitle(TForm& form, const TQELClientBaseFrame& frame) {
        if (form.Caption().empty()) form.SetCaption(frame.Caption());
    }

    // Joins the dispatch: hosted by owner, else by the frame holding parent.
    static void Host(TQELClientBaseFrame& frame, TQELFilterParticipant* owner, TControl* parent) {
        TQELFilterParticipant* host = owner && owner->IsObjFilterRegistered() ? owner : nullptr;
        for (TControl* c = parent; !host && c; c = c->Parent())
            if (auto* f = dynamic_cast<TQELClientBaseFrame*>(c); f && f->IsObjFilterRegistered()) host = f;
        frame.RegisterObjFilter(host);
    }

    // InitFrame, the input in mode 6, CreateNotify, CustomizeFrame, the
    // actions. Answers false when the opening was aborted (text shown).
    static bool RunLifeCycle(TQELClientBaseFrame& frame, TQELFilterParticipant* owner, TQELBase* atom, int code) {
        try {
            frame.InitFrame();
            frame.state_ = TQELClientBaseFrame::fsInitialized;
            if (atom) DeliverFilterObject(frame, *atom, 6, owner);
            frame.CreateNotify(atom, code);
            frame.CustomizeFrame();
            frame.state_ = TQELClientBaseFrame::fsCustomized;
        } catch (const EUIScriptFailure&) {
            Abandon(frame);
            throw;
        } catch (const EAbort&) {
            Abandon(frame);
            return false;
        } catch (const std::exception& e) {
            Abandon(frame);
            ShowException(e);
            return false;
        }
        try {
            frame.UpdateActions();
        } catch (const EUIScriptFailure&) {
            throw;
        } catch (const std::exception& e) {
            ShowException(e);
        }
        return true;
    }

    static void Abandon(TQELClientBaseFrame& frame) {
        try {
            frame.Finalize();
        } catch (const EUIScriptFailure&) {
            throw;
        } catch (...) {  // the opening failed already; its text is what the user sees
        }
    }

    std::vector<std::unique_ptr<TForm>> windows_;
};

namespace {

TQELFrameMgrImpl& Impl() { return *screens::DeskState().Frames; }

TScreenDesk& ProcessDesk() {
    // Never destroyed: windows may outlive the static objects of other units
    // at program end (CloseAll ends a session in order).
    static auto* desk = new TScreenDesk();
    return *desk;
}

thread_local TScreenDesk* t_desk = nullptr;

}  // namespace

TScreenDesk::TState::TState() : Frames(std::make_unique<TQELFrameMgrImpl>()) {}
TScreenDesk::TState::~TState() = default;

TScreenDesk::TScreenDesk() : state_(std::make_unique<TState>()), filterScope_(TUseFilterScope::NewScope()) {}
TScreenDesk::~TScreenDesk() = default;

TUseScreenDesk::TUseScreenDesk(TScreenDesk& desk) : previous_(t_desk), filters_(desk.FilterScope()) { t_desk = &desk; }
TUseScreenDesk::~TUseScreenDesk() { t_desk = previous_; }

namespace screens {
TScreenDesk::TState& DeskState() { return (t_desk ? *t_desk : ProcessDesk()).State(); }
}  // namespace screens

IQELFrameMgr& GetFrameMgr() { return Impl(); }
IQELUIMgr& GetUIMgr() { return Impl(); }

namespace screens {
void ReleaseClosedWindows() { Impl().ReleaseClosed(); }
}  // namespace screens

}  // namespace platform
