// The base-data filter editor (0x1132002e): opened modally with a
// TBaseDataFilterUtil holding the query utility (the columns that may be
// filtered on) and a working copy of a simple filter. "gvItems" lists the
// condition items; "添加" appends one from "cbColumn", "edLow", "edHigh",
// "chkMatch" ("模糊匹配") and "cbConnector" ("并且" / "或者"); "删除"
// removes the current line. "确定" writes the filter as SQL first: a value
// that does not fit its column is shown and the editor stays open;
// otherwise the items go back into the util's filter with modal result 1.
#pragma once

#include "platform/data/queryfilter.h"
#include "platform/screens/frames.h"

namespace platform {

// The editor's input and answer; the caller's, for one dialog (not persisted).
class TBaseDataFilterUtil : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataFilterUtil, 0x11730018);
    const TQELQueryUtil* QueryUtil = nullptr;  // not owned
    TQELSimpleFilter Filter;
    // The filter's SQL over the query columns ("" without items).
    std::string GetFilterText() const { return QueryUtil ? Filter.BuildFilter(*QueryUtil) : std::string(); }
};

class TBaseDataFilterFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBaseDataFilterFrame, 0x1132002e);
    TBaseDataFilterFrame();

    TK8GridView gvItems{this, "gvItems"};
    TComboBox cbColumn{this, "cbColumn"};
    TEdit edLow{this, "edLow"};
    TEdit edHigh{this, "edHigh"};
    TCheckBox chkMatch{this, "chkMatch", "模糊匹配"};
    TComboBox cbConnector{this, "cbConnector"};
    TButton btnAdd{this, "btnAdd", "添加"};
    TButton btnDelete{this, "btnDelete", "删除"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    const TQELSimpleFilter& Filter() const { return filter_; }

private:
    void ShowItems();
    TBaseDataFilterUtil* util_ = nullptr;
    TQELSimpleFilter filter_;
};

}  // namespace platform
