#pragma once
// The purchase payment and refund modules owned by a bill entry form of
// the tests, on a logged-in shell of the in-process server (the set
// "demo"): the bank, payable, prepayment, fee and dollar accounts, the
// dollar at 6.5 and the yen (no decimals) at 7, suppliers S001 (with a
// contact, its payable account and a parent of S003), S002 and S003, the
// open items of S001 (invoices 1 RMB 100, 2 USD 50 at 6.4 = 320, 6 JPY 100
// at 7 = 700, opening payable 3 RMB 80, credit note 4 RMB 60, order 5
// asking an advance of 200), of S002 (invoice 7 RMB 70) and of S003
// (invoice 8 RMB 30), the purchase options' cash account, full rights on
// payments and refunds, and the stand-in posting engine.

#include "documents/entry/BillEntryForm.h"
#include "documents/finance/FinPaymentDM.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelForSettleItForm.h"
#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

// Texts in failure messages as text.
namespace testing::internal {
template <>
class UniversalPrinter<QString> {
public:
    static void Print(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
};
} // namespace testing::internal

namespace paymenttest {

using platform::ClientDataSet;
using platform::Variant;

// A payment (2202) or refund (2203) module with its line count in reach.
class TTestPayDM : public TFinGatheringDM {
public:
    TTestPayDM(QObject* owner, int objType)
        : TFinGatheringDM(owner, objType == 2202 ? TFinPaymentDM::Payment() : TFinPayrefDM::Refund())
    {
    }
    void SetLineCount(int count) { m_lineCount = count; }
};

class TPayTestForm : public TBillEntryForm {
public:
    explicit TPayTestForm(int objType)
    {
        CreateDataModule([objType](TBillEntryForm* owner) -> TBillEntryDM* { return new TTestPayDM(owner, objType); });
    }
    ~TPayTestForm() override { DeleteDataModule(); }
    TTestPayDM& DM() { return *static_cast<TTestPayDM*>(DataModule()); }
};

class Payables : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed();
        env->GrantRight(2202);
        env->GrantRight(2203);
        billtest::InstallPostingStandIn(postingFailure, posted, "DocNum");
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitPurValue"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    }
    void TearDown() override
    {
        forms.clear();
        DocPosting::RegisterFactory({});
        BillEntry::TearDown();
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }

    void Seed()
    {
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(1, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
                 "(2, '2202', '应付账款', '应付账款', 'YFZK', 'C', 'ALLCUR', 1, 0, 0, 0, '[S:Y]'), "
                 "(3, '1123', '预付账款', '预付账款', 'YUFK', 'D', 'ALLCUR', 1, 0, 0, 0, '[S:Y]'), "
                 "(4, '6603', '财务费用', '财务费用', 'CWFY', 'D', 'RMB', 1, 0, 0, 0, NULL), "
                 "(5, '100201', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1), "
                 "('JPY', 'N', 0, 7, ',0', '日元', 'Y', '元', 7, 0, 1), ('XXX', 'N', 2, 0, ',0.00', '无汇率', 'X', '分', 0, 0, 1)",
                 "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppSName, SuppStatus, DealAcctID, PayAcctID, "
                 "AccBank, AccNo, PayMethod, DocCur, LastPurDate) VALUES "
                 "(1, 'S001', '华北钢材有限公司', '华北', 'AC', 2, NULL, '建设银行', '6227001', '电汇', 'RMB', '2026-03-01'), "
                 "(2, 'S002', '南方五金', '南方', 'AC', 2, 5, NULL, NULL, '支票', 'USD', '2026-02-01'), "
                 "(3, 'S003', '华北钢材分厂', '分厂', 'AC', 2, NULL, NULL, NULL, NULL, NULL, '2026-01-01')",
                 "INSERT INTO T0100096 (LinkManID, SupplierID, ShowName, BsPhone, BsExt) VALUES (1, 1, '李经理', '010-6000', '')",
                 "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, TaxDate, "
                 "FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, "
                 "PSupplierID, DocAcctID) VALUES "
                 "(1, 3303, 3303, 1, 0, 'PI001', 'AC', '2026-02-01', '2026-02-01', '2026-03-01', 'RMB', 1, 100, 100, 100, 100, 1, 1, NULL, 2), "
                 "(2, 3303, 3303, 2, 0, 'PI002', 'AC', '2026-02-02', '2026-02-02', '2026-03-02', 'USD', 6.4, 320, 50, 320, 50, 1, 1, NULL, 2), "
                 "(3, 3313, 3313, 3, 0, 'OP003', 'AC', '2026-01-01', '2026-01-01', '2026-01-01', 'RMB', 1, 80, 80, 80, 80, 1, 1, NULL, 2), "
                 "(4, 3307, 3307, 4, 0, 'PC004', 'AC', '2026-02-04', '2026-02-04', '2026-02-04', 'RMB', 1, 60, 60, 60, 60, -1, 1, NULL, 2), "
                 "(5, 3301, 3301, 5, 0, 'PO005', 'AC', '2026-02-05', '2026-02-05', '2026-02-05', 'RMB', 1, 200, 200, 200, 200, 0, 1, NULL, NULL), "
                 "(6, 3303, 3303, 6, 0, 'PJ006', 'AC', '2026-02-06', '2026-02-06', '2026-03-06', 'JPY', 7, 700, 100, 700, 100, 1, 1, NULL, 2), "
                 "(7, 3303, 3303, 7, 0, 'PI007', 'AC', '2026-02-07', '2026-02-07', '2026-03-07', 'RMB', 1, 70, 70, 70, 70, 1, 2, NULL, 2), "
                 "(8, 3303, 3303, 8, 0, 'PI008', 'AC', '2026-02-08', '2026-02-08', '2026-03-08', 'RMB', 1, 30, 30, 30, 30, 1, 3, 1, 2)",
                 "UPDATE T0001001 SET DealAcctID = 2, PayAcctID = 1, PayAcctCode = '1002', PayAcctName = '银行存款'",
                 "DELETE FROM T0100040",
                 "INSERT INTO T0100040 (RowID, PurAdvance, PurAdvanceCode, PurAdvanceName) VALUES (1, 3, '1123', '预付账款')",
             })
            Execute(sql);
    }

    // A form whose module holds a new payment (2202) or refund (2203) with
    // the line events on.
    TTestPayDM& New(int objType = 2202)
    {
        forms.push_back(std::unique_ptr<TPayTestForm>(TQXCustomForm::Create<TPayTestForm>(objType)));
        TTestPayDM& dm = forms.back()->DM();
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    // The entry row after the lines becomes current (as the grid keeps it).
    static void ToEntryRow(TTestPayDM& dm)
    {
        ClientDataSet& l = dm.cdsItem;
        if (l.RecordCount() > dm.LineCount()) {
            l.SetRecNo(dm.LineCount() + 1);
        } else {
            l.Last();
            l.Append();
            l.Post();
        }
    }
    // The supplier typed into the header.
    static void TypeSupplier(TTestPayDM& dm, const char* code)
    {
        Variant value(QString::fromUtf8(code));
        QString text;
        bool error = false;
        dm.CustCodeEntered(value, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
    // Picks the open items whose numbers are given (all listed ones when
    // none) in the picker; answers the numbers listed.
    static QStringList Pick(TTestPayDM& dm, const QStringList& numbers = {})
    {
        QStringList listed;
        tallytest::ModalSteps steps{{QStringLiteral("SelForPaymentItForm"), [&](QDialog&) {
                                         TSelForSettleItForm& picker = *dm.OpenBillPicker();
                                         ClientDataSet& rows = *picker.cdsData;
                                         picker.tvData->ClearSelection();
                                         const int ref = rows.FieldByName(QStringLiteral("RefNum")).Index();
                                         for (int r = 0; r < rows.RecordCount(); ++r) {
                                             const QString num = rows.ValueAt(r, ref).ToString();
                                             listed << num;
                                             if (numbers.isEmpty() || numbers.contains(num))
                                                 picker.tvData->selectionModel()->select(
                                                     picker.tvData->Model()->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
                                         }
                                         picker.accept();
                                     }}};
        dm.PickOpenBills();
        EXPECT_TRUE(steps.Finished());
        return listed;
    }
    // Runs a value handler on line row of the module; answers the error text.
    template <class Handler>
    static QString Enter(TTestPayDM& dm, int row, Handler handler, const Variant& typed, Variant* back = nullptr)
    {
        dm.cdsItem.SetRecNo(row);
        Variant value = typed;
        QString text;
        bool error = false;
        (dm.*handler)(value, text, error);
        if (back)
            *back = value;
        return error ? text : QString();
    }
    static QString F(const ClientDataSet& ds, const char* field) { return billtest::FieldText(ds, field); }
    static QString Line(TTestPayDM& dm, int row, std::initializer_list<const char*> fields)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldTexts(dm.cdsItem, fields);
    }
    static QString Head(TTestPayDM& dm, std::initializer_list<const char*> fields)
    {
        return billtest::FieldTexts(dm.cdsEntry, fields);
    }
    // "DocBalance/DocBalanceFC" of the items 1 to 6 of S001.
    QString Items()
    {
        QStringList texts;
        for (const auto& row : env->server.Set(QStringLiteral("demo"))
                                   .Rows(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0228200 WHERE TrnsID <= 6 "
                                                        "ORDER BY TrnsID"))) {
            const auto text = [](const Variant& v) {
                return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
            };
            texts << text(row[0]) + u'/' + text(row[1]);
        }
        return texts.join(u' ');
    }
    static QString SupplierBalance(int supplier)
    {
        return platform::Decimal::FromVariant(
                   QXDllExport::AppServer->Call(QStringLiteral("GetSuppBalance"), {Variant(supplier), Variant(1)}))
            .ToString();
    }

    std::vector<std::unique_ptr<TPayTestForm>> forms;
    QString postingFailure;
    QStringList posted;
};

} // namespace paymenttest
