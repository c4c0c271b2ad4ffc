// The setup screen of the balance-table package: the business row-set
// tables of a service that carry a "SubRelID" column, and the tables the
// package holds, moved between the two lists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TDataPackFilterAtom;
class TQELDBTableLabel;
}  // namespace platform

namespace assets_jobs {
class TTableDataPackage;
}

namespace assets_client {

// Works on a package it receives through the object filter. Without one the candidates can still
// be browsed, but nothing can be added or removed.
class TK8FrameTDPacking : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrameTDPacking, 0x12630061);
    TK8FrameTDPacking();

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // Hidden by the constructor, yet its service list and kind group still decide what the
    // candidate list shows.
    platform::TPanel SvcPanel{this, "K8Panel_Svc"};
    platform::TLabel SvcLabel{&SvcPanel, "K8Label_SvcList", "服务列表"};
    platform::TComboBox K8LCB_SvcList{&SvcPanel, "K8LCB_SvcList"};
    platform::TRadioGroup KindGroup{&SvcPanel, "K8RG_TblbKind"};
    platform::TLabel CandidateLabel{this, "K8Label_Tblbs", "表标签列表"};
    platform::TListBox CandidateList{this, "K8LB_Tblbs"};
    platform::TLabel SelectedLabel{this, "K8Label_Selected", "已选择列表"};
    platform::TListBox SelectedList{this, "K8LB_Selected"};
    platform::TButton AddButton{this, "K8Button_Add", ">"};
    platform::TButton AddAllButton{this, "K8Button_AddAll", ">>"};
    platform::TButton RemoveButton{this, "K8Button_Remove", "<"};
    platform::TButton RemoveAllButton{this, "K8Button_RemoveAll", "<<"};

    // Null until a filter event has delivered a package of the expected type.
    assets_jobs::TTableDataPackage* Package() const { return package_; }
    // Takes a row of the candidate list; an index outside the list is ignored.
    void AddCandidate(int index);
    // Takes a row of the selected list, whose later rows move up by one afterwards.
    void RemoveSelected(int index);

private:
    void FilterDataPack(platform::TQELFilterEvent& e, platform::TDataPackFilterAtom& msg);
    void Bind();
    void FillServices();
    void FillCandidates();
    void FillSelected();

    // Borrowed, not owned: the frame never deletes it, and each filter event replaces it.
    assets_jobs::TTableDataPackage* package_ = nullptr;
    // True while Bind fills the controls, so their change handlers stay quiet.
    bool filling_ = false;
};

}  // namespace assets_client
