// The not-reported units of the reconciliation or year-end workflow: the
// login unit's direct subordinates with their report state, filtered by a
// state, with the rejection reason, contacts and the time of the last
// operation.
#pragma once

#include <memory>

#include "K8_Util_JZZFFilter.h"
#include "K8_job_JZZF.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

class TK8CZDZWSBFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8CZDZWSBFrame, 0x13220025);
    TK8CZDZWSBFrame();
    ~TK8CZDZWSBFrame() override;
    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void InitcbSBZTList();
    void RefreshGridView();
    void btnQueryClick();
    void BtnCancelClick();
    void plCenterResize();

    const platform::TK8GridView& Grid() const { return GvReport; }

    platform::TK8Panel plCenter{this, "plCenter"};
    platform::TLabel lbWSBTitle{&plCenter, "lbWSBTitle", "未上报查询"};
    platform::TK8Panel plTop{this, "plTop"};
    platform::TLabel lbSBZT{&plTop, "lbSBZT", "上报状态："};
    platform::TComboBox cbSBZT{&plTop, "cbSBZT"};
    platform::TButton btnQuery{&plTop, "btnQuery", "查询"};
    platform::TButton btnClose{&plTop, "btnClose", "关闭"};
    platform::TK8GridView GvReport{this, "GvReport"};

private:
    TCZDZWSBFilter* filter_ = nullptr;
    std::unique_ptr<treasury_jobs::TCZDZJYJob> items_;  // the state query's items, kept
};

}  // namespace treasury_client
