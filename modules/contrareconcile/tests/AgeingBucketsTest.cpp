// The ageing analysis's bucket list (ComeGoDaysBuckets): the first start
// writing the defaults, the fallback file, the editor's rules and the
// close that refuses buckets without ascending whole-number bounds.

#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using contrareconcile::ComeGoDaysBuckets;

namespace {

class AgeingBucketsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Make();
    }

    void Make()
    {
        buckets = std::make_unique<ComeGoDaysBuckets>(&owner);
        buckets->FilePath = dir.filePath(QStringLiteral("user/env/data/accountdays.dat"));
        buckets->FallbackPath = dir.filePath(QStringLiteral("install/env/data/accountdays.dat"));
        buckets->ShowRefusal = [this](const QString& text) { refusals << text; };
    }

    QString Days(int row) const
    {
        return buckets->cdsDays->ValueAt(row - 1, buckets->cdsDays->FieldByName(QStringLiteral("Days")).Index())
            .ToString();
    }

    QTemporaryDir dir;
    QWidget owner;
    std::unique_ptr<ComeGoDaysBuckets> buckets;
    QStringList refusals;
};

TEST_F(AgeingBucketsTest, FirstStartWritesTheDefaultsAndLaterStartsReadThem)
{
    buckets->Load();
    EXPECT_EQ(buckets->Text(), u"30;60;90;---");
    EXPECT_EQ(buckets->edDays->EditText(), u"30;60;90;---");
    EXPECT_EQ(buckets->Count(), 4);
    EXPECT_EQ(buckets->Titles(), QStringList({"1至30天", "31至60天", "61至90天", "90天以上"}));
    EXPECT_EQ(buckets->Bounds(), QList<int>({30, 60, 90}));
    EXPECT_EQ(buckets->cdsDays->RecordCount(), 12);
    ASSERT_TRUE(QFileInfo::exists(buckets->FilePath));
    EXPECT_TRUE(refusals.isEmpty());

    // A changed list comes back from the user's file.
    QString error;
    ASSERT_TRUE(buckets->SetDays(1, QStringLiteral("15"), error)) << error.toStdString();
    ASSERT_TRUE(buckets->CloseEditor());
    Make();
    buckets->Load();
    EXPECT_EQ(buckets->Text(), u"15;60;90;---");
}

TEST_F(AgeingBucketsTest, ReadsTheInstallationsFileWhenTheUserHasNone)
{
    {
        ComeGoDaysBuckets install(&owner);
        install.FilePath = buckets->FallbackPath;
        install.FallbackPath = QString();
        install.Load();
        QString error;
        ASSERT_TRUE(install.SetTitle(1, QStringLiteral("全部"), error));
        ASSERT_TRUE(install.SetDays(1, QStringLiteral("45"), error));
        ASSERT_TRUE(install.CloseEditor());
    }
    buckets->Load();
    EXPECT_EQ(buckets->Text(), u"45;60;90;---");
    EXPECT_FALSE(QFileInfo::exists(buckets->FilePath));   // read, not copied
}

TEST_F(AgeingBucketsTest, EditingKeepsTheListWhole)
{
    buckets->Load();
    QString error;
    // Another title than the last may not go empty; days "---" only last.
    EXPECT_FALSE(buckets->SetTitle(2, QString(), error));
    EXPECT_EQ(error, u"输入标题无效！");
    EXPECT_FALSE(buckets->SetDays(2, QStringLiteral("---"), error));
    EXPECT_EQ(error, u"输入天数无效！");
    EXPECT_FALSE(buckets->SetDays(4, QString(), error));
    EXPECT_EQ(error, u"输入天数无效！");
    EXPECT_TRUE(buckets->SetDays(4, QStringLiteral("180"), error));
    EXPECT_EQ(Days(2), u"60");

    // A title in the first free slot adds the last bucket; the former last
    // keeps its bound.
    ASSERT_TRUE(buckets->SetTitle(5, QStringLiteral("半年以上"), error));
    EXPECT_EQ(buckets->Count(), 5);
    EXPECT_EQ(Days(5), u"---");
    // The focus cannot go past the first free slot, and a slot without a
    // title takes it on its title.
    EXPECT_EQ(buckets->AllowedCell(9, 1), qMakePair(6, 0));
    EXPECT_EQ(buckets->AllowedCell(3, 1), qMakePair(3, 1));

    // Emptying the last title removes it: the one before is the last.
    ASSERT_TRUE(buckets->SetTitle(5, QString(), error));
    EXPECT_EQ(buckets->Count(), 4);
    EXPECT_EQ(Days(4), u"---");
    EXPECT_TRUE(Days(5).isEmpty());
    ASSERT_TRUE(buckets->CloseEditor());
    EXPECT_EQ(buckets->Text(), u"30;60;90;---");
}

// The drop-down stays open while a bucket before the last has no whole
// number above the one before; the file keeps the last good list.
TEST_F(AgeingBucketsTest, CloseRefusesBoundsThatDoNotAscend)
{
    buckets->Load();
    QString error;
    ASSERT_TRUE(buckets->SetTitle(5, QStringLiteral("一年以上"), error));   // bucket 4 keeps "---"
    EXPECT_FALSE(buckets->CloseEditor());
    EXPECT_EQ(refusals, QStringList{QStringLiteral("输入天数无效！")});
    EXPECT_EQ(buckets->cdsDays->RecNo(), 4);
    EXPECT_EQ(buckets->Text(), u"30;60;90;---");   // not yet taken

    ASSERT_TRUE(buckets->SetDays(4, QStringLiteral("80"), error));   // not above 90
    EXPECT_FALSE(buckets->CloseEditor());
    ASSERT_TRUE(buckets->SetDays(4, QStringLiteral("365"), error));
    ASSERT_TRUE(buckets->CloseEditor());
    EXPECT_EQ(buckets->Text(), u"30;60;90;365;---");
    EXPECT_EQ(buckets->Bounds(), QList<int>({30, 60, 90, 365}));

    Make();
    buckets->Load();
    EXPECT_EQ(buckets->Text(), u"30;60;90;365;---");
    EXPECT_EQ(buckets->Titles().last(), u"一年以上");
}

// One bucket: every age goes there; no bucket at all is refused by the
// frame's checks (an empty text).
TEST_F(AgeingBucketsTest, OneBucketAndNone)
{
    buckets->Load();
    QString error;
    for (int row = 4; row >= 2; --row)
        ASSERT_TRUE(buckets->SetTitle(row, QString(), error)) << row;
    ASSERT_TRUE(buckets->CloseEditor());
    EXPECT_EQ(buckets->Text(), u"---");
    EXPECT_TRUE(buckets->Bounds().isEmpty());
    ASSERT_TRUE(buckets->SetTitle(1, QString(), error));
    ASSERT_TRUE(buckets->CloseEditor());
    EXPECT_EQ(buckets->Count(), 0);
    EXPECT_TRUE(buckets->Text().isEmpty());
}

} // namespace
