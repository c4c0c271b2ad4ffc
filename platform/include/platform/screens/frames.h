// Windows (TForm) and client frames (TQELClientBaseFrame / TK8ClientBaseFrame),
// and the user steps that drive them.
//
// A frame is a screen: a control holding its controls and actions as
// members, created by class identifier through the frame registry and
// placed by the frame manager (framemgr.h) in a window of its own (modal
// or not) or inside a control of another screen. Declaring and registering
// one:
//
//     class TK8FrmDemo : public platform::TK8ClientBaseFrame {
//     public:
//         K8_CLASS(TK8FrmDemo, 0x13220090);
//         void InitFrame() override { ... }
//         void CustomizeFrame() override { TK8ClientBaseFrame::CustomizeFrame(); ... }
//     };
//     K8_REGISTER_FRAMES(TK8FrmDemo);          // in the unit's .cpp
//
// Life cycle, as the frame manager runs it: the frame is created and joins
// the object-filter dispatch (hosted by its opener); InitFrame; the input
// object, when one is given, is handed to this frame alone in filter mode 6;
// CreateNotify(object, code); CustomizeFrame; the actions are updated; the
// window shows. A frame may close its window (or set a modal result) during
// CustomizeFrame: a modal window then returns at once. An exception from
// InitFrame, the mode-6 delivery, CreateNotify or CustomizeFrame aborts the
// opening: FinalFrame runs when InitFrame had finished, and the text is
// shown to the user. When the window closes, its close query asks every
// frame in it (FrameCloseQuery; any may refuse), then FinalFrame runs for
// each frame, embedded frames before their host, and the frames leave the
// dispatch.
//
// User steps: every action of a person (TControl::Execute, SetValue, ...,
// or RunUserStep around code acting for a person) runs as one step, as the
// run time's message loop would: an exception that escapes it is shown as a
// message box (EAbort silently; EUIScriptFailure passes through), then the
// modal result or close request of a window is acted on (close query, then
// close), the messages frames posted to themselves are delivered (below),
// and every open window's actions are updated. Non-modal windows that closed
// are freed once no step is running.
//
// Posted messages: a frame posts a message to itself (PostFrameMessage) as
// the run time posts a window message to the frame's window; its handler
// runs after the current handler has returned: at the end of the user step
// (after the windows with a result closed), in ProcessMessages, or when a
// modal window starts, in posting order, those a handler posts included.
// A message to a frame that finished meanwhile is dropped; a number the
// frame has no handler for is ignored. An exception a handler raises is
// shown as a step's is, and the next messages are delivered.
//
//     static constexpr uint32_t WM_STEP = 0x800A;
//     SetFrameMessageHandler(WM_STEP, [this](platform::TFrameMessage&) { DoStep(); });
//     PostFrameMessage(WM_STEP, 0, 0);
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/core/filter.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/remote/request.h"

namespace platform {

class TQELClientBaseFrame;
class TK8UIContext;

// A window. Show() shows it non-modally (the caller keeps owning it, or the
// frame manager does for frame windows); ShowModal() shows it and lets the
// user act on it until it closes, then answers the modal result.
class TForm : public TControl {
public:
    explicit TForm(TComponent* owner = nullptr, std::string name = {}, std::string caption = {});
    ~TForm() override;
    const char* Kind() const override { return "Form"; }

    enum TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
    TBorderStyle BorderStyle = bsSizeable;
    enum : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
    uint8_t BorderIcons = biSystemMenu | biMinimize | biMaximize;

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
    std::function<void(TForm&, bool& canClose)> OnCloseQuery;

    int ModalResult() const { return modalResult_; }
    // Sets the result; a modal window closes at the end of the current
    // step (close query first).
    void SetModalResult(int result) { modalResult_ = result; }
    bool IsModal() const { return modal_; }
    // Shown and not closed.
    bool IsOpen() const { return open_; }
    bool CloseRequested() const { return closeRequested_; }

    // Shows the window non-modally (OnShow). Raises EQELException when it is open.
    void Show();
    // Shows the window modally and hands it to the user until it closes
    // (EUIScriptFailure when the user left it open); answers the modal
    // result (0 when closed without one).
    int ShowModal();
    // Asks the window to close: at once when no user step is running, else
    // at the end of the current step. force skips the close query.
    void Close(bool force = false);
    // Repaint requests (nothing is drawn; counted).
    void Repaint() { ++paints_; }
    int PaintCount() const { return paints_; }

    // OnCloseQuery, then FrameCloseQuery of every frame inside; answers
    // whether the window may close.
    virtual bool CloseQuery();
    // Acts on a requested close or a modal result: the close query, then
    // the close (OnClose, frames finished); a refusal clears both. Answers
    // whether the window is closed now.
    bool ProcessClose();
    // ProcessClose when a close was requested or (modal) a result is set.
    void ProcessPendingClose();
    // The close box: Close() as one user step.
    void UserClose();

    // Every frame inside, hosts before what they embed.
    std::vector<TQELClientBaseFrame*> Frames() const;
    // The frame the window was made for; nullptr for a plain window.
    TQELClientBaseFrame* HostedFrame() const;
    // Update of every action list inside.
    void UpdateActions();

protected:
    // A window shows only while it is open.
    bool SelfShowing() const override { return Visible() && open_; }

private:
    void FinishClose();
    int modalResult_ = 0;
    bool modal_ = false;
    bool open_ = false;
    bool closeRequested_ = false;
    bool closeForced_ = false;
    int paints_ = 0;
};

// The open windows in the order they were shown; the active one (the last
// modal window, else the last shown).
std::vector<TForm*> OpenForms();
TForm* ActiveForm();

// Runs fn as one user step (see above).
void RunUserStep(const std::function<void()>& fn);
// Whether a user step is running.
bool InUserStep();

// A message a frame posted to itself: its number and its two parameters.
struct TFrameMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;  // what the handler answers (nobody reads it for a posted message)
};
using TFrameMessageHandler = std::function<void(TFrameMessage& message)>;

// Delivers the posted messages now (see above; windows are not closed in
// between); answers how many handlers ran. ProcessMessages and the end of a
// user step call it.
int DeliverFrameMessages();
// Messages posted and not delivered yet.
size_t PendingFrameMessages();

// Hands obj to the handler participant declared for its class (the most
// derived match) and to no one else; answers the out-flags. The frame
// manager delivers a frame's input object this way (mode 6).
TQELFilterResult DeliverFilterObject(TQELFilterParticipant& receiver, TQELBase& obj, int mode,
                                     TQELFilterParticipant* sender = nullptr);

// The platform's client frame.
class TQELClientBaseFrame : public TControl, public TQELBase, public TQELFilterParticipant {
public:
    TQELClientBaseFrame();
    ~TQELClientBaseFrame() override;
    const char* Kind() const override { return "Frame"; }

    // ---- life cycle (the frame manager calls these)
    virtual void InitFrame() {}
    // The input object (nullptr when none) and the opener's code.
    virtual void CreateNotify(TQELBase* object, int code) { (void)object; (void)code; }
    virtual void CustomizeFrame() {}
    virtual void FinalFrame() {}
    // Asked before the window closes; set canClose false to keep it open.
    virtual void FrameCloseQuery(bool& canClose) { (void)canClose; }

    // Closes the window holding the frame (its close query runs unless
    // force); nothing when the frame is in no window.
    void CloseParentForm(bool force = false);
    // Ends a modal window with the result (mrOk 1, mrCancel 2).
    void SetModalResult(int result);
    int GetModalResult() const;
    // Updates the actions of this frame and the frames it embeds.
    void UpdateActions();

    // Posts a message to this frame (see above): its handler runs after the
    // current handler returns.
    void PostFrameMessage(uint32_t number, intptr_t param1 = 0, intptr_t param2 = 0);
    // The frame's handler of messages with the number (an empty one removes it).
    void SetFrameMessageHandler(uint32_t number, TFrameMessageHandler handler);
    // Runs the handler of the message's number; answers false when the frame has none.
    bool DispatchFrameMessage(TFrameMessage& message);

    // Raises the frame's numbered error (EK8NumberedError): shown as "错误 n：text".
    [[noreturn]] void RaiseFrameError(int number, const std::string& text) const {
        throw EK8NumberedError(number, text);
    }

    // The frame's service for NewRequest (0: the platform's default).
    virtual uint32_t GetDefaultSvcID() const { return 0; }
    // A request for the frame's service (mode 0, hints 3).
    IQELRequest NewRequest() const { return IQELRequest(GetDefaultSvcID(), 0, 3); }

    enum TFrameState : uint8_t { fsCreated, fsInitialized, fsCustomized, fsFinalized };
    TFrameState FrameState() const { return state_; }
    // FinalFrame once (the frames it embeds first), then leaves the
    // dispatch. Safe to call more than once.
    void Finalize();
    void BeforeDestruction() override { Finalize(); }

    // The frames embedded in this one (directly, not through another frame).
    std::vector<TQELClientBaseFrame*> EmbeddedFrames() const;
    std::string DumpFacts() const override;  // class name and identifier

private:
    friend class TQELFrameMgrImpl;
    TFrameState state_ = fsCreated;
    int modalResult_ = 0;  // while in no window
    std::map<uint32_t, TFrameMessageHandler> messageHandlers_;
};

// The business client frame: the frame with the login context.
class TK8ClientBaseFrame : public TQELClientBaseFrame {
public:
    ~TK8ClientBaseFrame() override;
    // The current login context (EQELException when none).
    TK8UIContext& GetK8Context() const;
};

// Runs one text command on the window or frame root, as the console's
// modal windows and the shell's frame commands read them:
//   print                          the dump of root
//   exec <action|control>          Execute
//   set <control> <value>          SetValue (the rest of the line is the value)
//   select <control> <item>        Select
//   check <list> <item>            ticks or unticks an item of a check list (UserCheck)
//   dblclick <control>             DoubleClick
//   close                          the close box of the window
// Names with blanks are written in double quotes. Raises EQELException for
// an unknown command or missing argument.
void ExecuteFormCommand(TControl& root, std::string_view line, std::ostream& out);
// Splits a command line into words. Double or single quotes group blanks
// (also in the middle of a word); inside double quotes "" and \" stand for a
// quote and \\ for a backslash, any other backslash is kept (paths). Raises
// EQELException on an unclosed quote.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace platform

// A unit's registration of its frames with the client-frame registry
// (TQELClientBaseFrame.ModuleRegSelf), one line in its .cpp.
#define K8_REGISTER_FRAMES(...) \
    K8_REGISTER_CLASSES_IN(::platform::FrameRegistry(), ::platform::TQELClientBaseFrame, __VA_ARGS__)
