// The screens of semi-finished processing: the condition screens of the
// processing and reverse processing processors ("过滤条件设置": dates, bill
// numbers, the semi-finished store and its keeper) and the processing line
// selection ("半成品加工单选择"), which lists the processing lines a reverse
// line may undo with the quantity still undoable and hands the chosen one
// back.
#pragma once

#include "K8JXC_Frame_KCBillProcessFilter.h"
#include "K8JXC_Frame_KCLineSelect.h"
#include "K8_BillModel_JXC_BCPJGD.h"

namespace stock_client {

template <class TProcessor>
class TJGDProcessFilterFrame : public TKCBillProcessFilterFrame<TProcessor> {
public:
    platform::TLabel StoreInLabel{this, "StoreInLabel", "加工仓库："};
    platform::TButtonEdit StoreInEdit{this, "StoreInEdit"};
    platform::TLabel InManLabel{this, "InManLabel", "加工库管："};
    platform::TButtonEdit InManEdit{this, "InManEdit"};

protected:
    std::vector<std::pair<platform::TButtonEdit*, int16_t>> RefEdits() override {
        using namespace platform::stock_jobs;
        return {{&StoreInEdit, jgdhStore}, {&InManEdit, jgdhKeeper2}};
    }
};

class TBCPJGDProcessFilterCondiFrame : public TJGDProcessFilterFrame<TK8JXCBCPJGDBillProcessor> {
public:
    K8_CLASS(TBCPJGDProcessFilterCondiFrame, 0x12120078);

protected:
    uint32_t HeadTableID() const override { return platform::stock_jobs::tbl_JXC_BCPJGDH; }
};

class TBCPFJGDProcessFilterCondiFrame : public TJGDProcessFilterFrame<TK8JXCBCPFJGDBillProcessor> {
public:
    K8_CLASS(TBCPFJGDProcessFilterCondiFrame, 0x1212007b);

protected:
    uint32_t HeadTableID() const override { return platform::stock_jobs::tbl_JXC_BCPFJGDH; }
};

class TK8BCPJGDSelectFrame : public TK8KCLineSelectFrame {
public:
    K8_CLASS(TK8BCPJGDSelectFrame, 0x1212007f);
    TK8BCPJGDSelectFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;
    bool GetBCPJGDataInfo(int row, TK8JXCBCPJGData& info);
    TK8JXCBCPJGDataInfo* Caller() const { return caller_; }

protected:
    const char* DialogCaption() const override { return "半成品加工单选择"; }
    const char* BillColumnCaption() const override { return "半成品加工单号"; }
    const char* QtyColumnCaption() const override { return "可撤销数量"; }
    std::vector<platform::IQELRecordSet> Query(const std::string& billNum) override;
    bool HandBack(int row) override { return caller_ && GetBCPJGDataInfo(row, *caller_); }
    bool HasCaller() const override { return caller_ != nullptr; }
    int32_t CurrentLineID() const override { return copy_.JGDBID; }

private:
    TK8JXCBCPJGDataInfo* caller_ = nullptr;
    TK8JXCBCPJGData copy_;
};

}  // namespace stock_client
