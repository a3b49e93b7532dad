#pragma once
// The gtest base of the check-item book forms' tests (the item general
// ledger, the item detailed ledger, the item balance table and their
// linked twins): a plug-in fixture on SQLite or PostgreSQL whose account
// set holds the ledger of LedgerBookFixture.h with the check items of
// ItemLedgerSeed.h, optionally posted and closed through a period by the
// real runs; the test user logged in with the rights the fixture names;
// the in-process plug-in; the form prepared and shown; recorders of the
// modules the form opens and the message boxes it shows; and, besides the
// steps of BookFormSteps.h, a load over a period range, condition packets
// and rows as texts.
//
// A derived fixture sets closeThrough (0: nothing posted, the current GL
// period stays kStart = 2026-02) and rights before SetUp runs (in its
// constructor), e.g.
//
//   class ItemLedgerForm : public itemtest::ItemBookFormCase<TFinGLItemBForm> {};
//   TEST_P(ItemLedgerForm, ...) { auto& f = Form(); SetItemType("S"); Load(2026, 2, 2026, 3); ... }
//
// The form type needs QueryFrame, cdsData, grdData (TGLItemBookForm has them).

#include "modules/bookbase/tests/BookFormSteps.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>

// Texts in the failure messages of the tests.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& texts)
{
    return os << texts.join(u'\n').toStdString();
}
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "\n" << texts.join(u'\n').toStdString();
}

namespace itemtest {

using platform::ClientDataSet;
using platform::Variant;

// Texts compared as std::string (gtest prints those readably): a list one
// text per line.
inline std::string S(const QString& text)
{
    return text.toStdString();
}
inline std::string S(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}
inline std::string S(QLatin1String text)
{
    return QString(text).toStdString();
}
inline int S(int value)
{
    return value;
}
// EXPECT_EQ over texts, printed readably.
#define EXPECT_TEXT(a, b) EXPECT_EQ(::itemtest::S(a), ::itemtest::S(b))

// What the shell's stand-in for OpenModule and SetModuleValue got. "PRTB"
// answers printHandle, every other module otherHandle.
struct ModuleRecorder {
    struct Call {
        QString code, kind, name;
        Variant value;
        int parent = 0;
    };
    QList<Call> opened;
    QList<Call> handed;
    int printHandle = 41;
    int otherHandle = 42;
    void Install(tallytest::PluginFixture& env)
    {
        env.frame.openModule = [this](const QString& code, int parent, const QString& kind, const QString& name,
                                      const Variant& value) {
            opened.append({code, kind, name, value, parent});
            return code == QLatin1String("PRTB") ? printHandle : otherHandle;
        };
        env.frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed.append({QString(), kind, name, value, handle});
        };
    }
};

template <class TForm>
class ItemBookFormCase : public ledgertest::BookFormSteps<TForm> {
protected:
    using Steps = ledgertest::BookFormSteps<TForm>;
    using Steps::env;
    using Steps::form;
    using Steps::GetParam;
    using Steps::in;
    using Steps::Set;
    using Steps::Where;

    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledger->SeedLedger();
        ledgertest::SeedItems(*ledger);
        if (closeThrough > 0) {
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(ledger->PostAndClose(*admin, closeThrough), closeThrough + 1);
        }
        for (int right : rights)
            env->GrantRight(right);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        // The GL start and current period as the seeding and closing left them.
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
        modules.Install(*env);
    }
    // The item type as the class chooser writes it (the frame follows).
    void SetItemType(const char* type) { Set("ItemType", Variant(QLatin1String(type))); }
    void SetPeriods(int beginYear, int beginNo, int endYear, int endNo)
    {
        form->QueryFrame->Periods().SetBegin(beginYear, beginNo);
        form->QueryFrame->Periods().SetEnd(endYear, endNo);
    }
    // The period inputs, then a load.
    void Load(int beginYear, int beginNo, int endYear, int endNo)
    {
        SetPeriods(beginYear, beginNo, endYear, endNo);
        form->LoadData(true);
    }

    // The condition record as an XML packet, with fields changed.
    QString Packet(std::initializer_list<std::pair<const char*, Variant>> changes = {})
    {
        ClientDataSet copy;
        copy.SetData(Where().Data());
        copy.Edit();
        for (const auto& [field, value] : changes)
            copy.FieldByName(QLatin1String(field)).SetValue(value);
        copy.Post();
        copy.MergeChangeLog();
        return copy.XMLData();
    }
    // A packet the form handed on (OpenModule's value), read back.
    static std::unique_ptr<ClientDataSet> ReadPacket(const Variant& value)
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetXMLData(value.ToString());
        return ds;
    }

    // The list as one text per row: the fields' display texts (shown) or
    // values joined by '/'.
    QStringList Rows(std::initializer_list<const char*> fields, bool shown = false)
    {
        ClientDataSet& ds = *form->cdsData;
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList row;
            for (const char* f : fields) {
                const platform::Field& field = ds.FieldByName(QLatin1String(f));
                row << (shown ? field.DisplayText() : field.AsString());
            }
            out << row.join(u'/');
        }
        ds.First();
        return out;
    }

    // Set before SetUp (in the derived fixture's constructor).
    int closeThrough = 0;
    QList<int> rights{2066, 2067, 2076};

    std::unique_ptr<ledgertest::LedgerBook> ledger;
    ModuleRecorder modules;
    periodtest::Messages messages;
};

} // namespace itemtest
