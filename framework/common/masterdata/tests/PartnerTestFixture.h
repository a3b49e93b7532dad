#pragma once
// What the customer and supplier file tests share (the tests of
// modules/salesmasters and modules/buymasters): a running shell on an
// in-process server with a temporary account set (SQLite or PostgreSQL),
// the plug-in's state in this program, a log-in with chosen rights, the
// warnings and questions answered by Messages, and the record dialog shown
// over a list dataset of the partner's provider. A module's fixture names
// its rights and its seed.

#include "framework/QXDllExport.h"
#include "framework/common/masterdata/PartnerRecordForm.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace partnertest {

using platform::Variant;

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int answer = 1;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return answer;
    }
};

inline QStringList Values(platform::ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

using Rights = std::vector<std::pair<int, int>>;

class Fixture : public frameworktest::FrameworkSetTest {
protected:
    // The rights of the first log-in (object type, stored right value).
    explicit Fixture(Rights rights) : m_rights(std::move(rights)) {}
    virtual void Seed() = 0;

    void SetUp() override
    {
        if (!StartPlugin())
            return;
        Seed();
        LogIn(m_rights);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    QString Stored(const QString& sql) { return Db().Value(sql).ToString(); }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
    // Logs in again with, per object type, the stored right value (1 full,
    // 3 draft, 2 read only; -1 none).
    void LogIn(const Rights& rights)
    {
        for (const auto& [type, right] : rights)
            tallytest::StoreRight(*env, type, right);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }


private:
    Rights m_rights;
};

// The record dialog Dialog of the side Side over the module's fixture Base:
// the list dataset the dialog copies its saves into, one dialog kept and
// shown again for each partner.
template <class Base, class Dialog, const TPartnerRecordSide& (*Side)()>
class RecordFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        list = std::make_unique<platform::ClientDataSet>();
        list->SetRemoteServer(QXDllExport::ShellConnection);
        list->SetProviderName(QLatin1String(Side().info.provider));
        list->Open();
    }
    void TearDown() override
    {
        dialog.reset();
        list.reset();
        Base::TearDown();
    }
    // The dialog on the partner id (-1: a new partner).
    Dialog& Show(int id)
    {
        if (!dialog) {
            dialog.reset(TQXCustomForm::Create<Dialog>());
            dialog->ListDataSet = list.get();
            dialog->AccessLevel = 1;
        }
        dialog->PartnerToShow = id;
        dialog->hide();
        dialog->show();
        return *dialog;
    }
    static void Set(platform::ClientDataSet& ds, const char* field, const Variant& value)
    {
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // The address slots' captions up to the last one shown.
    static QStringList Slots(Dialog& d)
    {
        QStringList out;
        for (QLabel* l : d.lbGroup)
            out << l->text().trimmed();
        while (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        return out;
    }

    std::unique_ptr<platform::ClientDataSet> list;
    std::unique_ptr<Dialog> dialog;
};

// The organisation lists (sales offices, salespersons, buyers, …): each
// opened by its module code in its plug-in, each neighbour button opening
// its module with the list as parent, the mode "O" and the title "0".
struct NeighbourCase {
    const char* code;        // the list's module
    const char* className;   // its form class
    const char* button;      // a neighbour button
    const char* neighbour;   // the module it opens
    const char* neighbourClass;
};
inline void ExpectNeighboursOpen(tallytest::PluginFixture& env, const QString& dllFile,
                                 std::initializer_list<NeighbourCase> cases)
{
    for (const NeighbourCase& c : cases)
        for (const char* code : {c.code, c.neighbour})
            if (std::none_of(env.modules.cbegin(), env.modules.cend(),
                             [&](const tallytest::ModuleRow& r) { return r.code == QLatin1String(code); }))
                env.modules << tallytest::ModuleRow{QLatin1String(code), dllFile, QString()};
    for (const NeighbourCase& c : cases) {
        const QString code = QLatin1String(c.code);
        const int list = env.Open(code, 0, QStringLiteral("B"));
        ASSERT_GT(list, 0) << c.code;
        QWidget* form = env.Form(list);
        EXPECT_EQ(QByteArray(form->metaObject()->className()), QByteArray(c.className));
        auto* button = form->findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_TRUE(button && button->isEnabled()) << c.code << " " << c.button;
        env.frame.calls.clear();
        button->click();
        EXPECT_EQ(env.frame.calls.value(0), QStringLiteral("OpenModule %1 %2 O 0").arg(QLatin1String(c.neighbour)).arg(list))
            << c.code << " " << c.button;
        int opened = 0;
        for (auto it = env.moduleOfHandle.cbegin(); it != env.moduleOfHandle.cend(); ++it)
            if (it.value() == QLatin1String(c.neighbour) && it.key() != list)
                opened = it.key();
        ASSERT_GT(opened, 0) << c.neighbour;
        EXPECT_EQ(QByteArray(env.Form(opened)->metaObject()->className()), QByteArray(c.neighbourClass));
        env.PluginOf(opened).CloseForm(opened);
        env.PluginOf(list).CloseForm(list);
        env.moduleOfHandle.remove(opened);
        env.moduleOfHandle.remove(list);
    }
}

} // namespace partnertest

#define PARTNER_BACKENDS(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
