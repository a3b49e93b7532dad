#pragma once
// What the bill and trade document form tests share: the three command
// interfaces as the shell asks a form for them, a table of commands with
// the module operations each must reach, the printing module's hand-over
// as the shell frame sees it, and the form shown and rendered.

#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "platform/core/Variant.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>
#include <functional>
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

} // namespace formtest
