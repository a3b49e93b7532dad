#pragma once
// The fixture of the purchase approval tests over the server's providers
// and document hooks (receipts, invoices, returns, credit notes): the
// stock set with supplier 1 "S01"; the stored header, line, stock and
// supplier values; a crafted state change of a stored document; and the
// two checks every approving member repeats — the payment (or refund) at
// once refused again, and an approved document never cancelled, closed or
// restored.

#include "server/routines/tests/RoutinesFixture.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace tallytest {

class PurHooksFixture : public StockFixture {
protected:
    static constexpr int Receipt = 3302;
    static constexpr int Invoice = 3303;
    static constexpr int Return = 3304;
    static constexpr int Credit = 3307;

    void SetUp() override
    {
        StockFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S01', '华北钢材')"});
    }
    static QString HeaderTable(int objectType)
    {
        return objectType == Receipt   ? QStringLiteral("T0330200")
               : objectType == Invoice ? QStringLiteral("T0330300")
               : objectType == Return  ? QStringLiteral("T0330400")
                                       : QStringLiteral("T0330700");
    }
    static QString LineTable(int objectType) { return HeaderTable(objectType).left(6) + QStringLiteral("20"); }
    static QString Provider(int objectType)
    {
        return objectType == Receipt   ? QStringLiteral("QX_PURDocReceipt")
               : objectType == Invoice ? QStringLiteral("QX_PURDocInvoice")
               : objectType == Return  ? QStringLiteral("QX_PURDocReturn")
                                       : QStringLiteral("QX_PURDocLoanNote");
    }
    QString Head(int objectType, int entry, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("%1 WHERE DocEntry = %2").arg(HeaderTable(objectType)).arg(entry));
    }
    double Number(const QString& column, const QString& where) { return Stock(column, where).toDouble(); }
    double OnHand() { return Number(QStringLiteral("InvCurr"), QStringLiteral("T0101013 WHERE InvWHCode = 'W1'")); }
    double Supplier(const char* column)
    {
        return Number(QLatin1String(column), QStringLiteral("T0103010 WHERE SupplierID = 1"));
    }
    // A crafted header write of the stored document, its refusal text.
    static QString Crafted(platform::remote::ServerConnection& c, int objectType, int entry, const char* status)
    {
        platform::ClientDataSet head;
        OpenOn(head, c, Provider(objectType), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        head.Edit();
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        try {
            head.ApplyUpdates(0);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // Each header (SQL assignments) approved as a new document of the type
    // (approve(entry, header), entries from 51 on): refused with the text,
    // left a draft, or with an empty text approved.
    struct PaymentCase {
        const char* header;
        const char* refusal; // empty: passes
    };
    void ExpectPaymentChecked(int objectType, std::initializer_list<PaymentCase> cases,
                              const std::function<Outcome(int entry, const QString& header)>& approve)
    {
        int entry = 50;
        for (const PaymentCase& k : cases) {
            SCOPED_TRACE(k.header);
            const Outcome o = approve(++entry, QLatin1String(k.header));
            EXPECT_EQ(o.errorText, QString::fromUtf8(k.refusal));
            EXPECT_EQ(Head(objectType, entry, "DocStatus"), QLatin1String(*k.refusal ? "CG" : "AC"));
        }
    }
    // Each approved document (type, entry): a crafted cancel or close is
    // refused and leaves it approved; stored cancelled, a crafted restore
    // is refused and leaves it cancelled.
    void ExpectStateChangesRefused(platform::remote::ServerConnection& c, std::initializer_list<std::pair<int, int>> documents)
    {
        for (const auto& [type, entry] : documents) {
            EXPECT_EQ(Crafted(c, type, entry, "CA"), QStringLiteral("此类凭证不可以作废。")) << type;
            EXPECT_EQ(Crafted(c, type, entry, "CL"), QStringLiteral("此类凭证不可以关闭。")) << type;
            EXPECT_EQ(Head(type, entry, "DocStatus"), QStringLiteral("AC")) << type;
            Set().Execute(QStringLiteral("UPDATE %1 SET DocStatus = 'CA' WHERE DocEntry = %2").arg(HeaderTable(type)).arg(entry));
            EXPECT_EQ(Crafted(c, type, entry, "AC"), QStringLiteral("此类凭证不可以恢复。")) << type;
            EXPECT_EQ(Head(type, entry, "DocStatus"), QStringLiteral("CA")) << type;
        }
    }
};

} // namespace tallytest
