// The server's guard of GL voucher saves (2101 document hooks) and the
// posting-run release P0105922, on logged-in sessions of the in-process
// server, on both backends: sequence numbers under concurrent saves, hand
// numbers held by another voucher, crafted sign-off deltas, posted
// vouchers, the cashier list and the approver rules.

#include "server/routines/tests/RoutinesFixture.h"

#include "platform/data/DataPacket.h"
#include "platform/remote/DocumentSave.h"

#include <QSet>

using namespace tallytest;
using platform::ClientDataSet;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

using HeaderEdit = std::function<void(ClientDataSet&)>;

void Put(ClientDataSet& ds, const char* field, const Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

class VoucherGuard : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        adminID = Stock("UserID", "T0010010 WHERE UserName = 'Administrator'");
        // Group 5: draft entry (stored 3) on vouchers.
        Run({"INSERT INTO T0010020 (UserGroup, UGDesc, CtrQty, CtrCredit, CtrDocTotal) VALUES (5, '录入组', 0, 0, 0)",
             "INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (5, 2101, '记账凭证', 3)",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (7, 'E07', '出纳甲')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (8, 'E08', '出纳乙')",
             "INSERT INTO T0211100 (CashierID, Frozen) VALUES (7, 0)",
             "INSERT INTO T0211100 (CashierID, Frozen) VALUES (8, 1)"});
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-2"), QStringLiteral("会计乙"), Variant(QStringLiteral("pw")),
                        0, 0);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-3"), QStringLiteral("录入丙"), Variant(QStringLiteral("pw")),
                        0, 5);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-7"), QStringLiteral("出纳甲"), Variant(QStringLiteral("pw")),
                        7, 0);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-8"), QStringLiteral("出纳乙"), Variant(QStringLiteral("pw")),
                        8, 0);
    }

    std::unique_ptr<ServerConnection> As(const char* user)
    {
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*connection, QString::fromUtf8(user), QStringLiteral("pw"), QStringLiteral("demo")), 0);
        return connection;
    }

    // Finance options (positions from 1 that are "1") and RatifierLimit.
    void SetOptions(std::initializer_list<int> on, bool ratifierLimit)
    {
        QString flags(500, u'0');
        for (int p : on)
            flags[p - 1] = u'1';
        platform::DataPacket packet;
        platform::FieldDesc field;
        field.name = QStringLiteral("BooleanStr");
        field.type = platform::FieldType::WideString;
        field.size = 512;
        packet.fields.append(field);
        platform::PacketRow row;
        row.Append(Variant(flags));
        packet.rows.push_back(row);
        Set().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?, RatifierLimit = ? WHERE DefID = 1"),
                      {Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet))), Variant(ratifierLimit ? 1 : 0)});
    }

    // Saves voucher docEntry as the voucher module does, in one transaction:
    // the before-hook (unless skipped), the header (a new one made in period
    // 1, word 1, number "docNum", index 1, two lines of 100 when missing),
    // edited by `edit`, the lines changed by `lines`, the after-hook; commits
    // unless a hook refused.
    static Outcome Save(ServerConnection& c, int docEntry, const HeaderEdit& edit, const HeaderEdit& lines = {},
                        bool beforeHook = true)
    {
        Outcome o;
        c.Call(QStringLiteral("BeginTrans"));
        const auto hook = [&](const char* name) {
            platform::VariantArray args{Variant(2101), Variant(docEntry), Variant(0), Variant(QString())};
            o.result = c.Call(QLatin1String(name), args, {3}).ToInt();
            o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        };
        if (beforeHook)
            hook("DocBeforeUpdates");
        if (o.result == 0) {
            ClientDataSet head;
            head.SetRemoteServer(&c);
            head.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
            head.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
            head.Open();
            const bool fresh = head.IsEmpty();
            if (fresh) {
                head.Append();
                Put(head, "DocEntry", Variant(docEntry));
                Put(head, "NumCa", Variant(1));
                Put(head, "DocNum", Variant(QStringLiteral("V%1").arg(docEntry)));
                Put(head, "DocIndex", Variant(1));
                Put(head, "PeriodID", Variant(1));
                Put(head, "DocDate", Variant(platform::DateTime::FromDate(QDate(2026, 3, 5))));
                Put(head, "DocStatus", Variant(QStringLiteral("CG")));
                Put(head, "MakerID", Variant(QStringLiteral("U-2")));
                Put(head, "Maker", Variant(QStringLiteral("会计乙")));
            } else {
                head.Edit();
            }
            if (edit)
                edit(head);
            head.Post();
            Apply(c, head, o);
            ClientDataSet items;
            items.SetRemoteServer(&c);
            items.SetProviderName(QStringLiteral("QX_FINDocVoucherIt"));
            items.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
            items.Open();
            if (o.result == 0 && (items.IsEmpty() || lines)) {
                if (items.IsEmpty()) {
                    for (int it = 1; it <= 2; ++it) {
                        items.Append();
                        Put(items, "DocEntry", Variant(docEntry));
                        Put(items, "DocIt", Variant(it));
                        Put(items, "ItNum", Variant(it));
                        Put(items, "ItAcctID", Variant(it));
                        Put(items, it == 1 ? "ItDebit" : "ItCredit", Variant(100));
                        items.Post();
                    }
                }
                if (lines)
                    lines(items);
                Apply(c, items, o);
            }
        }
        if (o.result == 0)
            hook("DocAfterUpdates");
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }

public:
    // A delta the server's bill rules refuse fails the save with -2.
    static void Apply(ServerConnection& c, ClientDataSet& ds, Outcome& o)
    {
        try {
            if (ds.ApplyUpdates(0) == 0)
                return;
            o.errorText = c.Call(QStringLiteral("GetLastErrorInfo")).ToString();
        } catch (const platform::Error& e) {
            o.errorText = e.Message();
        }
        o.result = -2;
    }

    static HeaderEdit Approve(const QString& id, const QString& name)
    {
        return [=](ClientDataSet& h) {
            Put(h, "ApproveTag", Variant(true));
            Put(h, "DocStatus", Variant(QStringLiteral("AC")));
            Put(h, "StatusDesc", Variant(QStringLiteral("正文")));
            Put(h, "Ratifier", Variant(name));
            Put(h, "RatifierID", Variant(id));
            Put(h, "ApproveDate", Variant(platform::DateTime::FromDate(QDate(2026, 3, 6))));
        };
    }
    HeaderEdit ApproveByAdmin() const { return Approve(adminID, QStringLiteral("Administrator")); }

    QString Header(const char* column, int docEntry)
    {
        return Stock(QString::fromLatin1(column), QStringLiteral("T0210100 WHERE DocEntry = %1").arg(docEntry));
    }

    QString adminID;
};

// Two sessions saving a new voucher each with the same client-side index
// at once both pass and end with distinct indexes; a saved voucher whose
// index another voucher holds moves to the largest + 1 (within its period
// with option 21, over all vouchers without it); a plain approval never
// moves an index, even a held one.
TEST_P(VoucherGuard, SequenceNumbersStayUniqueAndApprovalKeepsThem)
{
    std::unique_ptr<ServerConnection> sessions[2] = {As("会计乙"), As("会计乙")};
    Outcome outcomes[2];
    std::atomic<int> ready{0};
    const auto run = [&](int slot) {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        outcomes[slot] = Save(*sessions[slot], 100 + slot, {});
    };
    std::unique_ptr<QThread> a(QThread::create(run, 0));
    std::unique_ptr<QThread> b(QThread::create(run, 1));
    a->start();
    b->start();
    a->wait();
    b->wait();
    ASSERT_EQ(outcomes[0].result, 0) << outcomes[0].errorText.toStdString();
    ASSERT_EQ(outcomes[1].result, 0) << outcomes[1].errorText.toStdString();
    EXPECT_EQ(Stock("COUNT(DISTINCT DocIndex)", "T0210100"), QStringLiteral("2"));
    EXPECT_EQ(Stock("MAX(DocIndex)", "T0210100"), QStringLiteral("2"));

    // Option 21 on: index 1 of period 2 is free in its period and stays.
    SetOptions({21}, false);
    auto c = As("会计乙");
    const HeaderEdit period2 = [](ClientDataSet& h) { Put(h, "PeriodID", Variant(2)); };
    ASSERT_EQ(Save(*c, 110, period2).result, 0);
    EXPECT_EQ(Header("DocIndex", 110), QStringLiteral("1"));
    // Option 21 off: the same save takes the largest of all vouchers + 1.
    SetOptions({}, false);
    ASSERT_EQ(Save(*c, 111, period2).result, 0);
    EXPECT_EQ(Header("DocIndex", 111), QStringLiteral("3"));
    // An index of 0 is taken too.
    ASSERT_EQ(Save(*c, 112, [](ClientDataSet& h) { Put(h, "DocIndex", Variant(0)); }).result, 0);
    EXPECT_EQ(Header("DocIndex", 112), QStringLiteral("4"));

    // A held index written straight in stays through an approval.
    Set().Execute(QStringLiteral("UPDATE T0210100 SET DocIndex = 1 WHERE DocEntry = 112"));
    auto approver = server->Connect(ConnectionKind::Local);
    ASSERT_EQ(server->Login(*approver, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
    const Outcome approved = Save(*approver, 112, ApproveByAdmin());
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Header("DocIndex", 112), QStringLiteral("1"));
    EXPECT_EQ(Header("DocStatus", 112), QStringLiteral("AC"));
}

// A new voucher of word 1 in period 1 saved in one call (SaveDocument), as
// the voucher module sends it: the server takes the id, the number and the
// index, runs both hooks, applies the header and its two lines and reads
// the stored header back. With clash, both lines take DocIt 1, which the
// lines' unique index refuses after the header was written. Answers the
// call's answer, or its failure's text in failure. Without sequence the
// index is left to the after-hook (the header's is 0); with a hand number
// the save takes none (its word text and display number are the hook's).
// As posting sends it, the save runs in a transaction of the caller's that
// took the id before it, numbered NextFree, without the hooks and reads.
static platform::remote::DocumentSave::Answer SaveInOneCall(ServerConnection& c, bool clash, QString& failure,
                                                            bool sequence = true, const QString& handNumber = {},
                                                            bool posting = false)
{
    namespace DocumentSave = platform::remote::DocumentSave;
    const Variant day(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    int entry = 0;
    if (posting) {
        c.Call(QStringLiteral("BeginTrans"));
        entry = c.Call(QStringLiteral("GetEntityID"), {Variant(QStringLiteral("2101")), Variant(1)}).ToInt();
    }
    ClientDataSet head;
    head.SetRemoteServer(&c);
    head.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    head.SetCommandText(QStringLiteral("WHERE -1=1"));
    head.Open();
    head.Append();
    Put(head, "DocEntry", Variant(entry));
    Put(head, "NumCa", Variant(1));
    Put(head, "DocIndex", Variant(0));
    if (!handNumber.isEmpty())
        Put(head, "DocNum", Variant(handNumber));
    Put(head, "PeriodID", Variant(1));
    Put(head, "DocDate", day);
    Put(head, "DocStatus", Variant(QStringLiteral("CG")));
    Put(head, "MakerID", Variant(QStringLiteral("U-2")));
    Put(head, "Maker", Variant(QStringLiteral("会计乙")));
    head.Post();
    ClientDataSet items;
    items.SetRemoteServer(&c);
    items.SetProviderName(QStringLiteral("QX_FINDocVoucherIt"));
    items.SetCommandText(QStringLiteral("WHERE -1=1"));
    items.Open();
    for (int it = 1; it <= 2; ++it) {
        items.Append();
        Put(items, "DocEntry", Variant(entry));
        Put(items, "DocIt", Variant(clash ? 1 : it));
        Put(items, "ItNum", Variant(it));
        Put(items, "ItAcctID", Variant(it));
        Put(items, it == 1 ? "ItDebit" : "ItCredit", Variant(100));
        items.Post();
    }
    DocumentSave::Request request;
    request.objType = 2101;
    request.beforeHook = request.afterHook = true;
    request.takeId = true;
    request.numbering = handNumber.isEmpty() ? DocumentSave::Numbering::Next : DocumentSave::Numbering::None;
    request.numCa = 1;
    request.docDate = day.ToDateTime();
    if (sequence)
        request.sequenceField = QStringLiteral("DocIndex");
    request.sequenceTable = QStringLiteral("T0210100");
    request.deltas.append({head.ProviderName(), platform::EncodeBinaryPacket(head.Delta()), true, false, QString()});
    request.deltas.append({items.ProviderName(), platform::EncodeBinaryPacket(items.Delta()), false, !posting, QString()});
    if (posting) {
        request.beforeHook = request.afterHook = request.takeId = false;
        request.docEntry = entry;
        request.numbering = DocumentSave::Numbering::NextFree;
        request.sequenceByPeriod = true;
    } else {
        DocumentSave::Request::Read read;
        read.provider = head.ProviderName();
        read.commandText = QStringLiteral("WHERE DocEntry = @DocEntry");
        read.keyParam = QStringLiteral("DocEntry");
        read.mustFindRow = true;
        request.reads.append(read);
    }
    try {
        DocumentSave::Answer answer = DocumentSave::DecodeAnswer(
            c.Call(QLatin1String(DocumentSave::MethodName), DocumentSave::EncodeRequest(request)));
        if (posting)
            c.Call(QStringLiteral("CommitTrans"));
        return answer;
    } catch (const platform::Error& e) {
        failure = e.Message();
        if (posting)
            c.Call(QStringLiteral("RollbackTrans"));
        return {};
    }
}

// Sessions saving vouchers in one call at once: every save is whole or
// absent (a save whose lines the database refuses leaves no header, no
// line, no number and no id behind), and the ids, numbers and indexes of
// the saved ones are unique and without gaps; each answer names what was
// stored.
TEST_P(VoucherGuard, SavesInOneCallAtOnceStayWholeAndUnique)
{
    constexpr int Sessions = 4, Saves = 12;
    std::vector<std::unique_ptr<ServerConnection>> sessions;
    for (int s = 0; s < Sessions; ++s)
        sessions.push_back(As("会计乙"));
    struct Saved {
        int docEntry;
        QString docNum;
    };
    std::vector<std::vector<Saved>> saved(Sessions);
    std::vector<QStringList> failures(Sessions);
    const auto counter = [&] {
        const QString n = Stock("NextNum", "T0000031 WHERE ObjType = 2101 AND NumCa = 1");
        // a bucket not counted yet starts at the definition's first number
        return n.isEmpty() ? Stock("COALESCE(FristNum, 0)", "T0000030 WHERE ObjType = 2101 AND NumCa = 1").toInt()
                           : n.toInt();
    };
    const int counted = counter();
    std::atomic<int> ready{0};
    const auto run = [&](int slot) {
        ready.fetch_add(1);
        while (ready.load() < Sessions) {
        }
        for (int i = 0; i < Saves; ++i) {
            QString failure;
            const bool clash = i % 4 == 3;
            const auto answer = SaveInOneCall(*sessions[std::size_t(slot)], clash, failure);
            if (clash) {
                if (failure.isEmpty())
                    failures[std::size_t(slot)] << QStringLiteral("a clashing save passed");
            } else if (!failure.isEmpty() || answer.outcome != platform::remote::DocumentSave::Outcome::Saved ||
                       answer.reads.size() != 1 || answer.reads[0].recsOut != 1) {
                failures[std::size_t(slot)] << failure + answer.message;
            } else {
                saved[std::size_t(slot)].push_back({answer.docEntry, answer.docNum});
            }
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back(QThread::create(run, s));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
    constexpr int Stored = Sessions * Saves * 3 / 4;
    QSet<int> ids;
    QSet<QString> numbers;
    for (int s = 0; s < Sessions; ++s) {
        EXPECT_EQ(failures[std::size_t(s)].join(u'|').toStdString(), "") << "session " << s;
        for (const Saved& v : saved[std::size_t(s)]) {
            ids.insert(v.docEntry);
            numbers.insert(v.docNum);
            EXPECT_EQ(Header("DocNum", v.docEntry), v.docNum);
        }
    }
    EXPECT_EQ(ids.size(), Stored);
    EXPECT_EQ(numbers.size(), Stored);
    EXPECT_EQ(Stock("COUNT(*)", "T0210100"), QString::number(Stored));
    EXPECT_EQ(Stock("COUNT(DISTINCT DocEntry)", "T0210100"), QString::number(Stored));
    EXPECT_EQ(Stock("COUNT(DISTINCT DocNum)", "T0210100"), QString::number(Stored));
    EXPECT_EQ(Stock("COUNT(DISTINCT DocIndex)", "T0210100"), QString::number(Stored));
    EXPECT_EQ(Stock("MAX(DocIndex)", "T0210100"), QString::number(Stored));
    // A refused save (its lines' insert fails after the header's) gives its
    // number back: the counter moved by the stored saves only, and their
    // numbers are distinct (above). The id is taken inside the save's
    // transaction on SQLite (given back too: no gap), before it on
    // PostgreSQL (unique, a refused save's id is left unused).
    EXPECT_EQ(counter() - counted, Stored);
    if (GetParam() == Backend::SQLite) {
        EXPECT_EQ(Stock("MAX(DocEntry) - MIN(DocEntry) + 1", "T0210100"), QString::number(Stored));
    }
    EXPECT_EQ(Stock("COUNT(*)", "T0210120"), QString::number(2 * Stored));
    EXPECT_EQ(Stock("COUNT(*)", "T0210120 WHERE DocEntry NOT IN (SELECT DocEntry FROM T0210100)"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210100 WHERE DocEntry NOT IN (SELECT DocEntry FROM T0210120 WHERE DocIt = 2)"),
              QStringLiteral("0"));
}

// The number a one-call save takes is the template's (texts, date, digits
// padded to the width and never cut), stored with its display number and
// answered; a template changed after the save read it (here by a trigger
// on the lines' insert, PostgreSQL) still gives the changed template's
// number, taken once; a counter at its limit refuses the save with its
// text and leaves nothing taken or stored.
TEST_P(VoucherGuard, OneCallSavesTakeTheTemplatesNumber)
{
    auto c = As("会计乙");
    const auto define = [&](const QString& format, int first, int last = 0) {
        Set().Execute(QStringLiteral("DELETE FROM T0000031 WHERE ObjType = 2101"));
        Set().Execute(QStringLiteral("UPDATE T0000030 SET NumFormat = ?, FristNum = ?, LastNum = ?, DateType = 'Y', "
                                     "PreDate = NULL WHERE ObjType = 2101 AND NumCa = 1"),
                      {Variant(format), Variant(first), Variant(last)});
    };
    struct Case {
        const char* format;
        int first;
        const char* number;
    };
    const Case cases[] = {
        {"[C:PZ][D:YYMM][N:0000]", 7, "PZ26030007"},
        {"[N:00]", 123, "123"},
        {"", 5, "5"},
        {"  [C:X][N:000]  ", 5, "X005"},
        {"[N:0][C:-][N:00]", 5, "5-05"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        define(QString::fromUtf8(k.format), k.first);
        for (int n = 0; n < 2; ++n) {
            QString failure;
            const auto answer = SaveInOneCall(*c, false, failure);
            ASSERT_EQ(failure.toStdString(), "");
            const QString expected = n == 0 ? QString::fromUtf8(k.number)
                                            : QString::fromUtf8(k.number).replace(QString::number(k.first),
                                                                                  QString::number(k.first + 1));
            EXPECT_EQ(answer.docNum, expected);
            EXPECT_EQ(Header("DocNum", answer.docEntry), expected);
            EXPECT_EQ(Header("DocSNum", answer.docEntry), QStringLiteral("记-") + expected);
        }
        EXPECT_EQ(Stock("NextNum", "T0000031 WHERE ObjType = 2101 AND NumCa = 1"), QString::number(k.first + 2));
    }
    const QString stored = Stock("COUNT(*)", "T0210100");
    // At its limit: refused, nothing taken.
    define(QStringLiteral("[N:0]"), 9, 9);
    Set().Execute(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '2026', 10)"));
    QString failure;
    SaveInOneCall(*c, false, failure);
    EXPECT_EQ(failure, QStringLiteral("产生凭证序列号大于定义的最大序列号！"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210100"), stored);
    EXPECT_EQ(Stock("NextNum", "T0000031 WHERE ObjType = 2101 AND NumCa = 1"), QStringLiteral("10"));
    if (GetParam() != Backend::PostgreSQL)
        return;
    define(QStringLiteral("[C:A][N:000]"), 1);
    platform::sql::ConnectionDescriptor d = platform::sql::ConnectionDescriptor::Parse(qEnvironmentVariable("TALLY_TEST_PG"));
    d.database = Set().Row().DBName;
    const auto raw = platform::sql::Connection::Open(d);
    raw->ExecuteScript(QStringLiteral(
        "CREATE FUNCTION tally_test_format() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "UPDATE T0000030 SET NumFormat = '[C:B][N:00]' WHERE ObjType = 2101 AND NumCa = 1; RETURN NULL; END $$; "
        "CREATE TRIGGER tally_test_format AFTER INSERT ON T0210120 FOR EACH STATEMENT EXECUTE FUNCTION "
        "tally_test_format()"));
    failure.clear();
    const auto answer = SaveInOneCall(*c, false, failure);
    raw->ExecuteScript(QStringLiteral("DROP TRIGGER tally_test_format ON T0210120; DROP FUNCTION tally_test_format()"));
    ASSERT_EQ(failure.toStdString(), "");
    EXPECT_EQ(answer.docNum, QStringLiteral("B01"));
    EXPECT_EQ(Header("DocNum", answer.docEntry), QStringLiteral("B01"));
    EXPECT_EQ(Header("DocSNum", answer.docEntry), QStringLiteral("记-B01"));
    EXPECT_EQ(Stock("NextNum", "T0000031 WHERE ObjType = 2101 AND NumCa = 1"), QStringLiteral("2"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210100"), QString::number(stored.toInt() + 1));
}

// Saves as posting sends them pass over a number a hand-numbered voucher of
// the word and period holds, the same when the check goes with the number's
// take (PostgreSQL, the template seen by the session's last take) and when
// the template changed since: the check made with the old one is not used.
TEST_P(VoucherGuard, PostingSavesPassOverHeldNumbers)
{
    auto c = As("会计乙");
    Set().Execute(QStringLiteral("DELETE FROM T0000031 WHERE ObjType = 2101"));
    Set().Execute(QStringLiteral("UPDATE T0000030 SET NumFormat = '[N:0000]', FristNum = 1, LastNum = 0, "
                                 "DateType = 'Y', PreDate = NULL WHERE ObjType = 2101 AND NumCa = 1"));
    int handEntry = 9000;
    const auto hand = [&](const char* number) {
        Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, PeriodID, "
                                     "DocIndex, DocStatus, HandWrtten) VALUES (?, 2101, 1, '记', ?, 1, 0, 'CG', 1)"),
                      {Variant(++handEntry), Variant(QString::fromLatin1(number))});
    };
    const auto save = [&] {
        QString failure;
        const auto answer = SaveInOneCall(*c, false, failure, true, {}, true);
        EXPECT_EQ(failure.toStdString(), "");
        EXPECT_EQ(Header("DocNum", answer.docEntry), answer.docNum);
        return answer.docNum.toStdString();
    };
    EXPECT_EQ(save(), "0001");
    hand("0002");
    EXPECT_EQ(save(), "0003");
    hand("0004");
    hand("0005");
    EXPECT_EQ(save(), "0006");
    Set().Execute(QStringLiteral("UPDATE T0000030 SET NumFormat = '[C:Z][N:00]' WHERE ObjType = 2101 AND NumCa = 1"));
    hand("Z07");
    EXPECT_EQ(save(), "Z08");
    EXPECT_EQ(save(), "Z09");
    EXPECT_EQ(Stock("COUNT(DISTINCT DocNum)", "T0210100"), Stock("COUNT(*)", "T0210100"));
}

// A one-call save's index is the largest of its scope + 1, the scope
// finance option 21 gives when the save runs, also when the option changed
// since the session's last save (which took the index in the other scope
// first); the header read back in the answer shows the stored index, also
// the word text and display number the hook writes for a hand number.
TEST_P(VoucherGuard, OneCallSavesTakeTheIndexInTheOptionsScope)
{
    auto c = As("会计乙");
    const auto readBack = [](const platform::remote::DocumentSave::Answer& answer, const char* field) {
        if (answer.reads.size() != 1)
            return QString();
        const platform::DataPacket read = platform::DecodeBinaryPacket(answer.reads[0].packet);
        const int at = read.FieldIndex(QString::fromLatin1(field));
        return at >= 0 && read.rows.size() == 1 ? read.rows[0].Value(at).ToString() : QString();
    };
    const auto save = [&] {
        QString failure;
        const auto answer = SaveInOneCall(*c, false, failure, false);
        EXPECT_EQ(failure.toStdString(), "");
        return std::pair{answer.docEntry, readBack(answer, "DocIndex")};
    };
    // Another period's voucher with a large index.
    const auto elsewhere = [&](int docEntry, int index) {
        Set().Execute(QStringLiteral("UPDATE T0210100 SET DocIndex = ?, PeriodID = 2 WHERE DocEntry = ?"),
                      {Variant(index), Variant(docEntry)});
    };
    SetOptions({21}, false);
    elsewhere(save().first, 50);
    struct Step {
        bool periodIndex;
        const char* index;
    };
    // on, on (the scope seen), off (seen on: 3 in the period), on (seen off: 101)
    const Step steps[] = {{true, "1"}, {true, "2"}, {false, "51"}, {true, "3"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        SetOptions(step.periodIndex ? std::initializer_list<int>{21} : std::initializer_list<int>{}, false);
        const auto [docEntry, answered] = save();
        EXPECT_EQ(Header("DocIndex", docEntry), QString::fromUtf8(step.index));
        EXPECT_EQ(answered, QString::fromUtf8(step.index));
        if (!step.periodIndex)
            elsewhere(docEntry, 100);   // all vouchers then give 101, period 1 gives 3
    }
    // A hand number on a new connection: the hook writes index and texts.
    auto fresh = As("会计乙");
    QString failure;
    const auto hand = SaveInOneCall(*fresh, false, failure, false, QStringLiteral("H1"));
    ASSERT_EQ(failure.toStdString(), "");
    EXPECT_EQ(Header("DocSNum", hand.docEntry), QStringLiteral("记-H1"));
    EXPECT_EQ(readBack(hand, "DocSNum"), QStringLiteral("记-H1"));
    EXPECT_EQ(readBack(hand, "DocIndex"), QStringLiteral("4"));
}

// A hand number (period, word, number) that another voucher holds is
// refused and nothing is stored; the same number in another period or
// word passes, and so does saving the holder itself again.
TEST_P(VoucherGuard, DuplicateHandNumberIsRefused)
{
    auto c = As("会计乙");
    ASSERT_EQ(Save(*c, 200, {}).result, 0);
    const auto number = [](int period, int word) {
        return [=](ClientDataSet& h) {
            Put(h, "DocNum", Variant(QStringLiteral("V200")));
            Put(h, "PeriodID", Variant(period));
            Put(h, "NumCa", Variant(word));
        };
    };
    const Outcome refused = Save(*c, 201, number(1, 1));
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText, QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210100 WHERE DocEntry = 201"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210120 WHERE DocEntry = 201"), QStringLiteral("0"));
    // The number as the check compares it: without the spaces around it.
    const Outcome padded = Save(*c, 205, [](ClientDataSet& h) { Put(h, "DocNum", Variant(QStringLiteral(" V200 "))); });
    EXPECT_EQ(padded.errorText, QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));
    EXPECT_EQ(Save(*c, 202, number(2, 1)).result, 0);
    EXPECT_EQ(Save(*c, 203, number(1, 2)).result, 0);
    EXPECT_EQ(Save(*c, 200, [](ClientDataSet& h) { Put(h, "JrnlMemo", Variant(QStringLiteral("改摘要"))); }).result, 0);
    // A number changed onto a held one is refused too.
    const Outcome moved = Save(*c, 203, [](ClientDataSet& h) { Put(h, "NumCa", Variant(1)); });
    EXPECT_EQ(moved.errorText, QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));
    // The check goes to the database with the voucher lock: without the
    // lock row a save with a free number is refused with that fault.
    Set().Execute(QStringLiteral("DELETE FROM T0000039 WHERE LockName = 'Voucher'"));
    const Outcome unlocked = Save(*c, 204, {});
    EXPECT_NE(unlocked.result, 0);
    EXPECT_TRUE(unlocked.errorText.contains(QStringLiteral("锁定行 Voucher 不存在"))) << unlocked.errorText.toStdString();
    EXPECT_EQ(Stock("COUNT(*)", "T0210100 WHERE DocEntry = 204"), QStringLiteral("0"));
}

// Every save through the hooks stores the word's text and the display
// number word-number, whatever the client sent, and follows a new number.
TEST_P(VoucherGuard, TheWordAndDisplayNumberFollowTheNumber)
{
    auto c = As("会计乙");
    ASSERT_EQ(Save(*c, 300, [](ClientDataSet& h) { Put(h, "DocSNum", Variant(QStringLiteral("旧号"))); }).result, 0);
    EXPECT_EQ(Header("NumDesc", 300), QStringLiteral("记"));
    EXPECT_EQ(Header("DocSNum", 300), QStringLiteral("记-V300"));
    ASSERT_EQ(Save(*c, 300, [](ClientDataSet& h) { Put(h, "DocNum", Variant(QStringLiteral("0007"))); }).result, 0);
    EXPECT_EQ(Header("DocSNum", 300), QStringLiteral("记-0007"));
}

// Crafted sign-off deltas against the table, each on a fresh draft made
// by U-2 (or on one approved first): who saves, what the header gets, and
// the refusal (empty: passes).
TEST_P(VoucherGuard, SignOffsFollowTheTableForTheSessionUser)
{
    struct Case {
        const char* name;
        const char* user;
        bool approveFirst;
        std::function<HeaderEdit(const VoucherGuard&)> edit;
        const char* refusal;
    };
    const auto check = [](const char* id, const char* name) -> HeaderEdit {
        return [=](ClientDataSet& h) {
            Put(h, "CheckTag", Variant(true));
            Put(h, "Checker", Variant(QString::fromUtf8(name)));
            Put(h, "CheckerID", Variant(QString::fromUtf8(id)));
        };
    };
    const auto sign = [](int cashier) -> HeaderEdit {
        return [=](ClientDataSet& h) { Put(h, "CashierID", Variant(QString::number(cashier))); };
    };
    const std::vector<Case> cases = {
        {"approval by a full-right user", "Administrator", false, [](const VoucherGuard& f) { return f.ApproveByAdmin(); },
         ""},
        {"approval at level 2 (state left as draft)", "录入丙", false,
         [](const VoucherGuard&) {
             return HeaderEdit([](ClientDataSet& h) {
                 Put(h, "ApproveTag", Variant(true));
                 Put(h, "Ratifier", Variant(QStringLiteral("录入丙")));
                 Put(h, "RatifierID", Variant(QStringLiteral("U-3")));
             });
         },
         "不能审核此凭证！"},
        {"approval in another user's name", "Administrator", false,
         [](const VoucherGuard&) { return Approve(QStringLiteral("U-2"), QStringLiteral("会计乙")); },
         "凭证的审核人必须是当前登录的用户。"},
        {"approver's name changed without an approval", "Administrator", true,
         [](const VoucherGuard&) {
             return HeaderEdit([](ClientDataSet& h) { Put(h, "Ratifier", Variant(QStringLiteral("别人"))); });
         },
         "凭证的审核、复核和出纳签字信息只能由相应的签字操作修改。"},
        {"draft turned approved without the approval", "Administrator", false,
         [](const VoucherGuard&) {
             return HeaderEdit([](ClientDataSet& h) { Put(h, "DocStatus", Variant(QStringLiteral("AC"))); });
         },
         "凭证的审核、复核和出纳签字信息只能由相应的签字操作修改。"},
        {"check of an unapproved voucher", "Administrator", false,
         [&](const VoucherGuard& f) { return check(f.adminID.toUtf8().constData(), "Administrator"); }, "不能复核此凭证！"},
        {"check at level 2", "录入丙", true, [&](const VoucherGuard&) { return check("U-3", "录入丙"); }, "不能复核此凭证！"},
        {"check of an approved voucher", "会计乙", true, [&](const VoucherGuard&) { return check("U-2", "会计乙"); }, ""},
        {"check in another user's name", "会计乙", true,
         [&](const VoucherGuard&) { return check("U-3", "录入丙"); }, "凭证的复核人必须是当前登录的用户。"},
        {"approval and check in one save", "Administrator", false,
         [&](const VoucherGuard& f) {
             const HeaderEdit approve = f.ApproveByAdmin();
             const HeaderEdit checked = check(f.adminID.toUtf8().constData(), "Administrator");
             return HeaderEdit([=](ClientDataSet& h) {
                 approve(h);
                 checked(h);
             });
         },
         "凭证的审核、复核和出纳签字信息只能由相应的签字操作修改。"},
        {"signature by the session's unfrozen cashier", "出纳甲", true, [&](const VoucherGuard&) { return sign(7); }, ""},
        {"signature of an unapproved voucher", "出纳甲", false, [&](const VoucherGuard&) { return sign(7); },
         "不能进行此凭证的出纳签字！"},
        {"signature in another cashier's id", "出纳乙", true, [&](const VoucherGuard&) { return sign(7); },
         "执行失败，无效出纳用户不能进行出纳签字！"},
        {"signature by a frozen cashier", "出纳乙", true, [&](const VoucherGuard&) { return sign(8); },
         "执行失败，无效出纳用户不能进行出纳签字！"},
        {"signature by a user who is no cashier", "会计乙", true, [&](const VoucherGuard&) { return sign(7); },
         "执行失败，无效出纳用户不能进行出纳签字！"},
    };
    int entry = 300;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ++entry;
        auto maker = As("会计乙");
        ASSERT_EQ(Save(*maker, entry, {}).result, 0);
        if (k.approveFirst) {
            auto admin = server->Connect(ConnectionKind::Local);
            ASSERT_EQ(server->Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(Save(*admin, entry, ApproveByAdmin()).result, 0);
        }
        std::unique_ptr<ServerConnection> c;
        if (QByteArray(k.user) == "Administrator") {
            c = server->Connect(ConnectionKind::Local);
            ASSERT_EQ(server->Login(*c, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        } else {
            c = As(k.user);
        }
        const QString approvedBefore = Header("ApproveTag", entry);
        const Outcome o = Save(*c, entry, k.edit(*this));
        EXPECT_EQ(o.errorText, QString::fromUtf8(k.refusal));
        EXPECT_EQ(o.result == 0, !*k.refusal);
        if (*k.refusal) {
            EXPECT_EQ(Header("ApproveTag", entry), approvedBefore) << "nothing of a refused save is stored";
        }
    }
}

// With RatifierLimit the maker cannot approve, while a second user can,
// also under ModifyLimit (a sign-off is no change of another's voucher);
// the undo takes the approval, the names and the signature away together.
TEST_P(VoucherGuard, ApproverRulesAndUndo)
{
    SetOptions({}, true);
    Set().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    auto maker = As("会计乙");
    ASSERT_EQ(Save(*maker, 400, {}).result, 0);
    const Outcome own = Save(*maker, 400, Approve(QStringLiteral("U-2"), QStringLiteral("会计乙")));
    EXPECT_EQ(own.errorText, QStringLiteral("审核人与制单人不能为同一人。"));
    // Also when the same save names another maker.
    const Outcome renamed = Save(*maker, 400, [](ClientDataSet& h) {
        Approve(QStringLiteral("U-2"), QStringLiteral("会计乙"))(h);
        Put(h, "MakerID", Variant(QStringLiteral("U-7")));
    });
    EXPECT_EQ(renamed.errorText, QStringLiteral("审核人与制单人不能为同一人。"));
    auto second = As("出纳甲");
    const Outcome approved = Save(*second, 400, Approve(QStringLiteral("U-7"), QStringLiteral("出纳甲")));
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    ASSERT_EQ(Save(*second, 400, [](ClientDataSet& h) { Put(h, "CashierID", Variant(QStringLiteral("7"))); }).result, 0);

    const HeaderEdit undo = [](ClientDataSet& h) {
        Put(h, "ApproveTag", Variant(false));
        Put(h, "DocStatus", Variant(QStringLiteral("CG")));
        for (const char* f : {"Ratifier", "RatifierID", "ApproveDate"})
            Put(h, f, Variant());
    };
    // An undo that leaves the signature is refused; with it cleared it passes.
    EXPECT_EQ(Save(*second, 400, undo).errorText, QStringLiteral("凭证的审核、复核和出纳签字信息只能由相应的签字操作修改。"));
    const Outcome undone = Save(*second, 400, [&](ClientDataSet& h) {
        undo(h);
        Put(h, "CashierID", Variant());
    });
    EXPECT_EQ(undone.result, 0) << undone.errorText.toStdString();
    EXPECT_EQ(Header("CashierID", 400), QString());
    EXPECT_EQ(Header("DocStatus", 400), QStringLiteral("CG"));

    // Option 11: signing needs an unapproved voucher.
    SetOptions({11}, true);
    auto cashier = As("出纳甲");
    EXPECT_EQ(Save(*cashier, 400, [](ClientDataSet& h) { Put(h, "CashierID", Variant(QStringLiteral("7"))); }).result, 0);
}

// A voucher stored as posted keeps its lines, date, period, state and
// sign-offs; its memo may still change. A save whose before-hook did not
// run is refused.
TEST_P(VoucherGuard, PostedVouchersAreFrozenAndTheBeforeHookIsNeeded)
{
    auto c = As("会计乙");
    ASSERT_EQ(Save(*c, 500, {}).result, 0);
    Set().Execute(QStringLiteral("UPDATE T0210100 SET DueTag = 1, ApproveTag = 1, DocStatus = 'AC' WHERE DocEntry = 500"));
    const auto line = [](const char* field, int value) {
        return HeaderEdit([=](ClientDataSet& items) {
            items.First();
            items.Edit();
            Put(items, field, Variant(value));
            items.Post();
        });
    };
    const Outcome lines = Save(*c, 500, {}, line("ItDebit", 120));
    EXPECT_EQ(lines.errorText, QStringLiteral("凭证已经登帐，不能继续处理！"));
    EXPECT_EQ(Stock("ItDebit", "T0210120 WHERE DocEntry = 500 AND DocIt = 1").toDouble(), 100);
    EXPECT_EQ(Save(*c, 500, [](ClientDataSet& h) { Put(h, "PeriodID", Variant(2)); }).errorText,
              QStringLiteral("凭证已经登帐，不能继续处理！"));
    EXPECT_EQ(Save(*c, 500, [](ClientDataSet& h) { Put(h, "DueTag", Variant(false)); }).errorText,
              QStringLiteral("凭证已经登帐，不能继续处理！"));
    EXPECT_EQ(Save(*c, 500, [](ClientDataSet& h) { Put(h, "JrnlMemo", Variant(QStringLiteral("备注"))); }).result, 0);

    const Outcome bypass = Save(*c, 501, {}, {}, false);
    EXPECT_EQ(bypass.errorText, QStringLiteral("凭证保存时没有先经过服务器的保存前检查，不能保存。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210100 WHERE DocEntry = 501"), QStringLiteral("0"));
}

// P0105922 hands the released queue rows of its run back to their source
// documents: the other stock issue's header loses its voucher; a row of
// another run, a row still linked and a type without a header table are
// left alone. A session without voucher right may not run it.
TEST_P(VoucherGuard, ReleasingAPostingRunClearsTheSourcesVoucher)
{
    Run({"INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (10, 3521, 'OI10', 77)",
         "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (11, 3521, 'OI11', 77)",
         "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (12, 3521, 'OI12', 78)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 10, NULL, 5, 0)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 11, NULL, 4, 0)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 12, 78, 5, 1)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (9999, 1, NULL, 5, 0)"});
    auto c = As("会计乙");
    c->Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("EXEC P0105922 5"))});
    EXPECT_EQ(c->Call(QStringLiteral("GetLastErrorInfo")).ToString(), QString());
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 10"), QString());
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 11"), QStringLiteral("77"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 12"), QStringLiteral("78"));

    Run({"DELETE FROM T0010021 WHERE UserGroup = 5"});
    auto none = As("录入丙");
    QString refusal;
    try {
        none->Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("EXEC P0105922 4"))});
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("操作权限限制！"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 11"), QStringLiteral("77"));
}

// P0105922 with the deleted vouchers' ids releases their hand-posted
// queue rows itself under a new run (the largest PostID + 1) and hands them
// back: the engine's own row (AutoPost 1) and another voucher's row stay;
// a list that is not of voucher ids is refused whole.
TEST_P(VoucherGuard, ReleasingDeletedVouchersTakesANewRun)
{
    Run({"INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (10, 3521, 'OI10', 77)",
         "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (11, 3521, 'OI11', 77)",
         "INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) VALUES (12, 3521, 'OI12', 78)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag, AutoPost) VALUES (3521, 10, 77, 3, 1, 0)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag, AutoPost) VALUES (3521, 11, 77, 4, 1, 1)",
         "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag, AutoPost) VALUES (3521, 12, 78, 4, 1, 0)"});
    auto c = As("会计乙");
    QString refusal;
    try {
        c->Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("EXEC P0105922 0, '77; DELETE T0101058'"))});
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_FALSE((refusal + c->Call(QStringLiteral("GetLastErrorInfo")).ToString()).isEmpty());
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE JrnlID IS NOT NULL"), QStringLiteral("3"));

    c->Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("EXEC P0105922 0, '77,79'"))});
    EXPECT_EQ(c->Call(QStringLiteral("GetLastErrorInfo")).ToString(), QString());
    EXPECT_EQ(Stock("JrnlID", "T0101058 WHERE DocEntry = 10"), QString());
    EXPECT_EQ(Stock("PostID", "T0101058 WHERE DocEntry = 10"), QStringLiteral("5"));
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE DocEntry = 10 AND PostTag = 1"), QStringLiteral("0"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 10"), QString());
    EXPECT_EQ(Stock("JrnlID", "T0101058 WHERE DocEntry = 11"), QStringLiteral("77"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 11"), QStringLiteral("77"));
    EXPECT_EQ(Stock("JrnlID", "T0101058 WHERE DocEntry = 12"), QStringLiteral("78"));
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherGuard, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
