// The platform's answer to the base-data atoms (data/basedataatoms.h), from
// the embedded database. Installed explicitly (the shell, a test fixture):
//
//     platform::TBaseDataPicker picker;       // joins the dispatch while it lives
//     picker.QueuePick({"001", "003"});       // the next selection picks these codes
//
// A silent fetch answers every row that passes the atom's options and row
// filter. A selection (TBaseDataFilterAtom, TBaseDataListFilterAtom) takes
// the next queued answer, or else shows the selection window
// "frmBaseDataSelect" modally to the current user: a grid of the rows that
// may be chosen (preselected ones marked), the edit "edCodes" holding the
// chosen codes separated by commas, and the buttons "确定" and "取消". The
// chosen rows go into the atom in table order with result code 2; a cancel
// leaves no row and result code 1. A single lookup takes one row at most.
// A visual pick offers the rows its fixed filters keep (its offered rows
// instead of the table's when it carries them); the currency question
// answers the currency row with the asked identifier, or none.
// The row-rights question (TBasDataGetDataBySelectAthrztnAtom) is answered
// from the table dictionary and the context's rights kit (TAuthCert; a
// table under row rights without one raises "找不到权限接口TAuthCert.").
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/basedataatoms.h"

namespace platform {

class TForm;

class TBaseDataPicker : public TQELFilterParticipant {
public:
    explicit TBaseDataPicker(bool install = true);
    ~TBaseDataPicker() override;

    // The next selection picks these codes (unknown codes raise when it runs).
    void QueuePick(std::vector<std::string> codes) { queue_.push_back(std::move(codes)); }
    // The next selection is cancelled.
    void QueueCancel() { queue_.push_back(std::nullopt); }
    int QueuedCount() const { return int(queue_.size()); }
    // Drops what is queued (a pick that no selection took).
    void ClearQueue() { queue_.clear(); }

    // The rows an atom may offer: the table's rows (a dictionary kind keeps
    // its kind, boOnlyDetail only rows without subordinates, a visual pick
    // its fixed filters) that pass the row filter, in code order.
    static std::vector<TK8CacheItem*> Candidates(TBaseDataAtom& atom);

    void DefineObjFilter(TQELObjFilterDefiner& definer) override;

private:
    void FilterBaseData(TQELFilterEvent& e, TBaseDataAtom& atom);
    void Select(TBaseDataFilterAtom& atom, const std::vector<TK8CacheItem*>& rows);
    void AnswerGrantedRows(TBasDataGetDataBySelectAthrztnAtom& atom);
    std::deque<std::optional<std::vector<std::string>>> queue_;
};

}  // namespace platform
