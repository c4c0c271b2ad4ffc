// The two line selection dialogs of return bills: "入库单选择" (0x12120055)
// lists the stock-in lines a return to the supplier may send back,
// "出库单选择" (0x12120057) the stock-out lines a return stock-in bill may
// take back, each with the quantity still returnable. The line's current
// choice is preselected, the lines the bill's other lines use are left out
// of the query, Enter in the bill-number edit asks again for the number
// typed; the chosen line goes back into the caller's record (numbers read
// without separators, dates 0 when empty) and "退出(&X)" leaves it alone.
// Only the inventory line helper's requests are served.
#pragma once

#include <string>
#include <vector>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace stock_client {

// What both dialogs share; a twin names its texts, sends its query and
// writes its record.
class TK8KCLineSelectFrame : public platform::TK8ClientBaseFrame {
public:
    TK8KCLineSelectFrame(std::string editCaption, std::string groupCaption);
    void InitFrame() override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TPanel pnlBillNum{&ToolBar, "pnlBillNum"};
    platform::TEdit edtBillNum{&pnlBillNum, "edtBillNum"};
    platform::TButton btnRefresh{&ToolBar, "btnRefresh"};
    platform::TButton btnSelect{&ToolBar, "btnSelect"};
    platform::TButton btnExit{&ToolBar, "btnExit"};
    platform::TGroupBox gdbxData{this, "gdbxData"};
    platform::TK8GridView gdvwData{&gdbxData, "gdvwData"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnRefresh{&Actions, "actnRefresh", "刷新(&R)"};
    platform::TAction actnSelect{&Actions, "actnSelect", "选择(&S)"};
    platform::TAction actnExit{&Actions, "actnExit", "退出(&X)"};

    void InitGrid();
    void ReBuildGrid(const platform::TQELRecordSet& rs);
    // The earlier line of a grid row (0 for none).
    int32_t RowLineID(int row) const { return row >= 0 && row < int(rowIDs_.size()) ? rowIDs_[size_t(row)] : 0; }
    // The texts a row hands back: line, batch link, price, quantity, batch
    // number and dates; false for a row without line.
    struct TRowData {
        int32_t LineID = 0, PCID = 0;
        double Price = 0, Qty = 0;
        std::string PH;
        platform::TDateTime SCRQ = 0, SXRQ = 0;
    };
    bool GetRowData(int row, TRowData& data);

protected:
    virtual const char* DialogCaption() const = 0;
    virtual const char* BillColumnCaption() const = 0;
    virtual const char* QtyColumnCaption() const { return "可退数量"; }
    // Sends the query with the bill number typed; answers its record sets.
    virtual std::vector<platform::IQELRecordSet> Query(const std::string& billNum) = 0;
    // Writes the row into the caller's record; false when it has none.
    virtual bool HandBack(int row) = 0;
    virtual bool HasCaller() const = 0;
    // The line the caller's line refers to now.
    virtual int32_t CurrentLineID() const = 0;

private:
    void actnRefreshExecute();
    void UpdateActions();
    std::string billNum_;
    std::vector<int32_t> rowIDs_;
};

class TK8RKDSelectFrame : public TK8KCLineSelectFrame {
public:
    K8_CLASS(TK8RKDSelectFrame, 0x12120055);
    TK8RKDSelectFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;
    bool GetRKDataInfo(int row, TK8JXCRKDData& info);
    TK8JXCRKDDataInfo* Caller() const { return caller_; }

protected:
    const char* DialogCaption() const override { return "入库单选择"; }
    const char* BillColumnCaption() const override { return "入库单号"; }
    std::vector<platform::IQELRecordSet> Query(const std::string& billNum) override;
    bool HandBack(int row) override { return caller_ && GetRKDataInfo(row, *caller_); }
    bool HasCaller() const override { return caller_ != nullptr; }
    int32_t CurrentLineID() const override { return copy_.RKDBID; }

private:
    TK8JXCRKDDataInfo* caller_ = nullptr;
    TK8JXCRKDData copy_;
};

class TK8CKDSelectFrame : public TK8KCLineSelectFrame {
public:
    K8_CLASS(TK8CKDSelectFrame, 0x12120057);
    TK8CKDSelectFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;
    bool GetCKDataInfo(int row, TK8JXCCKDData& info);
    TK8JXCCKDDataInfo* Caller() const { return caller_; }

protected:
    const char* DialogCaption() const override { return "出库单选择"; }
    const char* BillColumnCaption() const override { return "出库单号"; }
    std::vector<platform::IQELRecordSet> Query(const std::string& billNum) override;
    bool HandBack(int row) override { return caller_ && GetCKDataInfo(row, *caller_); }
    bool HasCaller() const override { return caller_ != nullptr; }
    int32_t CurrentLineID() const override { return copy_.CKDBID; }

private:
    TK8JXCCKDDataInfo* caller_ = nullptr;
    TK8JXCCKDData copy_;
};

}  // namespace stock_client
