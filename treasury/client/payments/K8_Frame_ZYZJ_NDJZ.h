// The own-funds year closing: sets the opening year, closes the current
// year and (hidden, Ctrl+Alt+F) undoes the last closing, each through the
// closing job; the grid lists the years of the closing table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FrmZYZJNJ : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmZYZJNJ, 0x13220102);
    TK8FrmZYZJNJ();

    // Undoing a closing deletes the year's business data: it needs this right.
    static constexpr int64_t ResUndoClosing = 20491;

    platform::TK8GridView GridView{this, "GridView"};
    platform::TPanel plButtons{this, "plButtons"};
    platform::TButton BtnQC{&plButtons, "BtnQC", "期初年度"};
    platform::TButton BtnNDJZ{&plButtons, "BtnNDJZ", "年度结转"};
    platform::TButton BtnFNJ{&plButtons, "BtnFNJ"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActFNJ{&ActionList1, "ActFNJ", "反年结"};

    void InitFrame() override {}
    void CustomizeFrame() override;
    void InitGvTitle();
    void SetGrid();
    void BtnQCClick();
    void BtnNDJZClick();
    void ActFNJExecute();

    int RecordCount() const { return count_; }

private:
    bool SendJob(uint8_t method, int32_t* count = nullptr);
    int count_ = 0;
};

}  // namespace treasury_client
