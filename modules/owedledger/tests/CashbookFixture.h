#pragma once
// The money documents that settle no bill (the expenditure 2204 and the
// income 2304) on a bill entry form of the tests over the in-process
// server (set "demo"): the bank, dollar and cash accounts, a parent
// account 6602 with the leaves 660201 and 660202, the dollar at 6.5, the
// yen (no decimals) at 0.0642 and a currency without a rate, suppliers
// S001 and S0011 (the later purchase, its own dollar account and a
// contact), the customer C'01 (cash account, yen), employees E01 and
// E010, the rights of both documents and the stand-in posting engine.

#include "documents/finance/FinCashbookDM.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "testing/QStringPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cashbooktest {

using platform::ClientDataSet;
using platform::Variant;
using Kind = TFinCashbookDM::CashbookKind;
using billtest::Warnings;

class TCashbookTestDM : public TFinCashbookDM {
public:
    using TFinCashbookDM::TFinCashbookDM;
};

class TCashbookTestForm : public TBillEntryForm {
public:
    explicit TCashbookTestForm(const Kind& kind)
    {
        // The module made here is a TCashbookTestDM, and the static_cast in DM() relies on that.
        // The lambda refers to the caller's kind, so that object must outlive the lambda's use.
        CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return new TCashbookTestDM(owner, kind); });
    }
    // Runs ahead of the base destructor, so the module goes while the form part is still whole.
    ~TCashbookTestForm() override { DeleteDataModule(); }
    TCashbookTestDM& DM() { return *static_cast<TCashbookTestDM*>(DataModule()); }
};

class Cashbook : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function; without this check
        // the inserts would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The IDs are fixed because rows point at each other: supplier 2 pays from account 5,
        // customer 1 uses account 6, and Ready writes 6 too. S001 and E01 are beginnings of S0011
        // and E010, which tells an exact match from a prefix match. 660202 has the lower ID but
        // the higher code, so sorting by ID and by code differ.
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(1, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
                 "(5, '100201', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL), "
                 "(6, '1001', '现金', '现金', 'XJ', 'D', 'ALLCUR', 1, 0, 1, 0, NULL), "
                 "(10, '6602', '管理费用', '管理费用', 'GLFY', 'D', 'ALLCUR', 0, 0, 0, 0, NULL), "
                 "(11, '660202', '差旅费', '管理费用 - 差旅费', 'CLF', 'D', 'ALLCUR', 1, 0, 0, 0, NULL), "
                 "(12, '660201', '办公费', '管理费用 - 办公费', 'BGF', 'D', 'ALLCUR', 1, 0, 0, 0, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1), "
                 "('JPY', 'N', 0, 0.0642, ',0', '日元', 'Y', '元', 0.0642, 0, 1), "
                 "('XXX', 'N', 2, 0, ',0.00', '无汇率', 'X', '分', 0, 0, 1)",
                 "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppSName, SuppStatus, PayAcctID, PayMethod, DocCur, "
                 "LastPurDate) VALUES "
                 "(1, 'S001', '华北钢材', '华北', 'AC', NULL, '电汇', 'RMB', '2026-01-01'), "
                 "(2, 'S0011', '南方五金', '南方', 'AC', 5, '支票', 'USD', '2026-03-01')",
                 "INSERT INTO T0100096 (LinkManID, SupplierID, ShowName, BsPhone, BsExt) VALUES (1, 2, '李经理', '010-6000', '12')",
                 "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, RevenueAcctID, PayMethod, DocCur, "
                 "LastSalDate) VALUES (1, 'C''01', '东方商贸', '东方', 'AC', 6, '现金', 'JPY', '2026-02-01')",
                 "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (2, 'E010', '王五'), (1, 'E01', '张三')",
             })
            Execute(sql);
        for (int right : {2204, 2304})
            env->GrantRight(right);
        billtest::InstallPostingStandIn(postingFailure, posted, "DocNum");
        // Comes after the rows and rights, so the new session starts with them in place.
        Relogin();
        UseTwoDecimals();
    }
    void TearDown() override
    {
        forms.clear();
        DocPosting::RegisterFactory({});
        BillEntry::TearDown();
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }

    // The reference stays valid until TearDown, also when further documents are opened: a growing
    // vector moves the pointers, not the forms.
    TCashbookTestDM& New(const Kind& kind)
    {
        forms.push_back(std::unique_ptr<TCashbookTestForm>(TQXCustomForm::Create<TCashbookTestForm>(kind)));
        TCashbookTestDM& dm = forms.back()->DM();
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    static QString Head(TFinCashbookDM& dm, std::initializer_list<const char*> fields)
    {
        return billtest::FieldTexts(dm.cdsEntry, fields);
    }
    // Rows count from 1, and the cursor stays on the row that was read.
    static QString Line(TFinCashbookDM& dm, int row, std::initializer_list<const char*> fields)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldTexts(dm.cdsItem, fields);
    }
    // Calls an entry handler as an editor would and returns its text only if it raised the error
    // flag, so an empty string means the value was accepted. The handler gets a copy, leaving
    // typed unchanged.
    template <class Handler>
    static QString Enter(TFinCashbookDM& dm, Handler handler, const Variant& typed)
    {
        Variant value = typed;
        QString text;
        bool error = false;
        (dm.*handler)(value, text, error);
        return error ? text : QString();
    }
    static void SetKind(TFinCashbookDM& dm, const char* kind)
    {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("SourceType")).SetAsString(QString::fromUtf8(kind));
        // The field is written directly, so the reaction to a new kind is called by hand.
        dm.SourceTypeChanged();
    }
    // A line on the next free row with the leaf account of code and amount.
    static void AddLine(TFinCashbookDM& dm, const char* code, const char* amount)
    {
        ClientDataSet& l = dm.cdsItem;
        // More records than lines means an empty entry row is waiting: with 2 lines and 3 records,
        // row 3 is used. With 2 and 2, a row is appended first.
        if (l.RecordCount() > dm.LineCount()) {
            l.SetRecNo(dm.LineCount() + 1);
        } else {
            l.Last();
            l.Append();
            l.Post();
        }
        // Enter does not move the cursor, so both values land on the row chosen above. A failed
        // ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(Enter(dm, &TFinCashbookDM::LineAcctCodeEntered, Variant(QString::fromUtf8(code))), QString());
        ASSERT_EQ(Enter(dm, &TFinCashbookDM::ItTotalEntered, Variant(QString::fromUtf8(amount))), QString());
    }
    // An employee and a cash account: a document ready to save.
    static void Ready(TFinCashbookDM& dm)
    {
        ASSERT_EQ(Enter(dm, &TFinCashbookDM::EmpCodeEntered, Variant(QStringLiteral("E01"))), QString());
        ClientDataSet& e = dm.cdsEntry;
        e.Edit();
        // Account 6 is the cash account 1001. No entry handler runs here, so its currency ALLCUR
        // has to be set beside it.
        e.FieldByName(QStringLiteral("DocAcctID")).SetAsInteger(6);
        e.FieldByName(QStringLiteral("AcctCurr")).SetAsString(QStringLiteral("ALLCUR"));
        e.FieldByName(QStringLiteral("PayMethod")).SetAsString(QStringLiteral("现金"));
    }

    std::vector<std::unique_ptr<TCashbookTestForm>> forms;
    QString postingFailure;
    QStringList posted;
};

} // namespace cashbooktest
