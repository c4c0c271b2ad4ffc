// The query management of the query analysis ("查询管理", 0x11320025): the
// queries of the console's menu (the entries that open a query screen), by
// group and title; "打开" opens the chosen one as the console does.
#pragma once

#include <vector>

#include "platform/screens/frames.h"
#include "platform/screens/navatoms.h"

namespace platform {

class TK8QAlysMngFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TK8QAlysMngFrame, 0x11320025);
    TK8QAlysMngFrame();
    void CustomizeFrame() override;

    // The menu entries listed, in the list's order.
    const std::vector<TQELUINvgtRegFilterAtom::Entry>& Queries() const { return queries_; }

    TActionList Actions{this, "ActionList1"};
    TAction OpenAction{&Actions, "OpenAction", "打开"};
    TAction ExitAction{&Actions, "ExitAction", "退出"};
    TLabel lbCount{this, "lbCount"};
    TListBox lbQueries{this, "lbQueries"};

private:
    std::vector<TQELUINvgtRegFilterAtom::Entry> queries_;
};

// True when the frame class opens a query screen of the query analysis.
bool IsQueryFrameClass(ClassID classID);

}  // namespace platform
