#pragma once
// The fixture of the routines' tests: a fresh account set "demo" on the
// in-process server, on the backend of the test's parameter (PostgreSQL
// cases skip without TALLY_TEST_PG), with logged-in administrator sessions
// and short ways to arrange and read rows.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tallytest {

struct Outcome {
    int result = 0;
    QString errorText;
};

// A line of a stock issue: item, quantity and unit, and the base reference
// of a line taken from a source line (none when baseEntry is 0).
struct BillLine {
    int partID;
    const char* qty;
    const char* unit;
    int baseType = 0;
    int baseEntry = 0;
    int baseIt = 0;
    bool preInvoice = false;
};

// The sessions are the tests' own (Session()): SetUp opens none.
class RoutinesFixture : public AdminSetTest {
protected:
    void SetUp() override { SetUpServer(); }
    void Run(std::initializer_list<const char*> statements)
    {
        for (const char* sql : statements)
            Set().Execute(QString::fromUtf8(sql));
    }
    // Item 1 "A001" counted in pieces, 12 to the box, item 2 "S001" a
    // service not kept in stock; plant 01 keeps item 1 in boxes, its
    // warehouses W1 and W2 in pieces (5 boxes = 60 + 0).
    void AddItemsAndStock()
    {
        Run({"INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')",
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')",
             "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
             "VALUES (1, 1, 'BOX', 'Q', 1, 12, 'PCS', 12)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (1, 'A001', '螺钉', 'PCS', 1)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (2, 'S001', '服务', 'PCS', 0)",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (2, '01', 'W2', '成品库')",
             "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) "
             "VALUES (1, '01', 'BOX', 5, 5, 120, 600)",
             "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) "
             "VALUES (1, '01', 'W1', 'PCS', 60, 10, 600)",
             "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (1, '01', 'W2', 'PCS', 0)"});
    }
    // Appends one row of "field=value|field=value" texts and posts it.
    static void AppendRow(platform::ClientDataSet& set, const char* values)
    {
        set.Append();
        for (const QString& pair : QString::fromUtf8(values).split(u'|')) {
            const qsizetype eq = pair.indexOf(u'=');
            set.FieldByName(pair.left(eq)).SetAsString(pair.mid(eq + 1));
        }
        set.Post();
    }
    // Opens the provider with the command text on the session.
    static void OpenOn(platform::ClientDataSet& set, platform::remote::ServerConnection& c, const QString& provider,
                       const QString& command)
    {
        set.SetRemoteServer(&c);
        set.SetProviderName(provider);
        set.SetCommandText(command);
        set.Open();
    }
    // The names of the comma-separated columns the open set lacks, joined
    // by ",": empty when it has them all.
    static QString Missing(platform::ClientDataSet& set, const QString& columns)
    {
        QStringList missing;
        for (const QString& name : columns.split(u',', Qt::SkipEmptyParts))
            if (!set.FindField(name.trimmed()))
                missing.append(name.trimmed());
        return missing.join(u',');
    }
    // A user "clerk" of group ClerkGroup "销售" (AddClerk), logged in holding
    // only `rightValue` on `objType` (1 full, 3 draft, 2 read only; none
    // when objType <= 0).
    static constexpr int ClerkGroup = 5;
    void AddClerk()
    {
        Set().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '销售')"),
                      {platform::Variant(ClerkGroup)});
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"),
                        platform::Variant(QString()), 0, ClerkGroup);
    }
    std::unique_ptr<platform::remote::ServerConnection> Clerk(int objType, int rightValue)
    {
        Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {platform::Variant(ClerkGroup)});
        if (objType > 0)
            Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                          {platform::Variant(ClerkGroup), platform::Variant(objType), platform::Variant(rightValue)});
        return Session(QStringLiteral("clerk"));
    }
    // Appends one row through the provider and applies it; the failure
    // text, empty when the apply went through.
    static QString Append(platform::remote::ServerConnection& c, const char* provider, const char* row)
    {
        try {
            platform::ClientDataSet set;
            OpenOn(set, c, QString::fromLatin1(provider), QStringLiteral("WHERE 1=-1"));
            AppendRow(set, row);
            return set.ApplyUpdates(0) == 0 ? QString() : QStringLiteral("errors");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    // The server's text of a refused row.
    static QString LastError(platform::remote::ServerConnection& c)
    {
        return c.Call(QStringLiteral("GetLastErrorInfo")).ToString();
    }
    // Opens `provider` on `where`, lets `change` edit it and applies; the
    // failure text, empty when the apply went through.
    template <typename F>
    static QString Change(platform::remote::ServerConnection& c, const QString& provider, const QString& where,
                          const F& change)
    {
        try {
            platform::ClientDataSet set;
            OpenOn(set, c, provider, where);
            change(set);
            return set.ApplyUpdates(0) == 0 ? QString() : LastError(c);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
    // A change for Change: the current row's `field` takes the text `value`.
    static auto SetField(const char* field, const char* value)
    {
        return [field, value](platform::ClientDataSet& set) {
            set.Edit();
            set.FieldByName(QLatin1String(field)).SetAsString(QString::fromUtf8(value));
            set.Post();
        };
    }
    // SELECT <column> FROM <where>, as text.
    QString Stock(const QString& column, const QString& where)
    {
        return Set().Value(QStringLiteral("SELECT %1 FROM %2").arg(column, where)).ToString();
    }
    QString Stock(const char* column, const char* where) { return Stock(QString::fromUtf8(column), QString::fromUtf8(where)); }

    // Saves stock issue `docEntry` of `objectType` (3521, 3522, 3523; or the
    // sales return 8104, order 8101, quotation 8105, purchase order 3301, delivery 8102, opening open delivery 8112,
    // consignment 8106, retail sale 8109, purchase receipt 3302, purchase invoice 3303, credit note 8107, pre-billing
    // 8108) in one
    // transaction as the entry form does: header and lines through the bill
    // providers (lines only when the bill has none yet), then, with
    // `hooks`, the after hook of the document; commits unless the hook
    // refused, else rolls back.
    static Outcome SaveIssue(platform::remote::ServerConnection& c, int objectType, int docEntry, const char* status,
                             const std::vector<BillLine>& lines, bool hooks, int ctrQty, const char* warehouse = "W1")
    {
        const QString provider = objectType == 3522   ? QStringLiteral("QX_INVDocCustOut")
                                 : objectType == 3523 ? QStringLiteral("QX_INVDocSuppOut")
                                 : objectType == 8104 ? QStringLiteral("QX_SALDocReturn")
                                 : objectType == 8101 ? QStringLiteral("QX_SALDocOrder")
                                 : objectType == 8105 ? QStringLiteral("QX_SALDocQuotation")
                                 : objectType == 3301 ? QStringLiteral("QX_PURDocOrder")
                                 : objectType == 8102 || objectType == 8112 ? QStringLiteral("QX_SALDocDelivery")
                                 : objectType == 8106 ? QStringLiteral("QX_SALDocBlanket")
                                 : objectType == 8103 ? QStringLiteral("QX_SALDocInvoice")
                                 : objectType == 8107 ? QStringLiteral("QX_SALDocLoanNote")
                                 : objectType == 8108 ? QStringLiteral("QX_SALDocPreBilling")
                                 : objectType == 8109 ? QStringLiteral("QX_SALDocRetail")
                                 : objectType == 3302 ? QStringLiteral("QX_PURDocReceipt")
                                 : objectType == 3303 ? QStringLiteral("QX_PURDocInvoice")
                                 : objectType == 3511 ? QStringLiteral("QX_INVDocInto")
                                 : objectType == 3512 ? QStringLiteral("QX_INVDocSuppInto")
                                 : objectType == 3513 ? QStringLiteral("QX_INVDocCustInto")
                                 : objectType == 3304 ? QStringLiteral("QX_PURDocReturn")
                                 : objectType == 3307 ? QStringLiteral("QX_PURDocLoanNote")
                                 : objectType == 3312 ? QStringLiteral("QX_PURDocReceipt")
                                 : objectType == 3509 ? QStringLiteral("QX_InitDocInto")
                                                      : QStringLiteral("QX_INVDocOut");
        c.Call(QStringLiteral("BeginTrans"));
        platform::ClientDataSet head;
        head.SetRemoteServer(&c);
        head.SetProviderName(provider);
        head.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        head.Open();
        if (head.IsEmpty()) {
            head.Append();
            head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
            head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(objectType);
            head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("OI%1").arg(docEntry));
            head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
            head.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
            head.FieldByName(QStringLiteral("WHCode")).SetAsString(QLatin1String(warehouse));
        } else {
            head.Edit();
        }
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_EQ(head.ApplyUpdates(0), 0);
        platform::ClientDataSet items;
        items.SetRemoteServer(&c);
        items.SetProviderName(provider + QStringLiteral("It"));
        items.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        items.Open();
        if (items.IsEmpty()) {
            int it = 0;
            for (const BillLine& l : lines) {
                items.Append();
                items.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
                items.FieldByName(QStringLiteral("DocIt")).SetAsInteger(++it);
                items.FieldByName(QStringLiteral("ItNum")).SetAsInteger(it);
                items.FieldByName(QStringLiteral("PartID")).SetAsInteger(l.partID);
                items.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(l.qty));
                items.FieldByName(QStringLiteral("UMCode")).SetAsString(QLatin1String(l.unit));
                items.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
                items.FieldByName(QStringLiteral("WHCode")).SetAsString(QLatin1String(warehouse));
                if (l.baseType)
                    items.FieldByName(QStringLiteral("BaseType")).SetAsInteger(l.baseType);
                if (l.baseEntry) {
                    items.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(l.baseEntry);
                    items.FieldByName(QStringLiteral("BaseIt")).SetAsInteger(l.baseIt);
                }
                // A credit note's line flags the invoice kind of its source
                // (InvoiceRetrunTag), an issue's line its pre-invoice.
                if (l.preInvoice)
                    items.FieldByName(objectType == 8107 || objectType == 3307 ? QStringLiteral("InvoiceRetrunTag") : QStringLiteral("PreInvoice"))
                        .SetAsBoolean(true);
                items.Post();
            }
            EXPECT_EQ(items.ApplyUpdates(0), 0);
        }
        Outcome o;
        if (hooks) {
            platform::VariantArray args{platform::Variant(objectType), platform::Variant(docEntry), platform::Variant(ctrQty),
                                        platform::Variant(QString())};
            o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
            o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        }
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }

    // Runs save(connection, slot) for slots 0 and 1 on two logged-in
    // sessions on threads of their own, started together; their outcomes.
    std::array<Outcome, 2> RunTogether(const std::function<Outcome(platform::remote::ServerConnection&, int slot)>& save)
    {
        std::unique_ptr<platform::remote::ServerConnection> sessions[2] = {Session(), Session()};
        std::array<Outcome, 2> outcomes;
        std::atomic<int> ready{0};
        const auto run = [&](int slot) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            outcomes[slot] = save(*sessions[slot], slot);
        };
        std::unique_ptr<QThread> a(QThread::create(run, 0));
        std::unique_ptr<QThread> b(QThread::create(run, 1));
        a->start();
        b->start();
        a->wait();
        b->wait();
        return outcomes;
    }
    // RunTogether, checking that exactly one of the two passed.
    void ExpectOneOfTwoPasses(const std::function<Outcome(platform::remote::ServerConnection&, int slot)>& save)
    {
        const std::array<Outcome, 2> outcomes = RunTogether(save);
        EXPECT_EQ((outcomes[0].result == 0) + (outcomes[1].result == 0), 1)
            << outcomes[0].errorText.toStdString() << " / " << outcomes[1].errorText.toStdString();
    }
};

// The fixture with the items and stock of AddItemsAndStock.
class StockFixture : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (!IsSkipped())
            AddItemsAndStock();
    }
};

} // namespace tallytest
