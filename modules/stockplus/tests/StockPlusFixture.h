#pragma once
// The stock queries' tests: a logged-in shell on an in-process server with
// a temporary account set (SQLite or PostgreSQL), this program's copy of
// the plug-in, rights on the stock lists' object types and a seed:
//
//   sites F1 总厂, F2 分厂; warehouses F1/W1 原料库, F1/W2 成品库, F2/W3 分厂库
//   class 01 紧固件 (M1), 01.01. 螺栓类 (M11)
//   item 1 A01 螺栓 (class M11, PCS, pack BOX = 12 PCS)
//        F1: 24 PCS, 2 BOX, value 240; W1 24 PCS, maximum 10
//        F2: 2 BOX (24 PCS), pack 2 BOX, value 240; W3 2 BOX
//   item 2 B01 垫片 (class M1, PCS) F1: 5, value 7.5, W1 5, minimum 8
//   item 3 C'01 销钉 (no class, PCS) F1 and F2 without stock, W2 without stock

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace stockplustest {

using platform::Variant;

// A picture of a form in the working folder (<name>.png), laid out at a
// list's size.
inline void Render(QWidget& form, const QString& name)
{
    form.resize(1100, 420);
    form.grab().save(QDir::current().filePath(name + QStringLiteral(".png")));
}

// The rows of a list as "field1|field2|…" texts.
inline QStringList Rows(platform::ClientDataSet& ds, const QStringList& fields)
{
    QStringList rows;
    if (!ds.Active())
        return rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (const QString& f : fields) {
            const platform::Field& field = ds.FieldByName(f);
            values << (field.IsNull() ? QStringLiteral("-") : field.AsString());
        }
        rows << values.join(u'|');
    }
    ds.First();
    return rows;
}

inline constexpr int ListTypes[] = {3571, 3572, 3573, 3576};

class Fixture : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        // Errors a handler reports are kept, not shown in a modal box.
        previousHandler = platform::ui::SetErrorHandler(
            [this](QWidget*, const QString& message) { reportedErrors << message; });
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        Seed();
        LogIn(1);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
        platform::ui::SetErrorHandler(previousHandler);
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    void Execute(const QString& sql) { Db().Execute(sql); }
    // Logs in again with the stored right value on every list type (1
    // full; -1 none).
    void LogIn(int right)
    {
        QList<std::pair<int, int>> rights;
        for (int type : ListTypes)
            rights.append({type, right});
        LogInWithRights(rights);
    }
    // Logs in again with the stored right value (1 full, 2 read only, 3
    // draft; -1 none) on each object type named.
    void LogInWithRights(const QList<std::pair<int, int>>& rights)
    {
        for (const auto& [type, right] : rights)
            tallytest::StoreRight(*env, type, right);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }

    // The user works at the site (an employee of it); logs in again.
    void AtSite(const char* site)
    {
        Execute(QStringLiteral("DELETE FROM T0100025 WHERE EmpID = 9"));
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode) VALUES (9, 'E9', '王五', '%1')")
                    .arg(QLatin1String(site)));
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = 9 WHERE UserName = ?"),
                     {Variant(tallytest::PluginFixture::User)});
        LogIn(1);
    }

    void Seed()
    {
        Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
        Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                               "(1, 'F1', 'W1', '原料库'), (2, 'F1', 'W2', '成品库'), (3, 'F2', 'W3', '分厂库')"));
        Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode) VALUES "
                               "(1, 10, 'M1', '紧固件', '01.', NULL), (2, 10, 'M11', '螺栓类', '01.01.', '01.')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM) VALUES "
                               "(1, 'A01', '螺栓', 2, 'PCS', 'BOX'), (2, 'B01', '垫片', 1, 'PCS', NULL), "
                               "(3, 'C''01', '销钉', NULL, 'PCS', NULL)"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES "
                               "('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
        Execute(QStringLiteral(
            "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTPackUM, FTCurr, FTCurrPack, FTAllocated, FTUsable, "
            "FTAvgPrice, FTAvgValue, FTMaxTotal, FTMinTotal) VALUES "
            "(1, 'F1', 'PCS', 'BOX', 24, 2, 12, 12, 10, 240, 0, 0), "
            "(1, 'F2', 'BOX', 'BOX', 2, 2, 1, 1, 120, 240, 0, 0), "
            "(2, 'F1', 'PCS', NULL, 5, 0, 0, 5, 1.5, 7.5, 0, 8), "
            "(3, 'F1', 'PCS', NULL, 0, 0, 0, 0, NULL, NULL, 0, 0), "
            "(3, 'F2', 'PCS', NULL, 0, 0, 0, 0, NULL, NULL, 0, 0)"));
        Execute(QStringLiteral(
            "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvCurrPack, "
            "InvAvgPrice, InvAvgValue, InvMaxTotal, InvMinTotal) VALUES "
            "(1, 'F1', 'W1', 'PCS', 'BOX', 24, 2, 10, 240, 10, 0), "
            "(1, 'F2', 'W3', 'BOX', 'BOX', 2, 2, 120, 240, 0, 0), "
            "(2, 'F1', 'W1', 'PCS', NULL, 5, 0, 1.5, 7.5, 0, 8), "
            "(3, 'F1', 'W2', 'PCS', NULL, 0, 0, NULL, NULL, 0, 0)"));
    }

    // Catalogue rows (TDataObject) of a definition-driven list: captions,
    // the quick-find text columns and the row key, as the system's set-up
    // stores them ("name:type:caption:search:key").
    void Catalogue(const QString& dataObject, const QString& showNo, const QStringList& rows)
    {
        platform::ClientDataSet c;
        c.SetRemoteServer(QXDllExport::ShellConnection);
        c.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        c.SetCommandText(QStringLiteral("WHERE DataObject = '") + dataObject + QStringLiteral("'"));
        c.Open();
        int index = 0;
        for (const QString& row : rows) {
            const QStringList p = row.split(u':');
            c.Append();
            c.FieldByName(QStringLiteral("DataObject")).SetAsString(dataObject);
            c.FieldByName(QStringLiteral("ShowNo")).SetAsString(showNo);
            c.FieldByName(QStringLiteral("ColumnName")).SetAsString(p[0]);
            c.FieldByName(QStringLiteral("Index")).SetAsInteger(index++);
            c.FieldByName(QStringLiteral("DataType")).SetAsString(p[1]);
            c.FieldByName(QStringLiteral("Caption")).SetAsString(p[2]);
            c.FieldByName(QStringLiteral("Width")).SetAsInteger(80);
            c.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(true);
            c.FieldByName(QStringLiteral("DefWhereTag")).SetAsBoolean(p[3] == u"1");
            c.FieldByName(QStringLiteral("KeyTag")).SetAsBoolean(p[4] == u"1");
            c.Post();
        }
        c.MergeChangeLog();
        platform::VariantArray args{Variant(c.XMLData())};
        QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), args, {});
    }

    // A definition-driven list prepared and opened as its node opens it
    // ("DataProvider": module number and provider).
    template <class Form>
    std::unique_ptr<Form> OpenDefinitionList(const char* dataProvider)
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"),
                              Variant(QString::fromLatin1(dataProvider)));
        return form;
    }

    QStringList reportedErrors;
    platform::ui::ErrorHandler previousHandler;
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

} // namespace stockplustest

#define STOCKPLUS_BACKENDS(Suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
