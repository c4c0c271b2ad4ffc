// Cash-discount terms of settled bills: for each bill a base date and its
// steps (a rate in percent while the days since the base date are within
// the step's limit), as the receivables and payables services answer them.
//
//     platform::TDiscounts terms;
//     if (platform::ReadDiscountTerms(job.RecordSet(), terms))
//         discount = settled * terms.FindDisRate(billID, date) / 100;
#pragma once

#include <cstdint>

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/sql/recordset.h"

namespace platform {

// One step of a bill's discount terms.
class TDiscountTermItem : public TQELCollectionItem {
public:
    double Rate = 0;
    int32_t DaysLimit = 0;
};

// The discount terms of one bill.
class TDiscountTerm : public TQELCollection {
public:
    int32_t BillID = 0;
    TDateTime BaseDate = 0;
    bool ValidateItem(const TQELBase& item) const override {
        return dynamic_cast<const TDiscountTermItem*>(&item) != nullptr;
    }
    TDiscountTermItem& GetDisItems(int index) const { return ItemAs<TDiscountTermItem>(index); }
};

// The discount terms of the settled bills, in the service's order.
class TDiscountTerms : public TQELCollection {
public:
    bool ValidateItem(const TQELBase& item) const override {
        return dynamic_cast<const TDiscountTerm*>(&item) != nullptr;
    }
    TDiscountTerm& GetDiscounts(int index) const { return ItemAs<TDiscountTerm>(index); }

    // The rate (percent) of the first step of the bill's terms whose days
    // limit the date is within; 0 when none.
    double FindDisRate(int32_t billID, TDateTime date) const {
        for (int i = 0; i < Count(); ++i) {
            const TDiscountTerm& terms = GetDiscounts(i);
            if (terms.BillID != billID) continue;
            const double days = date - terms.BaseDate;
            for (int k = 0; k < terms.Count(); ++k)
                if (days <= terms.GetDisItems(k).DaysLimit) return terms.GetDisItems(k).Rate;
        }
        return 0;
    }
};

// Reads the terms from a record set of bill row ID, base date, rate and
// days limit (a new bill's terms whenever the bill ID changes). A record
// set without those four fields reads nothing and answers false.
inline bool ReadDiscountTerms(const IQELRecordSet& rs, TDiscountTerms& terms) {
    if (!rs || rs->FieldCount() < 4) return false;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int32_t bill = rs->Fields(0).AsInteger();
        if (terms.Count() == 0 || terms.GetDiscounts(terms.Count() - 1).BillID != bill) {
            TDiscountTerm& term = terms.Add<TDiscountTerm>();
            term.BillID = bill;
            term.BaseDate = rs->Fields(1).AsDateTime();
        }
        TDiscountTermItem& item = terms.GetDiscounts(terms.Count() - 1).Add<TDiscountTermItem>();
        item.Rate = rs->Fields(2).AsFloat();
        item.DaysLimit = rs->Fields(3).AsInteger();
    }
    return true;
}

}  // namespace platform
