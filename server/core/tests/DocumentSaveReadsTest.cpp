// The one-call save's reads of the stored rows and its sequence number, on
// both backends: each read answers the packet its own call gives (reads of
// all rows, some rows, with and without a command text, one provider read
// twice), a failing read fails the save with its own text after the reads
// before it, and the sequence number is the largest of its scope + 1 with
// the read rules of the column maximum.

#include "NumberingFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/DocumentSave.h"
#include "platform/sql/Connection.h"
#include "server/core/hooks/DocumentHooks.h"

using namespace servertest;
namespace DocumentSave = platform::remote::DocumentSave;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Obj = 9301;

class SaveReads : public NumberingFixture {
protected:
    void SetUp() override
    {
        NumberingFixture::SetUp();
        if (IsSkipped())
            return;
        GrantDrafts(Obj);
        Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, DateType, FristNum, LastNum, NumFormat, NextNum) "
                                    "VALUES (?, 1, 'X', 1, 0, '[N:000]', 1)"),
                     {Variant(Obj)});
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo, Active, Locked) "
                                    "VALUES (3, 2013, 3, '2013-03-01', '2013-03-31', 'Y', 'N')"));
        Db().Execute(QStringLiteral("CREATE TABLE TSaveHead (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20), "
                                    "PeriodID int, DocIndex int, DocDate datetime, Memo nvarchar(40))"));
        Db().Execute(QStringLiteral("CREATE TABLE TSaveLine (LineID int NOT NULL PRIMARY KEY, DocEntry int NOT NULL, "
                                    "LineNo int NOT NULL, Amount numeric(19,6))"));
        Db().Execute(QStringLiteral("CREATE TABLE TGuardRows (ID int NOT NULL PRIMARY KEY, DocIndex int, PeriodID int)"));
        // Stored before: indexes 2 and 4 in period 3, 9 in period 12.
        Db().Execute(QStringLiteral("INSERT INTO TSaveHead (DocEntry, DocNum, PeriodID, DocIndex, Memo) VALUES "
                                    "(1, 'A', 3, 2, 'a'), (2, 'B', 3, 4, 'b'), (3, 'C', 12, 9, 'c')"));
        Db().Execute(QStringLiteral("INSERT INTO TSaveLine (LineID, DocEntry, LineNo, Amount) VALUES "
                                    "(1, 1, 1, 10.5), (2, 1, 2, 20), (3, 2, 1, 7.25), (4, 3, 1, 1)"));
        Db().Execute(QStringLiteral("INSERT INTO TGuardRows (ID, DocIndex, PeriodID) VALUES (1, 40, 3)"));
        const auto provider = [&](const char* tag, const char* sql, const char* table) {
            f->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                            "VALUES ('QX', ?, 0, ?, 0)"),
                             {Variant(QString::fromLatin1(tag)), Variant(QString::fromLatin1(sql))});
            if (table)
                f->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode) "
                                                "VALUES ('QX', ?, ?, 0)"),
                                 {Variant(QString::fromLatin1(tag)), Variant(QString::fromLatin1(table))});
        };
        provider("TestSaveHead", "SELECT DocEntry, DocNum, PeriodID, DocIndex, DocDate, Memo FROM TSaveHead", "TSaveHead");
        provider("TestSaveLine", "SELECT LineID, DocEntry, LineNo, Amount FROM TSaveLine", "TSaveLine");
        provider("TestSaveGone", "SELECT DocEntry, Memo FROM TSaveGone", nullptr);
        // Read only inside a provider of the type 9302, which the user's group may not write.
        f->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                                        "RightRead) VALUES ('QX', 'TestGuard', 0, 'SELECT ID, DocIndex, PeriodID FROM TGuardRows', 0, '9302', "
                                        "'guarded')"));
        c = f->Connect(ConnectionKind::Local);
        ASSERT_EQ(f->Login(*c, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    }

    static DocumentSave::Request::Read Read(const char* provider, const char* text, int count = -1,
                                            const char* keyParam = nullptr, bool mustFindRow = false)
    {
        DocumentSave::Request::Read r;
        r.provider = QString::fromLatin1(provider);
        r.commandText = QString::fromLatin1(text);
        r.count = count;
        if (keyParam)
            r.keyParam = QString::fromLatin1(keyParam);
        r.mustFindRow = mustFindRow;
        return r;
    }

    // A new header (the id 50 unless given, its number taken, period 3 by its date) with
    // the reads given; the sequence as the arguments name it.
    DocumentSave::Request NewHeader(const QList<DocumentSave::Request::Read>& reads, int docEntry = 50)
    {
        ClientDataSet head;
        head.SetRemoteServer(c.get());
        head.SetProviderName(QStringLiteral("QX_TestSaveHead"));
        head.SetCommandText(QStringLiteral("WHERE 1 = 0"));
        head.Open();
        head.Append();
        head.FieldByName(QStringLiteral("DocEntry")).SetValue(Variant(docEntry));
        head.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(Date(2013, 3, 5)));
        head.FieldByName(QStringLiteral("Memo")).SetValue(Variant(QStringLiteral("新")));
        head.Post();
        DocumentSave::Request request;
        request.objType = Obj;
        request.docEntry = docEntry;
        request.numbering = DocumentSave::Numbering::Next;
        request.numCa = 1;
        request.docDate = Date(2013, 3, 5);
        request.periodCheck = true;
        request.sequenceField = QStringLiteral("DocIndex");
        request.sequenceTable = QStringLiteral("TSaveHead");
        request.deltas.append({head.ProviderName(), platform::EncodeBinaryPacket(head.Delta()), true, false, QString()});
        request.reads = reads;
        return request;
    }

    // The answer, or the failure's text.
    DocumentSave::Answer Save(const DocumentSave::Request& request, QString& failure)
    {
        try {
            return DocumentSave::DecodeAnswer(
                c->Call(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
        } catch (const platform::Error& e) {
            failure = e.Message();
            return {};
        }
    }

    // A read as its own call makes it: the packet's bytes and recsOut, or the failure's text.
    QString Alone(const DocumentSave::Request::Read& read, int docEntry)
    {
        Variant params = read.params;
        if (!read.keyParam.isEmpty()) {
            platform::Params key;
            key.CreateParam(platform::FieldType::Integer, read.keyParam, platform::ParamDirection::Input)
                .SetValue(Variant(docEntry));
            params = key.Pack();
        }
        try {
            int recsOut = 0;
            Variant owner;
            QByteArray packet;
            if (!c->AS_GetRecordsBinary(read.provider, read.count, recsOut, read.options, read.commandText, params,
                                        owner, packet))
                packet = platform::EncodeBinaryPacket(c->AS_GetRecords(read.provider, read.count, recsOut, read.options,
                                                                       read.commandText, params, owner));
            return QStringLiteral("rows %1: ").arg(recsOut) + QString::fromLatin1(packet.toBase64());
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }
    static QString Got(const DocumentSave::Answer::Read& read)
    {
        return QStringLiteral("rows %1: ").arg(read.recsOut) + QString::fromLatin1(read.packet.toBase64());
    }

    int Stored() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM TSaveHead")).ToInt(); }

    std::unique_ptr<ServerConnection> c;
};

TEST_P(SaveReads, EachReadAnswersWhatItsOwnCallGives)
{
    const QList<DocumentSave::Request::Read> reads{
        Read("QX_TestSaveHead", "WHERE DocEntry = @DocEntry", -1, "DocEntry", true),
        Read("QX_TestSaveHead", ""),
        Read("QX_TestSaveLine", ""),
        Read("QX_TestSaveLine", "WHERE Amount > 8 ORDER BY Amount"),
        Read("QX_TestSaveHead", ""),   // the same provider and text again
        Read("QX_TestSaveLine", "", 2),   // some rows: the result stays open
        Read("QX_TestSaveHead", "WHERE DocEntry < 3"),
        Read("QX_TestSaveLine", ""),
    };
    QString failure;
    const DocumentSave::Answer answer = Save(NewHeader(reads), failure);
    ASSERT_EQ(failure.toStdString(), "");
    ASSERT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
    ASSERT_EQ(answer.reads.size(), reads.size());
    EXPECT_EQ(answer.reads[0].recsOut, 1);
    EXPECT_EQ(answer.reads[1].recsOut, 4);
    EXPECT_EQ(answer.reads[5].recsOut, 2);
    for (qsizetype i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Got(answer.reads[i]), Alone(reads[i], answer.docEntry));
    }
}

TEST_P(SaveReads, AReadGoingOnFromAnOpenResultReadsItsRest)
{
    // The client read two of the four lines; the save's first read goes on
    // from there (no reset), a read of the same provider comes after it.
    DocumentSave::Request::Read rest = Read("QX_TestSaveLine", "");
    rest.options = platform::grMetaData;
    const DocumentSave::Request request = NewHeader({rest, Read("QX_TestSaveLine", "WHERE LineNo = 1")});
    const auto readTwo = [&] {
        int recsOut = 0;
        Variant params, owner;
        QByteArray packet;
        ASSERT_TRUE(c->AS_GetRecordsBinary(QStringLiteral("QX_TestSaveLine"), 2, recsOut,
                                           platform::grMetaData | platform::grReset, QString(), params, owner, packet));
        ASSERT_EQ(recsOut, 2);
    };
    readTwo();
    QString failure;
    const DocumentSave::Answer answer = Save(request, failure);
    ASSERT_EQ(failure.toStdString(), "");
    ASSERT_EQ(answer.reads.size(), 2);
    readTwo();
    EXPECT_EQ(answer.reads[0].recsOut, 2);
    EXPECT_EQ(Got(answer.reads[0]), Alone(rest, 0));
    EXPECT_EQ(Got(answer.reads[1]), Alone(Read("QX_TestSaveLine", "WHERE LineNo = 1"), 0));
}

TEST_P(SaveReads, AFailingReadFailsTheSaveWithItsOwnTextAfterTheReadsBeforeIt)
{
    const QString gone = Alone(Read("QX_TestSaveGone", ""), 0);
    ASSERT_FALSE(gone.startsWith(u"rows ")) << gone.toStdString();   // a failure's text, not a packet
    struct Case {
        const char* name;
        QList<DocumentSave::Request::Read> reads;
        bool rowLost;   // else the failure is the failing read's
    };
    const std::vector<Case> cases{
        {"last", {Read("QX_TestSaveHead", ""), Read("QX_TestSaveLine", ""), Read("QX_TestSaveGone", "")}, false},
        {"first", {Read("QX_TestSaveGone", ""), Read("QX_TestSaveHead", "")}, false},
        {"with a text", {Read("QX_TestSaveHead", ""), Read("QX_TestSaveGone", "WHERE DocEntry = 1")}, false},
        {"after a lost row",
         {Read("QX_TestSaveHead", "WHERE DocEntry = @DocEntry AND 1 = 0", -1, "DocEntry", true), Read("QX_TestSaveGone", "")},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QString failure;
        const DocumentSave::Answer answer = Save(NewHeader(k.reads), failure);
        if (k.rowLost) {
            EXPECT_EQ(failure.toStdString(), "");
            EXPECT_EQ(answer.outcome, DocumentSave::Outcome::RowLost);
        } else {
            const QString alone = Alone(k.reads.back().provider == u"QX_TestSaveGone" ? k.reads.back() : k.reads.front(), 0);
            EXPECT_EQ(failure.toStdString(), alone.toStdString());
        }
        EXPECT_EQ(Stored(), 3);   // nothing of the save is kept
    }
    // The session goes on: a save after them stores its header.
    QString failure;
    const DocumentSave::Answer answer = Save(NewHeader({Read("QX_TestSaveHead", "")}), failure);
    EXPECT_EQ(failure.toStdString(), "");
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(answer.docNum, QStringLiteral("001"));
}

// A guarded provider's SQL as the session reads it is kept between reads:
// a level given or taken away by a committed write of the rights (another
// session's) counts from the session's next read, in a save and alone.
TEST_P(SaveReads, AGuardedReadFollowsTheLevelsOfItsSession)
{
    const DocumentSave::Request::Read guard = Read("QX_TestGuard", "");
    const auto saved = [&](int docEntry) {
        QString failure;
        const DocumentSave::Answer answer = Save(NewHeader({guard}, docEntry), failure);
        EXPECT_EQ(failure.toStdString(), "");
        return answer.reads.size() == 1 ? Got(answer.reads[0]) : QString();
    };
    const auto level = [&](bool given) {
        if (given)
            Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 9302, 1)"));
        else
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 9302"));
        f->core->RightsChanged();   // what a session's committed write of the rights publishes
    };
    const QString none = Alone(guard, 0);
    ASSERT_TRUE(none.startsWith(u"rows 0: ")) << none.toStdString();
    EXPECT_EQ(saved(50), none);
    level(true);
    const QString one = Alone(guard, 0);
    EXPECT_TRUE(one.startsWith(u"rows 1: ")) << one.toStdString();
    EXPECT_EQ(saved(51), one);
    level(false);
    EXPECT_EQ(Alone(guard, 0), none);
    EXPECT_EQ(saved(52), none);
}

// With an after-hook the reads may go to the database with the hook's own
// pipeline (PostgreSQL): whatever the hook does, each read answers what its
// own call gives once the save is stored — the hook's writes in its
// pipeline, after it or without one seen; a failing read fails the save
// with its own text while the hook's statements stand; a refusal is the
// hook's.
TEST_P(SaveReads, ReadsAfterTheHookAnswerWhatTheHookLeft)
{
    using platform::sql::Connection;
    using platform::sql::PipelineStatement;
    const auto memo = [](const char* text) {
        return PipelineStatement{QStringLiteral("UPDATE TSaveHead SET Memo = ? WHERE DocEntry = 50"),
                                 {Variant(QString::fromUtf8(text))}, {}};
    };
    const PipelineStatement count{QStringLiteral("SELECT COUNT(*) FROM TSaveHead"), {}, {}};
    struct Case {
        const char* name;
        std::function<void(Connection&, QString&)> hook;
        bool withGone = false;   // a failing read among them
        const char* refusal = nullptr;
        const char* memo = "新";
    };
    int counted = 0;   // what the hook's read gave
    const auto together = [&](Connection& c, QList<PipelineStatement> list) {
        std::vector<platform::sql::Statement> r = c.RunTogether(list);
        for (platform::sql::Statement& st : r) {
            if (st.Next())
                counted = st.Value(0).ToInt();
            else
                st.Execute();
        }
    };
    const std::vector<Case> cases{
        {"a read", [&](Connection& c, QString&) { together(c, {count}); }},
        {"a write in its pipeline", [&](Connection& c, QString&) { together(c, {memo("钩一"), count}); }, false,
         nullptr, "钩一"},
        {"a write after its pipeline",
         [&](Connection& c, QString&) {
             together(c, {count});
             c.Execute(memo("钩二").sql, memo("钩二").params);
         },
         false, nullptr, "钩二"},
        {"a write without a pipeline", [&](Connection& c, QString&) { c.Execute(memo("钩三").sql, memo("钩三").params); },
         false, nullptr, "钩三"},
        {"a failing read", [&](Connection& c, QString&) { together(c, {memo("钩四"), count}); }, true},
        {"a refusal after its pipeline",
         [&](Connection& c, QString& error) {
             together(c, {count});
             error = QStringLiteral("钩子拒绝");
         },
         false, "钩子拒绝"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        counted = 0;
        const DocumentHooks::ScopedHandlers hooks(Obj, {}, [&](Connection& c, const DocumentHooks::DocumentArgs&,
                                                                QString& error) { k.hook(c, error); });
        QList<DocumentSave::Request::Read> reads{
            Read("QX_TestSaveHead", "WHERE DocEntry = @DocEntry", -1, "DocEntry"), Read("QX_TestSaveLine", "")};
        if (k.withGone)
            reads.insert(1, Read("QX_TestSaveGone", ""));
        DocumentSave::Request request = NewHeader(reads);
        request.afterHook = true;
        QString failure;
        const DocumentSave::Answer answer = Save(request, failure);
        if (k.refusal) {
            EXPECT_EQ(failure.toStdString(), "");
            EXPECT_EQ(answer.outcome, DocumentSave::Outcome::HookRefused);
            EXPECT_EQ(answer.message.toStdString(), k.refusal);
            EXPECT_EQ(counted, Stored() + 1) << "the hook's read saw the header";
            EXPECT_EQ(Stored(), 3);
            continue;
        }
        if (k.withGone) {
            EXPECT_EQ(failure.toStdString(), Alone(Read("QX_TestSaveGone", ""), 0).toStdString());
            EXPECT_EQ(counted, 4) << "the hook's statements ran";
            EXPECT_EQ(Stored(), 3);
            continue;
        }
        ASSERT_EQ(failure.toStdString(), "");
        ASSERT_EQ(answer.reads.size(), reads.size());
        for (qsizetype i = 0; i < reads.size(); ++i)
            EXPECT_EQ(Got(answer.reads[i]).toStdString(), Alone(reads[i], 50).toStdString()) << i;
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT Memo FROM TSaveHead WHERE DocEntry = 50")).ToString().toStdString(),
                  k.memo);
        Db().Execute(QStringLiteral("DELETE FROM TSaveHead WHERE DocEntry = 50"));
    }
}

TEST_P(SaveReads, TheSequenceNumberCountsOnFromItsScope)
{
    // Stored: 2 and 4 in period 3, 9 in period 12; a row without an index.
    Db().Execute(QStringLiteral("INSERT INTO TSaveHead (DocEntry, DocNum, PeriodID, DocIndex) VALUES (4, 'D', 3, NULL)"));
    struct Case {
        const char* name;
        bool byPeriod;
        const char* condition;
        int index;
    };
    const std::vector<Case> cases{
        {"the period of the date", true, "", 5},
        {"the whole table", false, "", 10},
        {"a condition", false, "PeriodID = 12 OR DocIndex < 3", 10},
    };
    int moved = 150;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DocumentSave::Request request = NewHeader({Read("QX_TestSaveHead", "WHERE DocEntry = @DocEntry", -1, "DocEntry", true)});
        request.sequenceByPeriod = k.byPeriod;
        request.sequenceCondition = QString::fromLatin1(k.condition);
        QString failure;
        const DocumentSave::Answer answer = Save(request, failure);
        ASSERT_EQ(failure.toStdString(), "");
        EXPECT_EQ(answer.outcome, DocumentSave::Outcome::Saved);
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocIndex FROM TSaveHead WHERE DocEntry = 50")).ToInt(), k.index);
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT PeriodID FROM TSaveHead WHERE DocEntry = 50")).ToInt(), 3);
        // The next case's header: the saved one moves out of the way.
        Db().Execute(QStringLiteral("UPDATE TSaveHead SET DocEntry = ?, DocIndex = NULL WHERE DocEntry = 50"),
                     {Variant(++moved)});
    }
    // A table the session reads only inside its provider: refused with the
    // text the column maximum gives, and nothing stored.
    const Variant alone = c->Call(QStringLiteral("GetFieldMaxValue"), {Variant("TGuardRows"), Variant("DocIndex"), Variant("")});
    const QString refusal = TestServer::LastError(*c);
    ASSERT_FALSE(refusal.isEmpty()) << alone.ToString().toStdString();
    for (const bool byPeriod : {false, true}) {
        DocumentSave::Request request = NewHeader({});
        request.sequenceTable = QStringLiteral("TGuardRows");
        request.sequenceByPeriod = byPeriod;
        QString failure;
        Save(request, failure);
        EXPECT_EQ(failure.toStdString(), refusal.toStdString());
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM TSaveHead WHERE DocEntry = 50")).ToInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveReads, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
