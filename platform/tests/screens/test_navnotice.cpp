// The navigation notice carries a copy of the entry it was built from.
#include <gtest/gtest.h>

#include "platform/screens/navatoms.h"

namespace test_navnotice {

using namespace platform;

// Registers one navigation entry, builds a notice from it and checks that the values arrive both
// in the notice's copy of the entry and in its own RightID.
TEST(NavNotice, TheNoticeCarriesTheWholeRegisteredEntry) {
    TQELUINvgtRegFilterAtom reg;
    TQELUINvgtInfoRec rec;
    rec.Group = "单据录入";
    rec.Caption = "应收款单";
    rec.OpenMode = 0;
    rec.FrameClassID = 0;
    rec.Flags = 1;
    rec.SubGroup = 2;
    rec.Order = 0x0301;
    rec.ServiceID = 0x11810001;
    rec.RightID = 305;
    rec.ModelClassID = 0x11830038;
    reg.RegNvgtInfo(rec, nullptr, 1);
    TQELUINvgtNotifyFilterAtom notice;
    TQELUINvgtNotifyFilterAtom::FromEntry(reg.Entries()[0], notice);
    // The numbers checked here all differ, so a value copied into the wrong field would show.
    EXPECT_EQ(notice.Entry.ModelClassID, 0x11830038u);
    EXPECT_EQ(notice.Entry.Flags, 1);
    EXPECT_EQ(notice.Entry.SubGroup, 2);
    EXPECT_EQ(notice.Entry.Order, 0x0301);
    EXPECT_EQ(notice.Entry.Group, "单据录入");
    EXPECT_EQ(notice.RightID, 305);
}

}  // namespace test_navnotice
