// The client's data transfer for grids: a module hands a grid in a
// TTransDataFilterAtom (filter mode 0) and the transfer service fills it
// from a file (kind 0, receive) or writes it to a file (kind 1, send).
//
// Receive: the user picks a workbook (.xlsx, .xls: its first sheet) or a
// text file (.csv, .txt: comma or tab separated, UTF-8 or the Chinese code
// page); the file's first line holds captions. Every grid column from
// FirstCol on whose caption (row CaptionRow) equals a file caption (both
// trimmed) receives that file column; the data rows follow the caption
// row, the grid is sized to them. A file sharing no caption with the grid
// changes nothing and is reported.
// Send: the user picks the target (.xlsx, or .csv in the Chinese code
// page); the grid's rows from CaptionRow on, columns from FirstCol on, are
// written, captions first.
// The answer: Handled set, Result true when the work was done (false when
// the dialog was cancelled); failures are raised as EQELException.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/filter.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"

namespace platform {
class TK8GridView;
}

namespace platform::sharedclient {

inline constexpr int32_t tdkReceive = 0;
inline constexpr int32_t tdkSend = 1;

// A grid handed to the transfer (not owned).
class TGridImport : public TQELBase {
public:
    explicit TGridImport(TK8GridView* grid = nullptr, int32_t flag = 0) : Grid(grid), Flag(flag) {}
    TK8GridView* Grid = nullptr;
    int32_t Flag = 0;       // the caller's mode flag, passed through
    int CaptionRow = 1;     // the row holding the captions
    int FirstCol = 1;       // the first column that moves
    std::string FileName;   // the file used (set by the service)
};

struct TTransDataFilterAtomData {
    int32_t SourceClassID = 0;  // who sends: a class identifier
    int32_t Kind = tdkReceive;
};
K8_RECORD(TTransDataFilterAtomData, SourceClassID, Kind);

class TTransDataFilterAtom : public TQELRecordObj<TQELFilterAtom, TTransDataFilterAtomData> {
public:
    K8_CLASS(TTransDataFilterAtom, 0x11C20001);
    TGridImport* GridObject = nullptr;  // not owned, not persisted
};

// The service; the program creates and registers it (RegisterObjFilter).
class TTransDataService : public TQELFilterParticipant {
public:
    ~TTransDataService() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;

    // The work itself, without dialogs.
    static void ReceiveFile(TGridImport& target, const std::string& file);
    static void SendFile(const TGridImport& source, const std::string& file);

private:
    void FilterTransData(TQELFilterEvent& e, TTransDataFilterAtom& atom);
};

}  // namespace platform::sharedclient
