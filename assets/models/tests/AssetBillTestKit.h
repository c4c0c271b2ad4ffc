// Test support of the asset bill models: the client's card selection
// answered from the fixture's database with the condition the model sent,
// and a model of a class opened on the shared asset fixture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/tablelabel.h"

namespace assets_models::testkit {

// Answers the card selection message (mode 1) the way the client and the
// module service do: the cards of the condition, by row ID; the equipment
// rows of a card. Keeps what it was sent.
class TCardClient : public platform::TQELFilterParticipant {
public:
    std::vector<assets_jobs::TASSERTFilterData> Sent;
    // Keeps only some of the cards found (a user's choice); all when empty.
    std::function<bool(platform::TK8CacheItem&)> Choose;
    // Answers with these card IDs whatever the condition (a database whose
    // comparison ignores letter case, a service's own listing).
    std::vector<int32_t> Answer;

    TCardClient() { RegisterObjFilter(); }
    ~TCardClient() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TCardClient::On); }
    const std::string& LastCond() const { return Sent.back().CondSQL; }

private:
    void On(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg) {
        if (e.Mode != 1) return;
        e.Handled = true;
        Sent.push_back(msg.Data);
        auto& context = platform::CurrentUIContext();
        if (msg.Data.ForCardEquipment) {
            if (!msg.Card) return;
            auto rs = context.OpenRecordSet("select * from GD_AssetCard_I where MstrID = ? order by RwID",
                                            {platform::Variant(msg.Card->FieldByName("RwID").AsInteger())});
            platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_I).LoadCacheItems(*rs, *msg.Card);
            return;
        }
        std::string sql = "select * from GD_AssetCard_H where 1=1 " + msg.Data.CondSQL + " order by RwID";
        if (!Answer.empty()) {
            sql = "select * from GD_AssetCard_H where RwID in (";
            for (size_t i = 0; i < Answer.size(); ++i) sql += (i ? "," : "") + std::to_string(Answer[i]);
            sql += ") order by RwID";
        }
        auto rs = context.OpenRecordSet(sql);
        platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H).LoadCacheItems(*rs, msg);
        if (Choose)
            for (int i = msg.Count() - 1; i >= 0; --i)
                if (!Choose(msg.GetItems(i))) msg.Extract(i);
    }
};

// A model of the class on the fixture (no view).
template <class T>
std::unique_ptr<T> OpenModel(const platform::TBillFormat* format = nullptr) {
    auto m = platform::CreateBillModel(T::K8ClassID, nullptr, format);
    return std::unique_ptr<T>(static_cast<T*>(m.release()));
}

// Field values of detail rows, row by row.
inline std::vector<std::string> Column(platform::TBizModel& m, const char* name) {
    std::vector<std::string> values;
    for (int i = 0; i < m.BillDataObj().DetailCount(); ++i)
        values.push_back(m.BillDataObj().DetailItem(i).FieldByName(name).AsString());
    return values;
}
inline std::vector<double> Numbers(platform::TBizModel& m, const char* name) {
    std::vector<double> values;
    for (int i = 0; i < m.BillDataObj().DetailCount(); ++i)
        values.push_back(m.BillDataObj().DetailItem(i).FieldByName(name).AsFloat());
    return values;
}

}  // namespace assets_models::testkit
