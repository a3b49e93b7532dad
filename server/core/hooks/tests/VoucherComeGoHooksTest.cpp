// Voucher saves and current-account write-offs, on both backends: a saved
// draft whose cleared line is deleted or changed in what the write-off
// cleared has that line's write-offs taken back whole (the other side open
// again) in the save's transaction; other changes leave them alone, and a
// save that fails leaves them as they were. After every save the musts
// hold: per write-off the foreign debit and credit history amounts are
// equal, a line's ItBalance is the sum of its history rows, ComeAndGoTag
// is set exactly on lines cleared in full.

#include "server/routines/tests/RoutinesFixture.h"
#include "testing/ComeGoMusts.h"


using namespace tallytest;
using platform::ClientDataSet;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

using LineEdit = std::function<void(ClientDataSet&)>;

// Payables 9001, suppliers 7 and 8, draft vouchers (RMB):
//   1: line 1 S7 D 100, line 2 S7 C 30     2: line 1 S7 C 100
//   3: line 1 S7 D 30
// Write-off 1 cleared 1/1 against 2/1, write-off 2 cleared 1/2 against 3/1.
class VoucherComeGo : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"INSERT INTO T0102010 (AcctID, AcctCode, AcctName, DC, AcctType, LevelCode, ComeAndGoCheck, ACItemFormat) "
             "VALUES (9001, '2202', '应付账款', 'C', 2, '2.2202.', 1, 'S:Y')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', '甲供应商'), (8, 'S08', '乙供应商')"});
        for (int entry = 1; entry <= 3; ++entry)
            Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocSNum, PeriodID, DocDate, "
                                         "TaxDate, DocStatus, DueTag, AutoTag) VALUES (?, 2101, 1, ?, ?, 1, '2026-01-05', "
                                         "'2026-01-05', 'CG', 0, 'N')"),
                          {Variant(entry), Variant(QString::number(entry)), Variant(QStringLiteral("记-%1").arg(entry))});
        SeedLines();
    }
    // The lines and write-offs of the comment above, afresh.
    void SeedLines()
    {
        Run({"DELETE FROM T0210191", "DELETE FROM T0210120"});
        Line(1, 1, "ItDebit", 100, 1);
        Line(1, 2, "ItCredit", 30, 2);
        Line(2, 1, "ItCredit", 100, 1);
        Line(3, 1, "ItDebit", 30, 2);
    }
    // A line cleared in full by write-off `checkID`, with its history row.
    void Line(int entry, int it, const char* side, int amount, int checkID)
    {
        const QString column = QString::fromLatin1(side);
        Set().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, %1, %1FC, SupplierID, "
                                     "ItExplanation, ItBalance, ItBalanceFC, ComeAndGoTag) "
                                     "VALUES (?, ?, ?, 9001, 'RMB', ?, ?, 7, '货款', ?, ?, 1)")
                          .arg(column),
                      {Variant(entry), Variant(it), Variant(it), Variant(amount), Variant(amount), Variant(amount),
                       Variant(amount)});
        Set().Execute(QStringLiteral("INSERT INTO T0210191 (RecordID, ComeAndGoCheckID, DocEntry, DocIt, ItCur, MakerID, "
                                     "MakeDate, %1, %1FC, ItBalance, ItBalanceFC) "
                                     "VALUES (?, ?, ?, ?, 'RMB', 'u-admin', '2026-02-01', ?, ?, ?, ?)")
                          .arg(column),
                      {Variant(entry * 10 + it), Variant(checkID), Variant(entry), Variant(it), Variant(amount),
                       Variant(amount), Variant(amount), Variant(amount)});
    }

    // Saves voucher 1's lines as the voucher module does: before-hook,
    // the lines' delta, after-hook, then commits, or rolls back when a
    // step refused or `commit` is false. The refusal, empty when none.
    static QString Save(ServerConnection& c, const LineEdit& edit, bool commit = true)
    {
        QString error;
        c.Call(QStringLiteral("BeginTrans"));
        const auto hook = [&](const char* name) {
            platform::VariantArray args{Variant(2101), Variant(1), Variant(0), Variant(QString())};
            if (c.Call(QLatin1String(name), args, {3}).ToInt() != 0 || !args[3].IsEmpty())
                error = args[3].IsEmpty() ? QStringLiteral("refused") : args[3].ToString();
        };
        hook("DocBeforeUpdates");
        if (error.isEmpty()) {
            ClientDataSet items;
            OpenOn(items, c, QStringLiteral("QX_FINDocVoucherIt"), QStringLiteral("WHERE DocEntry = 1"));
            items.First();
            edit(items);
            try {
                if (items.ApplyUpdates(0) != 0)
                    error = LastError(c);
            } catch (const platform::Error& e) {
                error = e.Message();
            }
        }
        if (error.isEmpty())
            hook("DocAfterUpdates");
        c.Call(error.isEmpty() && commit ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return error;
    }

    // "entry/it:ItBalance/ItBalanceFC/ComeAndGoTag" of every line, then the
    // history rows' "write-off:entry/it".
    QString State()
    {
        QStringList out;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral(
                 "SELECT DocEntry, DocIt, ItBalance, ItBalanceFC, ComeAndGoTag FROM T0210120 ORDER BY DocEntry, DocIt")))
            out << QStringLiteral("%1/%2:%3/%4/%5")
                       .arg(r[0].ToString(), r[1].ToString(), Num(r[2]), Num(r[3]),
                            r[4].IsEmpty() ? QStringLiteral("0") : QString::number(r[4].ToInt()));
        out << QStringLiteral("|");
        for (const QList<Variant>& r : Set().Rows(QStringLiteral(
                 "SELECT ComeAndGoCheckID, DocEntry, DocIt FROM T0210191 ORDER BY ComeAndGoCheckID, DocEntry, DocIt")))
            out << QStringLiteral("%1:%2/%3").arg(r[0].ToString(), r[1].ToString(), r[2].ToString());
        return out.join(u' ');
    }
    static QString Num(const Variant& v) { return v.IsEmpty() ? QStringLiteral("0") : QString::number(v.ToDouble(), 'f', 2); }
    // The musts over the whole set; empty when they hold.
    QString Broken() { return ComeGoMustsBroken(Set()); }

    static LineEdit Set1(const char* field, const Variant& value, int it = 1)
    {
        return [=](ClientDataSet& items) {
            items.Locate(QStringLiteral("DocIt"), Variant(it));
            items.Edit();
            items.FieldByName(QLatin1String(field)).SetValue(value);
            items.Post();
        };
    }

    static inline const QString Seeded =
        QStringLiteral("1/1:100.00/100.00/1 1/2:30.00/30.00/1 2/1:100.00/100.00/1 3/1:30.00/30.00/1 | 1:1/1 1:2/1 2:1/2 2:3/1");
    // Write-off 1 taken back: 1/1 and 2/1 open, write-off 2 as it was.
    static inline const QString FirstUndone =
        QStringLiteral("1/1:0/0/0 1/2:30.00/30.00/1 2/1:0/0/0 3/1:30.00/30.00/1 | 2:1/2 2:3/1");
};

// Deleting line 1 or changing what write-off 1 cleared on it (amounts,
// account, currency, check item) takes write-off 1 back whole and leaves
// write-off 2 of the same voucher; its explanation leaves both alone. The
// saving user holds only the draft right on vouchers, none on 2041.
TEST_P(VoucherComeGo, ChangingWhatWasClearedTakesItsWriteOffBack)
{
    struct Case {
        const char* name;
        LineEdit edit;
        QString after;
    };
    const QString deleted = QStringLiteral("1/2:30.00/30.00/1 2/1:0/0/0 3/1:30.00/30.00/1 | 2:1/2 2:3/1");
    const Case cases[] = {
        {"explanation", Set1("ItExplanation", Variant(QStringLiteral("改摘要"))), Seeded},
        {"amount", [](ClientDataSet& items) {
             Set1("ItDebit", Variant(120))(items);
             Set1("ItDebitFC", Variant(120))(items);
         }, FirstUndone},
        {"foreign amount only", Set1("ItDebitFC", Variant(99)), FirstUndone},
        {"account", Set1("ItAcctID", Variant(9002)), FirstUndone},
        {"currency", Set1("ItCur", Variant(QStringLiteral("USD"))), FirstUndone},
        {"supplier", Set1("SupplierID", Variant(8)), FirstUndone},
        {"same amount written again", Set1("ItDebit", Variant(QStringLiteral("100.000000"))), Seeded},
        {"line deleted", [](ClientDataSet& items) {
             items.Locate(QStringLiteral("DocIt"), Variant(1));
             items.Delete();
         }, deleted},
    };
    AddClerk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedLines();
        auto session = Clerk(2101, 3);
        ASSERT_EQ(Save(*session, c.edit), QString());
        EXPECT_EQ(State(), c.after);
        EXPECT_EQ(Broken(), QString());
    }
}

// A save that fails after the undo (rolled back) leaves the write-off, the
// lines and the history as they were; so does a refused save of a posted
// voucher.
TEST_P(VoucherComeGo, AFailedSaveLeavesTheWriteOffAsItWas)
{
    auto c = Session();
    EXPECT_EQ(Save(*c, Set1("ItDebit", Variant(120)), false), QString());
    EXPECT_EQ(State(), Seeded);
    Run({"UPDATE T0210100 SET DueTag = 1, DocStatus = 'AC', ApproveTag = 1 WHERE DocEntry = 1"});
    EXPECT_FALSE(Save(*c, Set1("ItDebit", Variant(120))).isEmpty());
    EXPECT_EQ(State(), Seeded);
    EXPECT_EQ(Broken(), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherComeGo, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
