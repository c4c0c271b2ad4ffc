// Finance consoles: the console frame, thing lists, console managers and
// operation managers with their commands, month end and start of use.
//
// A module's console manager builds its thing list (CreateThingList) and
// logs in to a thing; a runnable thing starts the operation manager
// registered under its manager ID (RegistToDictionary). Operation managers
// take part in the object-filter dispatch hosted by the console frame, so
// the console sees atoms first. Their commands are actions of the console
// (Tag = action ID): executing one calls the manager's handler in mode 2;
// after every step change every handler is called in mode 1 (update).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/registry.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/job.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {

class TCreatePzObjectProvider;
class TCreatePzObject;
class TConsoleManager;
class TSqlDatabase;
class TOperationManager;

inline constexpr ClassID cls_ConsoleFrame = 0x11220067;

// Common command IDs.
enum : int32_t {
    CR_CommandData_Common_Query = 0x801,
    CR_CommandData_Common_Save = 0x805,
    CR_CommandData_Common_Close = 0x807,
    CR_CommandData_Common_SelectColumn = 0x80b,
    CR_CommandData_Common_FixCell = 0x810,
    CR_CommandData_Common_Preview = 0x815,
    CR_CommandData_Common_Print = 0x816,
    CR_CommandData_Common_ShowBill = 0x818,
    CR_CommandData_Common_Export = 0x81a,
    CR_CommandData_Common_Audit = 0x81e,
    CR_CommandData_Common_UnAudit = 0x81f,
    CR_CommandData_Common_UnCAV = 0x821,
    CR_CommandData_Common_AutoCAV = 0x822,
    CR_CommandData_Common_HandCAV = 0x823,
    CR_CommandData_Common_CancelFixCell = 0x82a,
    CR_CommandData_Common_Hang = 0x82f,
    CR_CommandData_Common_UnHang = 0x830,
};

// One command of an operation manager.
struct TCommandData {
    int32_t Group = 0;
    int32_t Level = 1;        // 0 a sub-list, 1 an entry
    std::string Caption;
    int32_t ActionID = 0;
    int32_t Image = 35;
    int32_t AuditType = 0;
    int32_t Direction = 0;
    bool SecondFlag = false;
    int32_t Extra = 0;
};
using TCommandDataList = std::vector<TCommandData>;

struct TConsoleSeting {
    std::string Caption;
    int32_t Value1 = 256, Value2 = 0, Value3 = 0;
};

// An editor frame (condition screens): Initialize and Display before the
// user acts; Finish on OK writes back and answers whether it may close.
class IEditor {
public:
    virtual ~IEditor() = default;
    virtual void Initialize(TQELBase* object) = 0;
    virtual void Display() = 0;
    virtual bool Finish() = 0;
    virtual int GetViewState() const { return 0; }
};

// A condition dialog base: the condition arrives as the input object (mode
// 6); Initialize and Display run before the user acts; its OK action calls
// Finish and closes with 1 when Finish agrees; Cancel closes with 2 and
// leaves the condition as it was.
class TConditionFrame : public TK8ClientBaseFrame, public IEditor {
public:
    TConditionFrame();
    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void Initialize(TQELBase* object) override { Object = object; }
    void Display() override {}
    bool Finish() override { return true; }

    TQELBase* Object = nullptr;
    TActionList alEditor{this, "alEditor"};
    TAction acOK{&alEditor, "acOK", "确定"};
    TAction acCancel{&alEditor, "acCancel", "取消"};
};

// ---- operation managers

class TOperationManager : public TQELBase, public TQELFilterParticipant {
public:
    K8_CLASS(TOperationManager, 0x11220101);
    TOperationManager();
    ~TOperationManager() override;

    using TCommandHandler = std::function<void(int mode, TAction& action)>;

    TConsoleManager* Console = nullptr;
    TThingRecord Thing;
    int Step = 0;          // 1 after BeginThing, 2 after the first confirmed query

    // May refuse (the thing then does not start).
    virtual bool InitModel() { return true; }
    // Starts the thing (nullptr: the manager's own default); step 1.
    virtual void BeginThing(int index, const TThingRecord* thing);
    virtual void StepChange(int step);
    virtual void EndThing();
    // The manager's commands (the console shows them as actions).
    virtual void CreateActionData(TCommandDataList& list) { (void)list; }
    // Binds action IDs to handlers (mode 1 update, 2 execute).
    virtual void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) { (void)handlers; }

    // Shows the condition frame modally with the condition (mode 6 input);
    // answers 1 on OK.
    int ShowCondiFrm(ClassID frameID, TQELBase* condition, int code = -1);
    // Shows a view frame in the console's container.
    TQELClientBaseFrame* ShowView(ClassID viewID, TQELBase* logic, int code = -1);

    // ---- column selections (top and bottom grid) and fixed columns
    std::vector<TViewField> ColumnSelection, ColumnSelection2;
    // Loads a saved selection into ColumnSelection / ColumnSelection2.
    bool LoadColSelect(int infoType, const std::string& key) { return LoadColumnSelection(infoType, key, ColumnSelection); }
    bool LoadColSelect2(int infoType, const std::string& key) { return LoadColumnSelection(infoType, key, ColumnSelection2); }
    // The column chooser on the selection of the top (A) / bottom (B) grid;
    // the grid follows and the selection is saved. True on OK.
    bool ColumnSelectA(TK8GridView& grid, int infoType, const std::string& key);
    bool ColumnSelectB(TK8GridView& grid, int infoType, const std::string& key);
    void FixColumnA(TK8GridView& grid) { FixColumn(grid); }
    void CancelFixColumnB(TK8GridView& grid, int column) { CancelFixColumn(grid, column); }
    // Puts the column selection back into the view (modules override).
    virtual void RefreshGridViewHead() {}

    // Runs the command's handler (mode 2); raises EQELException for an
    // action the manager does not serve.
    void ExecuteCommand(int32_t actionID, TAction& action);
    // Mode 1 for every command.
    void UpdateCommands();

private:
    friend class TConsoleManager;
    std::map<int32_t, TCommandHandler> handlers_;
};

// The dictionary of operation managers, keyed by manager ID.
ClassRegistry<TOperationManager>& OperationManagerDictionary();
// Registers an operation-manager class under its DefineManagerID.
template <class T>
void RegistToDictionary() { OperationManagerDictionary().Register<T>(T::DefineManagerID()); }
template <class T>
void UnregistFromDictionary() { OperationManagerDictionary().Unregister<T>(T::DefineManagerID()); }

// ---- console managers

class TConsoleManager : public TQELBase, public TQELFilterParticipant {
public:
    TConsoleManager();
    ~TConsoleManager() override;

    ClassID ConsoleFrameID = cls_ConsoleFrame;
    TConsoleSeting Setting;
    std::string InfoText;
    int HelpContext = 0;

    // Rebuilt whenever the console asks.
    virtual void CreateThingList(std::vector<TThingRecord>& list) { (void)list; }
    const std::vector<TThingRecord>& Things() const { return things_; }

    // Opens (or reuses) the console, rebuilds the thing list and locates
    // the thing (manager ID, object ID and caption; else the record as
    // given, which is not an error). A runnable thing starts its manager
    // from the dictionary: InitModel, then BeginThing. Answers the manager
    // (nullptr when the thing is not runnable or the model refused).
    virtual TOperationManager* Login(int index, const TThingRecord& thing);

    TQELClientBaseFrame* ConsoleFrame() const { return console_; }
    TOperationManager* CurrentManager() const { return manager_.get(); }
    // Executes a command of the current manager by action ID (as the
    // console's action does).
    void ExecuteCommand(int32_t actionID);
    // The console's action of the command; nullptr when none.
    TAction* CommandAction(int32_t actionID) const;
    // Ends the current thing and frees its manager.
    void EndCurrent();

    // Appends one voucher thing per object of the provider (caption, service,
    // object ID, model class ID, level 1, runnable, manager 0x806, the
    // register); a thing that cannot be filled is left out.
    void AddCreatePzThings(std::vector<TThingRecord>& list, TCreatePzObjectProvider& provider,
                           const TCreatePzRegister& reg, uint32_t service);

protected:
    // Fills a voucher thing from an object; may raise (the thing is then skipped).
    virtual void FillCreatePzThing(TThingRecord& thing, const TCreatePzObject& object);

private:
    void ShowCommands();
    std::vector<TThingRecord> things_;
    TQELClientBaseFrame* console_ = nullptr;
    std::unique_ptr<TOperationManager> manager_;
};

// The headless console frame: the thing tree, the command actions, the
// information text and the view container. Picking a thing in the tree logs
// the console manager in to it.
class TConsoleFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TConsoleFrame, cls_ConsoleFrame);
    TConsoleFrame();
    void CreateNotify(TQELBase* object, int code) override;

    TTreeView tvThings{this, "tvThings"};
    TActionList alCommands{this, "alCommands"};
    TLabel lbInfo{this, "lbInfo"};
    TPanel pnContainer{this, "pnContainer"};
    TConsoleManager* Manager = nullptr;

    void ShowThings(const std::vector<TThingRecord>& things);

    // The base-data cursor: a TBaseDataCursorParameter (mode 5) shows the
    // table's rows (code and name); picking one broadcasts TBaseDataCursor
    // (mode 5); table -1 removes the cursor.
    TLabel lbCursor{this, "lbCursor"};
    TK8GridView grCursor{this, "grCursor"};
    int32_t CursorTableID = -1;
    void DefineObjFilter(TQELObjFilterDefiner& d) override;
    // Picks data row n (1-based) of the cursor.
    void PickCursorRow(int row);

private:
    void FilterCursorParameter(TQELFilterEvent& e, TBaseDataCursorParameter& atom);
    TQELCollection cursorRows_;
};

// ---- month end and start of use

// Readiness of other modules for month end (mode 5): Result 0 ready, 2
// refused with Message.
class TYFEOMCheckFilter : public TQELFilterAtom {
public:
    K8_CLASS(TYFEOMCheckFilter, 0x12500701);
    int32_t Year = 0, Period = 0;
    int32_t Result = 0;
    std::string Message;
};

// Whether the stock module has closed the month (mode 4).
class TK8OtherSvcMonthStkABAtom : public TQELFilterAtom {
public:
    K8_CLASS(TK8OtherSvcMonthStkABAtom, 0x12500702);
    int32_t Year = 0, Period = 0;
    bool Refused = false;
    std::string Message;
};

struct TEOMProcessData {
    int32_t Year = 0, Period = 0;
    std::string Report;   // the service's report on failure
};
K8_RECORD(TEOMProcessData, Year, Period, Report);

enum TEOMMethod : int32_t { eomProcess = 0 };
class TEOMProcessJob : public TQELJob {
public:
    K8_JOB(TEOMProcessJob, 0x12500703, TEOMMethod);
    TEOMProcessData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

enum TActivateMethod : int32_t { asmActivate = 0 };
class TActivateSystemJob : public TQELJob {
public:
    K8_JOB(TActivateSystemJob, 0x12500704, TActivateMethod);
    TEOMProcessData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// Month end of the thing's service: the checks, the job, the new period.
class TEOMManager : public TOperationManager {
public:
    K8_CLASS(TEOMManager, 0x11220102);
    void BeginThing(int index, const TThingRecord* thing) override;
    // Whether other modules are asked for readiness (on by default).
    virtual bool CheckRelationSvc() { return true; }
    // The context whose year and period are closed and moved on (by default
    // the current login context; a module closes its own).
    virtual TK8UIContext& PeriodContext();
    // The hint of a refused month end, from the service's report (or the
    // error's text when it sent none).
    virtual std::string FailureText(const std::string& report) const { return report; }
    bool Closed = false;   // the month was closed by the last BeginThing
};

// Start of use of the thing's service: the job, then status 1.
class TActivateSystemManager : public TOperationManager {
public:
    K8_CLASS(TActivateSystemManager, 0x11220103);
    void BeginThing(int index, const TThingRecord* thing) override;
    bool Activated = false;
};

}  // namespace platform
