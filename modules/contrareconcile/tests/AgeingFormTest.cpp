// The ageing analysis form (F043, TFinGLComeGoDaysBForm) opened by its
// module code from bin/Lib/contrareconcile.so on the plug-in fixture's
// in-process server, offscreen, on SQLite and PostgreSQL: the test
// ledger (LedgerBookFixture.h) with 2202 应付账款 marked as a current
// account kept by supplier, three suppliers with one open credit line
// each, 5, 40 and 100 days old.

#include "modules/contrareconcile/FinGLComeGoDaysBForm.h"
#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"
#include "modules/contrareconcile/FinGLComeGoDaysIfDBFrame.h"

#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ledgertest::Backend;
using platform::ClientDataSet;
using platform::Variant;

class AgeingFormTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(
            tallytest::ConnectionKind::Local, GetParam(),
            QList<tallytest::ModuleRow>{{QStringLiteral("F043"), QStringLiteral("contrareconcile.dll"),
                                         QStringLiteral("TFinGLComeGoDaysBForm")}});
        tallytest::AccountSetDb& db = env->server.Set(QStringLiteral("demo"));
        ledgertest::LedgerBook(db).SeedLedger();
        db.Execute(QStringLiteral("UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y;' WHERE AcctID = 2202"));
        db.Execute(QString::fromUtf8("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', '甲供应商'), "
                                     "(8, 'S08', '乙供应商'), (9, 'S09', '丙供应商')"));
        const QDate today = QDate::currentDate();
        const int ages[] = {5, 40, 100};
        for (int i = 0; i < 3; ++i) {
            db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                                      "DueTag, ApproveTag, AutoTag, Maker) VALUES (%1, 1, '记', '%1', 2, '%2', 'AC', 0, 1, "
                                      "'N', '张三')")
                           .arg(700 + i)
                           .arg(today.addDays(-ages[i]).toString(Qt::ISODate)));
            db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItCredit, ItCreditFC, "
                                      "SupplierID) VALUES (%1, 1, 2202, 'RMB', 1, 100, 100, %2)")
                           .arg(700 + i)
                           .arg(7 + i));
        }
        env->GrantRight(2043);
        // The user's data folder (where the bucket file goes): a folder of the test.
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& m) { reported << m; });
        const int handle = env->Open(QStringLiteral("F043"));
        ASSERT_GT(handle, 0);
        QWidget* widget = env->Form(handle);
        ASSERT_STREQ(widget->metaObject()->className(), "TFinGLComeGoDaysBForm");
        form = static_cast<TFinGLComeGoDaysBForm*>(widget);
        // The buckets as a first start makes them, whatever file the
        // program's folder holds (other tests write one there).
        if (!QFileInfo::exists(form->Frame->Buckets().FilePath)) {
            form->Frame->Buckets().FallbackPath.clear();
            form->Frame->Buckets().Load();
        }
        form->resize(1200, 520);
        form->show();
        Settle();
    }

    void TearDown() override
    {
        if (!env)
            return;
        platform::ui::SetErrorHandler(previous);
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
        form = nullptr;
        in.reset();
        env.reset();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    contrareconcile::TFinGLComeGoDaysIfDBFrame& Frame() { return *form->Frame; }

    // Account 2202 chosen in the drop-down: the item type follows its
    // format ("S:Y") and the analysis loads.
    void PickPayables()
    {
        Frame().edBeginAcctCodePropertiesInitPopup();
        ASSERT_TRUE(Frame().cdsAccount->Locate(QStringLiteral("AcctID"), Variant(2202)));
        Frame().grdDataDblClick();
        Settle();
    }

    // The shown texts of a row of the list (the one whose NULLStr is kind).
    QStringList RowTexts(const char* kind)
    {
        ClientDataSet& d = *form->cdsData;
        QStringList out;
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName(QStringLiteral("NULLStr")).AsString() == QLatin1String(kind)) {
                for (int i = 0; i < form->grdData->ColumnCount(); ++i) {
                    platform::ui::GridColumn* column = form->grdData->Columns(i);
                    if (column->Visible())
                        out << d.FieldByName(column->FieldName()).DisplayText();
                }
                break;
            }
        return out;
    }

    QStringList Captions()
    {
        QStringList out;
        for (int i = 0; i < form->grdData->ColumnCount(); ++i)
            if (form->grdData->Columns(i)->Visible())
                out << form->grdData->Columns(i)->Caption();
        return out;
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    TFinGLComeGoDaysBForm* form = nullptr;
    tallytest::RecordedMessages messages;
    QStringList reported;   // errors the controls report
    platform::ui::ErrorHandler previous;
};

// A first start writes the default buckets into the user's data folder;
// choosing the account loads; the bucket columns carry the titles after
// "余额"; the total's code is empty, the shares are two-decimal
// percentages; the picture is left in the working folder.
TEST_P(AgeingFormTest, LoadsTheAccountsSuppliersIntoTheBuckets)
{
    EXPECT_EQ(Frame().Buckets().Text(), u"30;60;90;---");
    EXPECT_TRUE(QFileInfo::exists(Frame().Buckets().FilePath)) << Frame().Buckets().FilePath.toStdString();
    EXPECT_EQ(Frame().Buckets().FilePath, dataFolder.filePath(QStringLiteral("env/data/accountdays.dat")));
    EXPECT_TRUE(form->cdsData->Active());
    EXPECT_EQ(form->cdsData->RecordCount(), 0);

    PickPayables();
    ASSERT_EQ(form->cdsData->RecordCount(), 5) << (messages.seen + reported).join(u'\n').toStdString();
    EXPECT_EQ(Captions(), QStringList({"项目代码", "项目名称", "余额", "1至30天", "31至60天", "61至90天", "90天以上", "累计借方",
                                       "累计贷方", " "}));
    EXPECT_EQ(RowTexts(""), QStringList({"S07", "甲供应商", "100.00", "100.00", "", "", "", "", "100.00", ""}));
    EXPECT_EQ(RowTexts("1"), QStringList({"", "　　合　　计", "300.00", "100.00", "100.00", "", "100.00", "", "300.00", "1"}));
    EXPECT_EQ(RowTexts("2"), QStringList({"", "　　占总额％", "100.00%", "33.33%", "33.33%", "", "33.33%", "", "", "2"}));

    const QString backend = GetParam() == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    form->grab().save(QStringLiteral("AgeingForm-%1.png").arg(backend));
    // The bucket list as its drop-down shows it.
    Frame().Buckets().OpenEditor();
    QWidget* buckets = Frame().Buckets().grdDays->parentWidget();
    buckets->show();
    Settle();
    buckets->grab().save(QStringLiteral("AgeingBuckets-%1.png").arg(backend));
    buckets->hide();
    EXPECT_TRUE(Frame().Buckets().CloseEditor());
}

// Missing conditions are named and nothing loads; a failing batch raises
// the server's text and the list keeps its rows; two buckets rebuild the
// columns.
TEST_P(AgeingFormTest, ChecksFailuresAndBucketChanges)
{
    PickPayables();
    ASSERT_EQ(form->cdsData->RecordCount(), 5);

    glqueryframes::EditRecord(*Frame().cdsWhere);
    Frame().cdsWhere->FieldByName(QStringLiteral("ItemType")).Clear();
    glqueryframes::PostRecord(*Frame().cdsWhere);
    messages.seen.clear();
    form->LoadData(true);
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("information 必须选择核算项！")});
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    glqueryframes::EditRecord(*Frame().cdsWhere);
    Frame().cdsWhere->FieldByName(QStringLiteral("ItemType")).SetAsString(QStringLiteral("S"));
    glqueryframes::PostRecord(*Frame().cdsWhere);

    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>([](const QString&) {},
                                                                  [] { return QStringLiteral("服务器执行失败：模拟"); }));
    try {
        form->LoadData(true);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), u"服务器执行失败：模拟");
    }
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    form->SetBatchRunner(nullptr);

    QString error;
    for (int row = 4; row >= 3; --row)
        ASSERT_TRUE(Frame().Buckets().SetTitle(row, QString(), error)) << error.toStdString();
    ASSERT_TRUE(Frame().Buckets().CloseEditor());
    EXPECT_EQ(Frame().Buckets().Text(), u"30;---");
    form->LoadData(true);
    EXPECT_EQ(Captions(), QStringList({"项目代码", "项目名称", "余额", "1至30天", "31至60天", "累计借方", "累计贷方", " "}));
    EXPECT_EQ(RowTexts("1"), QStringList({"", "　　合　　计", "300.00", "100.00", "200.00", "", "300.00", "1"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, AgeingFormTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                             return i.param == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
