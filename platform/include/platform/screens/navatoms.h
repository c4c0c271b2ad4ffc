// The console's navigation atoms and the base-data maintenance atom.
//
// Registration: the console broadcasts a TQELUINvgtRegFilterAtom (mode 3);
// each data module adds its menu entries with RegNvgtInfo. Navigation: when
// the user picks an entry, the console broadcasts a
// TQELUINvgtNotifyFilterAtom built from it (mode 5); the data module that
// owns the entry opens what it names. CollectNavigation and NavigateTo are
// those two console steps.
//
//     platform::TQELUINvgtInfoRec rec;
//     rec.Group = "日常业务"; rec.Caption = "折旧预测"; rec.OpenMode = 4;
//     rec.FrameClassID = 0x12630032; rec.SubGroup = 1; rec.Order = ++order;
//     rec.ServiceID = 0x12620010; rec.RightID = 0x2290;
//     atom.RegNvgtInfo(rec, this, 1);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/filter.h"

namespace platform {

// One navigation entry.
struct TQELUINvgtInfoRec {
    std::string Group;         // menu group caption
    std::string Caption;       // entry caption
    uint8_t OpenMode = 4;      // open mode for the UI manager (1 or 4)
    int32_t FrameClassID = 0;  // frame class identifier (or what the module makes of it)
    int32_t Param = 0;         // parameter passed on
    uint8_t SubGroup = 0;
    uint8_t Flags = 0;
    int32_t Order = 0;         // place in the menu; 32 bits (0x10000, 0x20000 are used)
    uint32_t ServiceID = 0;
    int32_t RightID = 0;       // right resource identifier
    uint32_t ModelClassID = 0; // the bill model a bill entry opens; 0 otherwise
};

class TQELUINvgtRegFilterAtom : public TQELFilterAtom {
public:
    struct Entry {
        TQELUINvgtInfoRec Info;
        TQELFilterParticipant* Owner = nullptr;  // the data module that registered it
        int NvgtType = 0;
        // The right that guards opening the entry (MenuEntryRight): the
        // entry's own, else its caption's in the rights catalogue. The
        // module still hears Info.RightID as it registered it.
        int64_t Right = 0;
    };
    // Adds an entry (a copy of info).
    void RegNvgtInfo(const TQELUINvgtInfoRec& info, TQELFilterParticipant* owner, int nvgtType);
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// The console's notice that the user picked an entry, or asks for a
// base-data maintenance (Kind 1 with RequestCode 2000, ClassID the table).
class TQELUINvgtNotifyFilterAtom : public TQELFilterAtom {
public:
    enum : uint8_t { nkEntry = 0, nkBaseData = 1 };
    enum : int32_t { rcBaseDataMaintain = 2000 };

    uint8_t Kind = nkEntry;
    uint8_t OpenMode = 4;
    int32_t ClassID = 0;       // frame class identifier; the table for base-data requests
    int32_t RequestCode = 0;
    std::string Group;
    std::string Caption;
    int32_t Param = 0;
    int32_t RightID = 0;
    TQELFilterParticipant* Owner = nullptr;  // the target data module (the entry's owner)
    TQELUINvgtInfoRec Entry;   // a copy of the registered entry (kind nkEntry)

    // The notice for a registered entry.
    static void FromEntry(const TQELUINvgtRegFilterAtom::Entry& entry, TQELUINvgtNotifyFilterAtom& atom);
};

// Asks the base-data maintenance screen of a table; it is also the input of
// the maintenance list (basedataframes.h).
struct TBaseDataMaintainData {
    uint32_t TableID = 0;
    uint32_t DetailFrameID = 0;  // 0: TFrmDetailsComplexBase
    int32_t ListMode = 0;        // 0 maintenance, 1 picking a row
};
K8_RECORD(TBaseDataMaintainData, TableID, DetailFrameID, ListMode);

class TBaseDataMaintainAtom : public TQELRecordObj<TQELFilterAtom, TBaseDataMaintainData> {
public:
    K8_CLASS(TBaseDataMaintainAtom, 0x11720006);
};


// The base-data lists a module's bills refer to, kept from its menu: for
// the life of the object, the data module of that class (when loaded) shows
// each table under its group "基础数据" (a table its own entries already
// offer excepted), captioned as the table; picking one opens the table's
// maintenance list.
//
//     const platform::TBaseDataMenuRegistrar menu(TPayableDataModule::K8ClassID, {tbl_Supplier, tbl_HB});
class TBaseDataMenuRegistrar {
public:
    TBaseDataMenuRegistrar(uint32_t dataModuleClassID, std::vector<uint32_t> tables);
    ~TBaseDataMenuRegistrar();
    TBaseDataMenuRegistrar(const TBaseDataMenuRegistrar&) = delete;
    TBaseDataMenuRegistrar& operator=(const TBaseDataMenuRegistrar&) = delete;

private:
    int handle_;
};
// The registration kind (Entry::NvgtType) of those entries.
inline constexpr int kBaseDataMenuEntry = 2000;

// The console's registration round: every entry the data modules register,
// then the base-data lists of their modules; each entry guarded by a right.
std::vector<TQELUINvgtRegFilterAtom::Entry> CollectNavigation();
// The console's notice for an entry (mode 5); answers whether handled. A
// window it opens without a title of its own takes the entry's caption.
bool NavigateTo(const TQELUINvgtRegFilterAtom::Entry& entry);

}  // namespace platform
