// The summaries' level frame: the item as the level at start and after every
// level is cleared, repeats removed on close-up, a middle level's gap closed,
// seven rows without properties and one more per property.

#include "modules/stockarchive/InvBaseIfFrame.h"
#include "modules/stockarchive/tests/StockArchiveFixture.h"

namespace {

using namespace stockplustest;
using stockarchive::TInvBaseIfFrame;

class InvBaseIfFrameTest : public Fixture {};

TEST_P(InvBaseIfFrameTest, LevelsAlwaysHoldTheItemAndNoRepeat)
{
    TInvBaseIfFrame frame;
    frame.OfferPropertyItems = true;
    frame.InitConditions();
    EXPECT_EQ(frame.GetTypeCodeList(), QStringLiteral("PartCode"));
    EXPECT_EQ(frame.LevelCount(), 1);
    EXPECT_EQ(frame.TypeText(), QStringLiteral("存货"));
    EXPECT_EQ(frame.LevelBox->RowCount(), 7); // no properties in the account set

    // Clearing every level and closing leaves the item.
    frame.LevelBox->Opened();
    frame.LevelBox->SetLevel(1, QString());
    frame.LevelBox->Close();
    EXPECT_EQ(frame.GetTypeCodeList(), QStringLiteral("PartCode"));
    EXPECT_EQ(frame.TypeText(), QStringLiteral("存货"));

    // Warehouse, class, warehouse again: the repeat goes.
    frame.LevelBox->Opened();
    frame.LevelBox->SetLevel(1, QStringLiteral("WHCode"));
    frame.LevelBox->SetLevel(2, QStringLiteral("MCCode"));
    frame.LevelBox->SetLevel(3, QStringLiteral("WHCode"));
    frame.LevelBox->Close();
    EXPECT_EQ(frame.GetTypeCodeList(), QStringLiteral("WHCode,MCCode"));
    EXPECT_EQ(frame.TypeText(), QStringLiteral("仓库;存货分类"));
    frame.grab().save(QDir::current().filePath(QStringLiteral("InvBaseIfFrame.png")));

    // Clearing a middle level closes the gap; the row count stays.
    frame.LevelBox->Opened();
    frame.LevelBox->SetLevel(3, QStringLiteral("PartCode"));
    frame.LevelBox->SetLevel(2, QString());
    frame.LevelBox->Close();
    EXPECT_EQ(frame.GetTypeCodeList(), QStringLiteral("WHCode,PartCode"));
    EXPECT_EQ(frame.LevelBox->RowCount(), 7);
}

TEST_P(InvBaseIfFrameTest, DateItemsAddTwoRows)
{
    TInvBaseIfFrame frame;
    frame.OfferDateItems = true;
    frame.InitConditions();
    EXPECT_EQ(frame.LevelBox->RowCount(), 9);
    EXPECT_EQ(frame.LevelBox->Caption(QStringLiteral("DocQuarter")), QStringLiteral("季度"));
    EXPECT_EQ(frame.LevelBox->Caption(QStringLiteral("MCTCode")), QStringLiteral("存货二级分类"));
}

// A client frame: the backend does not matter.
INSTANTIATE_TEST_SUITE_P(Backends, InvBaseIfFrameTest, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
