// The server's voucher save of a posting (PostVoucher), called with a
// voucher made by hand: what it refuses leaves nothing written, not even
// the id it took; a voucher it takes is stored as the request gives it.

#include "client/docvouchers/tests/PostingFixture.h"
#include "platform/remote/DocumentSave.h"

#include <algorithm>
#include <functional>

namespace postingtest {
namespace {

using platform::sql::Backend;
namespace DocumentSave = platform::remote::DocumentSave;

class PostVoucherCall : public ::testing::TestWithParam<Backend> {
public:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        p = std::make_unique<PostingEnv>(GetParam());
    }

    // A voucher dated 2026-03-05 of two lines (1122 debit, 6001 credit) and
    // the header's totals, with the loaded document's voucher link, sent as
    // the posting engine sends it.
    // withDocument: the loaded document's JrnlID change goes with it (else
    // only the voucher's rows and the link).
    // alter: run on the document's delta before it is sent.
    DocumentSave::Answer Post(const char* debit, const char* credit, const char* total, QDate fallback = {},
                              bool withDocument = true, const std::function<void(platform::DataPacket&)>& alter = {})
    {
        ClientDataSet header, lines;
        for (auto [dataSet, provider] : {std::pair{&header, "QX_FINDocVoucherPost"}, std::pair{&lines, "QX_FINDocVoucherItPost"}}) {
            dataSet->SetRemoteServer(&p->env.shell->GetConnection());
            dataSet->SetProviderName(QLatin1String(provider));
            dataSet->SetCommandText(QStringLiteral("WHERE 1 = 0"));
            dataSet->Open();
        }
        const auto set = [](ClientDataSet& d, const char* field, const Variant& value) {
            d.FieldByName(QLatin1String(field)).SetValue(value);
        };
        header.Append();
        set(header, "ObjType", Variant(2101));
        set(header, "DocDate", Day(3, 5));
        set(header, "NumCa", Variant(1));
        set(header, "PeriodID", Variant(3));   // as the engine's header holds it
        set(header, "NumDesc", Variant(QStringLiteral("记")));
        set(header, "DocStatus", Variant(QStringLiteral("CG")));
        PostingValues::Store(header.FieldByName(QStringLiteral("DocDebit")), Dec(total));
        PostingValues::Store(header.FieldByName(QStringLiteral("DocCredit")), Dec(total));
        header.Post();
        int it = 0;
        for (auto [acct, amount, side] : {std::tuple{1122, debit, "ItDebit"}, std::tuple{6001, credit, "ItCredit"}}) {
            lines.Append();
            set(lines, "DocIt", Variant(++it));
            set(lines, "ItNum", Variant(it));
            set(lines, "ItAcctID", Variant(acct));
            PostingValues::Store(lines.FieldByName(QLatin1String(side)), Dec(amount));
            lines.Post();
        }
        p->doc.Edit();
        p->doc.FieldByName(QStringLiteral("JrnlID")).SetValue(Variant(-1));
        p->doc.Post();
        DocumentSave::Request request;
        request.objType = 2101;
        request.takeId = true;
        request.numbering = DocumentSave::Numbering::NextFree;
        request.numCa = 1;
        request.docDate = platform::DateTime::FromDate(QDate(2026, 3, 5));
        request.sequenceField = QStringLiteral("DocIndex");
        request.sequenceTable = QStringLiteral("T0210100");
        request.sequenceByPeriod = true;
        if (fallback.isValid())
            request.fallbackDate = platform::DateTime::FromDate(fallback);
        request.linkTables = {QStringLiteral("T0101058")};
        request.linkObjType = 8103;
        request.linkDocEntry = p->doc.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        for (auto [dataSet, isHeader, key] : {std::tuple{&header, true, "DocEntry"}, std::tuple{&lines, false, "DocEntry"},
                                              std::tuple{&p->doc, false, "JrnlID"}})
            if (withDocument || dataSet != &p->doc) {
                auto delta = std::make_shared<platform::DataPacket>(dataSet->Delta());
                if (dataSet == &p->doc && alter)
                    alter(*delta);
                request.deltas.append(DocumentSave::Request::Delta(dataSet->ProviderName(), {}, isHeader, true,
                                                               QLatin1String(key), std::move(delta)));
            }
        return DocumentSave::DecodeAnswer(
            p->env.shell->GetConnection().Call(method_, DocumentSave::EncodeRequest(request)));
    }

    // Rights of the user's group: the listed types at the listed values, from
    // a new log-in.
    void Rights(const std::vector<std::pair<int, int>>& rights)
    {
        p->Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(UserGroup)});
        for (const auto& [type, value] : rights)
            p->Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'p', ?)"),
                             {Variant(UserGroup), Variant(type), Variant(value)});
        p->env.server.core->RightsChanged();
        ASSERT_EQ(p->env.Login(User, Password), 0);
    }

    // Each value of the rows a query reads as "type:value" (null apart).
    QList<QStringList> StoredRows(const QString& sql, const QList<Variant>& values)
    {
        QList<QStringList> rows;
        for (const QList<Variant>& row : p->Set().Rows(sql, values)) {
            QStringList texts;
            for (const Variant& v : row)
                texts << (v.IsEmpty() ? QStringLiteral("<null>") : QString::number(int(v.Type())) + u':' + v.ToString());
            rows << texts;
        }
        return rows;
    }

    // The engine posts the document: the refusal's text, empty when posted.
    QString PostDocumentRefusal(ClientDataSet& doc)
    {
        try {
            p->engine->PostDocument(doc, &p->docLines, nullptr);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }

    // The test document's lines as stored, each "DocIt:value:…" of the
    // columns ("-" for null), in DocIt order.
    QStringList StoredLines(const QString& columns)
    {
        QStringList stored;
        for (const QList<Variant>& row :
             p->Set().Rows(QStringLiteral("SELECT DocIt, %1 FROM TPostDocIt WHERE DocEntry = 101 ORDER BY DocIt").arg(columns),
                           {})) {
            QStringList values;
            for (const Variant& v : row)
                values << (v.IsEmpty() ? QStringLiteral("-") : v.ToString());
            stored << values.join(u':');
        }
        return stored;
    }

    std::unique_ptr<PostingEnv> p;
    QString method_ = QStringLiteral("PostVoucher");   // the server method Post calls
};

TEST_P(PostVoucherCall, ARefusalLeavesNothingWritten)
{
    struct Case {
        const char* name;
        std::function<void(PostVoucherCall&)> before;   // after the document is loaded
        const char* debit;
        const char* credit;
        const char* total;
        const char* text;   // the refusal's text, or a part of it
        QDate fallback{};   // the date the voucher takes when its own date's period is closed or missing
    };
    const auto stored = [](const char* sql) {
        return [sql](PostVoucherCall& t) { t.p->Set().Execute(QLatin1String(sql)); };
    };
    const std::vector<Case> cases{
        {"a line one fen short", nullptr, "100", "99.99", "100", "借贷不平衡"},
        {"the header one fen over its lines", nullptr, "100", "100", "100.01", "借贷不平衡"},
        {"closed period", stored("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"), "100", "100", "100", "已经结账"},
        {"locked period", stored("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 3"), "100", "100", "100", "被冻结"},
        {"inactive period", stored("UPDATE T0102000 SET Active = 'N' WHERE PeriodID = 3"), "100", "100", "100", "没有激活"},
        {"no period", stored("DELETE FROM T0102000 WHERE PeriodID = 3"), "100", "100", "100", "期间不存在"},
        // A posting's voucher: the document date's period when it is not
        // closed, else the fallback date's period, each refused as it is.
        {"locked period, with a fallback date", stored("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 3"), "100",
         "100", "100", "单据日期所在会计期间被冻结", QDate(2026, 4, 10)},
        {"inactive period, with a fallback date", stored("UPDATE T0102000 SET Active = 'N' WHERE PeriodID = 3"), "100",
         "100", "100", "单据日期所在会计期间没有激活", QDate(2026, 4, 10)},
        {"closed period, the fallback date's closed",
         stored("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID IN (3, 4)"), "100", "100", "100",
         "当前日期所在会计期间已经结账", QDate(2026, 4, 10)},
        {"closed period, the fallback date's locked",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"));
             t.p->Set().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 4"));
         },
         "100", "100", "100", "当前日期所在会计期间被冻结", QDate(2026, 4, 10)},
        {"no period, the fallback date's inactive",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0102000 WHERE PeriodID = 3"));
             t.p->Set().Execute(QStringLiteral("UPDATE T0102000 SET Active = 'N' WHERE PeriodID = 4"));
         },
         "100", "100", "100", "当前日期所在会计期间没有激活", QDate(2026, 4, 10)},
        {"closed period, the fallback date in none", stored("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"),
         "100", "100", "100", "当前日期所在期间不存在", QDate(2031, 1, 1)},
        {"no right on the voucher", [](PostVoucherCall& t) { t.Rights({{8103, 1}}); }, "100", "100", "100", "权限"},
        {"only reading the document", [](PostVoucherCall& t) { t.Rights({{8103, 2}, {2101, 1}}); }, "100", "100", "100",
         "权限"},
        {"document changed by another user", stored("UPDATE TPostDoc SET JrnlMemo = '改过' WHERE DocEntry = 101"), "100",
         "100", "100", "changed by another user"},
        {"document posted meanwhile", stored("UPDATE TPostDoc SET JrnlID = 5 WHERE DocEntry = 101"), "100", "100", "100",
         "changed by another user"},
        {"no numbering definition", stored("DELETE FROM T0000030 WHERE ObjType = 2101 AND NumCa = 1"), "100", "100",
         "100", "没有对象类型为2101序号为1的定义"},
        {"the counter at its limit", stored("UPDATE T0000030 SET FristNum = 5, LastNum = 4 WHERE ObjType = 2101"), "100",
         "100", "100", "大于定义的最大序列号"},
        {"no voucher lock row", stored("DELETE FROM T0000039 WHERE LockName = 'Voucher'"), "100", "100", "100",
         "锁定行 Voucher 不存在"},
        // The refusals' order: the period, then the right, then the number.
        {"locked period, no numbering definition",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 3"));
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101 AND NumCa = 1"));
         },
         "100", "100", "100", "单据日期所在会计期间被冻结"},
        {"only reading vouchers, no numbering definition",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101 AND NumCa = 1"));
             t.Rights({{8103, 1}});
         },
         "100", "100", "100", "权限"},
        {"no numbering definition, no voucher lock row",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101 AND NumCa = 1"));
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0000039 WHERE LockName = 'Voucher'"));
         },
         "100", "100", "100", "没有对象类型为2101序号为1的定义"},
        {"no voucher lock row, document posted meanwhile",
         [](PostVoucherCall& t) {
             t.p->Set().Execute(QStringLiteral("DELETE FROM T0000039 WHERE LockName = 'Voucher'"));
             t.p->Set().Execute(QStringLiteral("UPDATE TPostDoc SET JrnlID = 5 WHERE DocEntry = 101"));
         },
         "100", "100", "100", "锁定行 Voucher 不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
        p->NewDoc(8103);
        const Variant jrnlBefore = p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101"));
        if (c.before)
            c.before(*this);
        QString text;
        try {
            const DocumentSave::Answer answer = Post(c.debit, c.credit, c.total, c.fallback);
            EXPECT_NE(answer.outcome, DocumentSave::Outcome::Saved);
            text = answer.message;
        } catch (const platform::Error& e) {
            text = e.Message();
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
        EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
        const Variant jrnl = p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101"));
        if (QLatin1String(c.name).contains(QLatin1String("document posted meanwhile")))
            EXPECT_EQ(jrnl.ToInt(), 5);
        else
            EXPECT_EQ(jrnl.IsEmpty(), jrnlBefore.IsEmpty());
        EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).IsEmpty());
    }
    // The ids those saves took went back: the first stored voucher takes
    // the first id and number.
    SetUp();
    p->NewDoc(8103);
    const DocumentSave::Answer answer = Post("100", "100", "100");
    ASSERT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
    EXPECT_EQ(answer.docEntry, 10000);
    EXPECT_EQ(answer.docNum, QStringLiteral("0001"));
}

// A posting whose rule writes a value into each of the document's three
// lines (on PostgreSQL the lines go by their provider's apply, after the
// voucher, its link and the document's header): stored whole, or refused
// with nothing written, the link and the other lines' values included,
// when a line was changed or removed since the document was read, or when
// the document was closed meanwhile and the rule writes a line's content
// (the rows check rules the lines by the header as stored).
TEST_P(PostVoucherCall, DocumentLinesChangedMeanwhileRefuseThePostingWhole)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // run after the document is read; nullptr: nothing
        const char* field;       // the line field the rule writes 501, 502, 503 into
        const char* text;        // the refusal's text, or a part of it; nullptr: stored
    };
    const std::vector<Case> cases{
        {"as read", nullptr, "DebitAcctID", nullptr},
        {"as read, a line's content written", nullptr, "TrnsEntry", nullptr},
        {"a line's column changed", "UPDATE TPostDocIt SET ItCur = 'USD' WHERE DocEntry = 101 AND DocIt = 2",
         "DebitAcctID", "changed by another user"},
        {"the last line removed", "DELETE FROM TPostDocIt WHERE DocEntry = 101 AND DocIt = 3", "DebitAcctID",
         "changed by another user"},
        {"the document closed, a line's content written", "UPDATE TPostDoc SET DocStatus = 'CL' WHERE DocEntry = 101",
         "TrnsEntry", "已关闭或已作废的凭证不能修改"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
        p->lines = {{1122, "30", ""}, {6001, "", "30"}};
        const QString field = QLatin1String(c.field);
        p->beforeMerge = [this, field] {
            int value = 500;
            for (p->docLines.First(); !p->docLines.Eof(); p->docLines.Next()) {
                p->docLines.Edit();
                p->docLines.FieldByName(field).SetValue(Variant(++value));
                p->docLines.Post();
            }
        };
        ClientDataSet& doc = p->NewDoc(8103, Day(3, 5), {0, 0, 0});
        if (c.meanwhile)
            p->Set().Execute(QLatin1String(c.meanwhile));
        const auto written = [&] {
            return p->Stored(QStringLiteral("SELECT COUNT(*) FROM TPostDocIt WHERE DocEntry = 101 AND %1 BETWEEN 501 AND 503")
                                 .arg(field))
                .ToInt();
        };
        if (!c.text) {
            p->engine->PostDocument(doc, &p->docLines, nullptr);
            const int entry = doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
            EXPECT_EQ(entry, 10000);
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = ?"), {Variant(entry)}).ToInt(), 2);
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).ToInt(), entry);
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).ToInt(), entry);
            EXPECT_EQ(written(), 3);
            continue;
        }
        const QString text = PostDocumentRefusal(doc);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
        EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
        EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());
        EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).IsEmpty());
        EXPECT_EQ(written(), 0);
    }
}

// Every delta of a posting is checked as it is to be written and before
// anything of the save is written, on both backends (PostgreSQL applies the
// three changed lines through their provider, after the document's header
// write): a posting that closes the document and writes its lines' content
// is ruled by the document as stored before the save (open) and stored
// whole; a document closed before the posting still refuses it whole.
TEST_P(PostVoucherCall, EveryDeltaIsCheckedAgainstTheRowsStoredBeforeTheSave)
{
    for (const bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore ? "closed before the posting" : "closed by the posting");
        SetUp();
        p->lines = {{1122, "30", ""}, {6001, "", "30"}};
        p->beforeMerge = [this] {
            p->doc.Edit();
            p->doc.FieldByName(QStringLiteral("DocStatus")).SetValue(Variant(QStringLiteral("CL")));
            p->doc.Post();
            int value = 500;
            for (p->docLines.First(); !p->docLines.Eof(); p->docLines.Next()) {
                p->docLines.Edit();
                p->docLines.FieldByName(QStringLiteral("TrnsEntry")).SetValue(Variant(++value));
                p->docLines.Post();
            }
        };
        ClientDataSet& doc = p->NewDoc(8103, Day(3, 5), {0, 0, 0});
        if (closedBefore)
            p->Set().Execute(QStringLiteral("UPDATE TPostDoc SET DocStatus = 'CL' WHERE DocEntry = 101"));
        const QString text = PostDocumentRefusal(doc);
        const int written =
            p->Stored(QStringLiteral("SELECT COUNT(*) FROM TPostDocIt WHERE DocEntry = 101 AND TrnsEntry BETWEEN 501 AND 503"))
                .ToInt();
        const Variant jrnl = p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101"));
        if (closedBefore) {
            EXPECT_TRUE(text.contains(QStringLiteral("已关闭或已作废的凭证不能修改"))) << text.toStdString();
            EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
            EXPECT_TRUE(jrnl.IsEmpty());
            EXPECT_EQ(written, 0);
            continue;
        }
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 1);
        EXPECT_EQ(jrnl.ToInt(), 10000);
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocStatus FROM TPostDoc WHERE DocEntry = 101")).ToString(),
                  QStringLiteral("CL"));
        EXPECT_EQ(written, 3);
    }
}

// The voucher the request gives is stored with the id, number, period,
// index and display number the server gave it, and its lines and the
// document's link take the id.
TEST_P(PostVoucherCall, StoresTheVoucherAsGivenWithTheServersNumbers)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
    p->NewDoc(8103);
    const DocumentSave::Answer answer = Post("100.25", "100.25", "100.25");
    ASSERT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
    const QList<Variant> id{Variant(answer.docEntry)};
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT DocNum + '|' + DocSNum + '|' + CAST(PeriodID AS varchar(4)) + '|' + "
                                       "CAST(DocIndex AS varchar(4)) FROM T0210100 WHERE DocEntry = ?"),
                        id)
                  .ToString(),
              QStringLiteral("0001|记-0001|3|1"));
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = ?"), id).ToInt(), 2);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT SUM(ItDebit) FROM T0210120 WHERE DocEntry = ?"), id).ToDouble(), 100.25);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT SUM(ItCredit) FROM T0210120 WHERE DocEntry = ?"), id).ToDouble(), 100.25);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).ToInt(), answer.docEntry);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM T0101058 WHERE DocEntry = 101")).ToInt(), answer.docEntry);
}

// A voucher whose date lies in a closed period, or in none, takes the
// fallback date and its period; one whose period is open keeps its date.
TEST_P(PostVoucherCall, AClosedOrMissingPeriodTakesTheFallbackDatesPeriod)
{
    const auto posted = [this](const char* before) {
        SetUp();
        if (before)
            p->Set().Execute(QLatin1String(before));
        p->NewDoc(8103);
        const DocumentSave::Answer answer = Post("100", "100", "100", QDate(2026, 4, 10));
        EXPECT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
        const QList<QList<Variant>> rows =
            p->Set().Rows(QStringLiteral("SELECT PeriodID, DocDate FROM T0210100 WHERE DocEntry = ?"),
                          {Variant(answer.docEntry)});
        EXPECT_EQ(rows.size(), 1);
        return rows.isEmpty() ? QString()
                              : QStringLiteral("%1 %2").arg(rows[0][0].ToInt()).arg(rows[0][1].ToDateTime().ToString());
    };
    EXPECT_EQ(posted(nullptr), QStringLiteral("3 2026-03-05"));
    EXPECT_EQ(posted("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"), QStringLiteral("4 2026-04-10"));
    EXPECT_EQ(posted("DELETE FROM T0102000 WHERE PeriodID = 3"), QStringLiteral("4 2026-04-10"));
}

// A period closed after the session's last voucher in it: the save takes the
// fallback date's period and the first number of it. On PostgreSQL the number
// take went ahead for the closed period's days, so the server rolls back and
// starts the save again (the number it took is not kept: "0001").
TEST_P(PostVoucherCall, APeriodClosedSinceTheLastVoucherFallsBackAtOnce)
{
    p->NewDoc(8103);
    ASSERT_EQ(Post("100", "100", "100", QDate(2026, 4, 10)).outcome, DocumentSave::Outcome::Saved);
    p->Set().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 3"));
    p->NewDoc(8103);
    // PostgreSQL took the number ahead for period 3's days: the save starts
    // again by itself, and the number taken for them is given back.
    const DocumentSave::Answer answer = Post("100", "100", "100", QDate(2026, 4, 10));
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 2);
    ASSERT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT CAST(PeriodID AS varchar(4)) + '|' + DocNum FROM T0210100 WHERE DocEntry = ?"),
                        {Variant(answer.docEntry)})
                  .ToString(),
              QStringLiteral("4|0001"));
}

// A session's next voucher of the same days (on PostgreSQL, from its third
// on, its free-number check goes with the id and number take, made with the
// template and the period the one before found): a number stored meanwhile
// is skipped, and a template or a period changed since makes the check run
// again with what the take and the period read found; the index counts on in
// the period.
TEST_P(PostVoucherCall, TheNextVoucherOfTheDaysTakesAFreeNumber)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // after the first two vouchers
        const char* number;      // the third voucher's number
        int period;              // and its period
    };
    const std::vector<Case> cases{
        {"nothing meanwhile", nullptr, "0003", 3},
        {"the next number stored by hand",
         "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, PeriodID, DocNum, DocIndex) VALUES (20000, 2101, 1, 3, '0003', 7)",
         "0004", 3},
        {"the template changed, its number stored by hand",
         "UPDATE T0000030 SET NumFormat = '[C:X][N:0000]' WHERE ObjType = 2101 AND NumCa = 1; "
         "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, PeriodID, DocNum, DocIndex) VALUES (20000, 2101, 1, 3, 'X0003', 7)",
         "X0004", 3},
        {"the period of the days given another id, the number stored in the old one",
         "UPDATE T0102000 SET PeriodID = 33 WHERE PeriodID = 3; "
         "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, PeriodID, DocNum, DocIndex) VALUES (20000, 2101, 1, 3, '0003', 7)",
         "0003", 33},
        // The definition's date type changed meanwhile: the number counts on
        // in the bucket of the new type, compared exactly (a lower-case type
        // is no calendar type: it counts in no bucket).
        {"counting by day, the day's counter moved on",
         "UPDATE T0000030 SET DateType = 'D' WHERE ObjType = 2101 AND NumCa = 1; "
         "DELETE FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '20260305'; "
         "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '20260305', 41)",
         "0041", 3},
        {"a lower-case date type, counting in no bucket",
         "UPDATE T0000030 SET DateType = 'y' WHERE ObjType = 2101 AND NumCa = 1; "
         "DELETE FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr IN ('2026', '00000000'); "
         "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '2026', 71); "
         "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '00000000', 51)",
         "0051", 3},
        // A bucket without a counter starts at the first number and passes
        // over the numbers the vouchers before hold.
        {"counting by year, the year's counter new",
         "UPDATE T0000030 SET DateType = 'Y' WHERE ObjType = 2101 AND NumCa = 1; "
         "DELETE FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '2026'",
         "0003", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int n = 0; n < 2; ++n) {
            p->NewDoc(8103);
            const DocumentSave::Answer before = Post("100", "100", "100");
            ASSERT_EQ(before.outcome, DocumentSave::Outcome::Saved) << before.message.toStdString();
        }
        if (c.meanwhile)
            for (const QString& sql : QString::fromUtf8(c.meanwhile).split(QStringLiteral("; ")))
                p->Set().Execute(sql);
        p->NewDoc(8103);
        const DocumentSave::Answer next = Post("100", "100", "100");
        ASSERT_EQ(next.outcome, DocumentSave::Outcome::Saved) << next.message.toStdString();
        EXPECT_EQ(next.docNum, QLatin1String(c.number));
        const QList<QList<Variant>> rows = p->Set().Rows(
            QStringLiteral("SELECT DocNum, PeriodID, DocIndex FROM T0210100 WHERE DocEntry = ?"), {Variant(next.docEntry)});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].ToString().trimmed(), QLatin1String(c.number));
        EXPECT_EQ(rows[0][1].ToInt(), c.period);
        EXPECT_EQ(rows[0][2].ToInt(),
                  p->Stored(QStringLiteral("SELECT COALESCE(MAX(DocIndex), 0) FROM T0210100 WHERE PeriodID = ? AND DocEntry <> ?"),
                            {Variant(c.period), Variant(next.docEntry)})
                          .ToInt() +
                      1);
    }
}

// The same request saved by the generic one-call save (SaveDocument, the
// resolver's rows) and by PostVoucher stores the same rows: every column of
// the header, the lines and the document, value and type, but the id, the
// number and the index each save took.
TEST_P(PostVoucherCall, StoresTheRowsTheGenericSaveStores)
{
    const auto save = [this](const QString& method) {
        method_ = method;
        p->NewDoc(8103);
        const DocumentSave::Answer answer = Post("1234.56", "1234.56", "1234.56");
        EXPECT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
        return answer.docEntry;
    };
    const int generic = save(QLatin1String(DocumentSave::MethodName));
    const int direct = save(QStringLiteral("PostVoucher"));
    ASSERT_GT(generic, 0);
    ASSERT_EQ(direct, generic + 1);
    // Row by row and column by column the same, but where the values are
    // the numbers the saves took, one the first's and one the second's.
    const auto same = [](const QList<QStringList>& a, const QList<QStringList>& b,
                         const std::vector<std::pair<QString, QString>>& numbers) {
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.isEmpty());
        for (qsizetype r = 0; r < a.size(); ++r) {
            ASSERT_EQ(a[r].size(), b[r].size());
            for (qsizetype c = 0; c < a[r].size(); ++c) {
                if (a[r][c] == b[r][c])
                    continue;
                const auto taken = [&](const std::pair<QString, QString>& n) {
                    return a[r][c].endsWith(u':' + n.first) && b[r][c].endsWith(u':' + n.second);
                };
                EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), taken))
                    << "row " << r << " column " << c << ": " << a[r][c].toStdString() << " / " << b[r][c].toStdString();
            }
        }
    };
    const std::pair<QString, QString> entries{QString::number(generic), QString::number(direct)};
    same(StoredRows(QStringLiteral("SELECT * FROM T0210100 WHERE DocEntry = ?"), {Variant(generic)}),
         StoredRows(QStringLiteral("SELECT * FROM T0210100 WHERE DocEntry = ?"), {Variant(direct)}),
         {entries, {QStringLiteral("0001"), QStringLiteral("0002")}, {QStringLiteral("记-0001"), QStringLiteral("记-0002")},
          {QStringLiteral("1"), QStringLiteral("2")}});
    same(StoredRows(QStringLiteral("SELECT * FROM T0210120 WHERE DocEntry = ? ORDER BY DocIt"), {Variant(generic)}),
         StoredRows(QStringLiteral("SELECT * FROM T0210120 WHERE DocEntry = ? ORDER BY DocIt"), {Variant(direct)}), {entries});
    same(StoredRows(QStringLiteral("SELECT * FROM TPostDoc WHERE DocEntry = 101"), {}),
         StoredRows(QStringLiteral("SELECT * FROM TPostDoc WHERE DocEntry = 102"), {}),
         {entries, {QStringLiteral("101"), QStringLiteral("102")}, {QStringLiteral("D101"), QStringLiteral("D102")},
          {QStringLiteral("pay-101"), QStringLiteral("pay-102")}});
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 102")).ToInt(), direct);
}

// Document lines whose changes differ in shape from line to line and come
// back to an earlier one (the fields a line changes; a compared old value
// null or not): each line stored as its own change gives it, or, when a
// line was changed since the document was read, none.
TEST_P(PostVoucherCall, DocumentLinesOfChangingShapesAreEachWrittenAsChanged)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // run after the lines are read; nullptr: nothing
        QStringList stored;      // DocIt:TrnsEntry:DebitAcctID of the lines after the posting
    };
    const QStringList untouched{"1:901:-", "2:902:-", "3:903:-", "4:904:-", "5:905:77"};
    const std::vector<Case> cases{
        {"as read", nullptr, {"1:601:-", "2:902:502", "3:603:-", "4:604:504", "5:605:77"}},
        {"the fourth line changed", "UPDATE TPostDocIt SET BaseEntry = 701 WHERE DocEntry = 101 AND DocIt = 4", untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p->lines = {{1122, "30", ""}, {6001, "", "30"}};
        // Per line whether the rule writes its TrnsEntry and its DebitAcctID.
        p->beforeMerge = [this] {
            const std::vector<std::pair<bool, bool>> writes{{true, false}, {false, true}, {true, false}, {true, true}, {true, false}};
            int line = 0;
            for (p->docLines.First(); !p->docLines.Eof(); p->docLines.Next(), ++line) {
                p->docLines.Edit();
                if (writes[std::size_t(line)].first)
                    p->docLines.FieldByName(QStringLiteral("TrnsEntry")).SetValue(Variant(601 + line));
                if (writes[std::size_t(line)].second)
                    p->docLines.FieldByName(QStringLiteral("DebitAcctID")).SetValue(Variant(501 + line));
                p->docLines.Post();
            }
        };
        ClientDataSet& doc = p->NewDoc(8103, Day(3, 5), {0, 0, 0, 0, 0});
        // The last line's DebitAcctID is compared by value, the others' as null.
        p->Set().Execute(QStringLiteral("UPDATE TPostDocIt SET DebitAcctID = 77 WHERE DocEntry = 101 AND DocIt = 5"));
        p->docLines.Close();
        p->docLines.Open();
        if (c.meanwhile)
            p->Set().Execute(QLatin1String(c.meanwhile));
        const QString text = PostDocumentRefusal(doc);
        EXPECT_EQ(StoredLines(QStringLiteral("TrnsEntry, DebitAcctID")), c.stored);
        if (c.meanwhile) {
            EXPECT_TRUE(text.contains(QStringLiteral("changed by another user"))) << text.toStdString();
            EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
        } else {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 10000")).ToInt(), 2);
        }
    }
}

// Document lines of a table wider than two words of fields (143 columns):
// each line changes fields in the first, second and third 64 of them, and
// compares old values there by value and as null. Stored as each line
// changes them; a compared old value of the second or third 64 changed
// since the read refuses the posting whole.
TEST_P(PostVoucherCall, WideDocumentLinesAreWrittenAndComparedInEveryWordOfFields)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // run after the lines are read; nullptr: nothing
        QStringList stored;      // DocIt:TrnsEntry:W70:W100:W135 of the lines after the posting
    };
    const QStringList untouched{"1:901:-:-:-", "2:902:-:5:-", "3:903:-:-:-"};
    const std::vector<Case> cases{
        {"as read", nullptr, {"1:601:71:-:-", "2:902:-:5:135", "3:603:73:-:136"}},
        {"a value compared in the second 64 changed",
         "UPDATE TPostDocIt SET W100 = 6 WHERE DocEntry = 101 AND DocIt = 2", {"1:901:-:-:-", "2:902:-:6:-", "3:903:-:-:-"}},
        {"a null compared in the third 64 given a value",
         "UPDATE TPostDocIt SET W130 = 1 WHERE DocEntry = 101 AND DocIt = 3", untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        QString columns;
        for (int i = 1; i <= 135; ++i)
            columns += QStringLiteral(", W%1 int NULL").arg(i);
        p->Set().Execute(QStringLiteral("DROP TABLE TPostDocIt"));
        p->Set().Execute(QStringLiteral("CREATE TABLE TPostDocIt (DocEntry int NOT NULL, DocIt int NOT NULL, ItCur "
                                        "nvarchar(8) NULL, DeciDigit int NULL, TrnsObjType int NULL, TrnsEntry int NULL, "
                                        "BaseEntry int NULL, DebitAcctID int NULL") +
                         columns + u')');
        p->Set().Execute(QStringLiteral("CREATE UNIQUE INDEX PK_TPostDocIt ON TPostDocIt (DocEntry, DocIt)"));
        p->lines = {{1122, "30", ""}, {6001, "", "30"}};
        // Per line the fields the rule writes: TrnsEntry (field 5), W70
        // (field 77), W135 (field 142).
        p->beforeMerge = [this] {
            const std::vector<std::tuple<bool, bool, bool>> writes{{true, true, false}, {false, false, true}, {true, true, true}};
            int line = 0;
            for (p->docLines.First(); !p->docLines.Eof(); p->docLines.Next(), ++line) {
                const auto [entry, w70, w135] = writes[std::size_t(line)];
                p->docLines.Edit();
                if (entry)
                    p->docLines.FieldByName(QStringLiteral("TrnsEntry")).SetValue(Variant(601 + line));
                if (w70)
                    p->docLines.FieldByName(QStringLiteral("W70")).SetValue(Variant(71 + line));
                if (w135)
                    p->docLines.FieldByName(QStringLiteral("W135")).SetValue(Variant(134 + line));
                p->docLines.Post();
            }
        };
        ClientDataSet& doc = p->NewDoc(8103, Day(3, 5), {0, 0, 0});
        // The second line's W100 (field 107) is compared by value, the others' as null.
        p->Set().Execute(QStringLiteral("UPDATE TPostDocIt SET W100 = 5 WHERE DocEntry = 101 AND DocIt = 2"));
        p->docLines.Close();
        p->docLines.Open();
        ASSERT_EQ(p->docLines.FieldCount(), 143);
        if (c.meanwhile)
            p->Set().Execute(QLatin1String(c.meanwhile));
        const QString text = PostDocumentRefusal(doc);
        EXPECT_EQ(StoredLines(QStringLiteral("TrnsEntry, W70, W100, W135")), c.stored);
        if (c.meanwhile) {
            EXPECT_TRUE(text.contains(QStringLiteral("changed by another user"))) << text.toStdString();
            EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
        } else {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 10000")).ToInt(), 2);
        }
    }
}

// Document lines changed in one shape one after another (on PostgreSQL
// written together, a run a statement), the fourth line's compared ItCur
// null (a shape of its own, between two runs), the second line's new value
// null: each line stored as its change gives it, or, when a line of either
// run was changed since the document was read, nothing of the posting.
TEST_P(PostVoucherCall, RunsOfLinesChangedAlikeAreStoredOrRefusedWhole)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // run after the lines are read; nullptr: nothing
        QStringList stored;      // DocIt:TrnsEntry of the lines after the posting
    };
    const QStringList untouched{"1:901", "2:902", "3:903", "4:904", "5:905", "6:906"};
    const std::vector<Case> cases{
        {"as read", nullptr, {"1:601", "2:-", "3:603", "4:604", "5:605", "6:606"}},
        {"a line of the first run changed", "UPDATE TPostDocIt SET BaseEntry = 701 WHERE DocEntry = 101 AND DocIt = 2",
         untouched},
        {"the last line of the second run changed",
         "UPDATE TPostDocIt SET TrnsObjType = 1 WHERE DocEntry = 101 AND DocIt = 6", untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p->lines = {{1122, "30", ""}, {6001, "", "30"}};
        p->beforeMerge = [this] {
            int line = 0;
            for (p->docLines.First(); !p->docLines.Eof(); p->docLines.Next(), ++line) {
                p->docLines.Edit();
                p->docLines.FieldByName(QStringLiteral("TrnsEntry"))
                    .SetValue(line == 1 ? Variant::Null() : Variant(601 + line));
                p->docLines.Post();
            }
        };
        ClientDataSet& doc = p->NewDoc(8103, Day(3, 5), {0, 0, 0, 0, 0, 0});
        p->Set().Execute(QStringLiteral("UPDATE TPostDocIt SET ItCur = NULL WHERE DocEntry = 101 AND DocIt = 4"));
        p->docLines.Close();
        p->docLines.Open();
        if (c.meanwhile)
            p->Set().Execute(QLatin1String(c.meanwhile));
        const QString text = PostDocumentRefusal(doc);
        EXPECT_EQ(StoredLines(QStringLiteral("TrnsEntry")), c.stored);
        if (c.meanwhile) {
            EXPECT_TRUE(text.contains(QStringLiteral("changed by another user"))) << text.toStdString();
            EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
            EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
            EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());
        } else {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = 10000")).ToInt(), 2);
            EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).ToInt(), 10000);
        }
    }
}

// The values a posting binds straight from the deltas' rows: the
// document's header, whose change compares every old value (a text with
// quotes and a backslash, a rate at its column's scale, a date with its
// time, a null payment id), and the voucher's new lines (a text with quotes,
// an amount at its scale). Stored as given; a compared value changed
// meanwhile, even by one quote, one unit of the scale or one second, or a
// null made a value, refuses the posting whole.
TEST_P(PostVoucherCall, ValuesBoundFromTheRowsAreStoredAndComparedAsGiven)
{
    const QString memo = QStringLiteral("它's \"引号\" \\ ' OR '1'='1");
    const QString explanation = QStringLiteral("摘要 'a'; DROP TABLE T0210120; --");
    const platform::DateTime when = platform::DateTime::FromParts(QDate(2026, 3, 5), QTime(13, 45, 30));
    struct Case {
        const char* name;
        const char* meanwhile;   // SQL run after the document is read, its one value bound; nullptr: nothing
        Variant value;
    };
    const std::vector<Case> cases{
        {"as read", nullptr, Variant()},
        {"the memo one quote short", "UPDATE TPostDoc SET JrnlMemo = ? WHERE DocEntry = 101",
         Variant(QString(memo).remove(1, 1))},
        {"the rate one unit of its scale off", "UPDATE TPostDoc SET DocRate = ? WHERE DocEntry = 101",
         Variant(6.12345679)},
        {"the date one second later", "UPDATE TPostDoc SET DocDate = ? WHERE DocEntry = 101",
         Variant(platform::DateTime::FromParts(QDate(2026, 3, 5), QTime(13, 45, 31)))},
        {"the null payment given", "UPDATE TPostDoc SET PayID = ? WHERE DocEntry = 101", Variant(QStringLiteral("pay"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
        p->lines = {{1122, "1234.56", "", 0, 0, explanation}, {6001, "", "1234.56"}};
        p->NewDoc(8103, Variant(when));
        p->Set().Execute(QStringLiteral("UPDATE TPostDoc SET JrnlMemo = ?, DocRate = ?, PayID = NULL WHERE DocEntry = 101"),
                         {Variant(memo), Variant(6.12345678)});
        p->doc.Close();
        p->doc.Open();
        if (c.meanwhile)
            p->Set().Execute(QLatin1String(c.meanwhile), {c.value});
        const QString text = PostDocumentRefusal(p->doc);
        if (c.meanwhile) {
            EXPECT_TRUE(text.contains(QStringLiteral("changed by another user"))) << text.toStdString();
            EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 0);
            EXPECT_EQ(p->Count(QStringLiteral("T0210120")), 0);
            EXPECT_TRUE(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).IsEmpty());
            continue;
        }
        ASSERT_TRUE(text.isEmpty()) << text.toStdString();
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlID FROM TPostDoc WHERE DocEntry = 101")).ToInt(), 10000);
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT JrnlMemo FROM TPostDoc WHERE DocEntry = 101")).ToString(), memo);
        const QList<QList<Variant>> lines = p->Set().Rows(
            QStringLiteral("SELECT ItExplanation, ItDebit, ItCredit FROM T0210120 WHERE DocEntry = 10000 ORDER BY DocIt"), {});
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0][0].ToString(), explanation);
        EXPECT_EQ(Decimal::FromVariant(lines[0][1]), Dec("1234.56"));
        EXPECT_TRUE(lines[0][2].IsEmpty());
        EXPECT_EQ(Decimal::FromVariant(lines[1][2]), Dec("1234.56"));
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(*) FROM T0210120")).ToInt(), 2);
    }
}

// A changed row with two values its columns convert (numbers sent for
// text columns), beside values bound where they lie: each stored as its
// column converts it, the row found by its compared old values.
TEST_P(PostVoucherCall, ChangedValuesTheColumnsConvertAreStoredConverted)
{
    p->NewDoc(8103);
    const DocumentSave::Answer answer = Post("10", "10", "10", {}, true, [](platform::DataPacket& delta) {
        const int memoAt = delta.FieldIndex(QStringLiteral("JrnlMemo"));
        const int payAt = delta.FieldIndex(QStringLiteral("PayID"));
        ASSERT_GE(memoAt, 0);
        ASSERT_GE(payAt, 0);
        for (platform::PacketRow& row : delta.rows)
            if (row.state == platform::rsModified) {
                row.Set(memoAt, Variant(42));
                row.Set(payAt, Variant(7));
            }
    });
    ASSERT_EQ(answer.outcome, DocumentSave::Outcome::Saved) << answer.message.toStdString();
    const QList<QList<Variant>> stored =
        p->Set().Rows(QStringLiteral("SELECT JrnlMemo, PayID, JrnlID FROM TPostDoc WHERE DocEntry = 101"), {});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].ToString(), QStringLiteral("42"));
    EXPECT_EQ(stored[0][1].ToString(), QStringLiteral("7"));
    EXPECT_EQ(stored[0][2].ToInt(), answer.docEntry);
}

// The voucher link's rights check of a session that posted before, after
// the rights changed while the session stands: the document's type made
// read-only refuses the next link (the request here carries no change of
// the document itself, so the link's check is the one that can refuse),
// and the type given back lets the one after pass.
TEST_P(PostVoucherCall, TheLinksCheckFollowsTheRightsOfTheSession)
{
    p->Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 101)"));
    p->NewDoc(8103);
    Rights({{8103, 1}, {2101, 1}});
    const auto post = [&] {
        try {
            const DocumentSave::Answer answer = Post("100", "100", "100", {}, false);
            return answer.outcome == DocumentSave::Outcome::Saved ? QString() : answer.message;
        } catch (const platform::Error& e) {
            return e.Message();
        }
    };
    EXPECT_EQ(post().toStdString(), "");
    EXPECT_EQ(post().toStdString(), "");
    const auto set = [&](int value) {
        p->Set().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = ? WHERE UserGroup = ? AND ObjType = 8103"),
                         {Variant(value), Variant(UserGroup)});
    };
    set(2);
    const QString refused = post();
    EXPECT_TRUE(refused.contains(QStringLiteral("T0101058"))) << refused.toStdString();
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 2);
    set(1);
    EXPECT_EQ(post().toStdString(), "");
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, PostVoucherCall, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
} // namespace postingtest
