#pragma once
// The test bill on a logged-in shell of the in-process server: fixture
// tables TTestBill/TTestBillIt behind the providers QX_TestBill and
// QX_TestBillIt (bill providers of 3521 and 3522), numbering of 3521 and
// 3522, full rights of the fixture's group, and a data folder of the
// test's own for the layout files.

#include "documents/tests/TestBill.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/Field.h"
#include "testing/ClusterSkip.h"
#include "testing/MessageDialogScript.h"
#include "platform/core/Settings.h"
#include "testing/PluginFixture.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <gtest/gtest.h>

namespace billtest {

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

// A field as the tests compare it: its text, "null" when it is null.
inline QString Shown(const platform::Field& f)
{
    return f.IsNull() ? QStringLiteral("null") : f.AsString();
}

// A bill module with the tests' start and views of its header and lines.
template <class Module>
class Viewed : public Module {
public:
    using Module::Module;
    // A new bill ready for typing (what the form's operation bracket leaves).
    void Start()
    {
        this->NewBill();
        this->FieldGuard = true;
        this->LineEventGuard = true;
    }
    std::string H(const char* field) const { return Shown(this->cdsEntry.FieldByName(QLatin1String(field))).toStdString(); }
    std::string L(int row, const char* field)
    {
        platform::ClientDataSet& lines = this->cdsItem;
        const int at = lines.RecNo();
        lines.SetRecNo(row);
        const std::string value = Shown(lines.FieldByName(QLatin1String(field))).toStdString();
        lines.SetRecNo(at);
        return value;
    }
};

class BillEntry : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        // Layout files go to a data folder of the test's own.
        {
            platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
            key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
            key.Flush();
        }
        env = std::make_unique<PluginFixture>(Carrier(), GetParam());
        AddTestBill(*env);
        // The test bill's entry form in the test plug-in bin/Lib/testbills.so.
        env->AddModules({{QStringLiteral("TSB1"), QStringLiteral("TestBills.dll"), QStringLiteral("TTestBillEntryForm")}});
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    // How the client reaches the server: in this process unless a test
    // needs the socket.
    virtual tallytest::ConnectionKind Carrier() const { return tallytest::ConnectionKind::Local; }
    // Logs in again after a change of the user's or the set's options.
    void Relogin()
    {
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo"}), 0);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    // The last state of each shell action the forms set.
    QMap<QString, bool> Actions() const
    {
        QMap<QString, bool> states;
        for (const QString& call : env->frame.calls) {
            const QStringList parts = call.split(u' ');
            if (parts.size() == 4 && parts[0] == QLatin1String("Action"))
                states[parts[1]] = parts[2] == QLatin1String("1");
        }
        return states;
    }
    Variant Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql); }
    qint64 Count(const char* table)
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt64();
    }

    // The stored right of the fixture's group on both bill types (1 full,
    // 3 draft, 2 read only, 0 none), in force from a new log-in.
    void SetRight(int rightValue)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (3521, 3522)"),
                    {Variant(PluginFixture::UserGroup)});
        for (int type : {3521, 3522}) {
            if (rightValue != 0)
                set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'bill', ?)"),
                            {Variant(PluginFixture::UserGroup), Variant(type), Variant(rightValue)});
        }
        Relogin();
    }

    // Quantities and amounts at 2 decimals for the test (put back after it).
    void UseTwoDecimals()
    {
        if (!decimalsSaved)
            savedDecimals = {QXDllExport::SysDecimal, QXDllExport::SysValues.CurDigit};
        decimalsSaved = true;
        QXDllExport::SysDecimal.Quantities = 2;
        QXDllExport::SysValues.CurDigit = 2;
    }

    void TearDown() override
    {
        if (decimalsSaved) {
            QXDllExport::SysDecimal = savedDecimals.first;
            QXDllExport::SysValues.CurDigit = savedDecimals.second;
            decimalsSaved = false;
        }
        in.reset();
        env.reset();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }

    QTemporaryDir dataFolder;
    bool decimalsSaved = false;
    std::pair<QXFrame::TSysDecimal, int> savedDecimals;
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

// Collects the warnings of the checks.
struct Warnings : tallytest::MessageDialogScript {
    QStringList texts;
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return NextAnswer(1);
    }
};

// A field as decimal text; empty for null (texts as they stand).
inline QString FieldText(const ClientDataSet& ds, const char* name)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(name));
    if (f.IsNull() || platform::IsTextType(f.DataType()))
        return f.AsString();
    return PartLineRules::Exact(&f).ToString();
}

// "Name=value" of each field (FieldText), joined by blanks.
inline QString FieldTexts(const ClientDataSet& ds, std::initializer_list<const char*> names)
{
    QStringList parts;
    for (const char* name : names)
        parts << QLatin1String(name) + QLatin1Char('=') + FieldText(ds, name);
    return parts.join(u' ');
}

// The serial numbers of an item as "InnerNo/SeriNo[/WHCode]/in|out", by
// inner number, read through the serial-number provider.
inline QStringList SerialUnits(int partID, bool withWarehouse)
{
    QStringList rows;
    ClientDataSet list;
    list.SetRemoteServer(QXDllExport::AppServer);
    list.SetProviderName(QStringLiteral("QX_INVSerialIn"));
    list.SetCommandText(QStringLiteral("WHERE PartID = %1 ORDER BY InnerNo").arg(partID));
    list.Open();
    for (list.First(); !list.Eof(); list.Next()) {
        QString row = list.FieldByName(QStringLiteral("InnerNo")).AsString() + u'/' +
                      list.FieldByName(QStringLiteral("SeriNo")).AsString() + u'/';
        if (withWarehouse)
            row += list.FieldByName(QStringLiteral("WHCode")).AsString() + u'/';
        rows << row + (list.FieldByName(QStringLiteral("OutTag")).AsBoolean() ? QStringLiteral("out") : QStringLiteral("in"));
    }
    return rows;
}

} // namespace billtest
