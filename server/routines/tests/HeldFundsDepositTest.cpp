// The held-receipt deposit's after-hook (HeldFundsDeposit::OnSave) on two
// connections of one account set, on both backends: two deposits of one
// receipt approved at once. The first holds its transaction open while the
// second runs its hook; the second waits for the first (the receipt's row
// lock, or the database's write lock) and is refused with the receipt's
// number, and the receipt keeps the first deposit's mark.

#include "server/routines/tests/RoutinesFixture.h"

#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetConnection.h"
#include "server/routines/HeldFundsDeposit.h"

#include <thread>

using namespace tallytest;

namespace {

class HeldFundsHook : public RoutinesFixture {
protected:
    std::unique_ptr<platform::sql::Connection> Open()
    {
        const auto descriptor = GetConnectionString(Set().Row(), server->settings);
        EXPECT_TRUE(descriptor.has_value());
        return platform::sql::Connection::Open(*descriptor);
    }
};

TEST_P(HeldFundsHook, TwoApprovalsOfOneReceiptAtOnce)
{
    Run({"INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
         "DocAcctID, DepositTag) VALUES (101, 2302, 'SK01', '2026-03-01', 'AC', 'RMB', 1, 100, 100, 20, 0)",
         "INSERT INTO T0220600 (DocEntry, DocNum, DocStatus, DocCur, DocRate) VALUES "
         "(901, 'ZC901', 'AC', 'RMB', 1), (902, 'ZC902', 'AC', 'RMB', 1)",
         "INSERT INTO T0220620 (DocEntry, DocIt, ItNum, TrnsObjType, TrnsEntry, SelectTag, RefNum) VALUES "
         "(901, 1, 1, 2302, 101, 1, 'SK01'), (902, 1, 1, 2302, 101, 1, 'SK01')"});
    auto first = Open();
    auto second = Open();
    first->BeginTrans();
    QString firstError;
    HeldFundsDeposit::OnSave(*first, 901, firstError);
    ASSERT_EQ(firstError, QString());
    std::atomic<bool> secondDone{false};
    QString secondError;
    std::thread other([&] {
        second->BeginTrans();
        HeldFundsDeposit::OnSave(*second, 902, secondError);
        if (secondError.isEmpty())
            second->CommitTrans();
        else
            second->RollbackTrans();
        secondDone = true;
    });
    // The second approval waits while the first is open.
    QThread::msleep(400);
    const bool waited = !secondDone;
    first->CommitTrans();
    other.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(secondError, HeldFundsDeposit::DepositedText(QStringLiteral("SK01")));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DepositEntry FROM T0230200 WHERE DocEntry = 101")).ToInt(), 901);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeldFundsHook, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
