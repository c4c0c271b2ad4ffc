// Condition objects of fixed queries (TAbsFixFilterBase).
//
// A fixed query's condition object says what to query and builds the SQL
// text. It is a persistent collection item: its stream is the base part
// (caption, OrgID and the three flags GivenObject, Grouped, Warning, in that
// order) followed by what the subclass declares in DefineRecord, every field
// of it, so a saved condition scheme holds the whole object.
//
//     struct TYSQueryData { int32_t KHID = -1; int32_t StartYear = 0; };
//     K8_RECORD(TYSQueryData, KHID, StartYear);
//     class TYSQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYSQueryData> {
//     public:
//         K8_CLASS(TYSQueryAtom, 0x11820301);
//         TYSQueryAtom() { SetCaption("应收明细账"); }
//         void SetUIContext(platform::TK8UIContext* ctx) override {
//             if (ctx != GetUIContext() && ctx) Data.StartYear = ctx->GetCurrYear();
//             TAbsFixFilterBase::SetUIContext(ctx);
//         }
//         std::string BuildSQL() override { return "select ..."; }
//     };
//
// GivenObject: the object came filled (a drill-down, a console view): the
// result screen runs it without showing its condition screen first.
// Grouped and Warning are kept and streamed for the screens that read them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/persist.h"

namespace platform {

class TK8UIContext;

struct TAbsFixFilterBaseData {
    std::string Caption;
    int32_t OrgID = 0;  // organisation row of the queried unit; 0: none chosen (all)
    bool GivenObject = false;
    bool Grouped = false;
    bool Warning = false;
};
K8_RECORD(TAbsFixFilterBaseData, Caption, OrgID, GivenObject, Grouped, Warning);

class TAbsFixFilterBase : public TQELCollectionItem {
public:
    K8_CLASS(TAbsFixFilterBase, 0x11930001);

    TAbsFixFilterBase() = default;
    explicit TAbsFixFilterBase(std::string caption) { Base.Caption = std::move(caption); }

    TAbsFixFilterBaseData Base;

    // Title of the result screen, print title, default sheet name and the
    // key of the stored grid format.
    const std::string& Caption() const { return Base.Caption; }
    void SetCaption(std::string caption) { Base.Caption = std::move(caption); }
    int32_t OrgID() const { return Base.OrgID; }
    void SetOrgID(int32_t orgID) { Base.OrgID = orgID; }
    bool GivenObject() const { return Base.GivenObject; }
    void SetGivenObject(bool value) { Base.GivenObject = value; }

    // The context the object builds its SQL in (dialect, login date, year,
    // period, unit). Subclasses fill their defaults when the context differs
    // from the one held, then call this.
    virtual void SetUIContext(TK8UIContext* context) { context_ = context; }
    TK8UIContext* GetUIContext() const { return context_; }
    // The context set, else the current login context (EQELException when none).
    TK8UIContext& UIContext() const;

    // The SQL text of the query; may raise the message exception when the
    // condition is incomplete, and may answer "" (nothing to query).
    virtual std::string BuildSQL() { return {}; }

    // Items the condition keeps (builders collect parts of the query here).
    TQELCollection& Items() { return items_; }
    // Empties the item list: frees the items (freeItems), or hands them to
    // the caller.
    std::vector<std::unique_ptr<TQELBase>> ClearAll(bool freeItems = true);

    // The base part from any condition object, the rest when the classes match.
    void Assign(const TQELBase& source) override;
    void DefineRecord(IQELFilter& filter) override;
    // A blank condition object of the same class (context passed on).
    std::unique_ptr<TAbsFixFilterBase> CreateSameClass() const;

private:
    TK8UIContext* context_ = nullptr;
    TQELCollection items_;
};

// A condition object of the class registered under classID with exactly that
// class version; nullptr when the class is unknown, of another version or
// no condition class.
std::unique_ptr<TAbsFixFilterBase> CreateFixFilter(ClassID classID, int32_t version);
// Saves a condition object with its class identifier and version (hex text
// of its frame) / loads one saved so; nullptr when the class is unknown, of
// another version or no condition class. Corrupt text raises EStreamError.
std::string SaveFixFilterToText(const TAbsFixFilterBase& filter);
// A condition inside another object's stream, as saved schemes hold it:
// Cardinal class identifier and Integer class version (both 0 when there is
// none), then the object's own stream. Reading frees a present object of
// another class or version and creates one through the registry
// (CreateFixFilter); an unknown class leaves filter empty and stops reading
// there (the enclosing frame skips the rest).
void SaveOrLoadFixFilter(TQELArchive& archive, std::unique_ptr<TAbsFixFilterBase>& filter);
std::unique_ptr<TAbsFixFilterBase> LoadFixFilterFromText(const std::string& text);

}  // namespace platform
