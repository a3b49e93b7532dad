// The bill rows check of a one-call save whose header delta inserts the
// bill its lines delta adds to, on both backends: the lines are ruled by the
// header as stored, whether the check reads it or answers from the header
// the save's own apply just wrote. A save of both in one call refuses or
// passes the lines exactly as the header's apply followed by the lines'
// apply on their own calls, also where a blank-padded column stores the
// state or the maker otherwise than the delta gives it.

#include "NumberingFixture.h"

#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/DocumentSave.h"
#include "server/core/rights/RightMap.h"

using namespace servertest;
namespace DocumentSave = platform::remote::DocumentSave;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Obj = 9303;

class SaveBillRows : public NumberingFixture {
protected:
    void SetUp() override
    {
        NumberingFixture::SetUp();
        if (IsSkipped())
            return;
        for (auto [tag, sql, table, keys, role] :
             {std::tuple{"TestBillH", "SELECT * FROM TBillH", "TBillH", "DocEntry", "header"},
              std::tuple{"TestBillL", "SELECT * FROM TBillL", "TBillL", "DocEntry,DocIt", "lines:TBillH"}}) {
            f->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                            "RightTypes, RightRead, BillRole) VALUES ('QX', ?, 0, ?, 0, ?, 'guarded', ?)"),
                             {Variant(QLatin1String(tag)), Variant(QLatin1String(sql)), Variant(QString::number(Obj)),
                              Variant(QLatin1String(role))});
            f->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                            "VALUES ('QX', ?, ?, 0, ?)"),
                             {Variant(QLatin1String(tag)), Variant(QLatin1String(table)), Variant(QLatin1String(keys))});
        }
    }

    // The bill's tables, the state and maker columns of the type given.
    void MakeTables(const char* statusType, const char* makerType)
    {
        Db().Execute(QStringLiteral("DROP TABLE IF EXISTS TBillH"));
        Db().Execute(QStringLiteral("DROP TABLE IF EXISTS TBillL"));
        Db().Execute(QStringLiteral("CREATE TABLE TBillH (DocEntry int NOT NULL PRIMARY KEY, DocStatus %1 NULL, "
                                    "MakerID %2 NULL, Memo nvarchar(30) NULL)")
                         .arg(QLatin1String(statusType), QLatin1String(makerType)));
        Db().Execute(QStringLiteral("CREATE TABLE TBillL (DocEntry int NOT NULL, DocIt int NOT NULL, Qty int NULL)"));
    }

    void Empty()
    {
        Db().Execute(QStringLiteral("DELETE FROM TBillH"));
        Db().Execute(QStringLiteral("DELETE FROM TBillL"));
    }

    // The new header's delta (entry 1) and the delta of its two lines.
    QByteArray HeaderDelta(const QString& status, const QString& maker)
    {
        ClientDataSet head;
        head.SetRemoteServer(c.get());
        head.SetProviderName(QStringLiteral("QX_TestBillH"));
        head.SetCommandText(QStringLiteral("WHERE 1 = 0"));
        head.Open();
        head.Append();
        head.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(1));
        head.FieldByName(QStringLiteral("DocStatus")).SetValue(Variant(status));
        head.FieldByName(QStringLiteral("MakerID")).SetValue(Variant(maker));
        head.FieldByName(QStringLiteral("Memo")).SetValue(Variant(QStringLiteral("新")));
        head.Post();
        return platform::EncodeBinaryPacket(head.Delta());
    }
    QByteArray LinesDelta()
    {
        ClientDataSet lines;
        lines.SetRemoteServer(c.get());
        lines.SetProviderName(QStringLiteral("QX_TestBillL"));
        lines.SetCommandText(QStringLiteral("WHERE 1 = 0"));
        lines.Open();
        for (int it = 1; it <= 2; ++it) {
            lines.Append();
            lines.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(1));
            lines.FieldByName(QStringLiteral("DocIt")).SetValue(Variant(it));
            lines.FieldByName(QStringLiteral("Qty")).SetValue(Variant(it * 5));
            lines.Post();
        }
        return platform::EncodeBinaryPacket(lines.Delta());
    }

    // The delta of the stored header 1 with its memo changed, and its
    // state or maker where given.
    QByteArray ModifiedHeaderDelta(const char* status, const char* maker)
    {
        ClientDataSet head;
        head.SetRemoteServer(c.get());
        head.SetProviderName(QStringLiteral("QX_TestBillH"));
        head.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
        head.Open();
        head.Edit();
        head.FieldByName(QStringLiteral("Memo")).SetValue(Variant(QStringLiteral("改")));
        if (status)
            head.FieldByName(QStringLiteral("DocStatus")).SetValue(Variant(QLatin1String(status)));
        if (maker)
            head.FieldByName(QStringLiteral("MakerID")).SetValue(Variant(QLatin1String(maker)));
        head.Post();
        return platform::EncodeBinaryPacket(head.Delta());
    }

    // A delta applied on its own call: "" or the failure's text.
    QString Apply(const char* provider, const QByteArray& delta)
    {
        try {
            int errors = 0;
            Variant owner;
            const platform::DataPacket result =
                c->AS_ApplyUpdates(QLatin1String(provider), platform::DecodeBinaryPacket(delta), 0, errors, owner);
            return errors == 0 ? QString() : QStringLiteral("%1 rows failed").arg(errors);
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }

    // Header and lines in one call: "" or the failure's text.
    QString SaveBoth(const QByteArray& header, const QByteArray& lines)
    {
        DocumentSave::Request request;
        request.objType = Obj;
        request.docEntry = 1;
        request.deltas.append({QStringLiteral("QX_TestBillH"), header, true, false, QString()});
        if (!lines.isEmpty())   // empty: the header alone
            request.deltas.append({QStringLiteral("QX_TestBillL"), lines, false, false, QString()});
        try {
            const DocumentSave::Answer answer = DocumentSave::DecodeAnswer(
                c->Call(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
            return answer.outcome == DocumentSave::Outcome::Saved ? QString() : answer.message;
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }

    std::unique_ptr<ServerConnection> c;
};

TEST_P(SaveBillRows, LinesOfAHeaderTheSaveInsertsAreRuledByTheHeaderAsStored)
{
    const QString closed = QStringLiteral("已关闭或已作废的凭证不能修改。");
    const QString otherMaker = QStringLiteral("系统禁止修改/删除他人填制凭证。");
    const struct Columns {
        const char* what;
        const char* status;
        const char* maker;
        bool padded;   // the state and maker may read back blank-padded
    } columnKinds[] = {
        {"texts of variable length", "nvarchar(2)", "nvarchar(20)", false},
        {"blank-padded texts", "nchar(4)", "nchar(10)", true},
    };
    const struct Case {
        const char* what;
        const char* status;
        const char* maker;   // the user is U01
        bool limit;         // the user's ModifyLimit
        QString refusal;    // of the lines, with columns of variable length
    } cases[] = {
        {"own draft", "CG", "U01", true, QString()},
        {"another's draft under the limit", "CG", "U99", true, otherMaker},
        {"another's draft without the limit", "CG", "U99", false, QString()},
        // Stored with its blank where the column keeps it: another maker.
        {"own draft, the maker given with a trailing blank", "CG", "U01 ", true, otherMaker},
        {"closed", "CL", "U01", false, closed},
        {"approved, full level", "AC", "U01", false, QString()},
    };
    // The user 张三 is U01, of group 0; the full level on the type.
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)"), {Variant(Obj)});
    for (const Columns& kind : columnKinds) {
        SCOPED_TRACE(kind.what);
        MakeTables(kind.status, kind.maker);
        for (const Case& t : cases) {
            SCOPED_TRACE(t.what);
            Db().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = ? WHERE UserID = 'U01'"),
                         {Variant(t.limit ? 1 : 0)});
            c = f->Connect(ConnectionKind::Local);
            ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
            const QByteArray header = HeaderDelta(QLatin1String(t.status), QLatin1String(t.maker));
            const QByteArray lines = LinesDelta();
            // The lines on their own call read the header as stored.
            Empty();
            ASSERT_EQ(Apply("QX_TestBillH", header).toStdString(), "");
            const QString alone = Apply("QX_TestBillL", lines);
            Empty();
            const QString together = SaveBoth(header, lines);
            EXPECT_EQ(together.toStdString(), alone.toStdString());
            if (!kind.padded) {
                EXPECT_EQ(together.toStdString(), t.refusal.toStdString());
            }
            // A refused save leaves nothing; a passed one both parts.
            const int headers = Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillH")).ToInt();
            const int stored = Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToInt();
            EXPECT_EQ(headers, together.isEmpty() ? 1 : 0);
            EXPECT_EQ(stored, together.isEmpty() ? 2 : 0);
        }
    }
}

// A save whose header delta modifies a stored header: its lines are ruled
// by the header as the header's apply left it, as when the lines are
// applied on a call of their own after it (a header refused refuses the
// save with its own text): as read before the save when
// the header's delta leaves its state and maker, as written when it
// changes either.
TEST_P(SaveBillRows, LinesOfAHeaderTheSaveModifiesAreRuledByTheHeaderAsItsApplyLeftIt)
{
    const QString closed = QStringLiteral("已关闭或已作废的凭证不能修改。");
    const QString otherMaker = QStringLiteral("系统禁止修改/删除他人填制凭证。");
    const struct Case {
        const char* what;
        const char* storedMaker;   // the user is U01, under the limit
        const char* status;        // the header delta's, null: unchanged
        const char* maker;
        QString refusal;
    } cases[] = {
        {"memo of an own draft", "U01", nullptr, nullptr, QString()},
        {"memo of another's draft (the header refused)", "U99", nullptr, nullptr, otherMaker},
        {"an own draft closed", "U01", "CL", nullptr, closed},
        {"an own draft handed to another maker", "U01", nullptr, "U99", otherMaker},
        {"the same state and maker given again", "U01", "CG", "U01", QString()},
    };
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)"), {Variant(Obj)});
    Db().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1 WHERE UserID = 'U01'"));
    MakeTables("nvarchar(2)", "nvarchar(20)");
    c = f->Connect(ConnectionKind::Local);
    ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    const QByteArray lines = LinesDelta();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const auto stored = [&] {
            Empty();
            Db().Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID, Memo) VALUES (1, 'CG', ?, '旧')"),
                         {Variant(QLatin1String(t.storedMaker))});
        };
        stored();
        const QByteArray header = ModifiedHeaderDelta(t.status, t.maker);
        QString alone = Apply("QX_TestBillH", header);
        if (alone.isEmpty())
            alone = Apply("QX_TestBillL", lines);
        EXPECT_EQ(alone.toStdString(), t.refusal.toStdString());
        stored();
        const QString together = SaveBoth(header, lines);
        EXPECT_EQ(together.toStdString(), alone.toStdString());
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToInt(), together.isEmpty() ? 2 : 0);
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT Memo FROM TBillH")).ToString(),
                  together.isEmpty() ? QStringLiteral("改") : QStringLiteral("旧"));
    }
}

// Rows the database refuses: the save fails whole with the text the failing
// row has when its delta is applied alone (not one of a transaction already
// aborted), and the session saves again at once.
TEST_P(SaveBillRows, ARowTheDatabaseRefusesFailsTheSaveWithItsOwnText)
{
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)"), {Variant(Obj)});
    MakeTables("nvarchar(2)", "nvarchar(20)");
    Db().Execute(QStringLiteral("CREATE UNIQUE INDEX IX_TBillL ON TBillL (DocEntry, DocIt)"));
    c = f->Connect(ConnectionKind::Local);
    ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    const QByteArray header = HeaderDelta(QStringLiteral("CG"), QStringLiteral("U01"));
    const QByteArray lines = LinesDelta();
    // The first failing row's text of a delta applied on its own call.
    const auto alone = [&](const char* provider, const QByteArray& delta) {
        int errors = 0;
        Variant owner;
        const platform::DataPacket result =
            c->AS_ApplyUpdates(QLatin1String(provider), platform::DecodeBinaryPacket(delta), -1, errors, owner);
        return errors == 0 ? QString() : platform::ApplyFailureText(result, errors, {});
    };
    const struct Case {
        const char* what;
        const char* existing;   // stored before the save
        bool headerFails;
        bool headerOnly;   // a save of the header alone (its write is the save's last)
    } cases[] = {
        {"the header's key is taken", "INSERT INTO TBillH (DocEntry) VALUES (1)", true, false},
        {"the second line's key is taken", "INSERT INTO TBillL (DocEntry, DocIt, Qty) VALUES (1, 2, 7)", false, false},
        {"the key of a header saved alone is taken", "INSERT INTO TBillH (DocEntry) VALUES (1)", true, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Empty();
        Db().Execute(QLatin1String(t.existing));
        QString expected;
        if (t.headerFails) {
            expected = alone("QX_TestBillH", header);
        } else {
            ASSERT_EQ(alone("QX_TestBillH", header).toStdString(), "");
            expected = alone("QX_TestBillL", lines);
        }
        ASSERT_FALSE(expected.isEmpty());
        Empty();
        Db().Execute(QLatin1String(t.existing));
        EXPECT_EQ(SaveBoth(header, t.headerOnly ? QByteArray() : lines).toStdString(), expected.toStdString());
        // Nothing of the save stays: only the row stored before.
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillH")).ToInt() +
                      Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToInt(),
                  1);
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillL WHERE Qty = 10")).ToInt(), 0);
    }
    // The same session saves the bill once the row in the way is gone.
    Empty();
    EXPECT_EQ(SaveBoth(header, lines).toStdString(), "");
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM TBillL")).ToInt(), 2);
}

// A session keeps what its rights answer a provider's deltas while they
// stay; a change of them, committed by any session, rules its next apply:
// the type taken away refuses with the refusal's text, the level lowered
// to drafts refuses an approved bill's change, the full level given back
// passes it again.
TEST_P(SaveBillRows, ARightsChangeRulesTheSessionsNextApply)
{
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)"), {Variant(Obj)});
    MakeTables("nvarchar(2)", "nvarchar(20)");
    c = f->Connect(ConnectionKind::Local);
    ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    // The memo of the stored header 1 in the given state changed.
    const auto memo = [&](const char* status) {
        Empty();
        Db().Execute(QStringLiteral("INSERT INTO TBillH (DocEntry, DocStatus, MakerID, Memo) VALUES (1, ?, 'U01', '旧')"),
                     {Variant(QLatin1String(status))});
        return Apply("QX_TestBillH", ModifiedHeaderDelta(nullptr, nullptr)).toStdString();
    };
    const auto rightsNow = [&](const char* sql) {
        Db().Execute(QLatin1String(sql), {Variant(Obj)});
        f->core->RightsChanged();   // what a session's committed write of the rights publishes
    };
    const std::string refused = RightMap::RefusalText().toStdString();
    EXPECT_EQ(memo("AC"), "");
    EXPECT_EQ(memo("AC"), "") << "the kept answer";
    rightsNow("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = ?");
    EXPECT_EQ(memo("AC"), refused);
    EXPECT_EQ(memo("CG"), "");
    rightsNow("DELETE FROM T0010021 WHERE ObjType = ?");
    EXPECT_EQ(memo("CG"), refused);
    EXPECT_EQ(memo("CG"), refused);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT Memo FROM TBillH")).ToString(), QStringLiteral("旧"));
    rightsNow("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 1)");
    EXPECT_EQ(memo("AC"), "");
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT Memo FROM TBillH")).ToString(), QStringLiteral("改"));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, SaveBillRows, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);
