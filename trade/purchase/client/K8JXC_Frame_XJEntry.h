// What the two inquiry entry screens share (by supplier, by goods): the
// head with bill number, date, buyer and maker, the lines held under the
// head row, adding and removing lines, the save checks and the save, and
// the close question. A screen gives its kind: which head party it takes
// (supplier or goods), which line column the other party is in, and its
// texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

struct TXJEntryKind {
    int32_t BillKind;          // 0 by supplier, 1 by goods
    int16_t HeadParty;         // head column of the party's identifier (code +1, name +2)
    int16_t LineParty;         // line column the head's party goes to (code +1, name +2)
    int16_t LineKey;           // line column a line must have (the other party)
    const char* NoParty;       // warning without the head's party
    const char* NoLines;       // warning without lines
    const char* BadLine;       // warning for a line with only one of key and price
    const char* LayoutKey;     // grid layout in the option store
    int KeyCol, PriceCol, RemarkCol;  // grid columns of the key, the price and the remark
};

class TK8JXC_XJEntryBase : public platform::TK8ClientBaseFrame, protected platform::IGridDataEvent {
public:
    explicit TK8JXC_XJEntryBase(const TXJEntryKind& kind);
    ~TK8JXC_XJEntryBase() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TLabel TitleLabel{this, "TitleLabel", "询价单"};
    platform::TEdit edtDJH{this, "edtDJH"};
    platform::TDateEdit dtpSaveDate{this, "dtpSaveDate"};
    platform::TLabel LblCGY{this, "LblCGY", "采购员"};
    platform::TButtonEdit edtCGY{this, "edtCGY"};
    platform::TLabel LblZDR{this, "LblZDR", "制单人"};
    platform::TEdit edtZDR{this, "edtZDR"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction AddLineAction{&Actions, "AddLineAction", "增 行"};
    platform::TAction DelLineAction{&Actions, "DelLineAction", "删 行"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    platform::TK8CacheItem& Head() { return *head_; }
    int LineCount() const;
    platform::TK8CacheItem& Line(int index);
    platform::TK8CacheItem* CurrentLine();
    bool Modified() const { return modified_; }
    void SetBuyer(int32_t id, const std::string& code, const std::string& name);
    void LookupBuyer();
    bool CtrlDown = false;
    void AddLine();
    void DelLine();
    bool ProcessBeforeSaveData();
    // userStarted: the confirmation question first.
    void Save(bool userStarted);
    void ShowLines();

protected:
    virtual void SetupGrid() = 0;
    virtual void ShowLine(int index) = 0;
    // The edit of the head's party (supplier or goods).
    virtual platform::TControl& PartyEdit() = 0;
    virtual void Print() = 0;
    void Changed(int index);
    // Replaces the lines by rows and shows them, the first current.
    void ReplaceLines(std::vector<std::unique_ptr<platform::TQELBase>> rows, int focusCol);
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    const TXJEntryKind& kind_;
    std::unique_ptr<platform::TBizModel> model_;
    std::unique_ptr<platform::TK8CacheItem> head_;
    bool modified_ = false;
    bool pending_ = false;
};

}  // namespace purchase_client
