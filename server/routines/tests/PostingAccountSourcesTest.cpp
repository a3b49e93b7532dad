// The account sources every posting rule reads, on both backends: the
// posting-account sets, the general posting-account configuration (the
// list the engine reads and the dialog's editable provider) and the fee
// items each give the account columns of the trade, finance and stock
// rules; a configuration slot written through the dialog's provider is
// what the engine's list reads back.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "server/routines/tests/RoutinesFixture.h"
#include "testing/ProviderReads.h"

using namespace tallytest;
using platform::ClientDataSet;

namespace {

using PostingAccountSources = RoutinesFixture;

// Account slots of the configuration: the engine's list has every one
// with its code and name, the dialog's provider every one it may edit.
const char* const ConfigSlots[] = {"RoundingAccount",      "SalCashDiscount",     "PurCashDiscount", "REDiffGain",
                                   "REDiffLoss",           "PurAdvance",          "SalAdvance",      "PurPostingDifference",
                                   "SalPostingDifference", "MBaseCost",           "MBaseOCost"};
const char* const PartAcctSlots[] = {"Stock",      "AllocationCosts", "OnTheWay", "Expenses",  "Revenue",   "Instalment",
                                     "Consign",    "Increasing",      "Decreasing", "MBaseCost", "MBaseOCost"};

QString WithCodesAndNames(const char* const* names, std::size_t count)
{
    QStringList columns;
    for (std::size_t i = 0; i < count; ++i) {
        const QString slot = QString::fromLatin1(names[i]);
        columns << slot << slot + QStringLiteral("Code") << slot + QStringLiteral("Name");
    }
    return columns.join(QStringLiteral(", "));
}

TEST_P(PostingAccountSources, EveryAccountSlotOpensWithItsCodeAndName)
{
    auto c = Session();
    const QString config = WithCodesAndNames(ConfigSlots, std::size(ConfigSlots));
    const struct {
        const char* provider;
        QString columns;
    } cases[] = {
        {"QX_BMListGLAccountingConfigure", config},
        {"QX_DMGLAccountingConfigure", config},
        {"QX_BMListPartAcctConfig",
         QStringLiteral("PartAcctID, ") + WithCodesAndNames(PartAcctSlots, std::size(PartAcctSlots))},
        {"QX_BMListExpns", QStringLiteral("ExpnsID, ExpnsName, Revenue, RevenueCode, RevenueName, Expenses, "
                                          "ExpensesCode, ExpensesName, TaxID, DistrbMthd")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.provider);
        ClientDataSet set;
        OpenOn(set, *c, QString::fromLatin1(k.provider), QStringLiteral("WHERE 1=-1"));
        EXPECT_EQ(Missing(set, k.columns).toStdString(), "");
    }
}

// The posting-difference slots are stored through the dialog's provider
// and reach the engine's list and the fee items their two accounts.
TEST_P(PostingAccountSources, SlotsWrittenByTheDialogReachTheEnginesList)
{
    Run({"INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, IsNode) "
         "VALUES (61, '6711', '营业外支出', 1, 1, '6.71.', '6.', '营业外支出', 1)",
         "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, IsNode) "
         "VALUES (62, '6601', '销售费用', 1, 1, '6.60.', '6.', '销售费用', 1)",
         "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue, Expenses) VALUES (1, 'F01', '运费', 61, 62)"});
    auto c = Session();
    {
        ClientDataSet dialog;
        OpenOn(dialog, *c, QStringLiteral("QX_DMGLAccountingConfigure"), QString());
        if (dialog.RecordCount() == 0) {
            dialog.Append();
            dialog.FieldByName(QStringLiteral("RowID")).SetAsInteger(1);
        } else {
            dialog.Edit();
        }
        dialog.FieldByName(QStringLiteral("PurPostingDifference")).SetAsInteger(61);
        dialog.FieldByName(QStringLiteral("PurPostingDifferenceCode")).SetAsString(QStringLiteral("6711"));
        dialog.FieldByName(QStringLiteral("SalPostingDifference")).SetAsInteger(62);
        dialog.Post();
        EXPECT_EQ(dialog.ApplyUpdates(0), 0);
    }
    const platform::DataPacket list = Records(*c, QStringLiteral("QX_BMListGLAccountingConfigure"), QString());
    EXPECT_EQ(Column(list, QStringLiteral("PurPostingDifference")), QStringList{QStringLiteral("61")});
    EXPECT_EQ(Column(list, QStringLiteral("PurPostingDifferenceCode")), QStringList{QStringLiteral("6711")});
    EXPECT_EQ(Column(list, QStringLiteral("SalPostingDifference")), QStringList{QStringLiteral("62")});
    const platform::DataPacket fees = Records(*c, QStringLiteral("QX_BMListExpns"), QStringLiteral("WHERE ExpnsID = 1"));
    EXPECT_EQ(Column(fees, QStringLiteral("ExpensesName")), QStringList{QStringLiteral("销售费用")});
    EXPECT_EQ(Column(fees, QStringLiteral("RevenueCode")), QStringList{QStringLiteral("6711")});
}

INSTANTIATE_TEST_SUITE_P(Backends, PostingAccountSources, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
