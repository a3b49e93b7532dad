// The site stock query against an in-process server on SQLite and
// PostgreSQL: the site's items from its site rows, the searches and class
// picks as the server reads them, the warning stock, the row limit, the
// site picker, and the rights (a level-0 read gives no rows, also on the
// server).

#include "modules/itemcatalog/MaterielFindForm.h"

#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelFTForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

TEST(MaterielFindText, Conditions)
{
    EXPECT_EQ(TMaterielFindForm::SiteCondition(QStringLiteral("F'1")),
              QStringLiteral("PartStatus = 'AC'  AND FTFTCode='F''1' AND StockMag = 1"));
    EXPECT_EQ(TMaterielFindForm::WarningCondition(),
              QStringLiteral("(FTUsable >= FTMaxTotal AND FTMaxTotal <> 0 )  OR (FTUsable <= FTMinTotal AND FTMinTotal <> 0 )"));
}

class MaterielFind : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        // "01" with its child "0101" and the sibling "010" (level code "02.").
        Db().Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, IsLeaf) "
                                    "VALUES (1, 10, '01', '原料', '01.', NULL, 1, 0), (2, 10, '0101', '钢材', '01.01.', '01.', 2, 1), "
                                    "(3, 10, '010', '辅料', '02.', NULL, 1, 1)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('PCS', '个')"));
        const struct {
            int id;
            const char* code;
            const char* desc;
            int mc;
            const char* status;
            int stockMag;
        } items[] = {{1, "A001", "钢板 O'K", 2, "AC", 1}, {2, "A002", "螺丝", 1, "AC", 1}, {3, "B001", "胶水", 3, "AC", 1},
                     {4, "C001", "油漆", 3, "CL", 1}, {5, "D001", "服务费", 3, "AC", 0}};
        for (const auto& i : items)
            Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, StockMag, LotBatch) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 'N')"),
                         {Variant(i.id), Variant(QLatin1String(i.code)), Variant(QString::fromUtf8(i.desc)), Variant(i.mc),
                          Variant(QLatin1String(i.status)), Variant(i.stockMag != 0)});
        // Usable at its maximum (1), no levels (2), at its minimum (3).
        Db().Execute(QStringLiteral(
            "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTMaxTotal, FTMinTotal, FTLastDate) VALUES "
            "(1, 'F1', 'PCS', 12, 10, 10, 0, '2026-03-01'), (2, 'F1', 'PCS', 5, 5, 0, 0, '2026-05-01'), "
            "(3, 'F1', 'PCS', 2, 2, 0, 3, '2026-04-01'), (4, 'F1', 'PCS', 1, 1, 0, 0, '2026-06-01'), "
            "(5, 'F1', 'PCS', 0, 0, 0, 0, '2026-06-01'), (1, 'F2', 'PCS', 7, 7, 0, 0, '2026-02-01')"));
    }
    void LogIn(int right) { Fixture::LogIn({{1120, right}}); }
    std::unique_ptr<TMaterielFindForm> Open() { return Prepared<TMaterielFindForm>(); }
    static QStringList Codes(TMaterielFindForm& f) { return catalogtest::Values(*f.cdsData, QStringLiteral("PartCode")); }
};

// The session's site: its active stocked items, latest movement first,
// with the site row's figures; searches, class picks, warning stock, row
// limits and another site through the picker.
TEST_P(MaterielFind, SiteSearchesClassesAndWarningStock)
{
    LogIn(1);
    auto form = Open();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("场所货品现存量"));
    EXPECT_EQ(form->lbFTDesc->text(), QStringLiteral("总厂"));
    EXPECT_EQ(Codes(*form), (QStringList{"A002", "B001", "A001"}));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("PartID"), Variant(1)));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("FTCurr")).AsFloat(), 12.0);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("FTUMName")).AsString(), QStringLiteral("个"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("MCName")).AsString(), QStringLiteral("钢材"));

    const struct {
        const char* text;
        QStringList codes;
    } finds[] = {{"O'K", {"A001"}}, {"A00", {"A002", "A001"}}, {"辅料", {"B001"}}, {"%", {"A002", "B001", "A001"}}};
    for (const auto& f : finds) {
        form->ApplyFind(QString::fromUtf8(f.text));
        EXPECT_EQ(Codes(*form), f.codes) << f.text;
    }
    form->ApplyFind(QString());
    EXPECT_TRUE(form->WhereText.isEmpty());

    // A class with sub-classes lists theirs too, never its sibling "010"'s;
    // a leaf lists its own.
    ASSERT_TRUE(form->cdsTree->Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("01"))));
    EXPECT_EQ(form->cdsTree->FieldByName(QStringLiteral("IsNode")).AsString(), QStringLiteral("Y"));
    form->PickClass();
    EXPECT_EQ(Codes(*form), (QStringList{"A002", "A001"}));
    ASSERT_TRUE(form->cdsTree->Locate(QStringLiteral("MCCode"), Variant(QStringLiteral("0101"))));
    EXPECT_EQ(form->cdsTree->FieldByName(QStringLiteral("MCPID")).AsInteger(), 1);
    form->PickClass();
    EXPECT_EQ(Codes(*form), QStringList{"A001"});

    form->ShowWarningStock();
    EXPECT_EQ(Codes(*form), (QStringList{"B001", "A001"}));
    EXPECT_EQ(form->edValue->text(), QStringLiteral("钢材"));
    form->ApplyFind(QString());
    form->ApplyTop(1);
    EXPECT_EQ(Codes(*form), QStringList{"A002"});
    form->ApplyTop(0);
    EXPECT_EQ(Codes(*form).size(), 3);
    form->grab().save(QDir::current().filePath(QStringLiteral("MaterielFindForm.png")));

    // Another site through the picker; cancelling changes nothing.
    QTimer::singleShot(0, [&] {
        TSelFTForm* picker = form->SiteDialog();
        ASSERT_TRUE(picker && picker->isVisible());
        ASSERT_TRUE(picker->cdsData->Locate(QStringLiteral("FTCode"), Variant(QStringLiteral("F2"))));
        picker->Choose();
    });
    form->ChooseSite();
    EXPECT_EQ(form->SiteCode, QStringLiteral("F2"));
    EXPECT_EQ(form->lbFTDesc->text(), QStringLiteral("分厂"));
    EXPECT_EQ(Codes(*form), QStringList{"A001"});
    QTimer::singleShot(0, [&] { form->SiteDialog()->reject(); });
    form->ChooseSite();
    EXPECT_EQ(form->SiteCode, QStringLiteral("F2"));

    // A site without a row shows "无" and still filters by its code.
    QXDllExport::SysValues.FTCode = QStringLiteral("FX");
    auto other = Open();
    EXPECT_EQ(other->lbFTDesc->text(), QStringLiteral("无"));
    EXPECT_TRUE(other->cdsData->IsEmpty());
}

// Rights: read only lists, none gives an empty list and disabled buttons;
// the server gives no rows to a level-0 read.
TEST_P(MaterielFind, Rights)
{
    const struct {
        int stored;
        int rows;
    } cases[] = {{1, 3}, {2, 3}, {-1, 0}};
    for (const auto& c : cases) {
        LogIn(c.stored);
        auto form = Open();
        EXPECT_EQ(form->cdsData->RecordCount(), c.rows) << c.stored;
        EXPECT_EQ(form->Button("sbAll")->isEnabled(), c.rows > 0) << c.stored;
        EXPECT_EQ(form->Button("sbNext")->isEnabled(), c.rows > 1) << c.stored;
        ClientDataSet direct;
        direct.SetRemoteServer(QXDllExport::ShellConnection);
        direct.SetProviderName(QStringLiteral("QX_BMListMaterielFind"));
        direct.Open();
        EXPECT_EQ(direct.RecordCount(), c.rows == 0 ? 0 : 6) << c.stored;
    }
}

CATALOG_BACKENDS(MaterielFind);

} // namespace
