// Set printing, the payable-collection printer and the payslip settings.
#include <gtest/gtest.h>

#include <string>

#include "platform/analysis/printinfo.h"

namespace test_printinfo {

using namespace platform;

namespace {

// Two parts are tested: numbering pages over a set of printed tables, and packing payslip print
// settings into bytes. The set test runs the same two tables with and without continuous
// numbering. The settings tests compare exact bytes, then read them back whole, cut short and with
// values beyond the small range.
TSheetData Rows(int n) {
    TSheetData s("t");
    for (int i = 0; i < n; ++i) s.SetText(0, i, "r" + std::to_string(i));
    return s;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    // Unsigned, since a negative char would widen to an int and print as more than two digits. The
    // buffer just holds two digits, a space and the end mark.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

TEST(GridPrinter, SerialNumbersRunAcrossTheSet) {
    for (bool serial : {true, false}) {
        TGridPrinter set;
        set.FullSerialNumber = serial;
        auto& a = set.CreateGridPrintData("A", Rows(3));
        a.PageBreaks = {0, 1};  // three pages
        auto& b = set.CreateGridPrintData("B", Rows(2));
        b.PageBreaks = {0};     // two pages
        // The first table is still used after the second was created, so references handed out by
        // the set must stay valid as it grows.
        for (TGridPrintData* d : {&a, &b}) {
            d->AddAppendString("{#页码:统编第n页}", 10);
            d->AddAppendString("{#序号:第n页}", 8);
            d->AddAppendString("{#页码:第n页/共m页}", 7);
        }
        auto jobs = set.PrintSet();
        ASSERT_EQ(jobs.size(), 2u);
        ASSERT_EQ(jobs[1].Pages.size(), 2u);
        EXPECT_EQ(jobs[0].Pages[2].Texts[0], "第3页");
        // Table A has three pages. B goes on with 4 and 5 when numbering is continuous and starts
        // again at 1 when it is not; the other two lines count within B either way.
        EXPECT_EQ(jobs[1].Pages[0].Texts[0], serial ? "第4页" : "第1页");
        EXPECT_EQ(jobs[1].Pages[1].Texts[0], serial ? "第5页" : "第2页");
        EXPECT_EQ(jobs[1].Pages[1].Texts[1], "第2页");
        EXPECT_EQ(jobs[1].Pages[1].Texts[2], "第2页/共2页");
    }
    TGridPrinter set;
    set.CreateGridPrintData("A");
    EXPECT_TRUE(set.RemovePrintGrid("A"));
    EXPECT_FALSE(set.RemovePrintGrid("A"));
}

TEST(WagePrintInfo, ExactBytesAndShortStreams) {
    TWagePrintSettings s;
    s.PaperType = 9;
    s.Orientation = 1;
    s.WageColCount = 4;
    s.TopMargin = 5;
    s.BottomMargin = 5;
    s.RowHeight = 8;
    s.PaperHeight = 297;
    s.ShowPrintDate = true;
    s.PrintSeparator = true;
    s.NoZeroValues = true;
    std::string bytes = SaveWagePrintInfo(s);
    // Small numbers take a lead byte and one value byte. 297 is 0x129 and needs two, written low
    // byte first as 29 01.
    EXPECT_EQ(Hex(bytes), "02 09 02 01 02 04 02 05 02 05 02 08 03 29 01 09 08 09 08 08 09 08");

    TWagePrintSettings back;
    // Set to another value first, so the load must overwrite it for the bytes to match again.
    back.Orientation = 2;
    EXPECT_EQ(LoadWagePrintInfo(bytes, back), 14);
    EXPECT_EQ(SaveWagePrintInfo(back), bytes);

    // Cut inside the seventh integer: the first six read, the rest kept.
    TWagePrintSettings partial;
    partial.PaperHeight = 280;
    partial.ShowPageNumber = true;
    // Six integers take 12 bytes, and byte 13 is only the lead of the seventh. The load answers
    // how many fields it read and leaves the rest as they were.
    EXPECT_EQ(LoadWagePrintInfo(bytes.substr(0, 13), partial), 6);
    EXPECT_EQ(partial.RowHeight, 8);
    EXPECT_EQ(partial.PaperHeight, 280);
    EXPECT_TRUE(partial.ShowPageNumber);

    TWagePrintSettings wide;
    // 70000 does not fit in 16 bits and the margin is negative, so both size and sign must
    // survive.
    wide.PaperHeight = 70000;
    wide.TopMargin = -2;
    TWagePrintSettings wideBack;
    LoadWagePrintInfo(SaveWagePrintInfo(wide), wideBack);
    EXPECT_EQ(wideBack.PaperHeight, 70000);
    EXPECT_EQ(wideBack.TopMargin, -2);

    EXPECT_TRUE(DefinesWagePrintInfo("WagePrintInfo"));
    EXPECT_FALSE(DefinesWagePrintInfo("GridPrintInfo"));
}

}  // namespace test_printinfo
