// The deletion clean-up of a draft voucher (TFinVoucherDM::BeforeDelete)
// through the bill base's deletion on the in-process server: each
// statement on seeded rows, the hand-posted queue rows released under run 1
// of an empty queue and handed back to their source, engine-made ones left
// alone, and a failing statement undoing the whole deletion.

#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include <gtest/gtest.h>

using namespace vouchertest;
using billtest::Warnings;

namespace {

class VoucherDelete : public Voucher {
protected:
    void Seed()
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        for (const char* sql : {
                 // Voucher 700 (to delete) and 701 (stays), each with a line.
                 "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc) "
                 "VALUES (700, 1, 'V700', 1, 1, '2026-03-05', 'CG', '草稿'), "
                 "(701, 1, 'V701', 2, 1, '2026-03-05', 'CG', '草稿')",
                 "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItDebit) VALUES (700, 1, 1, 7, 10), "
                 "(701, 1, 1, 7, 10)",
                 "INSERT INTO T0210191 (RecordID, DocEntry, DocIt) VALUES (1, 700, 1), (2, 701, 1)",
                 "INSERT INTO T0210192 (RecordID, DocEntry, DocIt) VALUES (1, 700, 1), (2, 701, 1)",
                 // The source documents posted by hand (10) and by the engine
                 // (11); the bill fixture's class of 3521 names no table.
                 "UPDATE T0000040 SET EntryName = 'T0352100' WHERE EntryTag = '3521'",
                 "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (10, 3521, 'OI10', 700), "
                 "(11, 3521, 'OI11', 700)",
                 "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, AutoPost, PostTag, PostID) VALUES "
                 "(3521, 10, 700, 0, 1, 0), (3521, 11, 700, 1, 1, 0)",
             })
            set.Execute(QString::fromUtf8(sql));
        // In each journal: a line of 700, one of a voucher deleted earlier
        // (699) and one of 701.
        for (const char* table : {"T0211200", "T0211300", "T0211400", "T0211500"})
            set.Execute(QStringLiteral("INSERT INTO %1 (JournalID, ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry, DocIt) "
                                       "VALUES (1, 2026, 1, 3, 1, 'V700', 700, 1), (2, 2026, 1, 3, 1, 'V699', 699, 1), "
                                       "(3, 2026, 1, 3, 1, 'V701', 701, 1)")
                            .arg(QLatin1String(table)));
    }
    QString Value(const QString& sql)
    {
        const Variant v = Stored(sql);
        return v.IsEmpty() ? QStringLiteral("<null>") : v.ToString();
    }
};

TEST_P(VoucherDelete, CleanUpReleasesWhatPointsAtTheVoucher)
{
    Seed();
    Warnings w;
    w.Answer({1});
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(700);
    ASSERT_EQ(Text(dm.cdsEntry, "DocEntry"), QStringLiteral("700"));
    dm.DeleteBill();
    EXPECT_TRUE(w.texts.size() == 1) << w.texts.join(u'\n').toStdString();

    EXPECT_EQ(Count("T0210100"), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 700")), QStringLiteral("0"));
    for (const char* table : {"T0210191", "T0210192"})
        EXPECT_EQ(Value(QStringLiteral("SELECT MIN(DocEntry) FROM %1").arg(QLatin1String(table))), QStringLiteral("701"))
            << table;
    for (const char* table : {"T0211200", "T0211300", "T0211400", "T0211500"}) {
        SCOPED_TRACE(table);
        const QString t = QLatin1String(table);
        // The deleted voucher's own lines and the earlier one's are released whole.
        for (int journal : {1, 2})
            EXPECT_EQ(Value(QStringLiteral("SELECT COALESCE(ItYear, PeriodID, PeriodNo, NumCa, DocEntry, DocIt) FROM %1 "
                                           "WHERE JournalID = %2")
                                .arg(t)
                                .arg(journal)),
                      QStringLiteral("<null>"));
        EXPECT_EQ(Value(QStringLiteral("SELECT DocNum FROM %1 WHERE JournalID = 1").arg(t)), QStringLiteral("<null>"));
        EXPECT_EQ(Value(QStringLiteral("SELECT DocEntry FROM %1 WHERE JournalID = 3").arg(t)), QStringLiteral("701"));
    }
    // The hand-posted row: released under run 1 (the queue had none), and
    // its stock issue's voucher link cleared; the engine's row untouched.
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 10")), QStringLiteral("<null>"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PostID FROM T0101058 WHERE DocEntry = 10")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PostTag FROM T0101058 WHERE DocEntry = 10")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0352100 WHERE DocEntry = 10")), QStringLiteral("<null>"));
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 11")), QStringLiteral("700"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PostID FROM T0101058 WHERE DocEntry = 11")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0352100 WHERE DocEntry = 11")), QStringLiteral("700"));

    // A voucher nothing points at is deleted with the batch doing nothing;
    // the next run number follows the largest.
    dm.OpenBill(701);
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0210191"));
    w.Answer({1});
    dm.DeleteBill();
    EXPECT_EQ(Count("T0210100"), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT PostID FROM T0101058 WHERE DocEntry = 10")), QStringLiteral("1"));
}

TEST_P(VoucherDelete, AFailingStatementRollsTheDeletionBack)
{
    Seed();
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DROP TABLE T0211500"));
    Warnings w;
    w.Answer({1});
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(700);
    dm.DeleteBill();
    ASSERT_EQ(w.texts.size(), 2) << w.texts.join(u'\n').toStdString();
    EXPECT_TRUE(w.texts[1].startsWith(QStringLiteral("warning:"))) << w.texts[1].toStdString();
    EXPECT_EQ(Count("T0210100"), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 700")), QStringLiteral("1"));
    EXPECT_EQ(Count("T0210191"), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT DocEntry FROM T0211200 WHERE JournalID = 1")), QStringLiteral("700"));
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 10")), QStringLiteral("700"));
    EXPECT_EQ(Value(QStringLiteral("SELECT JrnlID FROM T0352100 WHERE DocEntry = 10")), QStringLiteral("700"));
    EXPECT_EQ(Text(dm.cdsEntry, "DocEntry"), QStringLiteral("700"));
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherDelete, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
