#pragma once
// The voucher fixture with what saving needs: the finance options of the
// set, balanced lines, a save through the base's check, and the stored
// rows read back.

#include "documents/tests/BillTestFixture.h"
#include "framework/tests/FinanceOptionsTestUtil.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"
#include "platform/data/Field.h"

#include <QDate>
#include <initializer_list>

namespace vouchertest {

class VoucherSave : public Voucher {
protected:
    void SetUp() override
    {
        Voucher::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2102);
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // The set's finance options with the given positions on, in force from
    // the new log-in that follows.
    void SetFinanceOptions(std::initializer_list<int> on)
    {
        const QString xml = frameworktest::FinanceOptionsXml(on);
        Db().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?"), {Variant(xml)});
        Relogin();
        frameworktest::UseFinanceOptions(xml);
    }
    // A line of the system-currency account 100101 (cash).
    static void PutCashLine(TTestVoucherDM& dm, int n, std::initializer_list<std::pair<const char*, Variant>> values)
    {
        PutLine(dm, n, {{"ItAcctID", Variant(2)}, {"ItAcctCode", Variant(QStringLiteral("100101"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("RMB"))}, {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)}});
        PutLine(dm, n, values);
    }
    // Line 1: 6602 debit with the explanation; line 2: 100101 credit.
    static void PutTwoLines(TTestVoucherDM& dm, double debit, double credit,
                            const QString& explanation = QStringLiteral("报销差旅费"))
    {
        PutRmbLine(dm, 1, {{"ItDebit", Variant(debit)}, {"ItExplanation", Variant(explanation)}});
        PutCashLine(dm, 2, {{"ItCredit", Variant(credit)}});
    }
    static void SetDate(TTestVoucherDM& dm, const QDate& date)
    {
        ClientDataSet& e = dm.cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(date));
        e.Post();
    }
    static void SetHeader(TTestVoucherDM& dm, const char* field, const Variant& value)
    {
        ClientDataSet& e = dm.cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    // The base's check before saving, then the save.
    static bool Save(TTestVoucherDM& dm) { return dm.CanSave() && dm.SaveBill(); }
    // A saved balanced voucher of two lines (debit 100, credit 100); its id.
    int SavedVoucher(const QString& explanation = QStringLiteral("报销差旅费"))
    {
        TTestVoucherDM& dm = NewVoucher();
        PutTwoLines(dm, 100, 100, explanation);
        EXPECT_TRUE(Save(dm)) << dm.MessageText().toStdString() << dm.CheckErrorText().toStdString();
        return dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    }
    QString StoredText(const QString& sql)
    {
        const Variant v = Stored(sql);
        return v.IsEmpty() ? QStringLiteral("<null>") : v.ToString();
    }
};

} // namespace vouchertest
