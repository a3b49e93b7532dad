#pragma once
// The steps of the order tests (sales order 8101, purchase order 3301) on
// logged-in sessions: a line's and a header's stored values, a batch's
// refusal, an order change in one transaction as the order's save runs it
// (the bracket's first routine, the edit applied through the header and
// line providers, the second routine, commit), and a session of a group
// holding only the draft right on a type.

#include "server/routines/tests/RoutinesFixture.h"

#include "platform/core/Errors.h"

#include <functional>

namespace tallytest {

class OrderHooksFixture : public StockFixture {
protected:
    using Edit = std::function<void(platform::ClientDataSet& head, platform::ClientDataSet& lines)>;

    // The order's bracket and providers.
    struct Bracket {
        const char* begin;    // "P0810106"
        const char* end;      // "P0810107"
        const char* header;   // the header provider
        const char* lines;    // the line provider
    };

    QString Line(const char* table, int entry, int it, const char* column)
    {
        return Stock(QString::fromLatin1(column),
                     QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3").arg(QLatin1String(table)).arg(entry).arg(it));
    }
    // OpenQty and ItStatus of a line, "open/status".
    QString OpenState(const char* table, int entry, int it)
    {
        return QStringLiteral("%1/%2").arg(Line(table, entry, it, "OpenQty").toDouble()).arg(Line(table, entry, it, "ItStatus"));
    }
    QString Header(const char* table, int entry, const char* column)
    {
        return Stock(QString::fromLatin1(column), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(table)).arg(entry));
    }
    // The batch's refusal: thrown, or the server's last error.
    static QString Exec(platform::remote::ServerConnection& c, const QString& batch)
    {
        try {
            c.Call(QStringLiteral("ExecuteBatch"), {platform::Variant(batch)});
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return c.Call(QStringLiteral("GetLastErrorInfo")).ToString();
    }

    // A change of approved order `entry`: the bracket's first routine (with
    // `bracket`), the edit applied through both providers, the second
    // routine (with `finish`), commit. The first refusal is the outcome's
    // text; anything refused rolls back.
    Outcome Change(platform::remote::ServerConnection& c, const Bracket& b, int entry, const Edit& edit, bool bracket = true,
                   bool finish = true)
    {
        Outcome o;
        c.Call(QStringLiteral("BeginTrans"));
        const auto fail = [&](const QString& text) {
            o.result = -1;
            o.errorText = text;
            c.Call(QStringLiteral("RollbackTrans"));
            return o;
        };
        if (bracket) {
            const QString refusal = Exec(c, QStringLiteral("exec %1 %2").arg(QLatin1String(b.begin)).arg(entry));
            if (!refusal.isEmpty())
                return fail(refusal);
        }
        platform::ClientDataSet head, lines;
        OpenOn(head, c, QLatin1String(b.header), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        OpenOn(lines, c, QLatin1String(b.lines), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        edit(head, lines);
        QString applyError;
        for (platform::ClientDataSet* set : {&head, &lines}) {
            set->OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                                        platform::ReconcileAction&) { applyError = e.message; };
            int errors = 0;
            try {
                errors = set->ApplyUpdates(0);
            } catch (const platform::Error& e) {
                return fail(e.Message());
            }
            if (errors != 0)
                return fail(applyError.isEmpty() ? QStringLiteral("apply failed") : applyError);
        }
        if (finish) {
            const QString refusal = Exec(c, QStringLiteral("exec %1 %2").arg(QLatin1String(b.end)).arg(entry));
            if (!refusal.isEmpty())
                return fail(refusal);
        }
        try {
            c.Call(QStringLiteral("CommitTrans"));
        } catch (const platform::Error& e) {
            o.result = -1;
            o.errorText = e.Message();
        }
        return o;
    }
    static void SetLine(platform::ClientDataSet& lines, int docIt, const char* field, const QString& value)
    {
        ASSERT_TRUE(lines.Locate(QStringLiteral("DocIt"), platform::Variant(docIt)));
        lines.Edit();
        lines.FieldByName(QString::fromLatin1(field)).SetAsString(value);
        lines.Post();
    }

    // A logged-in session of user "录入丙" in group 5, which holds the draft
    // right (3) on `objectType` only.
    std::unique_ptr<platform::remote::ServerConnection> DraftSession(int objectType, const char* objectName)
    {
        Run({"INSERT INTO T0010020 (UserGroup, UGDesc, CtrQty, CtrCredit, CtrDocTotal) VALUES (5, '录入组', 0, 0, 0)"});
        Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (5, %1, '%2', 3)")
                          .arg(objectType)
                          .arg(QString::fromUtf8(objectName)));
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-3"), QStringLiteral("录入丙"),
                        platform::Variant(QStringLiteral("pw")), 0, 5);
        auto draft = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*draft, QStringLiteral("录入丙"), QStringLiteral("pw"), QStringLiteral("demo")), 0);
        return draft;
    }
};

} // namespace tallytest
