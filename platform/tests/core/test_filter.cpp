// Object-filter dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/filterhost.h"

namespace test_filter {

using namespace platform;

namespace {

// The handlers compare these with ==. They can't be tested as bits, because ntCanChange, 26,
// contains the bits of both ntNo (2) and ntSaveCarded (16).
enum TNotify : int32_t { ntNone = 0, ntYes = 1, ntNo = 2, ntCardChanged = 4, ntSaveCarded = 16, ntCanChange = 26 };
enum TCallKind : uint8_t { ctNone = 0, ctCur = 1, ctIsAssetCard = 4 };

// Carries the question and the answer in one: handlers overwrite NotifyType and SenderKind in
// place, so a later receiver sees what an earlier one wrote, and so does the sender.
struct TTabsData {
    int32_t NotifyType = ntNone;
    uint8_t SenderKind = ctNone;
    int32_t CardID = 0;
};
K8_RECORD(TTabsData, NotifyType, SenderKind, CardID);
K8_RECORDS_DEFINE(TTabsData);

class TTabsFilter : public TQELFilterAtom {
public:
    TTabsData Data;
    const void* Sender = nullptr;  // the frame that sent the message first
    void DefineRecord(IQELFilter& f) override {
        TQELFilterAtom::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};
// Adds nothing but its type, which is enough for a participant to tell it from its base class.
class TShowTypeFilter : public TTabsFilter {};
class TOtherAtom : public TQELFilterAtom {};
class TPlainObject : public TQELBase {  // no atom: plain objects are dispatched too
public:
    int Value = 0;
};

using Log = std::vector<std::string>;

// A participant whose handlers are set per test.
class TProbe : public TQELFilterParticipant {
public:
    // The log is held by reference and shared by the probes of a test, so their entries come out
    // in delivery order. It has to be declared before the probes.
    TProbe(std::string name, Log& log, int level = 0) : Name(std::move(name)), log_(log), level_(level) {}

    std::string Name;
    // A handler left empty is not declared at all, so the probe is passed over for that class and
    // not counted as a receiver.
    std::function<void(TProbe&, TQELFilterEvent&, TTabsFilter&)> OnTabs;
    std::function<void(TProbe&, TQELFilterEvent&, TShowTypeFilter&)> OnShow;
    std::function<void(TProbe&, TQELFilterEvent&, TQELFilterAtom&)> OnAnyAtom;
    std::function<void(TProbe&, TQELFilterEvent&, TPlainObject&)> OnPlain;
    // Handed to Define together with FilterTabs and given back to the handler as e.Flag.
    int TabsFlag = 0;

    // Only handlers that are set when this runs are declared, so the tests assign them before they
    // register the probe. The base class OnTabs is declared ahead of the derived OnShow; the
    // choice between them must not depend on that order.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        if (OnTabs) d.Define(this, &TProbe::FilterTabs, TabsFlag);
        if (OnShow) d.Define(this, &TProbe::FilterShow);
        if (OnAnyAtom) d.Define<TQELFilterAtom>([this](TQELFilterEvent& e, TQELFilterAtom& a) { OnAnyAtom(*this, e, a); });
        if (OnPlain) d.Define<TPlainObject>([this](TQELFilterEvent& e, TPlainObject& o) { OnPlain(*this, e, o); });
    }
    // A dispatch with a level reaches participants of that level or higher: a probe at 3 receives
    // levels 0, 1 and 3, while one at 0 receives only level 0.
    int GetFilterLevel() const override { return level_; }
    void Note(const std::string& what) { log_.push_back(Name + ":" + what); }

private:
    void FilterTabs(TQELFilterEvent& e, TTabsFilter& m) { OnTabs(*this, e, m); }
    void FilterShow(TQELFilterEvent& e, TShowTypeFilter& m) { OnShow(*this, e, m); }
    Log& log_;
    int level_;
};

// Logs every delivery of a tabs message with its mode.
void LogTabs(TProbe& p, TQELFilterEvent& e, TTabsFilter&) { p.Note("tabs" + std::to_string(e.Mode)); }

}  // namespace

// A card screen: the main frame hosts page tabs, card list and type tree
// (created in that order); the page tabs host a show-bill frame created
// later, which hosts its bill model.
class FilterCardScreen : public ::testing::Test {
protected:
    Log log;
    TProbe main{"main", log}, pageTabs{"pageTabs", log}, cardList{"cardList", log}, typeTree{"typeTree", log},
        showBill{"showBill", log}, billModel{"billModel", log};
    bool cardListReloaded = false;
    int pageTabsCard = 0;
    // Read when the message arrives, so a test can change the model's answer between two
    // dispatches.
    bool modelEditing = true;

    // The handlers are set first and the probes registered after that, each host before the frames
    // it hosts, because an owner that is not registered is refused.
    void SetUp() override {
        // The hub: what comes up from below (mode 0) goes down to everything (mode 3).
        main.OnTabs = [](TProbe& self, TQELFilterEvent& e, TTabsFilter& m) {
            self.Note("tabs" + std::to_string(e.Mode));
            // The nested call sends the same message object, so answers written below are in it
            // when the outer dispatch goes on. It reaches this handler again with mode 3, where
            // the test for mode 0 fails, and so the recursion ends after one step.
            if (e.Mode == 0 && self.DoFilterObject(m, 3)) e.Handled = true;  // passes the answer up
        };
        pageTabs.OnTabs = [this](TProbe& self, TQELFilterEvent& e, TTabsFilter& m) {
            self.Note("tabs" + std::to_string(e.Mode));
            // The outer dispatch with mode 0 still arrives here after the nested one. Acting on
            // mode 3 alone keeps the change from being applied twice.
            if (e.Mode == 3 && m.Data.NotifyType == ntCardChanged) {
                pageTabsCard = m.Data.CardID;
                e.Handled = true;
            }
        };
        cardList.OnTabs = [this](TProbe& self, TQELFilterEvent& e, TTabsFilter& m) {
            self.Note("tabs" + std::to_string(e.Mode));
            if (m.Sender == &self || e.Mode != 3) return;  // ignores its own echo
            if (m.Data.NotifyType == ntSaveCarded && m.Data.SenderKind == ctIsAssetCard) {
                cardListReloaded = true;
                e.Handled = true;
            }
        };
        typeTree.OnTabs = LogTabs;
        showBill.OnTabs = [](TProbe& self, TQELFilterEvent& e, TTabsFilter& m) {
            self.Note("tabs" + std::to_string(e.Mode));
            if (e.Mode != 3) return;
            // Leaves Handled alone: this frame only adds what it knows, and the card list, which
            // comes later, acts on it.
            if (m.Data.NotifyType == ntSaveCarded) m.Data.SenderKind = ctIsAssetCard;  // its bill is the card bill
            if (m.Data.NotifyType == ntCanChange) {
                m.Data.NotifyType = ntYes;
                e.Handled = true;
            }
        };
        billModel.OnTabs = [this](TProbe& self, TQELFilterEvent& e, TTabsFilter& m) {
            self.Note("tabs" + std::to_string(e.Mode));
            // ntYes has to be accepted too, because the show-bill frame has already replaced the
            // question by its own answer when the model's turn comes.
            if (e.Mode == 3 && (m.Data.NotifyType == ntCanChange || m.Data.NotifyType == ntYes)) {
                m.Data.NotifyType = modelEditing ? ntNo : ntYes;
                e.Handled = true;
            }
        };
        main.RegisterObjFilter();
        pageTabs.RegisterObjFilter(&main);
        cardList.RegisterObjFilter(&main);
        typeTree.RegisterObjFilter(&main);
        showBill.RegisterObjFilter(&pageTabs);  // created when the first page is shown
        billModel.RegisterObjFilter(&showBill);
    }
};

TEST_F(FilterCardScreen, HostedFramesOfAnEarlierSiblingComeFirst) {
    TTabsFilter msg;
    msg.Data.NotifyType = ntSaveCarded;
    // The order is depth first, not by time of registration: showBill joined after cardList and
    // typeTree but runs before them, right behind its host pageTabs.
    auto result = main.DoFilterObject(msg, 3);
    EXPECT_EQ(log, (Log{"main:tabs3", "pageTabs:tabs3", "showBill:tabs3", "billModel:tabs3", "cardList:tabs3",
                        "typeTree:tabs3"}));
    EXPECT_TRUE(cardListReloaded);  // the show-bill frame marked the message before the card list saw it
    EXPECT_TRUE(result.Handled);
    // Counts those whose handler ran, including the ones that only logged, not those that set
    // Handled.
    EXPECT_EQ(result.Receivers, 6);
}

TEST_F(FilterCardScreen, LastAnswerWinsAndTheModelAnswersAfterItsFrame) {
    TTabsFilter ask;
    ask.Data.NotifyType = ntCanChange;
    // NotifyType goes from 26 to ntYes in the show-bill frame and then to ntNo in the model.
    // Setting Handled does not stop the dispatch, or the model would never be asked.
    EXPECT_TRUE(pageTabs.DoFilterObject(ask, 3));
    EXPECT_EQ(ask.Data.NotifyType, ntNo);  // the editing model has the last word

    modelEditing = false;
    TTabsFilter again;
    again.Data.NotifyType = ntCanChange;
    pageTabs.DoFilterObject(again, 3);
    EXPECT_EQ(again.Data.NotifyType, ntYes);
}

TEST_F(FilterCardScreen, HubRebroadcastsWhatComesUpAndTheSenderIgnoresTheEcho) {
    TTabsFilter changed;
    changed.Sender = &cardList;
    changed.Data.NotifyType = ntCardChanged;
    changed.Data.CardID = 77;
    // A dispatch is not limited to the sender's own branch: it starts at main, the top. Main sends
    // the message down with mode 3, pageTabs stores 77 and sets Handled, and main copies that to
    // the outer event, from where it comes back in this result.
    auto result = cardList.DoFilterObject(changed, 0);
    EXPECT_EQ(pageTabsCard, 77);
    EXPECT_TRUE(result.Handled);  // the nested broadcast ran to its end inside the hub's handler
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "main:tabs0");
    EXPECT_EQ(log[1], "main:tabs3");  // the nested broadcast, before the outer one goes on
    EXPECT_FALSE(cardListReloaded);
}

TEST_F(FilterCardScreen, LeavingHostMovesItsHostedFramesIntoItsPlace) {
    // showBill takes over the place of pageTabs, ahead of cardList, instead of going to the end.
    // Its own hosted model stays behind it.
    pageTabs.UnregisterObjFilter();
    EXPECT_FALSE(pageTabs.IsObjFilterRegistered());
    TTabsFilter msg;
    DoFilterObject(msg, 3);
    EXPECT_EQ(log, (Log{"main:tabs3", "showBill:tabs3", "billModel:tabs3", "cardList:tabs3", "typeTree:tabs3"}));
}

TEST(Filter, MostDerivedDeclarationPerParticipantAndBaseClassMatching) {
    Log log;
    TProbe both("both", log), baseOnly("baseOnly", log), anyAtom("anyAtom", log), plain("plain", log);
    both.OnTabs = [](TProbe& p, TQELFilterEvent&, TTabsFilter&) { p.Note("tabs"); };
    both.OnShow = [](TProbe& p, TQELFilterEvent&, TShowTypeFilter&) { p.Note("show"); };
    baseOnly.OnTabs = [](TProbe& p, TQELFilterEvent&, TTabsFilter&) { p.Note("tabs"); };
    anyAtom.OnAnyAtom = [](TProbe& p, TQELFilterEvent&, TQELFilterAtom&) { p.Note("atom"); };
    plain.OnPlain = [](TProbe& p, TQELFilterEvent&, TPlainObject& o) { p.Note("plain" + std::to_string(o.Value)); };
    // The order of registration here is the order of the names in the expected logs.
    for (TProbe* p : {&both, &baseOnly, &anyAtom, &plain}) p->RegisterObjFilter();

    struct Case {
        const char* what;
        std::function<TQELFilterResult()> send;
        Log expected;
    };
    TShowTypeFilter show;
    TTabsFilter tabs;
    TOtherAtom other;
    TPlainObject object;
    object.Value = 5;
    const Case cases[] = {
        {"derived atom", [&] { return DoFilterObject(show, 0); }, {"both:show", "baseOnly:tabs", "anyAtom:atom"}},
        {"base atom", [&] { return DoFilterObject(tabs, 0); }, {"both:tabs", "baseOnly:tabs", "anyAtom:atom"}},
        {"unrelated atom", [&] { return DoFilterObject(other, 0); }, {"anyAtom:atom"}},
        {"plain object", [&] { return DoFilterObject(object, 0); }, {"plain:plain5"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto result = c.send();
        EXPECT_EQ(log, c.expected) << c.what;
        // "both" declares two classes that fit the derived atom, yet it gets one call and counts
        // once.
        EXPECT_EQ(result.Receivers, int(c.expected.size())) << c.what;
        EXPECT_FALSE(result.Handled) << c.what;
    }
}

TEST(Filter, DeclarationOrderDoesNotChangeWhichHandlerRuns) {
    Log log;
    // Written out instead of using TProbe, whose DefineObjFilter has a fixed order with the base
    // class first. Here the derived class comes first.
    class TDerivedFirst : public TQELFilterParticipant {
    public:
        explicit TDerivedFirst(Log& l) : log_(l) {}
        void DefineObjFilter(TQELObjFilterDefiner& d) override {
            d.Define<TShowTypeFilter>([this](TQELFilterEvent&, TShowTypeFilter&) { log_.push_back("show"); });
            d.Define<TTabsFilter>([this](TQELFilterEvent&, TTabsFilter&) { log_.push_back("tabs"); });
            d.Define<TTabsFilter>([this](TQELFilterEvent&, TTabsFilter&) { log_.push_back("tabs again"); });
        }

    private:
        Log& log_;
    } p(log);
    p.RegisterObjFilter();
    TShowTypeFilter show;
    TTabsFilter tabs;
    DoFilterObject(show, 0);
    DoFilterObject(tabs, 0);
    EXPECT_EQ(log, (Log{"show", "tabs again"}));  // a class declared twice keeps the later handler
}

TEST(Filter, ModeLevelSenderFlagAndOutFlagsReachTheCaller) {
    Log log;
    TProbe frame("frame", log), dataModule("dm", log, 3);
    frame.TabsFlag = 1;
    frame.OnTabs = [&](TProbe& p, TQELFilterEvent& e, TTabsFilter&) {
        p.Note("m" + std::to_string(e.Mode) + " l" + std::to_string(e.Level) + " f" + std::to_string(e.Flag) +
               (e.Sender == &dataModule ? " from dm" : e.Sender ? " from ?" : " from none"));
        // Result stays set for the receivers that follow, which is how the data module can log
        // "after result", and it reaches the caller as well.
        e.Result = true;
    };
    dataModule.OnTabs = [](TProbe& p, TQELFilterEvent& e, TTabsFilter&) {
        p.Note("m" + std::to_string(e.Mode) + " l" + std::to_string(e.Level) + " f" + std::to_string(e.Flag) +
               (e.Result ? " after result" : ""));
        e.Handled = true;
    };
    frame.RegisterObjFilter();
    dataModule.RegisterObjFilter();

    TTabsFilter atom;
    auto all = dataModule.DoFilterObject(atom, 5);
    EXPECT_EQ(log, (Log{"frame:m5 l0 f1 from dm", "dm:m5 l0 f0 after result"}));
    EXPECT_TRUE(all.Result);
    EXPECT_TRUE(all.Handled);
    EXPECT_TRUE(bool(all));

    log.clear();
    // The frame has level 0 and is left out, so Result stays false: nobody else sets it. The
    // handler sees the level asked for, not its own, as the next dispatch with level 1 shows.
    auto dmOnly = DoFilterObject(atom, 1, 3);
    EXPECT_EQ(log, (Log{"dm:m1 l3 f0"}));
    EXPECT_FALSE(dmOnly.Result);
    EXPECT_TRUE(dmOnly.Handled);

    log.clear();
    DoFilterObject(atom, 1, 1);
    EXPECT_EQ(log, (Log{"dm:m1 l1 f0"}));

    log.clear();
    TOtherAtom nobody;
    auto none = frame.DoFilterObject(nobody, 1);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Receivers, 0);
    EXPECT_TRUE(log.empty());
}

TEST(Filter, ParticipantDestroyedBeforeOrDuringDispatchGetsNothing) {
    Log log;
    auto first = std::make_unique<TProbe>("first", log);
    auto second = std::make_unique<TProbe>("second", log);
    auto third = std::make_unique<TProbe>("third", log);
    auto gone = std::make_unique<TProbe>("gone", log);
    first->OnTabs = [&](TProbe& p, TQELFilterEvent&, TTabsFilter&) {
        p.Note("tabs");
        second.reset();  // a later receiver goes away during the broadcast
        // Has to be the last step: it destroys the probe and with it the std::function that holds
        // this lambda, so neither p nor the captures may be used afterwards.
        first.reset();   // and so does the running one
    };
    second->OnTabs = third->OnTabs = gone->OnTabs = LogTabs;
    gone->RegisterObjFilter();
    first->RegisterObjFilter();
    second->RegisterObjFilter();
    third->RegisterObjFilter();
    gone.reset();  // destroyed before: unregistered by its destructor

    TTabsFilter msg;
    auto result = DoFilterObject(msg, 3);
    EXPECT_EQ(log, (Log{"first:tabs", "third:tabs3"}));
    // The first one counts although it no longer exists when the dispatch ends; the second was
    // destroyed before its turn and does not.
    EXPECT_EQ(result.Receivers, 2);
    EXPECT_EQ(first, nullptr);
}

TEST(Filter, ParticipantRegisteredDuringDispatchIsReachedFromTheNextOne) {
    Log log;
    TProbe host("host", log);
    std::unique_ptr<TProbe> late;
    host.OnTabs = [&](TProbe& p, TQELFilterEvent& e, TTabsFilter& m) {
        LogTabs(p, e, m);
        // The handler runs again in the second dispatch, where the late probe must not be created
        // and registered anew.
        if (late) return;
        late = std::make_unique<TProbe>("late", log);
        late->OnTabs = LogTabs;
        late->RegisterObjFilter(&p);
    };
    host.RegisterObjFilter();
    TTabsFilter msg;
    DoFilterObject(msg, 6);
    EXPECT_EQ(log, (Log{"host:tabs6"}));
    DoFilterObject(msg, 6);
    EXPECT_EQ(log, (Log{"host:tabs6", "host:tabs6", "late:tabs6"}));
}

TEST(Filter, RegistrationIsCheckedAndUndone) {
    Log log;
    TProbe a("a", log), b("b", log), c("c", log);
    a.OnTabs = b.OnTabs = LogTabs;
    EXPECT_THROW(b.RegisterObjFilter(&a), EQELException);  // the owner is not registered
    EXPECT_THROW(a.RegisterObjFilter(&a), EQELException);
    a.RegisterObjFilter();
    EXPECT_THROW(a.RegisterObjFilter(), EQELException);
    EXPECT_TRUE(a.IsObjFilterRegistered());
    // A null host means either top level or not registered; IsObjFilterRegistered tells the two
    // apart.
    EXPECT_EQ(FilterHostOf(a), nullptr);
    b.RegisterObjFilter(&a);
    EXPECT_EQ(FilterHostOf(b), &a);
    EXPECT_EQ(FilterHostOf(c), nullptr);  // not registered
    a.UnregisterObjFilter();
    EXPECT_EQ(FilterHostOf(b), nullptr);  // moved up to the top level
    a.UnregisterObjFilter();  // a second time does nothing
    TTabsFilter msg;
    DoFilterObject(msg, 0);
    EXPECT_EQ(log, (Log{"b:tabs0"}));
    a.RegisterObjFilter();  // may join again, now after b
    log.clear();
    DoFilterObject(msg, 0);
    EXPECT_EQ(log, (Log{"b:tabs0", "a:tabs0"}));
}

// Two people's screens in one process: what one person's frames dispatch
// reaches that person's frames and models and the process's data modules,
// never the other person's (even when both are hosted by one data module);
// the process's own dispatch reaches its own participants alone.
TEST(FilterScopes, OnePersonsDispatchNeverReachesAnothersScreens) {
    Log log;
    TProbe module{"module", log}, a{"a", log}, aModel{"aModel", log}, b{"b", log}, bHosted{"bHosted", log};
    for (TProbe* p : {&module, &a, &aModel, &b, &bHosted}) p->OnTabs = LogTabs;
    // Zero is the process's own scope, used in the last row below; the module is registered in it
    // because no TUseFilterScope is active at that point.
    const uint64_t first = TUseFilterScope::NewScope(), second = TUseFilterScope::NewScope();
    ASSERT_NE(first, second);
    module.RegisterObjFilter();
    {
        TUseFilterScope scope(first);
        a.RegisterObjFilter();
        aModel.RegisterObjFilter(&a);
    }
    {
        TUseFilterScope scope(second);
        b.RegisterObjFilter();
        // The host belongs to the process, but the hosted frame belongs to the scope it was
        // registered under. It follows its host directly, so the second person's dispatch reaches
        // it before b although b joined first.
        bHosted.RegisterObjFilter(&module);
    }
    struct Case {
        uint64_t Scope;
        Log Reached;
    };
    const Case cases[] = {
        {first, {"module:tabs3", "a:tabs3", "aModel:tabs3"}},
        {second, {"module:tabs3", "bHosted:tabs3", "b:tabs3"}},
        {0, {"module:tabs3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scope);
        log.clear();
        TUseFilterScope scope(c.Scope);
        TTabsFilter m;
        const TQELFilterResult r = DoFilterObject(m, 3);
        EXPECT_EQ(log, c.Reached);
        EXPECT_EQ(r.Receivers, int(c.Reached.size()));
    }
    // A participant leaving from another thread's scope leaves its own.
    {
        TUseFilterScope scope(second);
        // The model moves up to the top level of the first scope, where its host was, and not into
        // the scope active here.
        a.UnregisterObjFilter();
    }
    log.clear();
    TUseFilterScope scope(first);
    TTabsFilter m;
    DoFilterObject(m, 3);
    EXPECT_EQ(log, (Log{"module:tabs3", "aModel:tabs3"}));
}

}  // namespace test_filter
