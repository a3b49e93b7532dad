#include "server/routines/StockIssue.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/IssueWriteBack.h"
#include "server/routines/ProductionPlan.h"
#include "server/routines/PurBalances.h"
#include "server/routines/RepeatedStatement.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/StockIssueValue.h"
#include "server/routines/StockPeriodEnd.h"
#include "server/routines/StockTransferCount.h"
#include "server/routines/UnitConversion.h"

#include <cstring>
#include <optional>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockIssue {

namespace {

const QString SavepointName = QStringLiteral("tally_stock_out");

// The tables of a stock issue's bills.
// `in`: the bill books its lines into stock; otherwise it takes them out.
// `immStocks`: stock moves only with the header's ImmStocks on (a sales
// return, a sales delivery); a source line over-taken refuses only under
// quantity control (ctrQty), where the issues always refuse.
struct Kind {
    int objectType;
    const char* header;
    const char* lines;
    bool in;
    bool immStocks = false;
    // What the approving save's mark also sets on the header, with the
    // server's authority (the client writes no content of an approved
    // document): the open delivery amount OpenDlvBalance (DocTotal of a
    // delivery, NetTotal of a consignment delivery), the invoice's balance
    // fixed at approval; null: nothing.
    const char* approvalSet = nullptr;
    // A trade document: the approving save starts its lines, a line not yet
    // started (ItStatus empty or "0", 草稿) reads "N" (未执行) from then on.
    bool startsLines = false;
    // The header has PreInvoice: a pre-invoice moves no stock.
    bool preInvoice = false;
    // A purchase document (receipt, invoice): a line over what is open in
    // its source is refused whatever the quantity control (within the
    // order line's over-receipt limit, IssueWriteBack), its lines go into
    // stock at their own local amount (`amount`, an expression on "L."),
    // which moves the rows' average price, and only those lines meeting
    // `stockLines` (on "L."; null: every line) move stock.
    const char* amount = nullptr;
    const char* stockLines = nullptr;
    // The supplier's stored balances the approval raises (PurBalances).
    PurBalances::Kind balances = PurBalances::Kind::None;
    // False: the document moves no stock (a pre-billing document; the
    // opening open delivery, whose goods left before the account set
    // started, whatever its ImmStocks); its approval ends after the mark and
    // the write-back of its sources.
    bool movesStock = true;
    // The header table holds two object types (the delivery and the opening
    // open delivery): the mark also requires the header's own ObjType, so
    // a hook run for the other type marks nothing.
    bool typed = false;
    // A line over what is open in its source is refused whatever the
    // quantity control (the purchase return and credit note, which take
    // out of stock at the rows' average price).
    bool refusesOver = false;
    // The lines' OpenWH (still to leave the warehouse) is the whole Qty
    // from the approving mark on, 0 for the lines the approval takes out
    // of stock; the header's WHOpening follows the lines.
    bool openWH = false;
    // The kind's own movement (a value bill, StockIssueValue): run after
    // the mark in place of the source write-back and the line movement.
    bool (*ownMovement)(GatewayQuery& query, UnitConversion::BillUnits& units, int docEntry, bool ctrQty,
                        QString& errorText) = nullptr;

    // The kind writes its own sources back (in place of IssueWriteBack);
    // false with errorText set refuses the approval before stock moves. A
    // kind without sources names NoSources.
    bool (*ownWriteBack)(GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText) = nullptr;

    // The lines move by a routine of their own, run after the approving
    // mark in place of the engine's write-back and movement (the stock
    // transfer's two sides, the stock count's differences and count dates:
    // StockTransferCount).
    bool (*moveLines)(platform::sql::Connection& connection, GatewayQuery& query, int objectType, int docEntry,
                      bool ctrQty, QString& errorText) = nullptr;

    // What the approving mark also sets on every line of the document
    // (SQL assignments; null: nothing), with the server's authority.
    const char* approvalLineSet = nullptr;

    // The stored states the approving mark finds (SQL list; null: 'AC'):
    // the opening stock's change books the changed lines of a closed
    // document too (StockOpeningChange).
    const char* markStatuses = nullptr;
};

// The sales invoice's balance fixed by its approving save: the received
// amount booked (AcctGathering), the receivable balance DocBalance :=
// DocTotal - DocGathering - DocCounteract in both currencies (amounts
// stored at their currency's decimals, so the difference is exact), no
// credit-note, advance or open delivery amount, FixDate the value date.
const char* const InvoiceApproval =
    "AcctGathering = COALESCE(DocGathering, 0), AcctGatheringFC = COALESCE(DocGatheringFC, 0), "
    "DocBalance = COALESCE(DocTotal, 0) - COALESCE(DocGathering, 0) - COALESCE(DocCounteract, 0), "
    "DocBalanceFC = COALESCE(DocTotalFC, 0) - COALESCE(DocGatheringFC, 0) - COALESCE(DocCounteractFC, 0), "
    "DocLoanNote = 0, DocLoanNoteFC = 0, DocAdvance = 0, DocAdvanceFC = 0, OpenDlvBalance = 0, FixDate = DueDate";

// The sales credit note's balance fixed by its approving save: the refund
// paid out booked (AcctGathering := DocGathering), the credit not yet
// settled DocBalance := DocTotal - DocGathering in both currencies, no
// invoice offset nor open delivery amount, FixDate the value date.
const char* const CreditApproval =
    "DocGathering = COALESCE(DocGathering, 0), DocGatheringFC = COALESCE(DocGatheringFC, 0), "
    "AcctGathering = COALESCE(DocGathering, 0), AcctGatheringFC = COALESCE(DocGatheringFC, 0), "
    "DocBalance = COALESCE(DocTotal, 0) - COALESCE(DocGathering, 0), "
    "DocBalanceFC = COALESCE(DocTotalFC, 0) - COALESCE(DocGatheringFC, 0), "
    "DocInvoice = 0, DocInvoiceFC = 0, OpenDlvBalance = 0, FixDate = DueDate";

// The purchase invoice's approval values (the client sets the same before
// it saves; the server's are what is stored): the amount paid at once
// booked (AcctPayment := DocPayment), the payable balance DocBalance :=
// DocTotal - DocPayment in both currencies, the credit-note, advance and
// open delivery amounts 0, FixDate := DueDate.
const char* const PurInvoiceApproval =
    "DocPayment = COALESCE(DocPayment, 0), DocPaymentFC = COALESCE(DocPaymentFC, 0), "
    "AcctPayment = COALESCE(DocPayment, 0), AcctPaymentFC = COALESCE(DocPaymentFC, 0), "
    "DocBalance = COALESCE(DocTotal, 0) - COALESCE(DocPayment, 0), "
    "DocBalanceFC = COALESCE(DocTotalFC, 0) - COALESCE(DocPaymentFC, 0), "
    "DocLoanNote = 0, DocLoanNoteFC = 0, DocAdvance = 0, DocAdvanceFC = 0, OpenDlvBalance = 0, FixDate = DueDate, "
    "UpdOpening = 'N', WHOpening = 'N'";

// The purchase return's approval: its provisional value OpenDlvBalance
// := NetTotal, nothing credited or issued yet.
const char* const PurReturnApproval =
    "OpenDlvBalance = COALESCE(NetTotal, 0), UpdOpening = 'N', WHOpening = 'N'";

// The purchase credit note's approval (the client sets the same before it
// saves; the server's are what is stored): the refund at once booked
// (AcctPayment := DocPayment), the open credit DocBalance := DocTotal -
// DocPayment in both currencies, no invoice offset, the open value
// OpenDlvBalance := NetTotalFC, FixDate := DueDate.
const char* const PurCreditApproval =
    "DocPayment = COALESCE(DocPayment, 0), DocPaymentFC = COALESCE(DocPaymentFC, 0), "
    "AcctPayment = COALESCE(DocPayment, 0), AcctPaymentFC = COALESCE(DocPaymentFC, 0), "
    "DocBalance = COALESCE(DocTotal, 0) - COALESCE(DocPayment, 0), "
    "DocBalanceFC = COALESCE(DocTotalFC, 0) - COALESCE(DocPaymentFC, 0), "
    "DocInvoice = 0, DocInvoiceFC = 0, OpenDlvBalance = COALESCE(NetTotalFC, 0), FixDate = DueDate, "
    "UpdOpening = 'N', WHOpening = 'N'";

// The pre-billing document's approval: both progress flags "N", its whole
// total the open balance, nothing paid.
const char* const PreBillingApproval =
    "UpdInvntry = 'N', UpdOpening = 'N', DocBalance = COALESCE(DocTotal, 0), DocBalanceFC = COALESCE(DocTotalFC, 0), "
    "DocGathering = 0, DocGatheringFC = 0";

// A receipt line's local amount: its price at the line rate (a rate of 0
// counts 1) times its quantity; an invoice line's is its ItTotal.
const char* const ReceiptAmount = "COALESCE(L.Price, 0) * COALESCE(NULLIF(L.ExchRate, 0), 1) * L.Qty";

// A stock receipt line's local amount: its ItTotal, 0 on a zero-cost
// receipt (the header's FreeTag).
const char* const ReceiptLineAmount = "CASE WHEN H.FreeTag = 1 THEN 0 ELSE COALESCE(L.ItTotal, 0) END";

// --- productionintake, productionissue
// A finished-goods receipt line's value: its item's planned cost with
// StandCost, 0 with FreeTag, else its amount.
const char* const ProductionIntakeAmount =
    "CASE WHEN H.StandCost = 1 THEN COALESCE(P.PlanCost, 0) * L.Qty WHEN H.FreeTag = 1 THEN 0 "
    "ELSE COALESCE(L.ItTotal, 0) END";
// A return from production goes back at the warehouse row's average price,
// 0 with FreeTag.
const char* const ProductionReturnAmount =
    "CASE WHEN H.FreeTag = 1 THEN 0 ELSE L.Qty * COALESCE((SELECT MAX(S.InvAvgPrice) FROM T0101013 S "
    "WHERE S.InvPartID = L.PartID AND S.InvFTCode = COALESCE(NULLIF(L.FTCode, ''), H.FTCode) "
    "AND S.InvWHCode = COALESCE(NULLIF(L.WHCode, ''), H.WHCode)), 0) END";
bool NoSources(GatewayQuery&, int, bool, QString&)
{
    return true;
}
bool ProductionIntakeWriteBack(GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText)
{
    return ProductionPlan::ReceiptWriteBack(query, docEntry, ctrQty, errorText);
}
// --- end of productionintake, productionissue

const Kind Kinds[] = {
    {OtherIssue, "T0352100", "T0352120", false},
    {ToCustomer, "T0352200", "T0352220", false},
    {ToSupplier, "T0352300", "T0352320", false},
    {SalesReturn, "T0810400", "T0810420", true, true, nullptr, true},
    {SalesDelivery, "T0810200", "T0810220", false, true, "OpenDlvBalance = DocTotal", true, false, nullptr, nullptr,
     PurBalances::Kind::None, true, true},
    // The opening open delivery: its open amount is NetTotal; its lines
    // start; no stock moves and no credit check runs.
    {SalesOpeningDelivery, "T0810200", "T0810220", false, false, "OpenDlvBalance = NetTotal", true, false, nullptr, nullptr,
     PurBalances::Kind::None, false, true},
    {SalesConsignment, "T0810600", "T0810620", false, true, "OpenDlvBalance = NetTotal", true},
    {SalesInvoice, "T0810300", "T0810320", false, true, InvoiceApproval, true, true},
    // The credit note books the credited goods back in with ImmStocks, not
    // when it withdraws an invoice issued again (PreInvoice).
    {SalesCredit, "T0810700", "T0810720", true, true, CreditApproval, true, true},
    // The retail sale issues on every approval (no ImmStocks); its mark
    // copies the delivery text into the invoice text and fixes FixDate,
    // with the server's authority (under ModifyLimit another maker's
    // approval writes no content).
    {SalesRetail, "T0810900", "T0810920", false, false, "PayTo = ShipTo, FixDate = DueDate", true},
    // The pre-billing document moves no stock: its approving mark fixes
    // the balance and its lines raise their order lines' PreBillQty.
    {SalesPreBilling, "T0810800", "T0810820", false, false, PreBillingApproval, true, false, nullptr, nullptr,
     PurBalances::Kind::None, false},
    // The purchase receipt books in with ImmStocks; its value not yet
    // invoiced is OpenDlvBalance. The invoice books in with ImmStocks but
    // not as a pre-invoice, and only its lines not taken from a receipt or
    // a stock receipt (those are in stock already) nor shipped straight to
    // a customer. Both start their lines as the other trade documents do
    // (an approved line no longer reads 草稿).
    {PurReceipt, "T0330200", "T0330220", true, true, "OpenDlvBalance = DocTotal, UpdOpening = 'N', WHOpening = 'N'", true,
     false, ReceiptAmount, nullptr, PurBalances::Kind::Receipt, true, true},
    {PurInvoice, "T0330300", "T0330320", true, true, PurInvoiceApproval, true, true, "COALESCE(L.ItTotal, 0)",
     "COALESCE(L.BaseType, 0) NOT IN (3302, 3312, 3512) AND L.ToCustomer = 0", PurBalances::Kind::Invoice},
    // --- Stock receipts: the other receipt (no sources), the receipts from
    // a supplier and from a customer (their sources written back first,
    // an over-take always refused). Every approval books the lines in at
    // their own amount (0 on a zero-cost receipt), which moves the rows'
    // average price to value / quantity. The partner receipts start their
    // lines (草稿 -> 未执行) as the trade documents do: their lines are the
    // open sources of invoices and returns and show their state.
    {OtherReceipt, "T0351100", "T0351120", true, false, nullptr, false, false, ReceiptLineAmount},
    {FromSupplier, "T0351200", "T0351220", true, false, nullptr, true, false, ReceiptLineAmount},
    {FromCustomer, "T0351300", "T0351320", true, false, nullptr, true, false, ReceiptLineAmount},
    // --- end of the stock receipts
    // The purchase return and credit note take their goods out with
    // ImmStocks (the credit note not when it takes an invoice back for
    // re-issue, PreInvoice) under the quantity control, at the rows'
    // average price; their lines start.
    {PurReturn, "T0330400", "T0330420", false, true, PurReturnApproval, true, false, nullptr, nullptr,
     PurBalances::Kind::Return, true, false, true, true},
    {PurCredit, "T0330700", "T0330720", false, true, PurCreditApproval, true, true, nullptr, nullptr,
     PurBalances::Kind::Credit, true, false, true, true},
    // --- costshare, stockassembly: the value bills (StockIssueValue.cpp);
    // the cost allocation adds value to stock on hand, the form conversion
    // moves its lines by its type with the value leaving shared among the
    // entering lines.
    {.objectType = StockIssueValue::FormConversion, .header = "T0350500", .lines = "T0350520", .in = false,
     .ownMovement = &StockIssueValue::MoveFormConversion},
    {.objectType = StockIssueValue::CostAllocation, .header = "T0350600", .lines = "T0350620", .in = true,
     .ownMovement = &StockIssueValue::MoveCostAllocation},

    // --- productionintake, productionissue: the finished-goods receipt books
    // its products in at PlanCost x Qty with StandCost, 0 with FreeTag, else
    // at the line amount, after its plan and order lines are written back
    // (ProductionPlan::ReceiptWriteBack). The issue to production takes its
    // material out at the rows' average price under the stock control; the
    // return from production books it back at the rows' average price, 0
    // with FreeTag. Neither has sources.
    {.objectType = ProductionIntake, .header = "T0351700", .lines = "T0351720", .in = true, .amount = ProductionIntakeAmount,
     .ownWriteBack = ProductionIntakeWriteBack},
    {.objectType = ProductionIssue, .header = "T0352600", .lines = "T0352620", .in = false, .ownWriteBack = NoSources},
    {.objectType = ProductionReturn, .header = "T0351600", .lines = "T0351620", .in = true, .amount = ProductionReturnAmount,
     .ownWriteBack = NoSources},

    // --- stocktransfer, stockcount: the transfer moves each line out of
    // the header's warehouse and into its ToFTCode / ToWHCode (with
    // ImmStocks), the count books its differences and its count dates.
    {.objectType = StockTransferCount::Transfer, .header = "T0350300", .lines = "T0350320", .in = false,
     .immStocks = true, .moveLines = StockTransferCount::MoveOnApproval},
    {.objectType = StockTransferCount::Count, .header = "T0350400", .lines = "T0350420", .in = true,
     .moveLines = StockTransferCount::MoveOnApproval},

    // --- buyopening: the opening open receipt (3312, in the receipt's
    // tables) never moves stock, whatever its ImmStocks: its approving mark
    // sets its value not yet invoiced OpenDlvBalance := NetTotal once, its
    // lines open for invoicing and returns (OpenQty := Qty, started "N"),
    // and the supplier's DlvBalance grows by it (PurBalances, under the
    // supplier's row lock). A line naming a source is refused by the
    // write-back.
    {.objectType = PurOpeningReceipt, .header = "T0330200", .lines = "T0330220", .in = true,
     .approvalSet = "OpenDlvBalance = COALESCE(NetTotal, 0), UpdOpening = 'N', WHOpening = 'N', ImmStocks = 0",
     .startsLines = true, .amount = ReceiptAmount, .balances = PurBalances::Kind::Receipt, .movesStock = false,
     .typed = true, .approvalLineSet = "OpenQty = Qty, OpenWH = 0"},
    // --- end of buyopening
    // --- stockopening: the opening stock (3509) books its lines into
    // stock on its approving save, at their own local amounts (ItTotal),
    // which moves the rows' average price to value / quantity; no sources.
    {.objectType = OpeningStock, .header = "T0350900", .lines = "T0350920", .in = true,
     .approvalSet = "UpdInvntry = 'N'", .amount = "COALESCE(L.ItTotal, 0)", .markStatuses = "'AC', 'CL'"},
    // --- end of stockopening
};

const Kind& KindOf(int objectType)
{
    for (const Kind& k : Kinds)
        if (k.objectType == objectType)
            return k;
    throw platform::DataError(QStringLiteral("对象类别 %1 不是出入库单据。").arg(objectType));
}

// `text` with "{H}" and "{L}" replaced by the kind's header and line tables.
QString Tables(const Kind& kind, QString text)
{
    return text.replace(QLatin1String("{H}"), QLatin1String(kind.header)).replace(QLatin1String("{L}"), QLatin1String(kind.lines));
}

QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

struct Line {
    int partID = 0;
    Decimal qty;
    Decimal amount;       // a purchase line's local amount
    QString unit;         // the line's unit, else the item's
    QString ftCode;
    QString whCode;
    QString itemUM;
};

// A quantity as people write it: up to six decimals, no trailing zeros.
QString QuantityText(const Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

QString NameOf(GatewayQuery& query, const QString& sql, const QList<Variant>& values)
{
    Statement st = query.OpenStatement(sql, values);
    return st.Next() ? Text(st, "Name") : QString();
}

// The item's code, and its name after a blank when it has one (read only
// for a refusal's text).
QString ItemText(GatewayQuery& query, int partID, bool withName)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode, PartDesc FROM T0101010 WHERE PartID = ?"),
                                       {Variant(partID)});
    if (!st.Next())
        return QString::number(partID);
    const QString code = Text(st, "PartCode");
    const QString name = withName ? Text(st, "PartDesc") : QString();
    return name.isEmpty() ? code : code + u' ' + name;
}

QString ShortageText(GatewayQuery& query, const Line& line, const QString& unit, const Decimal& wanted)
{
    Decimal onHand;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
            {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode)});
        if (st.Next())
            onHand = Decimal::FromVariant(st.Value(0)).Round(UnitConversion::ResultScale);
    }
    const QString whName = NameOf(query, QStringLiteral("SELECT WHName AS Name FROM T0100030 WHERE FTCode = ? AND WHCode = ?"),
                                  {Variant(line.ftCode), Variant(line.whCode)});
    QString unitName = NameOf(query, QStringLiteral("SELECT UMName AS Name FROM T0100045 WHERE UMCode = ?"), {Variant(unit)});
    if (unitName.isEmpty())
        unitName = unit;
    const QString item = ItemText(query, line.partID, true);
    const QString warehouse = whName.isEmpty() ? line.whCode : line.whCode + u' ' + whName;
    return QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3，出库 %4，短缺 %5%6。")
        .arg(item, warehouse, QuantityText(onHand), QuantityText(wanted), QuantityText(wanted - onHand), unitName);
}

// The decrements of one kind of stock row (warehouse or plant), in four
// forms: with or without the row's unit in the condition, with or without
// the stock control guard. Each is rendered and prepared when first run.
class RowOut {
public:
    RowOut(const QString& update, const QString& unitColumn, const QString& guard)
    {
        for (int unit = 0; unit < 2; ++unit)
            for (int guarded = 0; guarded < 2; ++guarded)
                m_forms[unit][guarded].emplace(update + (unit ? QStringLiteral(" AND ") + unitColumn + QStringLiteral(" = ?")
                                                              : QString()) +
                                               (guarded ? guard : QString()));
    }
    // values: the statement's own, then the unit when given, then the
    // guard's quantity when guarded; rows changed.
    qint64 Run(platform::sql::Connection& connection, GatewayQuery& query, QList<Variant> values,
               const QString* unit, const Decimal* guard)
    {
        if (unit)
            values.append(Variant(*unit));
        if (guard)
            values.append(guard->ToVariant());
        return m_forms[unit ? 1 : 0][guard ? 1 : 0]->Run(connection, query, values);
    }

private:
    std::optional<RepeatedStatement> m_forms[2][2];
};

class Movement {
public:
    // atAmount: lines go in at their own amount (purchases), not at the
    // rows' average price.
    Movement(platform::sql::Connection& connection, GatewayQuery& query, UnitConversion::BillUnits& converter,
             bool ctrQty, bool in, bool atAmount = false)
        : m_connection(connection), m_query(query), m_converter(converter), m_ctrQty(ctrQty), m_in(in), m_atAmount(atAmount)
    {
    }

    // Moves one line; false with errorText set when stock control refuses.
    //
    // Stock rows are ordinarily kept in the item's own unit, so each
    // decrement first runs with that unit in its condition and the
    // quantity converted into it: one UPDATE per row, nothing read before.
    // When no row changed (the row is kept in another unit, is missing, or
    // has too little), the row is read and made when missing, and the
    // decrement runs again in the row's own unit.
    bool Take(const Line& line, QString& errorText)
    {
        const std::optional<Decimal> inItemUnit = m_converter.TryConvert(line.partID, line.unit, line.itemUM, line.qty);

        // The warehouse row: check and decrement in one statement.
        if (!inItemUnit || WarehouseOut(line, &line.itemUM, *inItemUnit) == 0) {
            const QString unit = WarehouseUnit(line);
            const Decimal qty = m_converter.Convert(line.partID, line.unit, unit, line.qty);
            if (WarehouseOut(line, nullptr, qty) == 0) {
                if (!Guarded(qty))
                    throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemText(m_query, line.partID, false)));
                errorText = ShortageText(m_query, line, unit, qty);
                return false;
            }
        }
        // The plant row, FTCurr and FTUsable together.
        if (!inItemUnit || PlantOut(line, &line.itemUM, *inItemUnit) == 0) {
            const QString unit = PlantUnit(line);
            if (PlantOut(line, nullptr, m_converter.Convert(line.partID, line.unit, unit, line.qty)) == 0)
                throw platform::DataError(QStringLiteral("存货场所库存行不存在：%1。").arg(ItemText(m_query, line.partID, false)));
        }
        return true;
    }

    Variant docDate;

private:
    bool Guarded(const Decimal& qty) const { return !m_in && m_ctrQty && qty.Sign() > 0; }

    qint64 WarehouseOut(const Line& line, const QString* unit, const Decimal& qty)
    {
        if (m_atAmount) {
            const Variant q = qty.ToVariant(), v = line.amount.ToVariant();
            return m_warehouseBuy.Run(m_connection, m_query,
                                      {q, v, q, v, q, docDate, Variant(line.partID), Variant(line.ftCode), Variant(line.whCode)},
                                      unit, nullptr);
        }
        const Decimal* guard = Guarded(qty) ? &qty : nullptr;
        return (m_in ? m_warehouseIn : m_warehouseOut).Run(m_connection, m_query,
                                  {qty.ToVariant(), qty.ToVariant(), docDate, Variant(line.partID), Variant(line.ftCode),
                                   Variant(line.whCode)},
                                  unit, guard);
    }
    qint64 PlantOut(const Line& line, const QString* unit, const Decimal& qty)
    {
        if (m_atAmount) {
            const Variant q = qty.ToVariant(), v = line.amount.ToVariant();
            return m_plantBuy.Run(m_connection, m_query,
                                  {q, q, v, q, v, q, docDate, Variant(line.partID), Variant(line.ftCode)}, unit, nullptr);
        }
        return (m_in ? m_plantIn : m_plantOut).Run(m_connection, m_query,
                              {qty.ToVariant(), qty.ToVariant(), qty.ToVariant(), docDate, Variant(line.partID),
                               Variant(line.ftCode)},
                              unit, nullptr);
    }

    // The unit of the line's plant row, made with 0 stock in the item's unit
    // when missing; the item's unit when the row names none.
    QString PlantUnit(const Line& line)
    {
        Statement st = m_query.OpenStatement(
            QStringLiteral("SELECT FTUM FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?"),
            {Variant(line.partID), Variant(line.ftCode)});
        if (st.Next()) {
            const QString unit = Text(st, "FTUM");
            return unit.isEmpty() ? line.itemUM : unit;
        }
        m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, FTInitDate) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {Variant(line.partID), Variant(line.ftCode), Variant(line.itemUM), docDate, docDate});
        return line.itemUM;
    }

    // The unit of the line's warehouse row, made with 0 stock in the plant
    // row's unit when missing; the plant row's unit when the row names none.
    QString WarehouseUnit(const Line& line)
    {
        bool found = false;
        QString unit;
        {
            Statement st = m_query.OpenStatement(
                QStringLiteral("SELECT InvUM FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode)});
            if ((found = st.Next()))
                unit = Text(st, "InvUM");
        }
        if (!unit.isEmpty())
            return unit;
        unit = PlantUnit(line);
        if (found)
            return unit;
        m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, "
                                                "InvLastDate, StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode), Variant(unit), docDate,
                                  docDate});
        return unit;
    }

    platform::sql::Connection& m_connection;
    GatewayQuery& m_query;
    UnitConversion::BillUnits& m_converter;
    bool m_ctrQty;
    bool m_in;
    bool m_atAmount;
    // A purchase goes in at its own amount: the value rises by it and the
    // average price becomes value / quantity (kept as it was while the
    // quantity is not above 0).
    RowOut m_warehouseBuy{QStringLiteral("UPDATE T0101013 SET InvCurr = InvCurr + ?, "
                                         "InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
                                         "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / "
                                         "(InvCurr + ?) ELSE InvAvgPrice END, InvInDate = ? "
                                         "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                          QStringLiteral("InvUM"), QString()};
    RowOut m_plantBuy{QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr + ?, FTUsable = FTUsable + ?, "
                                     "FTAvgValue = COALESCE(FTAvgValue, 0) + ?, "
                                     "FTAvgPrice = CASE WHEN FTCurr + ? > 0 THEN (COALESCE(FTAvgValue, 0) + ?) / "
                                     "(FTCurr + ?) ELSE FTAvgPrice END, FTInDate = ? "
                                     "WHERE FTPartID = ? AND FTFTCode = ?"),
                      QStringLiteral("FTUM"), QString()};
    // Into stock the value goes up at the row's average price (the price
    // stays), as the issues take it out; the last receipt dates move.
    RowOut m_warehouseIn{QStringLiteral("UPDATE T0101013 SET InvCurr = InvCurr + ?, "
                                        "InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
                                        "ELSE COALESCE(InvAvgValue, 0) + ? * InvAvgPrice END, InvInDate = ? "
                                        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                         QStringLiteral("InvUM"), QString()};
    RowOut m_plantIn{QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr + ?, FTUsable = FTUsable + ?, "
                                    "FTAvgValue = CASE WHEN FTAvgPrice IS NULL THEN FTAvgValue "
                                    "ELSE COALESCE(FTAvgValue, 0) + ? * FTAvgPrice END, FTInDate = ? "
                                    "WHERE FTPartID = ? AND FTFTCode = ?"),
                     QStringLiteral("FTUM"), QString()};
    RowOut m_warehouseOut{QStringLiteral("UPDATE T0101013 SET InvCurr = InvCurr - ?, "
                                         "InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
                                         "ELSE COALESCE(InvAvgValue, 0) - ? * InvAvgPrice END, InvOutDate = ? "
                                         "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                          QStringLiteral("InvUM"), QStringLiteral(" AND InvCurr >= ?")};
    RowOut m_plantOut{QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
                                     "FTAvgValue = CASE WHEN FTAvgPrice IS NULL THEN FTAvgValue "
                                     "ELSE COALESCE(FTAvgValue, 0) - ? * FTAvgPrice END, FTOutDate = ? "
                                     "WHERE FTPartID = ? AND FTFTCode = ?"),
                      QStringLiteral("FTUM"), QString()};
};

// Moves the bill's lines; false with errorText set when stock control refuses.
bool Move(platform::sql::Connection& connection, GatewayQuery& query, const Kind& kind, int docEntry, bool ctrQty,
          QString& errorText, const std::function<void(QString&)>& onApproval)
{
    const QString typed = kind.typed ? QStringLiteral(" AND ObjType = %1").arg(kind.objectType) : QString();
    const QString marked = kind.markStatuses ? QStringLiteral("DocStatus IN (%1)").arg(QLatin1String(kind.markStatuses))
                                             : QStringLiteral("DocStatus = 'AC'");
    if (query.ExecuteStatement(Tables(kind, kind.approvalSet
                                                ? QStringLiteral("UPDATE {H} SET StockTag = 1, %1 "
                                                                 "WHERE DocEntry = ? AND %3 AND StockTag = 0%2")
                                                      .arg(QLatin1String(kind.approvalSet), typed, marked)
                                                : QStringLiteral("UPDATE {H} SET StockTag = 1 "
                                                                 "WHERE DocEntry = ? AND %2 AND StockTag = 0%1")
                                                      .arg(typed, marked)),
                               {Variant(docEntry)}) == 0)
        return true;
    // --- stock period end: nothing moves dated in a closed stock period
    if (kind.movesStock && !StockPeriodEnd::MovementDateOpen(connection, QLatin1String(kind.header), docEntry, errorText))
        return false;
    if (kind.moveLines)
        return kind.moveLines(connection, query, kind.objectType, docEntry, ctrQty, errorText);
    if (kind.startsLines)
        query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET ItStatus = 'N' WHERE DocEntry = ? AND "
                                                           "(ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')")),
                               {Variant(docEntry)});
    if (kind.openWH)
        query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET OpenWH = Qty WHERE DocEntry = ?")), {Variant(docEntry)});
    if (kind.approvalLineSet)
        query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET %1 WHERE DocEntry = ?").arg(QLatin1String(kind.approvalLineSet))),
                               {Variant(docEntry)});
    UnitConversion::BillUnits converter(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                        {Variant(docEntry)});
    if (kind.ownMovement)
        return kind.ownMovement(query, converter, docEntry, ctrQty, errorText);
    const bool purchase = kind.amount != nullptr;
    if (!PurBalances::CheckPayment(query, kind.balances, docEntry, errorText))
        return false;
    // What the invoice takes of its receipts' value not yet invoiced: their
    // open amounts before the write-back lowers them.
    const Decimal receiptsOpen = kind.balances == PurBalances::Kind::Invoice ? PurBalances::OpenOfReceipts(query, docEntry)
                                                                              : Decimal();
    // The issues to partners and the returns first take their quantities
    // from the source lines: an over-issue (a return over what is left,
    // under quantity control) refuses before any stock moves. An issue
    // always refuses it, a purchase too; a document whose stock moves only
    // with ImmStocks, or that moves none, only under quantity control.
    if (kind.ownWriteBack) {
        if (!kind.ownWriteBack(query, docEntry, ctrQty, errorText))
            return false;
    } else if (kind.objectType != OtherIssue && kind.objectType != OtherReceipt
        && !IssueWriteBack::WriteBack(query, {kind.objectType, kind.header, kind.lines, docEntry}, converter,
                                      (!kind.immStocks && kind.movesStock) || ctrQty || purchase || kind.refusesOver,
                                      errorText))
        return false;
    if (kind.balances != PurBalances::Kind::None) {
        const Decimal taken = kind.balances == PurBalances::Kind::Invoice
                                  ? receiptsOpen - PurBalances::OpenOfReceipts(query, docEntry)
                                  : Decimal();
        if (!PurBalances::OnApproval(query, kind.balances, docEntry, taken, errorText))
            return false;
    }
    // The approval's own check (the customer's credit) after the sources
    // were written back, so that what this document takes over from them
    // (an invoiced delivery's open lines) is not counted twice.
    if (onApproval) {
        onApproval(errorText);
        if (!errorText.isEmpty())
            return false;
    }
    if (!kind.movesStock)
        return true;
    // The header's date, plant and warehouse (the lines' defaults) read
    // once, with ImmStocks (and PreInvoice) where the kind has them: the
    // lines' read binds the codes instead of joining the header on every
    // line (that join cost as much as the item's), unless the kind's amount
    // or stock condition reads the header.
    Variant headerFT, headerWH;
    Movement movement(connection, query, converter, ctrQty, kind.in, purchase);
    {
        QString columns = QStringLiteral("DocDate, FTCode, WHCode");
        if (kind.immStocks)
            columns += kind.preInvoice ? QStringLiteral(", ImmStocks, PreInvoice") : QStringLiteral(", ImmStocks");
        Statement st = query.OpenStatement(Tables(kind, QStringLiteral("SELECT %1 FROM {H} WHERE DocEntry = ?").arg(columns)),
                                           {Variant(docEntry)});
        if (!st.Next())
            return true;
        // A return or delivery without ImmStocks moves no stock (a later
        // stock receipt or issue does).
        if (kind.immStocks) {
            if (st.Value(3).IsEmpty() || !st.Value(3).ToBool())
                return true;
            if (kind.preInvoice && !st.Value(4).IsEmpty() && st.Value(4).ToBool())
                return true;
        }
        movement.docDate = st.Value(0);
        headerFT = st.Value(1);
        headerWH = st.Value(2);
    }

    std::vector<Line> lines;
    {
        const bool readsHeader = (purchase && std::strstr(kind.amount, "H.") != nullptr)
                                 || (kind.stockLines && std::strstr(kind.stockLines, "H.") != nullptr);
        const QString stockLines = kind.stockLines ? QStringLiteral(" AND ") + QLatin1String(kind.stockLines) : QString();
        const QLatin1String amount(purchase ? kind.amount : "0");
        // Each line at its own plant and warehouse, else the header's.
        Statement st = readsHeader
            ? query.OpenStatement(
                  Tables(kind, QStringLiteral("SELECT L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, "
                                              "COALESCE(NULLIF(L.FTCode, ''), H.FTCode) AS LineFT, "
                                              "COALESCE(NULLIF(L.WHCode, ''), H.WHCode) AS LineWH, %1 AS LineAmount "
                                              "FROM {L} L INNER JOIN {H} H ON H.DocEntry = L.DocEntry "
                                              "INNER JOIN T0101010 P ON P.PartID = L.PartID "
                                              "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1%2 ORDER BY L.DocIt")
                                   .arg(amount, stockLines)),
                  {Variant(docEntry)})
            : query.OpenStatement(
                  Tables(kind, QStringLiteral("SELECT L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, "
                                              "COALESCE(NULLIF(L.FTCode, ''), ?) AS LineFT, "
                                              "COALESCE(NULLIF(L.WHCode, ''), ?) AS LineWH, %1 AS LineAmount "
                                              "FROM {L} L INNER JOIN T0101010 P ON P.PartID = L.PartID "
                                              "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1%2 ORDER BY L.DocIt")
                                   .arg(amount, stockLines)),
                  {headerFT, headerWH, Variant(docEntry)});
        // Columns by position, looked up once.
        enum Column { PartID, Qty, UMCode, ItemUM, LineFT, LineWH, LineAmount, ColumnCount };
        static const char* const names[ColumnCount] = {"PartID", "Qty", "UMCode", "ItemUM", "LineFT", "LineWH", "LineAmount"};
        int at[ColumnCount] = {};
        const auto text = [&](Column c) {
            const Variant v = st.Value(at[c]);
            return v.IsEmpty() ? QString() : v.ToString().trimmed();
        };
        while (st.Next()) {
            if (lines.empty()) {
                for (int c = 0; c < ColumnCount; ++c)
                    if ((at[c] = st.ColumnIndex(QString::fromLatin1(names[c]))) < 0)
                        throw platform::SqlError(QStringLiteral("the result has no column %1").arg(QLatin1StringView(names[c])));
            }
            Line line;
            line.partID = st.Value(at[PartID]).ToInt();
            line.qty = Decimal::FromVariant(st.Value(at[Qty]));
            if (purchase)
                line.amount = Decimal::FromVariant(st.Value(at[LineAmount])).Round(UnitConversion::ResultScale);
            line.itemUM = text(ItemUM);
            line.unit = text(UMCode);
            if (line.unit.isEmpty())
                line.unit = line.itemUM;
            line.ftCode = text(LineFT);
            line.whCode = text(LineWH);
            lines.push_back(std::move(line));
        }
    }

    for (const Line& line : lines) {
        if (line.ftCode.isEmpty() || line.whCode.isEmpty()) {
            errorText = kind.in ? QStringLiteral("存货“%1”的入库行没有场所或仓库，不能入库。").arg(ItemText(query, line.partID, false))
                                : QStringLiteral("存货“%1”的出库行没有场所或仓库，不能出库。").arg(ItemText(query, line.partID, false));
            return false;
        }
        if (!movement.Take(line, errorText))
            return false;
    }
    // A purchase's lines that went into stock have nothing left to put
    // there, a return's that left it nothing left to take out; the
    // header's WHOpening follows its lines (the stock receipts are the
    // putting into stock: they keep no OpenWH of their own).
    if (kind.balances != PurBalances::Kind::None || kind.openWH) {
        if (kind.stockLines)
            query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET OpenWH = 0 WHERE DocEntry = ? AND DocIt IN "
                                                               "(SELECT L.DocIt FROM {L} L WHERE L.DocEntry = ? AND %1)"))
                                       .arg(QLatin1String(kind.stockLines)),
                                   {Variant(docEntry), Variant(docEntry)});
        else
            query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET OpenWH = 0 WHERE DocEntry = ?")),
                                   {Variant(docEntry)});
        query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {H} SET WHOpening = CASE "
                                                           "WHEN NOT EXISTS (SELECT 1 FROM {L} L WHERE L.DocEntry = ? AND L.OpenWH > 0) THEN 'C' "
                                                           "WHEN NOT EXISTS (SELECT 1 FROM {L} L WHERE L.DocEntry = ? AND L.OpenWH <> L.Qty) THEN 'N' "
                                                           "ELSE 'Y' END WHERE DocEntry = ?")),
                               {Variant(docEntry), Variant(docEntry), Variant(docEntry)});
    }
    return true;
}

} // namespace

const std::vector<int>& ObjectTypes()
{
    static const std::vector<int> types{OtherIssue,       ToCustomer,   ToSupplier,      SalesReturn,
                                        SalesDelivery,    SalesConsignment, SalesInvoice, SalesCredit,
                                        SalesPreBilling,  SalesRetail,  SalesOpeningDelivery, PurReceipt,
                                        PurInvoice,       PurReturn,    PurCredit,
                                        // stock receipts
                                        OtherReceipt, FromSupplier, FromCustomer,
                                        // value bills
                                        StockIssueValue::FormConversion, StockIssueValue::CostAllocation,
                                        // productionintake, productionissue
                                        ProductionIntake, ProductionIssue, ProductionReturn,
                                        // stock transfers, stock counts
                                        StockTransferCount::Transfer, StockTransferCount::Count,
                                        // --- buyopening
                                        PurOpeningReceipt,
                                        // --- stockopening
                                        OpeningStock};
    return types;
}

void TakeOutOnApproval(platform::sql::Connection& connection, int objectType, int docEntry, bool ctrQty,
                       QString& errorText, const std::function<void(QString&)>& onApproval)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    TakeOutOnApproval(connection, rewriter, objectType, docEntry, ctrQty, errorText, onApproval);
}

void TakeOutOnApproval(platform::sql::Connection& connection, platform::sql::SqlRewriter& rewriter, int objectType,
                       int docEntry, bool ctrQty, QString& errorText, const std::function<void(QString&)>& onApproval)
{
    const Kind& kind = KindOf(objectType);
    GatewayQuery query(connection, rewriter);
    RoutineSavepoint::Run(connection, SavepointName, [&] { return Move(connection, query, kind, docEntry, ctrQty, errorText, onApproval); });
}

} // namespace StockIssue
