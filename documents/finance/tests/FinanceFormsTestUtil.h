#pragma once
// The fixture of the finance dialog tests: a logged-in shell on the
// in-process server of a temporary account set (SQLite or PostgreSQL),
// this program's framework given the shell, and the message boxes answered
// and recorded.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace financetest {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return NextAnswer(QDialog::Accepted);
    }
};

class OnServer : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->GrantRight(2001);   // the chart and its check items
        StartFramework();
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    void Exec(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // The rows of a provider as lines of the named fields joined by blanks.
    QStringList Rows(const QString& provider, const QString& commandText, const QStringList& fields)
    {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(provider);
        ds.SetCommandText(commandText);
        ds.Open();
        QStringList lines;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList parts;
            for (const QString& f : fields) {
                const platform::Field& field = ds.FieldByName(f);
                parts << (field.DataType() == platform::FieldType::Boolean ? QString::number(int(field.AsBoolean()))
                                                                          : field.AsString());
            }
            lines << parts.join(u' ');
        }
        return lines;
    }
};

// Runs action on the next modal dialog of type T once it is shown.
template <class T>
void OnModal(std::function<void(T&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

inline std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

} // namespace financetest
