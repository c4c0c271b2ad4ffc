// The dunning-letter template ("催款函模板" / "普通格式", manager 0x1806): the
// template is a sheet the user designs, with the columns of the receivables
// bills and of the customers offered as parameters. It is loaded from the
// receivables service when the thing starts and stored by the save command.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_Receivables_Organize.h"
#include "platform/analysis/grideditor.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"
#include "platform/screens/gridview.h"

namespace platform {
class TQELDBTableLabel;
}

namespace receivables_client {

// The manager passes this ID to ShowView and casts the result to TFrmDunLetterTemplate, so the two
// must stay paired.
inline constexpr platform::ClassID cls_FrmDunLetterTemplate = 0x1182003a;

// The template as the frame edits it: the sheet's grid data.
class TDLTParameter : public platform::TQELBase {
public:
    K8_NOT_REGISTERED(TDLTParameter, "handed from the manager to its frame, never streamed");
    // Text as the grid editor's SaveGridData writes it. When empty, the frame loads nothing and
    // the sheet keeps its initial state.
    std::string Stream;
};

// Both a client frame and an editor, so the manager can show it through one interface and drive it
// through the other. The sheet is the part that is loaded and saved; the header, footer and detail
// settings are not written to the parameter.
class TFrmDunLetterTemplate : public platform::TK8ClientBaseFrame, public platform::IEditor {
public:
    K8_CLASS(TFrmDunLetterTemplate, cls_FrmDunLetterTemplate);
    TFrmDunLetterTemplate();
    void InitFrame() override;
    void FinalFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    // Empty because the parameter has already arrived through CreateNotify.
    void Initialize(platform::TQELBase*) override {}
    void Display() override {}
    // Writes the whole sheet into the parameter (emptied first).
    bool Finish() override;

    platform::TPageControl pcMain{this, "pcMain"};
    platform::TTabSheet tsText{&pcMain, "tsText", "正文设计"};
    platform::TTabSheet tsDetail{&pcMain, "tsDetail", "明细设计"};
    platform::TTabSheet tsPreview{&pcMain, "tsPreview", "预览"};
    platform::TGroupBox gbParams{&tsText, "gbParams", "参数"};
    // Chooses whose columns gvParams lists; its entries run parallel to tables_.
    platform::TComboBox cbTables{&gbParams, "cbTables"};
    platform::TK8GridView gvParams{&gbParams, "gvParams"};
    // Holds the embedded grid editor frame, which InitFrame binds to gvMain.
    platform::TPanel pnToolBar{&tsText, "pnToolBar"};
    // The sheet being designed. Its content goes in and out through editor_, not cell by cell.
    platform::TK8GridView gvMain{&tsText, "gvMain"};
    platform::TGroupBox gbHeader{&tsDetail, "gbHeader", "页眉"};
    platform::TLabel lbHeader{&gbHeader, "lbHeader", "内容(&H):"};
    platform::TEdit edHeader{&gbHeader, "edHeader"};
    platform::TLabel lbHeaderPos{&gbHeader, "lbHeaderPos", "位置(&P):"};
    platform::TRadioButton rbHeaderLeft{&gbHeader, "rbHeaderLeft", "居左"};
    platform::TRadioButton rbHeaderCenter{&gbHeader, "rbHeaderCenter", "居中"};
    platform::TRadioButton rbHeaderRight{&gbHeader, "rbHeaderRight", "居右"};
    platform::TGroupBox gbFooter{&tsDetail, "gbFooter", "页脚"};
    platform::TLabel lbFooter{&gbFooter, "lbFooter", "内容(&F):"};
    platform::TEdit edFooter{&gbFooter, "edFooter"};
    platform::TLabel lbFooterPos{&gbFooter, "lbFooterPos", "位置(&Q):"};
    platform::TRadioButton rbFooterLeft{&gbFooter, "rbFooterLeft", "居左"};
    platform::TRadioButton rbFooterCenter{&gbFooter, "rbFooterCenter", "居中"};
    platform::TRadioButton rbFooterRight{&gbFooter, "rbFooterRight", "居右"};
    platform::TGroupBox gbDetail{&tsDetail, "gbDetail", "明细"};
    platform::TLabel lbFields{&gbDetail, "lbFields", "可以使用的字段(&K):"};
    // Two columns, caption and field name, filled once in InitFrame.
    platform::TK8GridView gvFields{&gbDetail, "gvFields"};
    platform::TLabel lbChosen{&gbDetail, "lbChosen", "已经选择字段列表(&Y):"};
    platform::TK8GridView gvChosen{&gbDetail, "gvChosen"};
    platform::TButton btnAdd{&gbDetail, "btnAdd", ">"};
    platform::TButton btnAddAll{&gbDetail, "btnAddAll", ">>"};
    platform::TButton btnRemove{&gbDetail, "btnRemove", "<"};
    platform::TButton btnRemoveAll{&gbDetail, "btnRemoveAll", "<<"};
    platform::TButton btnUp{&gbDetail, "btnUp", "∧"};
    platform::TButton btnDown{&gbDetail, "btnDown", "∨"};

    // Null before InitFrame and after FinalFrame, and also when embedding gave no grid editor.
    platform::TGridEditorFrame* Editor() const { return editor_; }

private:
    // Rebuilds the list from the label, headings included, so it can be called again for another
    // table.
    void ShowColumns(platform::TK8GridView& list, const platform::TQELDBTableLabel& label);
    // Belongs to the manager. Finish writes into it, which is how the edited text gets back
    // without a return value.
    TDLTParameter* parameter_ = nullptr;
    // Labels obtained from the module context and not deleted here: the receivables bills first,
    // then the customers.
    std::vector<const platform::TQELDBTableLabel*> tables_;
    platform::TGridEditorFrame* editor_ = nullptr;
};

// The loading half of the service traffic; saving is done by the manager itself.
class TDunLetterTemplateCtrl : public TReceivablesLogic {
public:
    std::string Stream;   // the loaded template
    // Loads the stored template into the stream (emptied first).
    void FetchOperationData();
};

class TDunLetterTemplateManager : public platform::TOperationManager {
public:
    K8_CLASS(TDunLetterTemplateManager, 0x11820405);
    // Looked up in the operation dictionary, so it must be unique among the managers registered
    // there.
    static int32_t DefineManagerID() { return 0x1806; }
    ~TDunLetterTemplateManager() override;
    void BeginThing(int index, const platform::TThingRecord* thing) override;
    // Does the real work of a start: BeginThing calls it with the current step.
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    // Stores the edited template when the frame agrees.
    void SaveData();
    // The very object the frame edits: after a successful Finish it holds the edited sheet, while
    // Logic().Stream still has the text as loaded.
    TDLTParameter& Parameter() { return parameter_; }
    TFrmDunLetterTemplate* Frame() const { return frame_; }
    TDunLetterTemplateCtrl& Logic() { return logic_; }

private:
    // Used before each new frame, at the end of the operation and in the destructor, so it also
    // has to work when no frame is shown.
    void DropFrame();
    TDunLetterTemplateCtrl logic_;
    // The frame keeps a pointer to this member. The destructor body drops the frame before members
    // are destroyed, so the pointer doesn't outlive its target.
    TDLTParameter parameter_;
    TFrmDunLetterTemplate* frame_ = nullptr;
    // The same frame as frame_, seen as an editor; set and cleared together with it.
    platform::IEditor* editor_ = nullptr;
};

}  // namespace receivables_client
