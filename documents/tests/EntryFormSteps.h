#pragma once
// What the bill and trade document form tests share: the three command
// interfaces as the shell asks a form for them, a table of commands with
// the module operations each must reach, the printing module's hand-over
// as the shell frame sees it, and the form shown and rendered.

#include "client/IQXActions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "client/IQXChildForm.h"
#include "platform/core/Variant.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace formtest {

struct CommandInterfaces {
    IQXDataActions* data = nullptr;
    IQXRowActions* row = nullptr;
    IQXDocActions* doc = nullptr;
};

// Asks the form for IQXDataActions, IQXRowActions and IQXDocActions; each
// must answer (a fatal failure otherwise).
inline void QueryCommands(IQXChildForm& child, CommandInterfaces& out)
{
    void* p = nullptr;
    ASSERT_EQ(child.QueryInterface(QUuid(IID_IQXDataActions), &p), 0);
    out.data = static_cast<IQXDataActions*>(p);
    ASSERT_EQ(child.QueryInterface(QUuid(IID_IQXRowActions), &p), 0);
    out.row = static_cast<IQXRowActions*>(p);
    ASSERT_EQ(child.QueryInterface(QUuid(IID_IQXDocActions), &p), 0);
    out.doc = static_cast<IQXDocActions*>(p);
}

// A command and the operations it must reach, comma-separated in order.
using CommandCase = std::pair<std::function<void()>, QString>;

// Runs each command with reached emptied first and compares what the
// module recorded.
inline void ExpectReached(const std::vector<CommandCase>& cases, QStringList& reached)
{
    for (const auto& [call, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        reached.clear();
        call();
        EXPECT_EQ(reached.join(u','), expected);
    }
}

// The shell frame's side of printing: "open <code> <kind> <value>" for each
// module opened (the printing module "PRTD" answers handle 77, any other 0)
// and "<handle> <kind> <name> <1 with a value, else 0>" for each packet
// handed to it; inspect, when given, sees each packet's name and value.
inline void CapturePrinting(tallytest::PluginFixture& env, QStringList& printed,
                            std::function<void(const QString& name, const platform::Variant& value)> inspect = {})
{
    env.frame.openModule = [&printed](const QString& code, int, const QString& kind, const QString&,
                                      const platform::Variant& value) {
        printed << QStringLiteral("open %1 %2 %3").arg(code, kind).arg(value.ToInt());
        return code == QLatin1String("PRTD") ? 77 : 0;
    };
    env.frame.setFormParams = [&printed, inspect](int handle, const QString& kind, const QString& name,
                                                  const platform::Variant& value) {
        printed << QStringLiteral("%1 %2 %3 %4").arg(handle).arg(kind, name).arg(value.ToString().isEmpty() ? 0 : 1);
        if (inspect)
            inspect(name, value);
    };
}

// Shows the form, runs the pending events and writes its picture to
// $TALLY_RENDER_DIR/<file> when that is set.
inline void ShowAndRender(QWidget& form, const QString& file)
{
    form.show();
    QCoreApplication::processEvents();
    const QString out = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (!out.isEmpty())
        form.grab().save(QDir(out).filePath(file));
}

// Writes a summary layout file as the column set-up does: one row per
// column with its key flag (SumTag), the field standing in for an empty key
// (SumNullTo) and the aggregate (SumCase).
inline void WriteSummaryLayout(const QString& path,
                               std::initializer_list<std::tuple<const char*, bool, const char*, const char*>> rows)
{
    platform::ClientDataSet format;
    format.AddField(QStringLiteral("ColumnName"), platform::FieldType::String, 30);
    format.AddField(QStringLiteral("SumTag"), platform::FieldType::Boolean);
    format.AddField(QStringLiteral("SumNullTo"), platform::FieldType::String, 30);
    format.AddField(QStringLiteral("SumCase"), platform::FieldType::String, 10);
    format.CreateDataSet();
    for (auto [column, key, nullTo, sumCase] : rows) {
        format.Append();
        format.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(column));
        format.FieldByName(QStringLiteral("SumTag")).SetAsBoolean(key);
        format.FieldByName(QStringLiteral("SumNullTo")).SetAsString(QLatin1String(nullTo));
        format.FieldByName(QStringLiteral("SumCase")).SetAsString(QLatin1String(sumCase));
        format.Post();
    }
    QDir().mkpath(QFileInfo(path).path());
    format.SaveToFile(path);
}

} // namespace formtest
