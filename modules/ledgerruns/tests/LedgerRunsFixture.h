#pragma once
// The period-end runs on the in-process server: a logged-in shell whose
// session date is today, full rights on vouchers (2101), templates (2102)
// and both runs (2161, 2162), the periods of last month (6) and this month
// (7, open), no approver rule (RatifierLimit: the runs approve as the
// maker, which the rule refuses), two accounts and the voucher word "记" numbered at 0008 for
// this month. Forms are made and prepared as the shell does; the message
// boxes are answered and recorded.

#include "documents/tests/BillTestFixture.h"
#include "modules/ledgerruns/tests/LedgerRunsData.h"
#include "modules/ledgerruns/LedgerRunForm.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "testing/MessageDialogScript.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ledgerrunstest {

using platform::ClientDataSet;
using platform::Variant;

// Answers yes to every question and records every box.
struct Boxes : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return kind == u"question" ? NextAnswer(1) : int(QDialog::Accepted);
    }
};

class Runs : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        today = QDate::currentDate();
        ledgerrunsdata::AddPeriods(Db(), today);
        for (int type : {2101, 2102, 2161, 2162})
            env->GrantRight(type);
        Login();
    }
    void TearDown() override
    {
        forms.clear();
        BillEntry::TearDown();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // A new log-in (rights, options), the session's date today.
    void Login()
    {
        Relogin();
        env->shell->SetDocDate(platform::DateTime::FromDate(today));
    }
    // The group's stored right on the given types (1 full, 3 draft).
    void SetRights(std::initializer_list<int> types, int value)
    {
        for (int type : types) {
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = %1 AND ObjType = %2")
                             .arg(tallytest::PluginFixture::UserGroup)
                             .arg(type));
            env->GrantRight(type, value);
        }
        Login();
    }
    template <class F>
    F& Open()
    {
        auto* form = TQXCustomForm::Create<F>();
        forms.emplace_back(form);
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return *form;
    }
    // The list's DocEntry values in list order.
    static std::string Listed(TLedgerRunForm& form)
    {
        ClientDataSet& ds = *form.cdsData;
        QStringList rows;
        for (int r = 0; r < ds.RecordCount(); ++r)
            rows << ds.ValueAt(r, ds.FieldByName(QStringLiteral("DocEntry")).Index()).ToString();
        return rows.join(u' ').toStdString();
    }
    // Sets the selection box of the row of a DocEntry, as a click does.
    static void Choose(TLedgerRunForm& form, const char* field, int docEntry, bool on)
    {
        ClientDataSet& ds = *form.cdsData;
        ASSERT_TRUE(ds.Locate(QStringLiteral("DocEntry"), Variant(docEntry)));
        ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetAsBoolean(on);
        ds.Post();
    }
    // The first value of a query as text ("<null>" for none).
    QString Text(const QString& sql)
    {
        const Variant v = Db().Value(sql);
        return v.IsEmpty() ? QStringLiteral("<null>") : v.ToString().trimmed();
    }
    // The same as a number (0 for none): amounts compare as values, however
    // a backend writes its decimals.
    double Num(const QString& sql)
    {
        const Variant v = Db().Value(sql);
        return v.IsEmpty() ? 0.0 : v.ToDouble();
    }
    qint64 Int(const QString& sql) { return Db().Value(sql).ToInt64(); }

    QDate today;
    Boxes boxes;
    std::vector<std::unique_ptr<TLedgerRunForm>> forms;
};

} // namespace ledgerrunstest
