// The road of the money from contract to payment: a contract saved and
// confirmed, an application taking its term over in the header/item dialog
// (refused above the term, saved within it, confirmed), and a payment
// taking the application over in the dialog, saved and confirmed.

#include <gtest/gtest.h>

#include "K8_Frame_Filter.h"
#include "K8_Util_XMZJModel_NewBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJMoneyRoad {

using namespace projfund_models;
using projfund_client::TFilterFrame;
using projfund_client::TK8FilterUtil;
using projfund_models::testkit::TXMZJBillFixture;

constexpr auto H = &TXMZJBillFixture::Head;

// The three bills share one database, and each step needs the one before: the contract's ID keys
// the roll, the roll offers the term to the application, and the saved application is what the
// payment selects. Confirms grows by one entry per confirmed bill, so its index follows that
// order.
TEST(XMZJMoneyRoad, ContractApplicationPayment) {
    TXMZJBillFixture x;
    auto& user = x.f.session.User();

    // The contract HT09 of project 02 with two terms, saved and confirmed.
    auto contract = x.Open<TK8XMZJPayContractModel>();
    ASSERT_TRUE(contract->AddBill());
    H(*contract, "BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 1));
    H(*contract, ContractText1).SetAsString("HT09");
    H(*contract, "ProjID").SetAsInteger(3);
    H(*contract, "ProjCode").SetAsString("02");
    H(*contract, "UnitID").SetAsInteger(8);
    H(*contract, "UnitCode").SetAsString("U8");
    H(*contract, "TotalMoney").SetAsFloat(800);
    ASSERT_TRUE(contract->InsertItem(0, -1));
    contract->GetDetailCtrlColumnSets().FieldByName("ItemMoney").SetAsFloat(800);
    ASSERT_TRUE(contract->SaveBill());
    const int32_t pact = H(*contract, "RwID").AsInteger();
    // The saved bill is loaded again by its ID before it is confirmed; the application and the
    // payment go the same way.
    ASSERT_TRUE(contract->FindBill(pact));
    // Expected questions, hints and dialogs are announced before the action that raises them, here
    // with the answer yes.
    user.ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(contract->ExecuteAction(xaVlidtd));
    ASSERT_EQ(x.Confirms.size(), 1u);
    EXPECT_EQ(x.Confirms[0].BillType, 230);
    EXPECT_EQ(x.Confirms[0].MstrIDs, std::vector<int32_t>{pact});
    EXPECT_TRUE(H(*contract, "ConfirmFlag").AsBoolean());

    // The service keeps the contract's roll from now on.
    x.Sql(fmt::format("insert into JJ_ContractRoll_H (RwID, ProjID, UnitID, OrgID, IsAudit, MstrID, MstrCode, MstrName,"
                      " TotalMoney, PayMoney, UnPayMoney, PreMoney, PrePayMoney, PreUnPayMoney, OffsetMoney,"
                      " UnOffsetMoney, ProjCode, ProjName, UnitCode, UnitName) values (9, 3, 8, 1, 0, {0}, 'HT09',"
                      " '附属二期', 800, 0, 800, 0, 0, 0, 0, 0, '02', '附属工程', 'U8', '乙方二')", pact));
    // The terms split the contract's 800 into 500 and 300. Their MstrID is the contract's ID, not
    // the RwID 9 of the roll's head row.
    x.Sql(fmt::format("insert into JJ_ContractRoll_I (RwID, MstrID, ItemID, ItemCode, ItemName, ItemMoney, PayMoney,"
                      " UnPayMoney) values (91, {0}, 901, 'Q1', '进度款', 500, 0, 500), (92, {0}, 902, 'Q2', '尾款',"
                      " 300, 0, 300)", pact));

    // The application: "主合同" in the dialog, the contract and its second term ticked.
    auto apply = x.Open<TK8XMZJPayApplyModel>();
    ASSERT_TRUE(apply->AddBill());
    H(*apply, "BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 2));
    H(*apply, "BillCode").SetAsString("SQ09");
    // The handler plays the person at the dialog and runs inside ExecuteAction below. The cast to
    // a reference throws if another frame opens.
    user.ExpectModalFrame(TFilterFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TFilterFrame&>(base);
        EXPECT_EQ(fr.HeadGrid.RowCount(), 5);  // titles, HT01, HT'02, HT09, the sum row
        // Row 0 holds the titles, so D3 is the third contract, HT09; in the term grid D2 is
        // likewise the second term, Q2.
        fr.HeadGrid.UserSelect("D3");
        fr.Pages.UserSelect("合同条款");
        fr.ItemGrid.UserSelect("D2");
        EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.ItemGrid, 2));
        EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.ItemGrid, 1));
        fr.OKButton.UserClick();
    });
    ASSERT_TRUE(apply->ExecuteAction(xaContractSelect));
    user.Verify();
    // The application refers to the contract itself, not to the roll row it was picked from.
    EXPECT_EQ(H(*apply, "MstrID").AsInteger(), pact);
    EXPECT_EQ(H(*apply, "MstrCode").AsString(), "HT09");
    EXPECT_EQ(H(*apply, "ItemCode").AsString(), "Q2");
    EXPECT_EQ(H(*apply, "ProjID").AsInteger(), 3);
    // The amount offered is the unpaid 300 of the ticked term, not the contract's 800. With no
    // prepayment or advance to deduct, the cash asked for is the same 300.
    EXPECT_EQ(H(*apply, "ApplyMoney").AsFloat(), 300);
    EXPECT_EQ(H(*apply, "PactTotalMoney").AsFloat(), 800);
    EXPECT_EQ(H(*apply, "ApplyActMoney").AsFloat(), 300);

    // Half a unit over the term's 300. The refused bill stays open for editing, so the same bill
    // is corrected to 250 and saved.
    H(*apply, "ApplyMoney").SetAsFloat(300.5);
    user.ExpectHint("当前单据请款金额超出了条款未付金额，请确认！");
    EXPECT_FALSE(apply->SaveBill());
    H(*apply, "ApplyMoney").SetAsFloat(250);
    ASSERT_TRUE(apply->SaveBill());
    const int32_t applyID = H(*apply, "RwID").AsInteger();
    EXPECT_EQ(x.Value(fmt::format("select ApplyMoney from JJ_PayApply_H where RwID = {}", applyID)), 250);
    // Nothing has been paid on the application yet, so all of its 250 is unpaid.
    EXPECT_EQ(x.Value(fmt::format("select UnPayMoney from JJ_PayApply_H where RwID = {}", applyID)), 250);
    ASSERT_TRUE(apply->FindBill(applyID));
    user.ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(apply->ExecuteAction(xaVlidtd));
    ASSERT_EQ(x.Confirms.size(), 2u);
    EXPECT_EQ(x.Confirms[1].BillType, 232);
    // The payment's dialog offers only confirmed applications with an unpaid amount, and it reads
    // them from the table. Without this update SQ09 would not be in the list.
    x.Sql(fmt::format("update JJ_PayApply_H set ConfirmFlag = 1 where RwID = {}", applyID));

    // The payment: "请款单" in the dialog, the application ticked.
    auto pay = x.Open<TK8XMZJProjPayModel>();
    ASSERT_TRUE(pay->AddBill());
    H(*pay, "BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 3));
    H(*pay, "ProjID").SetAsInteger(3);
    H(*pay, "ProjCode").SetAsString("02");
    user.ExpectModalFrame(TFilterFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TFilterFrame&>(base);
        EXPECT_EQ(fr.HeadGrid.RowCount(), 3);  // titles, SQ09, the sum row
        fr.HeadGrid.UserSelect("D1");
        fr.OKButton.UserClick();
    });
    ASSERT_TRUE(pay->ExecuteAction(xaPayApplySelect));
    user.Verify();
    EXPECT_EQ(H(*pay, "PayApplyID").AsInteger(), applyID);
    // The payment takes the application's unpaid 250, not the term's 300, and the term 902 comes
    // along with it.
    EXPECT_EQ(H(*pay, "PayMoney").AsFloat(), 250);
    EXPECT_EQ(H(*pay, "ItemID").AsInteger(), 902);
    // Asking for money does not reduce the contract's unpaid amount: the roll still shows 800
    // after the application of 250.
    EXPECT_EQ(H(*pay, "PactUnPayMoney").AsFloat(), 800);
    // One cent over the application but well within the term's 300 and the contract's 800, so it
    // is the application's limit that refuses. Exactly 250 then passes.
    H(*pay, "PayMoney").SetAsFloat(250.01);
    user.ExpectHint("本次付款超出付款申请的未付金额，请确认！");
    EXPECT_FALSE(pay->SaveBill());
    H(*pay, "PayMoney").SetAsFloat(250);
    ASSERT_TRUE(pay->SaveBill());
    ASSERT_TRUE(pay->FindBill(H(*pay, "RwID").AsInteger()));
    user.ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(pay->ExecuteAction(xaVlidtd));
    ASSERT_EQ(x.Confirms.size(), 3u);
    EXPECT_EQ(x.Confirms[2].BillType, 234);
    EXPECT_TRUE(H(*pay, "ConfirmFlag").AsBoolean());
    user.Verify();
}

// A service refusal leaves the bill unchanged.
TEST(XMZJMoneyRoad, RefusedConfirmLeavesTheBill) {
    TXMZJBillFixture x;
    // Set before the confirm, this text is the service's answer to it and must reach the person as
    // a hint.
    x.Refusal = "合同已被锁定";
    auto apply = x.Open<TK8XMZJPayApplyModel>();
    ASSERT_TRUE(apply->AddBill());
    H(*apply, "BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 2));
    // Contract and term are put in by ID without the dialog; the save below still runs its checks
    // on them.
    H(*apply, "MstrID").SetAsInteger(10);
    H(*apply, "ItemID").SetAsInteger(101);
    H(*apply, "ApplyMoney").SetAsFloat(100);
    ASSERT_TRUE(apply->SaveBill());
    ASSERT_TRUE(apply->FindBill(H(*apply, "RwID").AsInteger()));
    x.f.session.User().ExpectAsk(MsgVerifyAsk, true);
    x.f.session.User().ExpectHint("合同已被锁定");
    // The return value is not looked at; the outcome is read from the bill's fields below.
    apply->ExecuteAction(xaVlidtd);
    // The request did reach the service, so the refusal came from there and not from a check made
    // before sending.
    EXPECT_EQ(x.Confirms.size(), 1u);
    EXPECT_FALSE(H(*apply, "ConfirmFlag").AsBoolean());
    EXPECT_EQ(H(*apply, "Confirmer").AsString(), "");
    // No edit is left pending either, so a later save could not carry a half-made confirmation
    // into the table.
    EXPECT_FALSE(apply->DataIsChanged());
    x.f.session.User().Verify();
}

}  // namespace test_XMZJMoneyRoad
