#pragma once
// The partner lists of both sides (the receivables' customer balances,
// settlement records and advance notices; the payables' supplier
// balances, settlement records and advance requests: one list form with
// a side's columns) opened by module code from the side's plug-in on a
// logged-in shell, offscreen, both backends. What the two sides' tests
// share lives here once: the fixture that seeds a side and opens its
// lists, a column's texts, the message boxes seen, and the checks of the
// advance withdrawal each side runs with its own tables.

#include "documents/finance/FinPartnerLists.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "testing/PluginSetTest.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace partnerlisttest {

using platform::Variant;
using tallytest::PluginFixture;

// The message boxes shown, each answered "accepted".
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString&, const QString& text) override
    {
        seen << text;
        return QDialog::Accepted;
    }
};

// The texts of a column (shown: as displayed), the cursor back on the
// first row.
inline QStringList Column(platform::ClientDataSet& ds, const char* field, bool shown = false)
{
    QStringList out;
    if (!ds.Active())
        return out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << (shown ? ds.FieldByName(QLatin1String(field)).DisplayText() : ds.FieldByName(QLatin1String(field)).AsString());
    ds.First();
    return out;
}

// A side's advance withdrawals: the table that records them, the order
// table they belong to, the list's provider and the right on them.
struct AdvanceSide {
    const char* requestTable; // T0230440 / T0220440
    const char* orderTable;   // T0810100 / T0330100
    const char* provider;     // QX_FINListGathpre / QX_FINListPaypre
    int right;                // 2304 / 2204
};

class PartnerLists : public tallytest::PluginSetTest {
protected:
    // The side's three lists by module code, and the rights the login
    // gets.
    PartnerLists(QList<tallytest::ModuleRow> modules, std::vector<int> rights)
        : m_modules(std::move(modules)), m_rights(std::move(rights))
    {
    }
    // The side's partners, documents and advance orders.
    virtual void Seed() = 0;

    void SetUp() override
    {
        if (!StartPlugin(m_modules))
            return;
        Seed();
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        for (int type : m_rights)
            env->GrantRight(type);
    }
    void TearDown() override
    {
        for (const auto& [code, handle] : opened)
            env->Library(code).Plugin().CloseForm(handle);
        opened.clear();
        env.reset();
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    TFinPartnerListForm& Open(const char* code)
    {
        const QString module = QLatin1String(code);
        const int handle = env->Open(module, 0, QStringLiteral("C"), QString(), Variant());
        EXPECT_GT(handle, 0);
        opened.emplace_back(module, handle);
        auto* form = static_cast<TFinPartnerListForm*>(env->Form(handle));
        form->resize(900, 500);
        form->show();
        QApplication::processEvents();
        return *form;
    }

    // A row limit of 0 lists all (the two rows), of 1 the first alone.
    static void ExpectRowLimits(TFinPartnerListForm& list)
    {
        list.SetRowLimit(0);
        EXPECT_EQ(list.edTop->text(), QStringLiteral("全部记录"));
        EXPECT_EQ(list.cdsData->RecordCount(), 2);
        list.SetRowLimit(1);
        EXPECT_EQ(list.edTop->text(), QStringLiteral("前 1 条记录"));
        EXPECT_EQ(list.cdsData->RecordCount(), 1);
    }
    // "sbForDlvList" on the first row and then on the second: one open
    // items dialog of the side's class, made once and shown each time,
    // taking the row's partner (1, named firstName, then 2).
    template <class Dialog>
    static void ExpectOneOpenItemsDialog(TFinPartnerListForm& list, int (Dialog::*partner)() const, QLabel* Dialog::*name,
                                         const char* firstName)
    {
        auto shown = std::make_shared<int>(0);
        list.RunDialog = [shown](QDialog&) { ++*shown; };
        list.cdsData->First();
        list.ButtonNamed("sbForDlvList")->click();
        // The plug-in keeps its own framework copy: no qobject_cast across it.
        auto* dialog = static_cast<Dialog*>(list.OpenItems());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ((dialog->*partner)(), 1);
        EXPECT_EQ((dialog->*name)->text(), QString::fromUtf8(firstName));
        list.cdsData->Next();
        list.ButtonNamed("sbForDlvList")->click();
        EXPECT_EQ(list.OpenItems(), dialog);
        EXPECT_EQ((dialog->*partner)(), 2);
        EXPECT_EQ(*shown, 2);
    }
    // The advance list's three orders with their states; the withdraw
    // button is on for the unpaid first and off for the closed second.
    static void ExpectStatesAndTheWithdrawButton(TFinPartnerListForm& list, const QStringList& numbers)
    {
        EXPECT_EQ(Column(*list.cdsData, "DocNum"), numbers);
        EXPECT_EQ(Column(*list.cdsData, "ItStatus", true), (QStringList{"未付款", "关闭", "已付款"}));
        QToolButton* cancel = list.ButtonNamed("sbCancel");
        list.cdsData->First();
        EXPECT_TRUE(cancel->isEnabled());
        list.cdsData->Next();
        EXPECT_FALSE(cancel->isEnabled());
    }

    // On the row of the third order (answered "Y"): a declined question
    // changes nothing; an accepted one shows no message and stores "A"
    // in the request table alone, the row showing "取消" with the button
    // off.
    void ExpectDeclinedThenWithdrawn(TFinPartnerListForm& list, const AdvanceSide& side)
    {
        QToolButton* cancel = list.ButtonNamed("sbCancel");
        auto& db = env->server.Set(QStringLiteral("demo"));
        list.Ask = [](const QString&) { return 2; };
        cancel->click();
        EXPECT_EQ(list.cdsData->FieldByName(QStringLiteral("ItStatus")).AsString(), QStringLiteral("Y"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(side.requestTable))).ToInt(), 0);

        list.Ask = [](const QString& q) { return q == QStringLiteral("确定撤销选择的预付款通知？") ? 1 : 2; };
        {
            Messages m;
            cancel->click();
            EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
        }
        EXPECT_EQ(list.cdsData->FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("取消"));
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ItStatus FROM %1 WHERE DocEntry = 3").arg(QLatin1String(side.requestTable)))
                      .ToString(),
                  QStringLiteral("A"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM %1 WHERE DocEntry = 3").arg(QLatin1String(side.orderTable)))
                      .ToString(),
                  QStringLiteral("AC"));
    }
    // The first order searched by its number and withdrawn by another
    // user meanwhile: the click is refused with the fixed text and the row
    // keeps "N" with no change pending.
    void ExpectChangedMeanwhileRefused(TFinPartnerListForm& list, const AdvanceSide& side, const char* number)
    {
        list.Search(QLatin1String(number));
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItStatus) VALUES (1, 0, 'A')")
                         .arg(QLatin1String(side.requestTable)));
        {
            Messages m;
            list.ButtonNamed("sbCancel")->click();
            EXPECT_EQ(m.seen, QStringList{QStringLiteral("数据已被使用，或其他用户已修改数据。")});
        }
        EXPECT_EQ(list.cdsData->FieldByName(QStringLiteral("ItStatus")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(list.cdsData->ChangeCount(), 0);
    }
    // The server's side of the withdrawal, through the list's provider
    // directly: a read-only user's delta is refused with the rights text;
    // at level 1 a delta that changes another column and one that sets
    // another status are refused, nothing stored; at writingLevel the
    // withdrawal passes.
    void ExpectServerRefusals(TFinPartnerListForm& list, const AdvanceSide& side, int writingLevel)
    {
        auto& db = env->server.Set(QStringLiteral("demo"));
        QString refusal;
        auto withdraw = [&](const char* field, const char* value) {
            platform::ClientDataSet ds;
            ds.SetRemoteServer(list.cdsData->RemoteServer());
            ds.SetProviderName(QLatin1String(side.provider));
            ds.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
            ds.Open();
            if (ds.IsEmpty())
                return -1;
            ds.Edit();
            ds.FieldByName(QLatin1String(field)).SetAsString(QLatin1String(value));
            ds.Post();
            try {
                return ds.ApplyUpdates(0);
            } catch (const platform::Error& e) {
                refusal = e.Message();
                return -2;
            }
        };
        const auto level = [&](int value) {
            db.Execute(QStringLiteral("UPDATE T0010021 SET RightValue = %1 WHERE UserGroup = %2 AND ObjType = %3")
                           .arg(value)
                           .arg(PluginFixture::UserGroup)
                           .arg(side.right));
        };
        env->GrantRight(side.right, 2);
        EXPECT_EQ(withdraw("ItStatus", "A"), -2);
        EXPECT_EQ(refusal, QStringLiteral("操作权限限制！"));
        level(1);
        EXPECT_NE(withdraw("AdvanceFC", "1"), 0);
        EXPECT_NE(withdraw("ItStatus", "Y"), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(side.requestTable))).ToInt(), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT AdvanceFC FROM %1 WHERE DocEntry = 1").arg(QLatin1String(side.orderTable)))
                      .ToDouble(),
                  300);
        level(writingLevel);
        EXPECT_EQ(withdraw("ItStatus", "A"), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ItStatus FROM %1 WHERE DocEntry = 1").arg(QLatin1String(side.requestTable)))
                      .ToString(),
                  QStringLiteral("A"));
    }

    std::vector<std::pair<QString, int>> opened;

private:
    QList<tallytest::ModuleRow> m_modules;
    std::vector<int> m_rights;
};

} // namespace partnerlisttest
