// The forecast stock query against an in-process server on SQLite and
// PostgreSQL: the stock rows and open order lines of the real provider,
// the end date (the whole end day counts), unapproved lines, a pack-unit
// line converted by the provider, a zero quantity left out, a row limit
// cutting an item, the rights, and the framework's forecast dialog over the
// same provider.

#include "modules/itemcatalog/MaterielForeForm.h"

#include "framework/ForestockListForm.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

TEST(MaterielForeText, ConditionPerCheckBoxState)
{
    const platform::DateTime end = platform::DateTime::FromDate(QDate(2026, 6, 30));
    const QString base = QStringLiteral("FTCode='F''1' AND StockMag = 1 AND (ISNULL(DocEntry,0) = 0 OR (ForeQty <> 0 AND "
                                        "ForeDate < '2026-07-01'))");
    const struct {
        bool unconfirmed, suggestions, requisitions;
        const char* tail;
    } cases[] = {{false, true, true, " AND ItStatus <> '0' AND SKind <> 'CD' AND SKind <> 'PQ'"},
                 {true, true, true, " AND SKind <> 'CD' AND SKind <> 'PQ'"},
                 {true, true, false, " AND SKind <> 'CD'"},
                 {false, false, false, " AND ItStatus <> '0'"}};
    for (const auto& c : cases)
        EXPECT_EQ(TMaterielForeForm::ForecastCondition(QStringLiteral("F'1"), end, c.unconfirmed, c.suggestions,
                                                       c.requisitions),
                  base + QLatin1String(c.tail));
    EXPECT_EQ(TMaterielForeForm::KindObjType(QStringLiteral("PQ")), 3308);
    EXPECT_EQ(TMaterielForeForm::KindObjType(QStringLiteral("WI")), 6201);
    EXPECT_EQ(TMaterielForeForm::KindObjType(QStringLiteral("CD")), 0);
}

class MaterielFore : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"));
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('PCS', '个'), ('BOX', '箱')"));
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, PartStatus, StockMag, LotBatch) "
                                  "VALUES (1, 'A001', '钢板', 'PCS', 'AC', 1, 'N'), (2, 'A002', '螺丝', 'PCS', 'AC', 1, 'N'), "
                                  "(3, 'B001', '胶水', 'PCS', 'AC', 1, 'N')"));
        // A box of B001 holds 12 pieces.
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, Mole, Denom, BaseUM) "
                                  "VALUES (1, 3, 'BOX', 1, 12, 'PCS')"));
        db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr) VALUES "
                                  "(1, 'F1', 'PCS', 10), (2, 'F1', 'PCS', 5), (3, 'F1', 'PCS', 0)"));
        // Orders: 1 approved, 2 a draft, 3 closed.
        db.Execute(QStringLiteral("INSERT INTO T0330100 (DocEntry, DocStatus, DocDate, FTCode) VALUES "
                                  "(1, 'AC', '2026-06-01', 'F1'), (2, 'CG', '2026-06-01', 'F1'), (3, 'CL', '2026-06-01', 'F1')"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0330120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenQty, ItReqDate, ItStatus) VALUES "
            "(1, 1, 1, 'F1', 'PCS', 4, 4, '2026-06-10', 'N'), (1, 2, 3, 'F1', 'BOX', 2, 2, '2026-06-11', 'N'), "
            "(1, 3, 3, 'F1', 'BOX', 5, 0, '2026-06-11', 'N'), (2, 1, 1, 'F1', 'PCS', 3, 0, '2026-06-12', 'N'), "
            "(3, 1, 1, 'F1', 'PCS', 9, 9, '2026-06-13', 'N')"));
        db.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, DocStatus, DocDate, FTCode) VALUES (10, 'AC', '2026-06-01', 'F1')"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenWH, ShipDate, ItStatus) VALUES "
            "(10, 1, 1, 'F1', 'PCS', 6, 6, '2026-06-15', 'N'), (10, 2, 1, 'F1', 'PCS', 1, 1, '2026-06-30 15:00:00', 'N'), "
            "(10, 3, 1, 'F1', 'PCS', 8, 8, '2026-07-20', 'N')"));
    }
    void LogIn(int right) { Fixture::LogIn({{1130, right}}); }
    std::unique_ptr<TMaterielForeForm> Open()
    {
        auto form = Prepared<TMaterielForeForm>();
        form->cdsEnd->Edit();
        form->cdsEnd->FieldByName(QStringLiteral("EndDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 6, 30)));
        form->cdsEnd->Post();
        form->LoadData(true);
        return form;
    }
    // "code kind projected" per row.
    static QStringList Rows(ClientDataSet& ds)
    {
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << ds.FieldByName(QStringLiteral("PartCode")).AsString() + u' ' +
                        ds.FieldByName(QStringLiteral("SKind")).AsString() + u' ' +
                        QString::number(ds.FieldByName(QStringLiteral("FTCurr")).AsFloat());
        return rows;
    }
};

// Stock rows first, then the item's lines by date: the approved order's
// line in, the box line converted to 24 pieces, the closed order, the zero
// open quantity and the line past the end date left out, the line due at
// 15:00 on the end day in. The draft's line counts with its box ticked; a
// row limit projects only the rows loaded.
TEST_P(MaterielFore, ProjectionOverTheProvider)
{
    LogIn(1);
    auto form = Open();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("库存量预期展望"));
    EXPECT_EQ(Rows(*form->cdsData),
              (QStringList{"A001  10", "A001 PO 14", "A001 SO 8", "A001 SO 7", "A002  5", "B001  0", "B001 PO 24"}))
        << Rows(*form->cdsData).join(u'|').toStdString();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("RowID"), Variant(QStringLiteral("PO:2"))));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("PCS"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ForeQty")).AsFloat(), 24.0);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("已确认"));
    form->UpdateState();   // the scroll timer runs: the state follows at once only here
    EXPECT_TRUE(form->Button("btnShow")->isEnabled());
    form->cdsData->First();
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnShow")->isEnabled());
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("ForeDate")).DisplayText().isEmpty());
    form->grab().save(QDir::current().filePath(QStringLiteral("MaterielForeForm.png")));

    form->ckEnter->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(Rows(*form->cdsData).mid(0, 5),
              (QStringList{"A001  10", "A001 PO 14", "A001 PO 17", "A001 SO 11", "A001 SO 10"}));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SKind;ItStatus"),
                                      Variant(platform::VariantArray{Variant(QStringLiteral("PO")), Variant(QStringLiteral("0"))})));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("未确认"));

    form->ApplyFind(QStringLiteral("胶"));
    EXPECT_EQ(Rows(*form->cdsData), (QStringList{"B001  0", "B001 PO 24"}));
    form->ApplyFind(QString());
    form->ApplyTop(2);
    EXPECT_EQ(Rows(*form->cdsData), (QStringList{"A001  10", "A001 PO 14"}));
}

// The framework's forecast dialog of one item reads the same provider:
// its lines start from the stock on hand every row carries.
TEST_P(MaterielFore, TheForecastDialogOverTheProvider)
{
    LogIn(1);
    std::unique_ptr<TForestockListForm> dialog(TQXCustomForm::Create<TForestockListForm>());
    dialog->FTCode = QStringLiteral("F1");
    dialog->PartID = 1;
    dialog->LoadForecast();
    ClientDataSet& ds = *dialog->cdsData();
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTCurr")).AsFloat(), -1.0);   // 10 + 4 - 6 - 1 - 8
    EXPECT_EQ(ds.RecordCount(), 4);
}

// Rights: none gives an empty list and disabled buttons, also on the server.
TEST_P(MaterielFore, Rights)
{
    for (const auto& [stored, rows] : {std::pair{2, 7}, std::pair{-1, 0}}) {
        LogIn(stored);
        auto form = Open();
        EXPECT_EQ(form->cdsData->RecordCount(), rows) << stored;
        EXPECT_EQ(form->Button("sbForDlvList")->isEnabled(), rows > 0) << stored;
        ClientDataSet direct;
        direct.SetRemoteServer(QXDllExport::ShellConnection);
        direct.SetProviderName(QStringLiteral("QX_BMListForestock"));
        direct.Open();
        EXPECT_EQ(direct.IsEmpty(), rows == 0) << stored;
    }
}

CATALOG_BACKENDS(MaterielFore);

} // namespace
