// The retail sale's data module and entry form on a logged-in shell of the
// in-process server, on both backends: a new sale's defaults; typed
// customer codes among temporary customers only, the button's picked
// customer accepted, addresses cleared, a code refused once lines exist;
// the payment account stored by its code and full name; the required
// fields; and a whole retail sale opened by its module code SPBC: saved,
// approved (stock issued, the inventory record written, PayTo from ShipTo,
// no credit check), cancel and close changing nothing.

#include "documents/tests/TestSales.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/shopfront/SalRetailCForm.h"
#include "modules/shopfront/SalRetailDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class SalRetailForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8109, '零售单', 1)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        // Temporary customers L01 and L02 (both match "L0"); C01 (9) is a
        // regular customer with default addresses.
        Execute(QStringLiteral(
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, TempCust, DocCur, LastSalDate) VALUES "
            "(20, 'L01', '散客甲', 'AC', 1, 'RMB', '2026-02-01'), (21, 'L02', '散客乙', 'AC', 1, 'RMB', '2026-01-01')"));
        Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
            "Frozen, DC, CurrCode, IsCash, IsBank) VALUES "
            "(9001, '9901', '备用现金', 1, 1, '9901', '', '备用现金', 1, 0, 0, 'D', 'RMB', 1, 0), "
            "(9002, '990101', '人民币', 1, 2, '990101', '9901', '备用现金-人民币', 1, 1, 0, 'D', 'RMB', 1, 0), "
            "(9003, '9902', '工行存款', 1, 1, '9902', '', '工行存款', 1, 1, 0, 'D', 'RMB', 0, 1), "
            "(9004, '9903', '现金折扣', 1, 1, '9903', '', '现金折扣', 1, 1, 0, 'D', 'RMB', 0, 0)"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID = 2"));
        Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (2, '01', 'W1', 'PC', 100)"));
        Relogin();
    }
    static std::unique_ptr<TSalRetailCForm> NewForm() { return NewEntryForm<TSalRetailCForm>(); }
    // The typed code: the refusal text, empty when taken.
    static QString TypeCode(TSalRetailDM& dm, const char* code)
    {
        Variant value{QString::fromUtf8(code)};
        QString text;
        bool error = false;
        dm.CustCodeEntered(value, text, error);
        if (!error && dm.cdsEntry.State() == platform::dsBrowse)
            dm.cdsEntry.Edit();
        if (!error)
            dm.cdsEntry.FieldByName(QStringLiteral("CustCode")).SetValue(value);
        return error ? text : QString();
    }
    static QString Header(TSalRetailDM& dm, const char* field) { return billtest::FieldText(dm.cdsEntry, field); }
    static bool Flag(TSalRetailDM& dm, const char* field) { return dm.cdsEntry.FieldByName(QLatin1String(field)).AsBoolean(); }
    static void SetHeader(TSalRetailDM& dm, const char* field, const Variant& value)
    {
        if (dm.cdsEntry.State() == platform::dsBrowse)
            dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // A line of `qty` pieces of A002 at 5.
    static void AddLine(TSalRetailDM& dm, const char* qty)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(2);
        QString text;
        bool error = false;
        Variant q{QString::fromUtf8(qty)};
        dm.QtyChanged(q, text, error);
        Variant price{QStringLiteral("5")};
        dm.PriceChanged(price, text, error);
    }
};

// A new sale: JrnlMemo "零售", ExportTax false, FixDate the value date.
// Typed codes: the regular customer C01 is refused and nothing changes;
// "L0" takes the first temporary customer found (L01, the latest sale) and
// opens no picker; the addresses stay empty. The button's customer C01 is
// accepted and its default addresses are not taken; clearing the code
// clears customer, temporary flag and memo; with a line entered the code
// is refused.
TEST_P(SalRetailForm, CustomerCodesAndAddresses)
{
    auto form = NewForm();
    TSalRetailDM& dm = form->DM();
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("零售"));
    EXPECT_FALSE(Flag(dm, "ExportTax"));
    EXPECT_EQ(Header(dm, "FixDate"), Header(dm, "DueDate"));
    EXPECT_EQ(Header(dm, "UpdOpening"), QStringLiteral("0"));

    EXPECT_EQ(TypeCode(dm, "C01"), QStringLiteral("输入客户代码错误。"));
    EXPECT_EQ(Header(dm, "CustomerID"), QString());
    EXPECT_EQ(TypeCode(dm, "x' OR '1'='1"), QStringLiteral("输入客户代码错误。"));
    SetHeader(dm, "ShipTo", Variant(QStringLiteral("柜台")));
    EXPECT_EQ(TypeCode(dm, "L0"), QString());
    EXPECT_EQ(Header(dm, "CustomerID"), QStringLiteral("20"));
    EXPECT_EQ(Header(dm, "CustCode"), QStringLiteral("L01"));
    EXPECT_TRUE(Flag(dm, "TempCust"));
    EXPECT_EQ(Header(dm, "ShipTo"), QString());
    EXPECT_EQ(Header(dm, "PayTo"), QString());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("零售"));

    dm.SelectCustomerByID(9);
    EXPECT_EQ(Header(dm, "CustCode"), QStringLiteral("C01"));
    EXPECT_FALSE(Flag(dm, "TempCust"));
    EXPECT_EQ(Header(dm, "ShipTo"), QString());
    EXPECT_EQ(Header(dm, "PayToID"), QString());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("零售"));

    EXPECT_EQ(TypeCode(dm, ""), QString());
    EXPECT_EQ(Header(dm, "CustomerID"), QString());
    EXPECT_EQ(Header(dm, "DocCustName"), QString());
    EXPECT_FALSE(Flag(dm, "TempCust"));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QString());

    EXPECT_EQ(TypeCode(dm, "L02"), QString());
    AddLine(dm, "2");
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(TypeCode(dm, "L01"), QStringLiteral("修改客户需要首先清除存货行。"));
    EXPECT_EQ(Header(dm, "CustCode"), QStringLiteral("L02"));
}

// The payment account "现付帐户": a typed code stores DocAcctID, the
// account's code and its full name; a parent, an account neither cash nor
// bank, or no match is refused with the account kept; empty clears it.
// The picker lists only leaf cash and bank accounts and its OK stores the
// chosen account's code (not its name) as AcctCode.
TEST_P(SalRetailForm, PaymentAccount)
{
    auto form = NewForm();
    TSalRetailDM& dm = form->DM();
    const auto account = [&dm] {
        return QStringLiteral("%1 %2 %3").arg(Header(dm, "DocAcctID"), Header(dm, "AcctCode"), Header(dm, "AcctName"));
    };
    form->edAcctCode->SetEditText(QStringLiteral("990101"));
    ASSERT_TRUE(form->edAcctCode->PostEditValue());
    EXPECT_EQ(account(), QStringLiteral("9002 990101 备用现金-人民币"));
    for (const char* typed : {"9901", "9903", "不存在"}) {
        SCOPED_TRACE(typed);
        QString refusal;
        try {
            dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QString::fromUtf8(typed));
        } catch (const platform::Error& e) {
            refusal = e.Message();
        }
        EXPECT_EQ(refusal, QStringLiteral("输入会计科目不存在"));
        EXPECT_EQ(account(), QStringLiteral("9002 990101 备用现金-人民币"));
    }
    dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QString());
    EXPECT_EQ(account(), QStringLiteral("  "));

    QStringList listed;
    tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelAccountingForm&>(d);
                                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                         listed << picker.cdsData->FieldByName(QStringLiteral("AcctCode")).AsString();
                                     ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("9902"))));
                                     picker.Choose();
                                     if (picker.isVisible())
                                         picker.reject();
                                 }}};
    emit form->edAcctCode->ButtonClick(0);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(listed.contains(QStringLiteral("990101")));
    EXPECT_TRUE(listed.contains(QStringLiteral("9902")));
    EXPECT_FALSE(listed.contains(QStringLiteral("9901")));
    EXPECT_FALSE(listed.contains(QStringLiteral("9903")));
    EXPECT_EQ(account(), QStringLiteral("9003 9902 工行存款"));
}

// The required fields in the retail sale's order (no document type, terms,
// addresses or dates; the payment account last), each left empty in turn
// refused with its warning.
TEST_P(SalRetailForm, RequiredFields)
{
    auto form = NewForm();
    salestest::RequiredFieldsCheck check(*form, {
        {"CustCode", Variant(QStringLiteral("L01")), "需要输入客户代码。", nullptr},
        {"DocCustName", Variant(QStringLiteral("散客甲")), "需要输入客户名称。", nullptr},
        {"SOCode", Variant(QStringLiteral("S1")), "需要选择销售部门。", nullptr},
        {"DocNum", Variant(QStringLiteral("N1")), "需要输入凭证编号。", nullptr},
        {"DocDate", Variant(QStringLiteral("2026-03-09")), "需要输入凭证日期。", nullptr},
        {"DocCur", Variant(QStringLiteral("RMB")), "需要选择货币。", nullptr},
        {"PLCode", Variant(1), "需要选择价目表。", form->tsGeneral},
        {"DiscCode", Variant(1), "需要选择折扣表。", form->tsGeneral},
        {"SpID", Variant(1), "需要选择销售员。", nullptr},
        {"DocAcctID", Variant(9002), "需要输入现付帐户。", nullptr},
    });
    check.EachLeftEmptyInTurn();
    check.FillAll();
    EXPECT_EQ(check.Refusal(), QStringLiteral("information:凭证没有输入存货行。"));
}

// A whole retail sale from the shell: SPBC opens the plug-in's form; a
// temporary customer, 6 pieces, the payment account and a delivery text;
// saved and approved with credit control on and no credit: the stock is
// issued, the inventory record written, PayTo is the delivery text, the
// lines started, the sale posted once; cancel and close leave it approved.
TEST_P(SalRetailForm, FullCycleOpenedBySPBC)
{
    Execute(QStringLiteral("UPDATE T0108010 SET CreditValue = 0 WHERE CustomerID = 20"));
    Execute(QStringLiteral("UPDATE T0001002 SET CreditLimit = 1"));
    SetSalOption("CreditLimit", Variant(true));
    env->modules << tallytest::ModuleRow{QStringLiteral("SPBC"), QStringLiteral("shopfront.dll"),
                                         QStringLiteral("TSalRetailCForm")};
    const int handle = env->Open(QStringLiteral("SPBC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalRetailCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TSalRetailCForm"));
    TSalRetailDM& dm = form->DM();
    ASSERT_EQ(TypeCode(dm, "L01"), QString());
    AddLine(dm, "6");
    ASSERT_EQ(dm.LineCount(), 1);
    FillRequiredHeader(dm);
    SetHeader(dm, "ShipTo", Variant(QStringLiteral("柜台自提")));
    SetHeader(dm, "PayTo", Variant());
    dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QStringLiteral("9902"));
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    const auto stored = [this, entry](const char* column) {
        return Stored(QStringLiteral("SELECT %1 FROM T0810900 WHERE DocEntry = %2").arg(QLatin1String(column)).arg(entry)).ToString();
    };
    EXPECT_EQ(stored("DocAcctID"), QStringLiteral("9003"));
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(stored("DocStatus"), QStringLiteral("AC")) << w.texts.join(u'|').toStdString();
    }
    form->resize(1000, 640);
    form->grab().save(QDir::current().filePath(QStringLiteral("SalRetailCForm.png")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = 2")).ToDouble(), 94);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8109 AND DocEntry = %1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(stored("PayTo"), QStringLiteral("柜台自提"));
    EXPECT_EQ(Header(dm, "PayTo"), QStringLiteral("柜台自提"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810920 WHERE DocEntry = %1").arg(entry)).ToString(), QStringLiteral("N"));
    // Posted once inside the approving save (the shell's posting engine,
    // here the stand-in, which writes its voucher id back).
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("AC "))) << seen[0].toStdString();
    EXPECT_EQ(stored("JrnlID"), QStringLiteral("77"));
    dm.CancelDocument();
    dm.CloseDocument();
    EXPECT_EQ(stored("DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(env->Library(QStringLiteral("SPBC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalRetailForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
