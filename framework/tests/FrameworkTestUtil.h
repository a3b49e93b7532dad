#pragma once
// Helpers of the framework tests: a server connection that records what
// is asked of it, and the framework of the test program itself (its own
// copy, as every plug-in has one) started on a logged-in shell.

#include "client/IQXPlugin.h"
#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace frameworktest {

using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;

// Answers named calls with `answer` and provider reads with `records`;
// records every call as "method arg1,arg2,...".
class RecordingServer : public platform::remote::ServerConnection {
public:
    QStringList calls;
    std::function<Variant(const QString& method, VariantArray& args)> answer;
    DataPacket records;
    QString lastCommandText;
    int applyErrorCount = 0;
    DataPacket applyResult;

    void Open() override {}
    void Close() override {}
    bool Connected() const override { return true; }
    Variant Call(const QString& method, VariantArray& args, const QList<int>&) override
    {
        QStringList texts;
        for (const Variant& a : args)
            texts << (a.IsEmpty() ? QString() : a.ToString());
        calls << method + u' ' + texts.join(u',');
        return answer ? answer(method, args) : Variant();
    }
    DataPacket AS_ApplyUpdates(const QString& provider, const DataPacket& delta, int maxErrors, int& errorCount,
                               Variant&) override
    {
        calls << QStringLiteral("AS_ApplyUpdates %1 %2 rows %3").arg(provider).arg(delta.rows.size()).arg(maxErrors);
        errorCount = applyErrorCount;
        return applyResult;
    }
    DataPacket AS_GetRecords(const QString& provider, int, int& recsOut, int, const QString& commandText, Variant&,
                             Variant&) override
    {
        calls << QStringLiteral("AS_GetRecords %1").arg(provider);
        lastCommandText = commandText;
        recsOut = int(records.rows.size());
        return records;
    }
    Variant AS_DataRequest(const QString&, const Variant&) override { return Variant(); }
    Variant AS_GetProviderNames() override { return Variant(); }
    Variant AS_GetParams(const QString&, Variant&) override { return Variant(); }
    DataPacket AS_RowRequest(const QString&, const DataPacket& row, int, Variant&) override { return row; }
    void AS_Execute(const QString&, const QString&, Variant&, Variant&) override {}
};

// Points the library state of the test program at a recording server (and
// no shell) for the length of a test.
class ServerScope {
public:
    explicit ServerScope(RecordingServer& server)
        : m_shell(QXDllExport::ShellIntf), m_connection(QXDllExport::ShellConnection),
          m_appServer(QXDllExport::AppServer)
    {
        QXDllExport::ShellIntf = nullptr;
        QXDllExport::ShellConnection = &server;
        QXDllExport::AppServer = &server;
    }
    ~ServerScope()
    {
        QXDllExport::ShellIntf = m_shell;
        QXDllExport::ShellConnection = m_connection;
        QXDllExport::AppServer = m_appServer;
    }

private:
    IQXShell* m_shell;
    platform::remote::ServerConnection* m_connection;
    platform::remote::ServerConnection* m_appServer;
};

// The test program's own framework (with the test plug-in's forms compiled
// in) started on a logged-in shell: CreatePlugin in process.
class InProcessPlugin {
public:
    explicit InProcessPlugin(IQXShell& shell)
    {
        CreatePlugin(plugin, &shell, qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    ~InProcessPlugin()
    {
        if (plugin)
            plugin->Release();
        // A loaded library forgets the shell when it unloads; the test
        // program's copy stays, so it forgets here what the shell owns (the
        // shell goes with the test).
        QXDllExport::ShellIntf = nullptr;
        QXDllExport::ShellConnection = nullptr;
        QXDllExport::AppServer = nullptr;
        QXDllExport::ListData = nullptr;
        QXDllExport::SysInitInfoData = QXDllExport::InitSalValueData = QXDllExport::InitPurValueData = nullptr;
    }
    InProcessPlugin(const InProcessPlugin&) = delete;
    InProcessPlugin& operator=(const InProcessPlugin&) = delete;

    IQXPlugin* plugin = nullptr;
};

// The message of what fn throws as platform::Error; empty when it throws nothing.
// Design mode of the test program's framework for a scope.
struct DesignScope {
    bool saved = QXDllExport::SysValues.DesignModule;
    explicit DesignScope(bool on) { QXDllExport::SysValues.DesignModule = on; }
    ~DesignScope() { QXDllExport::SysValues.DesignModule = saved; }
};

// A column of a test list's grid; shown when its tag is 0.
struct TestColumn {
    const char* field;
    const char* caption;   // UTF-8
    int width;
    int tag;
};
inline void AddColumns(platform::ui::GridView& view, std::initializer_list<TestColumn> columns)
{
    for (const TestColumn& c : columns) {
        platform::ui::GridColumn* col = view.CreateColumn(QLatin1String(c.field));
        col->SetCaption(QString::fromUtf8(c.caption));
        col->SetWidth(c.width);
        QXFrame::SetTag(col, c.tag);
        col->SetVisible(c.tag == 0);
    }
}

// "Field:caption:width:visible:tag" per column of a grid view, in order.
inline QStringList ColumnTexts(const platform::ui::GridView& view)
{
    QStringList out;
    for (int i = 0; i < view.ColumnCount(); ++i) {
        const platform::ui::GridColumn* c = view.Columns(i);
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(c->FieldName(), c->Caption())
                   .arg(c->Width())
                   .arg(c->Visible() ? 1 : 0)
                   .arg(QXFrame::Tag(c));
    }
    return out;
}

inline QString ErrorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return QString();
}

} // namespace frameworktest
