#pragma once
// The settlement documents of both sides (sales receipts 2302 and refunds
// 2303, purchase payments 2202 and refunds 2203) and the write-offs of
// both sides (2309 and 2209) saved through their bill providers and the
// document hook as the entry form saves them. One save for all; a side
// names its providers, its number prefix, its partner column and what its
// header and lines carry beyond the common columns.

#include "platform/core/Decimal.h"
#include "server/routines/tests/RoutinesFixture.h"

#include <vector>

namespace tallytest {

// A settlement line: case, settled bill (its document type and id) and
// amounts (texts, empty: null); a write-off line also names the source's
// line and takes a debit or a credit.
struct SettleLine {
    int itCase;
    int baseType = 0;
    int baseEntry = 0;
    const char* itDocTotalFC = "";
    const char* discSumFC = "";
    const char* itTotal = "";
    int baseIt = 0;
    const char* debit = "";
    const char* credit = "";
};

// What one side's documents are and carry.
struct SettleSide {
    int ownType;                // the receipt (2302) or payment (2202); any other type is its refund
    const char* ownProvider;    // its bill provider
    const char* refundProvider; // the refund's
    const char* numberPrefix;   // the DocNum of a new header: prefix and entry
    const char* partnerField;   // the header's partner (always partner 1)
    bool headCarriesType;       // a new header stores its ObjType
    bool linesCarryPartner;     // lines store the partner, RMB at rate 1
    bool linesCarryTransaction; // a sourced line stores its source as TrnsObjType/TrnsEntry too
    bool linesCarrySourceLine;  // a sourced line stores the source's line (BaseIt)
};

inline const SettleSide salesSide{2302, "QX_FINDocSalReceipt", "QX_FINDocSalRefund", "SK", "CustomerID", false, false, true, false};
inline const SettleSide purchaseSide{2202, "QX_FINDocPurPayment", "QX_FINDocPurRefund", "FK", "SupplierID", true, true, true, true};
// The write-offs have no refund: their one provider stands for both.
inline const SettleSide receivableWriteOff{2309, "QX_FINDocReceivableWriteOff", "QX_FINDocReceivableWriteOff", "YC", "CustomerID",
                                           false, false, false, true};
inline const SettleSide payableWriteOff{2209, "QX_FINDocPayableWriteOff", "QX_FINDocPayableWriteOff", "YC", "SupplierID",
                                        false, false, false, true};

class SettleSaveFixture : public RoutinesFixture {
protected:
    // Saves document `entry` of objType in one transaction as the entry
    // form does: header with the status, lines (only when it has none
    // yet), the after hook; commits when the hook accepted and `commit`,
    // else rolls back.
    Outcome SaveOn(const SettleSide& side, platform::remote::ServerConnection& c, int objType, int entry, const char* status,
                   const std::vector<SettleLine>& lines, bool commit)
    {
        const QString provider = QLatin1String(objType == side.ownType ? side.ownProvider : side.refundProvider);
        const QString partner = QLatin1String(side.partnerField);
        c.Call(QStringLiteral("BeginTrans"));
        platform::ClientDataSet head;
        OpenOn(head, c, provider, QStringLiteral("WHERE DocEntry = %1").arg(entry));
        if (head.IsEmpty()) {
            head.Append();
            head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
            if (side.headCarriesType)
                head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(objType);
            head.FieldByName(QStringLiteral("DocNum")).SetAsString(QLatin1String(side.numberPrefix) + QString::number(entry));
            head.FieldByName(partner).SetAsInteger(1);
        } else {
            head.Edit();
        }
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_EQ(head.ApplyUpdates(0), 0);
        platform::ClientDataSet items;
        OpenOn(items, c, provider + QStringLiteral("It"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        if (items.IsEmpty() && !lines.empty()) {
            int it = 0;
            const auto amount = [&](const char* name, const char* text) {
                if (*text)
                    items.FieldByName(QLatin1String(name)).SetAsString(QLatin1String(text));
            };
            for (const SettleLine& l : lines) {
                items.Append();
                items.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
                items.FieldByName(QStringLiteral("DocIt")).SetAsInteger(++it);
                items.FieldByName(QStringLiteral("ItNum")).SetAsInteger(it);
                items.FieldByName(QStringLiteral("ItCase")).SetAsInteger(l.itCase);
                if (side.linesCarryPartner) {
                    items.FieldByName(partner).SetAsInteger(1);
                    items.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
                    items.FieldByName(QStringLiteral("ExchRate")).SetAsInteger(1);
                }
                if (l.baseEntry) {
                    items.FieldByName(QStringLiteral("BaseType")).SetAsInteger(l.baseType);
                    items.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(l.baseEntry);
                    if (side.linesCarryTransaction) {
                        items.FieldByName(QStringLiteral("TrnsObjType")).SetAsInteger(l.baseType);
                        items.FieldByName(QStringLiteral("TrnsEntry")).SetAsInteger(l.baseEntry);
                    }
                    if (side.linesCarrySourceLine)
                        items.FieldByName(QStringLiteral("BaseIt")).SetAsInteger(l.baseIt);
                }
                amount("ItDocTotalFC", l.itDocTotalFC);
                amount("DiscSumFC", l.discSumFC);
                amount("ItTotal", l.itTotal);
                amount("ItTotalFC", l.itTotal);
                amount("ItDebit", l.debit);
                amount("ItCredit", l.credit);
                items.Post();
            }
            EXPECT_EQ(items.ApplyUpdates(0), 0);
        }
        platform::VariantArray args{platform::Variant(objType), platform::Variant(entry), platform::Variant(0),
                                    platform::Variant(QString())};
        Outcome o;
        o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
        o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        c.Call(o.result == 0 && commit ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }

    // A figure as its shortest text, "-" for null.
    static QString Number(const platform::Variant& v)
    {
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
    }

    // An opening settled by a line of 10 through the own type or the
    // refund: the error text (empty: accepted) and the openings after it.
    struct OpeningCase {
        int objType, entry;
        const char* error;
        const char* openings;
    };
    // Each case saved approved as a new document from entry 60 on (a line
    // of case 11 on the opening type baseType): its error and openings;
    // an accepted one is cancelled again, leaving the untouched openings.
    template <class Openings>
    void ExpectOpeningsOnTheirOwnSide(const SettleSide& side, platform::remote::ServerConnection& c, int baseType,
                                      const char* untouched, std::initializer_list<OpeningCase> cases, Openings openings)
    {
        int entry = 60;
        for (const OpeningCase& k : cases) {
            SCOPED_TRACE(testing::Message() << k.objType << " on " << k.entry);
            const Outcome o = SaveOn(side, c, k.objType, entry, "AC", {{11, baseType, k.entry, "10", "", "10"}}, true);
            EXPECT_EQ(o.errorText.toStdString(), k.error);
            EXPECT_EQ(openings(), k.openings);
            if (o.result == 0) {
                ASSERT_EQ(SaveOn(side, c, k.objType, entry, "CA", {}, true).result, 0);
            }
            EXPECT_EQ(openings(), untouched);
            ++entry;
        }
    }
    // Two sessions approving the same line at once (the own type, entries
    // 31 and 32): exactly one passes.
    void ExpectOneOfTwoApprovalsPasses(const SettleSide& side, const SettleLine& line)
    {
        ExpectOneOfTwoPasses([&](platform::remote::ServerConnection& s, int slot) {
            return SaveOn(side, s, side.ownType, 31 + slot, "AC", {line}, true);
        });
    }
    // The first number of a fresh set for each type in March 2026.
    void ExpectFreshNumbers(std::initializer_list<std::pair<int, const char*>> first)
    {
        auto c = Session();
        const platform::Variant march = platform::Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        for (const auto& [type, number] : first)
            EXPECT_EQ(Result(*c, QStringLiteral("GetDocNum"),
                             {platform::Variant(type), platform::Variant(1), platform::Variant(1), march})
                          .ToString(),
                      QString::fromLatin1(number))
                << type;
    }
};

} // namespace tallytest
