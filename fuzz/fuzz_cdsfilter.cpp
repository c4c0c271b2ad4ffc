// libFuzzer target for client-dataset filter expressions: any text set as
// the filter is either taken (and every navigation then works) or refused
// with EQELException, leaving the filter as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/data/clientdataset.h"

using namespace platform;

namespace {

// Fills a five-row dataset, puts the fuzzed text in as its filter and walks the rows in both
// directions. The first input byte picks the mode and the rest is the filter text. Check turns a
// broken rule into a trap, which the fuzzer reports as a crash.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void Fill(TClientDataSet& ds) {
    ds.AddFieldDef("Code", ftString, 20);
    ds.AddFieldDef("Name", ftString, 40);
    ds.AddFieldDef("Num", ftInteger);
    ds.AddFieldDef("Amount", ftCurrency);
    ds.AddFieldDef("Flag", ftBoolean);
    ds.AddFieldDef("Rate", ftFloat);
    ds.CreateDataSet();
    // The names include a quote, a word that reads like a literal and a digit. Row 3 gets no Name,
    // row 2 no Num and row 4 no Flag, so filters also meet unset fields.
    const char* names[] = {"甲", "O'Brien", "TRUE", "", "0"};
    for (int i = 0; i < 5; ++i) {
        ds.Append();
        ds.FieldByName("Code").SetValue("0" + std::to_string(i));
        if (names[i][0]) ds.FieldByName("Name").SetValue(names[i]);
        if (i != 2) ds.FieldByName("Num").SetValue(i * 7 - 3);
        ds.FieldByName("Amount").SetValue(i * 1.25);
        if (i != 4) ds.FieldByName("Flag").SetValue(Variant(i % 2 == 0));
        ds.FieldByName("Rate").SetValue(i / 3.0);
        ds.Post();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    // Bit 0 sets case handling and bit 1 the order of switching: a first byte of 2 means
    // case-sensitive, with the filter set while off.
    const bool caseInsensitive = bytes[0] & 1;
    const bool switchOnAfter = bytes[0] & 2;
    const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    TClientDataSet ds;
    Fill(ds);
    ds.SetFilterCaseInsensitive(caseInsensitive);
    ds.SetFilter("Num > 0");
    ds.SetFiltered(true);
    const int before = ds.RecordCount();
    try {
        if (switchOnAfter) {
            ds.SetFiltered(false);
            ds.SetFilter(text);
            ds.SetFiltered(true);
        } else {
            ds.SetFilter(text);
        }
    } catch (const EQELException&) {
        // Only a text refused while the filter is active must leave filter and row count
        // unchanged. In the other mode the old filter was already switched off, so there is no
        // such state to compare.
        if (!switchOnAfter) Check(ds.Filter() == "Num > 0" && ds.RecordCount() == before);
    }
    // Whatever is in place now must navigate without raising.
    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++seen;
    Check(seen == ds.RecordCount());
    // Counting down from the forward total must end at exactly 0, so both directions visit equally
    // many rows, also when the filter leaves none.
    for (ds.Last(); !ds.Bof(); ds.Prior()) --seen;
    Check(seen == 0);
    return 0;
}
