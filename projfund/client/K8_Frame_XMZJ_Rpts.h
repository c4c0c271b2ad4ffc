// Report transfer (导出报表数据 / 接收报表数据): the reports of the report
// store with tick boxes, a file chosen per report by double click, all or
// none ticked; OK closes the screen with the ticked reports and their files.
#pragma once

#include <memory>
#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

// The report list both screens share.
class TRptsFrameBase : public platform::TK8ClientBaseFrame {
public:
    TRptsFrameBase(const char* fileColumn, const char* caption);

    void InitFrame() override;
    // The report list is read through the project-funds service, like the
    // module's other screens.
    uint32_t GetDefaultSvcID() const override;
    // The stored reports, one row each (name, title, no file yet).
    void InitRptList();
    void SelectItems(bool tick);
    void K8Button1Click() { SelectItems(true); }
    void K8Button2Click() { SelectItems(false); }
    // Sets the focused row's file when the dialog is confirmed.
    void K8ListView_InstListDblClick();

    platform::TLabel ListLabel{this, "K8Label1", "本地报表列表"};
    platform::TListView K8ListView_InstList{this, "K8ListView_InstList"};
    platform::TPanel BottomPanel{this, "K8Panel1"};
    platform::TButton K8Button1{&BottomPanel, "K8Button1", "全选(&A)"};
    platform::TButton K8Button2{&BottomPanel, "K8Button2", "全清(&U)"};
    platform::TButton OKButton{&BottomPanel, "K8Button3", "确定(&O)"};
    platform::TButton CancelButton{&BottomPanel, "K8Button4", "取消(&C)"};

protected:
    virtual std::unique_ptr<platform::TOpenDialog> NewFileDialog() const = 0;

private:
    std::string caption_;
};

class TExportRptsFrame : public TRptsFrameBase {
public:
    K8_CLASS(TExportRptsFrame, 0x12590028);
    TExportRptsFrame();

protected:
    std::unique_ptr<platform::TOpenDialog> NewFileDialog() const override;
};

class TImportRptsFrame : public TRptsFrameBase {
public:
    K8_CLASS(TImportRptsFrame, 0x12590027);
    TImportRptsFrame();

protected:
    std::unique_ptr<platform::TOpenDialog> NewFileDialog() const override;
};

}  // namespace projfund_client
