#pragma once
// A GL voucher module owned by a bill entry form of the tests, on a
// logged-in shell of the in-process server (the set "demo"): accounts of
// every kind the line routines tell apart, the currencies USD (6.5) and EUR
// (6.0), a department, a supplier and a purchase organisation, full rights
// on vouchers. Lines are written straight into cdsItem and counted, as the
// grid leaves them.

#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QDialog>
#include <QMap>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace vouchertest {

using platform::ClientDataSet;
using platform::Variant;

class TTestVoucherDM : public TFinVoucherDM {
public:
    using TFinVoucherDM::TFinVoucherDM;
    void SetLineCount(int count) { m_lineCount = count; }
    // The save's separate calls, as a save the one call cannot carry takes.
    bool separateCalls = false;
    bool SavesInOneCall() override { return !separateCalls && TFinVoucherDM::SavesInOneCall(); }
};

// The form that owns the module; it keeps the named values the module
// sends it.
class TVoucherTestForm : public TBillEntryForm {
public:
    TVoucherTestForm() { CreateDataModule<TTestVoucherDM>(); }
    ~TVoucherTestForm() override { DeleteDataModule(); }
    TTestVoucherDM& DM() { return *static_cast<TTestVoucherDM*>(DataModule()); }
    void Notify(const QString& name, const Variant& value) override { notes[name] = value.ToBool(); }
    QMap<QString, bool> notes;
};

inline void AddVoucherData(tallytest::AccountSetDb& db)
{
    for (const char* sql : {
             "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
             "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
             "(1, '1001', '库存现金', '库存现金', 'KCXJ', 'D', 'RMB', 0, 0, 1, 0, NULL), "
             "(2, '100101', '人民币', '库存现金 - 人民币', 'RMB', 'D', 'SYSCUR', 1, 0, 1, 0, NULL), "
             "(3, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
             "(4, '1003', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL), "
             "(5, '1012', '其他货币资金', '其他货币资金', 'QTHB', 'D', 'ALLCUR', 1, 0, 1, 0, NULL), "
             "(6, '2202', '应付账款', '应付账款', 'YFZK', 'C', 'RMB', 1, 0, 0, 0, '[S:Y]'), "
             "(7, '6602', '管理费用', '管理费用', 'GLFY', 'D', 'RMB', 1, 0, 0, 0, '[D:Y]'), "
             "(8, '1405', '库存商品', '库存商品', 'KCSP', 'D', 'RMB', 1, 0, 0, 1, NULL), "
             "(9, '9''01', '引号''科目', '引号''科目', NULL, 'D', 'RMB', 1, 0, 0, 0, NULL), "
             "(10, '5001', '生产成本', '成本 - 人民币结算', 'SCCB', 'D', 'RMB', 1, 0, 0, 0, NULL)",
             "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, LastPrcnt, "
             "AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1), "
             "('EUR', 'N', 2, 6.0, ',0.00', '欧元', 'E', '分', 6.0, 0, 1)",
             "INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (5, 'D01', '行政部', '01')",
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
             "UPDATE T0102010 SET UMCode = 'PC' WHERE AcctID = 8",
         })
        db.Execute(QString::fromUtf8(sql));
}

// The voucher template module and the form that owns it, the same way.
class TTestVTempletDM : public TFinVTempletDM {
public:
    using TFinVTempletDM::TFinVTempletDM;
};

class TVTempletTestForm : public TBillEntryForm {
public:
    TVTempletTestForm() { CreateDataModule<TTestVTempletDM>(); }
    ~TVTempletTestForm() override { DeleteDataModule(); }
    TTestVTempletDM& DM() { return *static_cast<TTestVTempletDM*>(DataModule()); }
};

using LineFieldValues = std::initializer_list<std::pair<const char*, Variant>>;

// Row n of a voucher or template module's lines (appended when missing)
// holds the values and is counted as a line; it stays current.
template <class DM>
void PutTestLine(DM& dm, int n, LineFieldValues values)
{
    ClientDataSet& lines = dm.cdsItem;
    if (lines.State() != platform::dsBrowse)
        lines.Post();
    while (lines.RecordCount() < n) {
        lines.Last();
        lines.Append();
        lines.Post();
    }
    lines.SetRecNo(n);
    lines.Edit();
    for (const auto& [field, value] : values)
        lines.FieldByName(QLatin1String(field)).SetValue(value);
    lines.Post();
    if (dm.LineCount() < n)
        dm.SetLineCount(n);
    lines.SetRecNo(n);
}

// A foreign-currency line of account 1003 (USD, rate 6.5).
template <class DM>
void PutTestUsdLine(DM& dm, int n)
{
    PutTestLine(dm, n, {{"ItAcctID", Variant(4)}, {"ItAcctCode", Variant(QStringLiteral("1003"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("USD"))}, {"ExchRate", Variant(6.5)}, {"DeciDigit", Variant(2)}});
}

// A local-currency line of 6602 (debit side), plus the values.
template <class DM>
void PutTestRmbLine(DM& dm, int n, LineFieldValues values = {})
{
    PutTestLine(dm, n, {{"ItAcctID", Variant(7)}, {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("RMB"))}, {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)}});
    if (values.size() > 0)
        PutTestLine(dm, n, values);
}

// The display settings the entry-form tests run under (account cells by
// the line description, body 1024 to 1300 wide, rows of 20), put back when
// the guard ends.
struct EntryFormSettings {
    EntryFormSettings()
        : saved{QXFrame::CAcctShowType, QXFrame::CFormMinWidth, QXFrame::CFormMaxWidth, QXFrame::CGridDataRowHeight}
    {
        QXFrame::CAcctShowType = 4;
        QXFrame::CFormMinWidth = 1024;
        QXFrame::CFormMaxWidth = 1300;
        QXFrame::CGridDataRowHeight = 20;
    }
    ~EntryFormSettings()
    {
        QXFrame::CAcctShowType = saved[0];
        QXFrame::CFormMinWidth = saved[1];
        QXFrame::CFormMaxWidth = saved[2];
        QXFrame::CGridDataRowHeight = saved[3];
    }
    EntryFormSettings(const EntryFormSettings&) = delete;
    EntryFormSettings& operator=(const EntryFormSettings&) = delete;
    int saved[4];
};

// A field's text, "<null>" for an empty field.
inline QString FieldText(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QStringLiteral("<null>") : f.AsString();
}

// The fixture: a logged-in shell, the voucher data, two decimals for
// amounts, the entry options put back after each test.
class Voucher : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddVoucherData(env->server.Set(QStringLiteral("demo")));
        env->GrantRight(2101);
        Relogin();
        UseTwoDecimals();
        savedOptions = QXFrame::CAcctEnterOption;
        QXFrame::CAcctEnterOption = QString(30, u'0');
        QXFrame::CAcctEnterOption[25] = u'1';
    }
    void TearDown() override
    {
        form.reset();
        QXFrame::CAcctEnterOption = savedOptions;
        BillEntry::TearDown();
    }
    // A form whose module holds a new voucher with the line events on.
    TTestVoucherDM& NewVoucher()
    {
        form.reset(TQXCustomForm::Create<TVoucherTestForm>());
        TTestVoucherDM& dm = form->DM();
        dm.NewBill();
        // The entry row the grid keeps after the lines.
        dm.cdsItem.Append();
        dm.cdsItem.Post();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        // A popup a test does not answer is a fault, not a wait.
        dm.RunCheckEnterDialog = [](TFinVCheckEnterForm&) {
            ADD_FAILURE() << "the auxiliary entry opened";
            return int(QDialog::Rejected);
        };
        return dm;
    }
    static void PutLine(TTestVoucherDM& dm, int n, LineFieldValues values) { PutTestLine(dm, n, values); }
    static void PutUsdLine(TTestVoucherDM& dm, int n) { PutTestUsdLine(dm, n); }
    static void PutRmbLine(TTestVoucherDM& dm, int n, LineFieldValues amounts = {}) { PutTestRmbLine(dm, n, amounts); }
    static QString Text(const ClientDataSet& ds, const char* field) { return FieldText(ds, field); }

    std::unique_ptr<TVoucherTestForm> form;
    QString savedOptions;
};

} // namespace vouchertest
