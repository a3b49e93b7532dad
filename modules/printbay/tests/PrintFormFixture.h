#pragma once
// The print forms in a running shell: the real bin/Lib/printbay.so behind
// the module rows "PRTB" and "PRTD", a temporary account set with its
// environment database (the template catalogue) and the server's template
// folder, and helpers that build packets and templates.

#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/sql/Connection.h"
#include "platform/ui/ReportPreview.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"
#include "testing/PrintProbe.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace printtest {

using platform::Variant;

struct Column {
    const char* name;
    platform::FieldType type;
    int size = 0;
};

// A binary packet of the columns with the rows given as texts (empty: null).
inline QByteArray Packet(const QList<Column>& columns, const QList<QStringList>& rows)
{
    platform::ClientDataSet ds;
    for (const Column& c : columns)
        ds.GetFieldDefs().Add(QLatin1String(c.name), c.type, c.size);
    ds.CreateDataSet();
    for (const QStringList& row : rows) {
        ds.Append();
        for (int i = 0; i < row.size() && i < columns.size(); ++i)
            if (!row[i].isEmpty())
                ds.Fields(i).SetAsString(row[i]);
        ds.Post();
    }
    ds.MergeChangeLog();
    return platform::EncodeBinaryPacket(ds.Data());
}

// A template of a title band (texts joined by "|") and one data band over
// dataSet printing the fields given, settings in "自定义".
inline void WriteTemplate(const QString& file, const QString& title, const QString& dataSet, const QStringList& fields,
                          const QList<std::pair<QString, QString>>& settings)
{
    platform::report::Report report;
    platform::report::Band head;
    head.type = platform::report::BandType::ReportTitle;
    head.height = 60;
    platform::report::ReportObject text;
    text.w = 1800;
    text.h = 60;
    text.text = title;
    head.objects << text;
    platform::report::Band band;
    band.type = platform::report::BandType::MasterData;
    band.dataSet = dataSet;
    band.height = 60;
    int x = 0;
    for (const QString& f : fields) {
        platform::report::ReportObject o;
        o.x = x;
        o.w = 380;
        o.h = 60;
        o.text = QStringLiteral("[<%1.\"%2\">]").arg(dataSet, f);
        o.expandValues = true;
        band.objects << o;
        x += 400;
    }
    report.Definition().bands << head << band;
    for (const auto& [name, value] : settings)
        report.AddVariable(QStringLiteral("自定义"), name, value);
    report.SaveToFile(file);
}

// Parameterised by the account set's backend (the environment database
// of the catalogue is SQLite on either).
class PrintForms : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        // The client's data folder (its prtm/ with PrintXML.loc and the
        // local copies) is the test's own.
        ASSERT_TRUE(clientData.isValid());
        {
            platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
            key.WriteString(QStringLiteral("LocalAppData"), clientData.path());
            key.Flush();
        }
        env = std::make_unique<tallytest::PluginFixture>(
            tallytest::ConnectionKind::Local, GetParam(),
            QList<tallytest::ModuleRow>{
                {QStringLiteral("PRTB"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtBrowseChildForm")},
                {QStringLiteral("PRTD"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtDocChildForm")}});
    }
    void TearDown() override
    {
        env.reset();
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.DeleteKey();
        key.Flush();
    }
    QString ClientFolder() const { return clientData.filePath(QStringLiteral("prtm")); }
    std::unique_ptr<platform::sql::Connection> EnvDb()
    {
        platform::sql::ConnectionDescriptor d;
        d.database = env->server.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
        return platform::sql::Connection::Open(d);
    }
    // A catalogue row and the server's copy of its template.
    void AddTemplate(const QString& id, int objType, int index, const QString& name,
                     const std::function<void(const QString&)>& write)
    {
        EnvDb()->Execute(QStringLiteral("INSERT INTO TPrintTemplates (TemplatesID, ObjType, IndexNo, TemplatesName) "
                                        "VALUES (?, ?, ?, ?)"),
                         {Variant(id), Variant(objType), Variant(index), Variant(name)});
        if (write) {
            QDir().mkpath(ServerFolder());
            write(QDir(ServerFolder()).filePath(id + QStringLiteral(".prm")));
        }
    }
    QStringList CatalogueNames(int objType)
    {
        QStringList names;
        const auto db = EnvDb();
        platform::sql::Statement st =
            db->Query(QStringLiteral("SELECT TemplatesName FROM TPrintTemplates WHERE ObjType = ? ORDER BY IndexNo"),
                      {Variant(objType)});
        while (st.Next())
            names << st.Value(0).ToString();
        return names;
    }
    QString ServerFolder() { return env->server.core->GetTemplatePath(); }
    void Send(int handle, const QString& kind, const QString& name, const Variant& value = Variant())
    {
        env->PluginOf(handle).SetFormParams(handle, kind, name, value);
    }
    template <class T = QWidget>
    T* Child(int handle, const char* name)
    {
        return env->Form(handle)->findChild<T*>(QLatin1String(name));
    }
    void Click(int handle, const char* button)
    {
        QWidget* b = Child(handle, button);
        ASSERT_TRUE(b) << button;
        QMetaObject::invokeMethod(b, "OnClick");
    }
    QString Dump(int handle)
    {
        auto* preview = Child<platform::ui::ReportPreview>(handle, "frxPreview");
        return preview && preview->Model() ? preview->Model()->Dump() : QString();
    }
    // The texts of the prepared pages, in order.
    QStringList Texts(int handle) { return tallytest::PreviewTexts(env->Form(handle)); }
    QString Label(int handle) { return Child<QLabel>(handle, "plTName")->text(); }
    void Render(int handle, const char* name)
    {
        if (const QByteArray dir = qgetenv("TALLY_RENDER_DIR"); !dir.isEmpty()) {
            env->Form(handle)->resize(1000, 700);
            env->Form(handle)->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
        }
    }
    QTemporaryDir clientData;
    std::unique_ptr<tallytest::PluginFixture> env;
};

} // namespace printtest

// Each test file instantiates its fixture on both backends with this.
#define PRINTTEST_BACKENDS(Fixture)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture, ::testing::ValuesIn(tallytest::Backends()),             \
                             [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) { \
                                 return tallytest::BackendText(backendInfo.param);                      \
                             })
