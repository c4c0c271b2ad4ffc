// The card workplace: the frames' broadcasts (who sends what with which
// mode, and who receives it in which order), the type tree's questions, the
// tabs of the nearest ancestor, the toolbar states from the answers, the
// card list after a deleted card, and the tab property editor.

#include <gtest/gtest.h>

#include <sstream>

#include "K8_Frame_ASSET_CardTabs.h"
#include "K8_Frame_ASSET_ShowBill.h"
#include "QalysFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/core/filter.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace test_CardTabs {

using namespace assets_client;
using assets_client::testkit::TQalysFixture;
using assets_jobs::TK8AssetTabsFilter;

namespace {

// A bill model of the tests: answers the card-tab questions for its model
// number as configured and records what it was asked.
class TFakeModel : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registers at once, so the model can answer as soon as the first frame asks.
    explicit TFakeModel(int32_t modelID) : ModelID(modelID) { RegisterObjFilter(); }
    ~TFakeModel() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TFakeModel::Filter);
    }
    // An answer replaces the question: the result is written into NotifyType of the same message,
    // where the asking frame reads it.
    void Filter(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
        // Number 0 addresses every model. A message for another number is left untouched so that
        // its own model can answer.
        if (msg.Data.ModelID != ModelID && msg.Data.ModelID != 0) return;
        // The question about the type shown is a class derived from the tabs message, so both
        // arrive here and the cast tells them apart.
        const bool show = dynamic_cast<assets_jobs::TK8AssetTabsShowTypeFileter*>(&msg) != nullptr;
        if (show && e.Mode == 4 && msg.Data.NotifyType == assets_jobs::ntIsAssetCard) {
            msg.Data.NotifyType = IsCard ? assets_jobs::ntYes : assets_jobs::ntNo;
            return;
        }
        // Drops what this model does not answer, such as the announcements sent up with mode 0,
        // before anything is recorded.
        if (show || e.Mode != 3) return;
        // Has to come before the switch, which overwrites the question with the answer.
        Asked.push_back(msg.Data.NotifyType);
        switch (msg.Data.NotifyType) {
            case assets_jobs::ntFindCard: Found.push_back(msg.Data.BillID); break;
            case assets_jobs::ntQueryAddActionState: msg.Data.NotifyType = Add; break;
            case assets_jobs::ntQueryConfirmActionState: msg.Data.NotifyType = Confirm; break;
            case assets_jobs::ntQuerySaveActionState: msg.Data.NotifyType = Save; break;
            case assets_jobs::ntDelCard:
                // Runs before the answer is given, so a record deleted by the callback is already
                // gone when the asking frame sees ntYes and reloads.
                if (OnDelete) OnDelete(msg);
                msg.Data.NotifyType = assets_jobs::ntYes;
                break;
            case assets_jobs::ntNewCard:
            case assets_jobs::ntSaveCard:
            case assets_jobs::ntModifyCard: msg.Data.NotifyType = assets_jobs::ntYes; break;
            // Other kinds leave without setting Handled, so another receiver can still take them.
            default: return;
        }
        e.Handled = true;
    }
    int32_t ModelID;
    bool IsCard = true;
    // The answers to the three toolbar questions. A test may change them at any time, but the
    // toolbar follows only when it asks again.
    assets_jobs::TNotifyType Add = assets_jobs::ntYes, Confirm = assets_jobs::ntNo, Save = assets_jobs::ntYes;
    std::function<void(TK8AssetTabsFilter&)> OnDelete;
    std::vector<int> Asked;
    // The bill ids the model was told to find; back() tells which card is shown now.
    std::vector<int32_t> Found;
};

// Sets up the workplace with stored tabs: two for type 1 (houses), one for type 3 (devices) and
// none for their child types. Open shows the main frame and fills the four frame pointers, which
// the tests then use to click and compare. StartTrace records the broadcasts between the frames,
// with the bill model left out.
class CardTabsTest : public ::testing::Test {
public:
    CardTabsTest() {
        auto& ctx = f.session.Context();
        TK8TabOperator op(&ctx);
        TK8Tabs* houses = op.TabTypes().GetTabTypeByID(1);  // 01 房屋及构筑物
        for (const char* title : {"卡片", "变动"}) {
            // AddTab returns the index of the new tab, which GetTabs then turns into the tab
            // itself.
            TK8Tab& t = houses->GetTabs(houses->AddTab());
            t.Data.Title = title;
            // Formats 90 and 91 are mere numbers until InstallDesigner adds them. The model number
            // 500 set next is the one the member model answers for.
            t.Data.BillFormatID = 90;
            t.Data.ModelID = 500;
        }
        TK8Tabs* devices = op.TabTypes().GetTabTypeByID(3);  // 02 设备
        TK8Tab& t = devices->GetTabs(devices->AddTab());
        t.Data.Title = "设备卡片";
        t.Data.BillFormatID = 91;
        t.Data.ModelID = 500;
        // The frames read the tabs from the database, so they must be stored before Open.
        op.Save();
    }
    ~CardTabsTest() override {
        // The trace callback writes to a member, so it is removed first; closing the frames could
        // otherwise still call it.
        platform::SetFilterTrace({});
        platform::GetFrameMgr().CloseAll();
    }

    // The bill designer, and the tabs' formats 90 and 91 as copies of the card format.
    void InstallDesigner() {
        // Called before Open in both tests that need a real bill view, so that handler and formats
        // are there when the first page is built.
        designer = std::make_unique<platform::TBillReferenceHandler>();
        for (int id : {90, 91})
            f.session.Database()->Execute(
                "insert into JC_BillFormat (RwID, StdCode, BillName, ModelClassID, ModelID, BillType, MasterTableID, "
                "TableRelation, CanInput, SvcID) select " + std::to_string(id) + ", '" + std::to_string(id) +
                "', '测试卡片', ModelClassID, 176, 1, MasterTableID, 0, 1, SvcID from JC_BillFormat where RwID = " +
                std::to_string(f.cardFormat.RwID));
    }
    // Type 0 shows the whole tree, and another id starts the tree at that type: Open(9) gives one
    // root, and Open(77), which does not exist, gives none.
    TK8_Frame_AssetCardTabs* Open(int32_t typeID = 0) {
        TK8AssetTabsFilter msg;
        msg.Data.NotifyType = assets_jobs::ntFilterAsset;
        msg.Data.TypeID = typeID;
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x12630041, &msg);
        // The message carries no result, so the frame is picked up as the last window opened.
        main = dynamic_cast<TK8_Frame_AssetCardTabs*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
        // Each panel holds its frame as the first control. A frame of another class would leave a
        // null pointer here, which OpeningFillsTreeCardsAndPages checks.
        types = dynamic_cast<TK8_Frame_AssetTypes*>(main->AssetTypesK8Panel.Controls().at(0));
        cards = dynamic_cast<TK8_Frame_AssetCards*>(main->CardsK8Panel.Controls().at(0));
        pages = dynamic_cast<TK8_Frame_AssetPageTabs*>(main->PageTabsK8Panel.Controls().at(0));
        return main;
    }
    // Clears the old lines first, so that each step of a test sees only its own broadcasts.
    void StartTrace() {
        trace.clear();
        platform::SetFilterTrace([this](const platform::TQELBase& obj, const platform::TQELFilterEvent& e,
                                        const platform::TQELFilterParticipant& receiver) {
            auto* msg = dynamic_cast<const TK8AssetTabsFilter*>(&obj);
            auto* to = dynamic_cast<const platform::TQELBase*>(&receiver);
            // Other messages and deliveries to the bill model are left out, which keeps the
            // expected lines to the frames.
            if (!msg || !to || dynamic_cast<const TFakeModel*>(to)) return;
            const auto* from = msg->Data.Sender;
            std::ostringstream line;
            // Writes sender, kind, mode and receiver, as in "TK8_Frame_AssetTypes 3@0 ->
            // TK8_Frame_AssetCardTabs": kind 3 sent with mode 0. A message without a sender starts
            // with "-".
            line << (from ? from->ClassName() : "-") << " " << int(msg->Data.NotifyType) << "@" << e.Mode << " -> "
                 << to->ClassName();
            trace.push_back(line.str());
        });
    }
    std::vector<std::string> PageTitles() const {
        std::vector<std::string> out;
        for (int i = 0; i < pages->PageTabs.PageCount(); ++i) out.push_back(pages->PageTabs.Pages(i)->Caption());
        return out;
    }
    std::vector<std::string> CardNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < cards->CardsTree.RootCount(); ++i) out.push_back(cards->CardsTree.Root(i)->Text);
        return out;
    }
    // Returns null for a page that has no bill frame yet, which is the normal state of a page that
    // has not been displayed.
    TK8_Frame_AssetShowBill* ShowBillOf(int page) const {
        for (platform::TControl* c : pages->PageTabs.Pages(page)->Controls())
            if (auto* s = dynamic_cast<TK8_Frame_AssetShowBill*>(c)) return s;
        return nullptr;
    }

    TQalysFixture f;
    std::unique_ptr<platform::TBillReferenceHandler> designer;
    // Declared after the fixture, so it is destroyed, and leaves the broadcasts, while the session
    // still exists.
    TFakeModel model{500};
    std::vector<std::string> trace;
    // Set by Open and null until then. The frames are not owned here; the destructor closes them
    // through the frame manager.
    TK8_Frame_AssetCardTabs* main = nullptr;
    TK8_Frame_AssetTypes* types = nullptr;
    TK8_Frame_AssetCards* cards = nullptr;
    TK8_Frame_AssetPageTabs* pages = nullptr;
};

TEST_F(CardTabsTest, OpeningFillsTreeCardsAndPages) {
    Open();
    ASSERT_TRUE(main && types && cards && pages);
    EXPECT_EQ(types->TypesTree.RootCount(), 2);
    EXPECT_EQ(types->TypesTree.Selected()->Text, "房屋及构筑物");
    // An entry joins the type's code and its id: code 01 has id 1.
    EXPECT_EQ(types->Entries().at(0), "01=1");
    EXPECT_EQ(types->TypesTree.Root(0)->Count(), 1);  // 0101 loaded below the first node
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"办公楼", "旧仓库"}));
    EXPECT_EQ(cards->CardsTree.Selected()->Text, "办公楼");
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"卡片", "变动"}));
    ASSERT_NE(ShowBillOf(0), nullptr);
    EXPECT_EQ(ShowBillOf(1), nullptr);  // created on its first display
    EXPECT_EQ(pages->CurrentCard(), 1);
    EXPECT_EQ(model.Found.back(), 1);  // the card bill of card 1
}

TEST_F(CardTabsTest, BroadcastTraceOfATypeACardAndAPage) {
    Open();
    StartTrace();
    // Choosing the type 0101: announced up (0), re-broadcast by the main frame (3).
    types->TypesTree.SetSelected(types->TypesTree.Root(0)->Item(0));
    // Keeps the lines of kind 3 from the type tree in both modes, so the order of the announcement
    // and its repetition can be compared as one list.
    std::vector<std::string> assetChanged;
    for (const auto& l : trace)
        if (l.rfind("TK8_Frame_AssetTypes 3@", 0) == 0) assetChanged.push_back(l);
    // The main frame's re-broadcast runs inside the first delivery; the
    // show-bill frame hears it before the card list.
    EXPECT_EQ(assetChanged, (std::vector<std::string>{
                                "TK8_Frame_AssetTypes 3@0 -> TK8_Frame_AssetCardTabs",
                                "TK8_Frame_AssetTypes 3@3 -> TK8_Frame_AssetCardTabs",
                                "TK8_Frame_AssetTypes 3@3 -> TK8_Frame_AssetPageTabs",
                                "TK8_Frame_AssetTypes 3@3 -> TK8_Frame_AssetShowBill",
                                "TK8_Frame_AssetTypes 3@3 -> TK8_Frame_AssetCards",
                                "TK8_Frame_AssetTypes 3@3 -> TK8_Frame_AssetTypes",
                                "TK8_Frame_AssetTypes 3@0 -> TK8_Frame_AssetPageTabs",
                                "TK8_Frame_AssetTypes 3@0 -> TK8_Frame_AssetShowBill",
                                "TK8_Frame_AssetTypes 3@0 -> TK8_Frame_AssetCards",
                                "TK8_Frame_AssetTypes 3@0 -> TK8_Frame_AssetTypes",
                            }));
    // The page tabs asked the type tree for the parent of 0101 (no tabs of its own).
    bool askedParent = false;
    // The question goes from the page tabs to the type tree with mode 3, the mode in which
    // TypeTreeAnswersItsQuestions asks too.
    for (const auto& l : trace) askedParent = askedParent || l == "TK8_Frame_AssetPageTabs 8@3 -> TK8_Frame_AssetTypes";
    EXPECT_TRUE(askedParent);

    // Choosing a card: the card list announces it, the page tabs pass it to the show-bill frame (4).
    StartTrace();
    cards->CardsTree.SetSelected(cards->CardsTree.Root(1));
    std::vector<std::string> cardLines;
    for (const auto& l : trace)
        if (l.find(" 4@") != std::string::npos) cardLines.push_back(l);
    // Must hold before cardLines[0] is read.
    ASSERT_GE(cardLines.size(), 3u);
    // Only the first line has a fixed place: the main frame hears the announcement first. The two
    // other deliveries may stand anywhere in the trace.
    EXPECT_EQ(cardLines[0], "TK8_Frame_AssetCards 4@0 -> TK8_Frame_AssetCardTabs");
    EXPECT_NE(std::find(cardLines.begin(), cardLines.end(), "TK8_Frame_AssetCards 4@3 -> TK8_Frame_AssetPageTabs"),
              cardLines.end());
    EXPECT_NE(std::find(cardLines.begin(), cardLines.end(), "TK8_Frame_AssetPageTabs 4@4 -> TK8_Frame_AssetShowBill"),
              cardLines.end());
    // The second card of the list has the id 4; CurrentCard gives the id and not the position.
    EXPECT_EQ(pages->CurrentCard(), 4);

    // Choosing a page: before it, ntCanChange (26) down; after it, ntBillChanged (6) up.
    StartTrace();
    pages->PageTabs.UserSelect("变动");
    // The question whether the page may change has to be the very first broadcast, before anything
    // has been switched.
    EXPECT_EQ(trace.front(), "TK8_Frame_AssetPageTabs 26@3 -> TK8_Frame_AssetCardTabs");
    bool billChanged = false;
    for (const auto& l : trace) billChanged = billChanged || l == "TK8_Frame_AssetPageTabs 6@0 -> TK8_Frame_AssetCardTabs";
    EXPECT_TRUE(billChanged);
    // The second page had no bill frame after opening; displaying it has created one.
    EXPECT_NE(ShowBillOf(1), nullptr);
}

TEST_F(CardTabsTest, ATypeWithoutTabsShowsItsNearestAncestors) {
    Open();
    // The pointer is kept to compare identity below: a page that had been rebuilt would hold
    // another frame.
    TK8_Frame_AssetShowBill* before = ShowBillOf(0);
    types->TypesTree.SetSelected(types->TypesTree.Root(0)->Item(0));  // 0101, no tabs of its own
    // Type 0101 has no tabs, so its parent, type 1, supplies them.
    EXPECT_EQ(pages->EffectiveTabType(), 1);
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"卡片", "变动"}));
    EXPECT_EQ(ShowBillOf(0), before);  // the same pages, only the card passed
    types->TypesTree.SetSelected(types->TypesTree.Root(1));  // 02
    // Type 02 has tabs of its own, so here the pages are replaced.
    EXPECT_EQ(PageTitles(), (std::vector<std::string>{"设备卡片"}));
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"服务器", "公务用车", "下属单位车辆"}));
}

TEST_F(CardTabsTest, NoTabsAnywhereLeavesNoPageAndEveryStateNo) {
    f.session.Database()->Execute(
        "insert into JC_AssetType (RwID, StdCode, PrntCode, StdName, \"LEVEL\") values (9, '03', '|9|', '土地', -1)");
    // With nobody left to answer, each toolbar question stays open, and the toolbar must treat
    // that as no.
    model.UnregisterObjFilter();  // no page, no bill model
    Open(9);
    EXPECT_EQ(types->TypesTree.RootCount(), 1);
    EXPECT_EQ(pages->PageTabs.PageCount(), 0);
    EXPECT_FALSE(main->AddAction.Enabled());
    EXPECT_FALSE(main->ConfirmAction.Enabled());
    EXPECT_FALSE(main->SaveAction.Enabled());
}

TEST_F(CardTabsTest, AStartTypeThatIsGoneLeavesTheTreeEmpty) {
    Open(77);
    EXPECT_EQ(types->TypesTree.RootCount(), 0);
    EXPECT_EQ(cards->CardsTree.RootCount(), 0);
}

TEST_F(CardTabsTest, TypeTreeAnswersItsQuestions) {
    Open();
    TK8AssetTabsFilter ask;
    // The same message carries question and answer, so the kind is set again before each question
    // below.
    ask.Data.NotifyType = assets_jobs::ntGetAsset;
    ask.Data.SenderKind = assets_jobs::ctParent;
    ask.Data.TypeID = 4;  // 0201
    // A true result means that some receiver has handled the question.
    EXPECT_TRUE(platform::DoFilterObject(ask, 3));
    EXPECT_EQ(ask.Data.TypeID, 3);
    EXPECT_EQ(ask.Data.TypeCode, "02");
    EXPECT_TRUE(ask.Data.TypeChanged);
    ask.Data.NotifyType = assets_jobs::ntGetAsset;
    ask.Data.TypeID = 1;  // a top type: no parent
    platform::DoFilterObject(ask, 3);
    // A top type has no parent, which is reported as id 0 and still marked as changed.
    EXPECT_EQ(ask.Data.TypeID, 0);
    EXPECT_TRUE(ask.Data.TypeChanged);
    ask.Data.NotifyType = assets_jobs::ntGetAsset;
    ask.Data.SenderKind = assets_jobs::ctMinChild;
    // Asks for the lowest types whose code begins with "0". Types 01 and 02 have children and are
    // left out. The two texts run in parallel, one entry per line: id 2 belongs to 0101 and id 4
    // to 0201.
    ask.Data.TypeCode = "0";
    platform::DoFilterObject(ask, 3);
    EXPECT_EQ(ask.Data.Text1, "2\r\n4");
    EXPECT_EQ(ask.Data.Text2, "0101\r\n0201");
    ask.Data.NotifyType = assets_jobs::ntGetAsset;
    ask.Data.SenderKind = assets_jobs::ctCur;
    platform::DoFilterObject(ask, 3);
    // The current type replaces what the earlier answers left in the message: type 1 is the one
    // selected when the frame opens.
    EXPECT_EQ(ask.Data.TypeID, 1);
    EXPECT_EQ(ask.Data.TypeName, "房屋及构筑物");
    EXPECT_TRUE(ask.Data.TypeChanged);  // it has child types
    // A new message, so that no field from the type questions can pass for an answer about the
    // card.
    TK8AssetTabsFilter card;
    card.Data.NotifyType = assets_jobs::ntGetCard;
    platform::DoFilterObject(card, 3);
    EXPECT_EQ(card.Data.CardID, 1);
    EXPECT_EQ(card.Data.CardCode, "0010000002026000011");
}

TEST_F(CardTabsTest, ToolbarStatesComeFromTheAnswers) {
    InstallDesigner();
    Open();
    // The show-bill frame holds a bill view now; the model's answers decide.
    model.Add = assets_jobs::ntYes;
    model.Confirm = assets_jobs::ntNo;
    model.Save = assets_jobs::ntYes;
    // The states are asked for only in this call, so it is repeated after the model's answers have
    // been changed.
    main->SetAllActionState();
    EXPECT_TRUE(main->AddAction.Enabled());
    EXPECT_FALSE(main->ConfirmAction.Enabled());
    // Deleting and modifying follow the answer about confirming: a no there disables all three.
    EXPECT_FALSE(main->DelAction.Enabled());
    EXPECT_FALSE(main->ModifyAction.Enabled());
    EXPECT_TRUE(main->SaveAction.Enabled());
    // The answer about saving also decides whether the main frame counts as modified.
    EXPECT_TRUE(main->Modified());
    model.Confirm = assets_jobs::ntYes;
    model.Save = assets_jobs::ntNo;
    main->SetAllActionState();
    EXPECT_TRUE(main->DelAction.Enabled());
    EXPECT_FALSE(main->SaveAction.Enabled());
}

TEST_F(CardTabsTest, DeletingACardBillReloadsTheListOnTheNeighbour) {
    InstallDesigner();
    // Deleting is enabled only when confirming is answered with yes, so this has to be set before
    // the frame asks.
    model.Confirm = assets_jobs::ntYes;
    Open();
    types->TypesTree.SetSelected(types->TypesTree.Root(1));  // 02: 服务器, 公务用车, 下属单位车辆
    cards->CardsTree.SetSelected(cards->CardsTree.Root(2));
    // Removes the record from the database as the real deletion would, so the reloaded list can no
    // longer find the card.
    model.OnDelete = [this](TK8AssetTabsFilter&) {
        f.session.Database()->Execute("delete from GD_AssetCard_H where RwID = " + std::to_string(pages->CurrentCard()));
    };
    main->Execute("删除");
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"服务器", "公务用车"}));
    // The deleted card was the last, at index 2, so the selection moves to the new last one.
    EXPECT_EQ(cards->CardsTree.Selected()->Text, "公务用车");
    // Not the card bill: no mark, the list stays.
    model.IsCard = false;
    // Nothing is removed from the database this time, so the list must keep its two entries.
    model.OnDelete = nullptr;
    main->Execute("删除");
    EXPECT_EQ(CardNames().size(), 2u);
}

// ---- the tab property editor ---------------------------------------------------------------------

class TabPropTest : public CardTabsTest {
public:
    // Opens the editor through the main frame's own command. The editor is modal, so the lambda
    // has to close it before Edit can return.
    void Edit(std::function<void(TK8_Frame_AssetTabProp&)> act) {
        f.session.User().ExpectModalFrame(AssetTabPropFrameID, [act](platform::TQELClientBaseFrame& fr) {
            act(dynamic_cast<TK8_Frame_AssetTabProp&>(fr));
        });
        main->Execute("页签设置");
        f.session.User().Verify();
    }
    // Loads the tabs afresh from the database, so it counts what was stored and not what an editor
    // still holds.
    int StoredTabs(int32_t type) {
        TK8TabOperator op(&f.session.Context());
        op.Load();
        return op.TabTypes().GetTabTypeByID(type)->Count();
    }
    // The editor contains a type tree of its own. Selecting in it changes the type being edited,
    // not the one in the main frame.
    static TK8_Frame_AssetTypes& TreeOf(TK8_Frame_AssetTabProp& e) {
        return *dynamic_cast<TK8_Frame_AssetTypes*>(e.AssetTypeK8Panel.Controls().at(0));
    }
};

TEST_F(TabPropTest, NewTabTitleDeleteLastAndSwitchingTypesStores) {
    Open();
    Edit([](TK8_Frame_AssetTabProp& e) {
        EXPECT_EQ(e.TabsK8ListBox.Items.size(), 2u);
        EXPECT_EQ(e.TitleK8Edit.Text(), "卡片");
        e.Execute("新增");
        // The name takes the next number: two tabs exist, so the third is called 新页签3 and is
        // selected at index 2.
        EXPECT_EQ(e.TabsK8ListBox.Items.back().Text, "新页签3");
        EXPECT_EQ(e.TabsK8ListBox.ItemIndex(), 2);
        // Deleting the last tab selects the new last one.
        e.Execute("删除");
        EXPECT_EQ(e.TabsK8ListBox.ItemIndex(), 1);
        EXPECT_EQ(e.TitleK8Edit.Text(), "变动");
        e.TitleK8Edit.UserSetValue("变动单");
        // The list follows the title while it is being typed, without a save.
        EXPECT_EQ(e.TabsK8ListBox.Items[1].Text, "变动单");
        // Switching to another type clears the modified flag: no question on close.
        TreeOf(e).TypesTree.SetSelected(TreeOf(e).TypesTree.Root(1));
        // The change was stored when the type was switched, so closing raises no question.
        EXPECT_FALSE(e.Modified());
        EXPECT_EQ(e.TabsK8ListBox.Items.size(), 1u);
        e.CloseParentForm();
    });
    TK8TabOperator op(&f.session.Context());
    op.Load();
    // Save was not called in the editor, so the new title can have reached the database only
    // through the switch of types.
    EXPECT_EQ(op.TabTypes().GetTabTypeByID(1)->GetTabs(1).Data.Title, "变动单");
}

TEST_F(TabPropTest, DeletingTheOnlyTabLeavesTheTitleDisabled) {
    Open();
    Edit([](TK8_Frame_AssetTabProp& e) {
        TreeOf(e).TypesTree.SetSelected(TreeOf(e).TypesTree.Root(1));
        e.Execute("删除");
        // The enabled states are worked out in this update, so it is called by hand before they
        // are read.
        e.ActionList1Update();
        EXPECT_TRUE(e.TabsK8ListBox.Items.empty());
        EXPECT_FALSE(e.TitleK8Edit.Enabled());
        // No switch of types follows here, so the deletion has to be stored explicitly.
        e.Execute("保存");
        e.CloseParentForm();
    });
    EXPECT_EQ(StoredTabs(3), 0);
}

TEST_F(TabPropTest, CloseQuestionYesNoCancel) {
    Open();
    // Cancel keeps the editor open; No closes and stores nothing more.
    bool stillOpen = false;
    f.session.User().ExpectModalFrame(AssetTabPropFrameID, [&](platform::TQELClientBaseFrame& fr) {
        fr.Execute("新增");
        bool canClose = true;
        // Uses up the first expected question. Cancel sets canClose to false, which proves that
        // the editor would stay open.
        fr.FrameCloseQuery(canClose);
        stillOpen = !canClose;
        // Closing asks a second time; the answer is now no, and the editor closes without storing.
        fr.CloseParentForm();
    });
    // The two answers are queued in the order in which the lambda raises the questions: cancel
    // first, then no.
    f.session.User().ExpectQuery("数据已经修改，确认是否保存？", platform::mrCancel);
    f.session.User().ExpectQuery("数据已经修改，确认是否保存？", platform::mrNo);
    main->Execute("页签设置");
    f.session.User().Verify();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(StoredTabs(1), 2);
    // Yes stores.
    f.session.User().ExpectModalFrame(AssetTabPropFrameID, [](platform::TQELClientBaseFrame& fr) {
        fr.Execute("新增");
        fr.CloseParentForm();
    });
    f.session.User().ExpectQuery("数据已经修改，确认是否保存？", platform::mrYes);
    main->Execute("页签设置");
    f.session.User().Verify();
    // Two tabs from the setup and the one added before answering yes. The tab added in the first
    // round was dropped.
    EXPECT_EQ(StoredTabs(1), 3);
}

TEST_F(TabPropTest, CheckingABillFormatFillsTheTab) {
    // Gives the format the bill type, input flag and service id with which the editor's list is
    // expected to offer it.
    f.session.Database()->Execute("update JC_BillFormat set BillType = 1, CanInput = 1, SvcID = " +
                                  std::to_string(0x12620010) + " where RwID = " + std::to_string(f.cardFormat.RwID));
    Open();
    Edit([this](TK8_Frame_AssetTabProp& e) {
        ASSERT_FALSE(e.BillsCheckListBox.Items.empty());
        e.BillsCheckListBox.UserCheck("通用设备卡片");
        const auto& d = e.CurrentTabs()->GetTabs(0).Data;
        // Checking the format overwrites the tab's references: format 90 gives way to the real
        // format, and model 500 to its model 176.
        EXPECT_EQ(d.BillFormatID, f.cardFormat.RwID);
        EXPECT_EQ(d.ModelID, 176);
        EXPECT_EQ(d.ModelClassID, int32_t(0x12640011));
        EXPECT_TRUE(e.Modified());
        e.Execute("保存");
        e.CloseParentForm();
    });
}

}  // namespace

}  // namespace test_CardTabs
