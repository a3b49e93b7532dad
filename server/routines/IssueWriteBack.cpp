#include "server/routines/IssueWriteBack.h"

#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/RepeatedStatement.h"
#include "server/routines/UnitConversion.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace IssueWriteBack {

namespace {

enum class Direction { Down, Up };
// The taker line's flag that parts two kinds of one source document: an
// issue line's PreInvoice, a credit note line's InvoiceRetrunTag (Yes: the
// line credits an invoice line's returned quantity; No: a pre-invoice's
// open quantity). LineFlag names the column.
enum class PreInvoice { Any, No, Yes };

// A kind of source a stock issue takes lines from: which document, which
// open quantity moves and which header flag follows.
// `lineState`: the source line's ItStatus follows ("Y" part, "C" nothing
// left; "A" stays) and its Target* fields name the taking line.
// `approvedOnly`: only a source stored "AC" may be taken from.
struct Source {
    int issueType;
    int baseType;
    PreInvoice preInvoice;
    const char* header;
    const char* lines;
    const char* open;
    Direction direction;
    const char* flag;
    bool lineState = false;
    bool approvedOnly = false;
    // The source line's taken quantity, raised by what the taker takes
    // (a delivery's DeliveryQty on an order line); null: none.
    const char* taken = nullptr;
    // The source header's open amount lowered by what the taker's lines
    // referring to the document amount to (their ItTotal), never below 0
    // (an invoice lowers a delivery's OpenDlvBalance); null: none.
    const char* balance = nullptr;
    // The source line's over-take limit, a column in percent of its Qty: a
    // taker may take that much more than is open, which closes the line
    // (an order line's WaitFluc for a receipt); null: none.
    const char* fluc = nullptr;
    // A line over what is open takes what is open and refuses nothing,
    // whatever the taker's refusal (a stock receipt invoiced, whose
    // invoicing picker offers its lines by PreInvoice alone).
    bool clamped = false;
    // Direction::Up: the column `open` never rises above (a column of the
    // source line); null: OpenQty (a credit note's OpenOut).
    const char* ceiling = nullptr;
};

const Source Sources[] = {
    {3522, 8106, PreInvoice::Any, "T0810600", "T0810620", "OpenWH", Direction::Down, "WHOpening"},
    {3522, 8102, PreInvoice::Any, "T0810200", "T0810220", "OpenWH", Direction::Down, "WHOpening"},
    {3522, 8103, PreInvoice::No, "T0810300", "T0810320", "OpenWH", Direction::Down, "WHOpening"},
    {3522, 8103, PreInvoice::Yes, "T0810300", "T0810320", "OpenQty", Direction::Down, "UpdOpening"},
    {3522, 8101, PreInvoice::Any, "T0810100", "T0810120", "OpenQty", Direction::Down, "DlvStatus", true},
    {3522, 3513, PreInvoice::Any, "T0351300", "T0351320", "OpenQty", Direction::Down, "UpdOpening"},
    {3523, 3304, PreInvoice::Any, "T0330400", "T0330420", "OpenWH", Direction::Down, "WHOpening"},
    {3523, 3307, PreInvoice::No, "T0330700", "T0330720", "OpenWH", Direction::Down, "WHOpening"},
    {3523, 3307, PreInvoice::Yes, "T0330700", "T0330720", "OpenOut", Direction::Up, "UpdOpening"},
    {3523, 3303, PreInvoice::Any, "T0330300", "T0330320", "OReturnQty", Direction::Down, "ReturnOpening"},
    {3523, 3512, PreInvoice::Any, "T0351200", "T0351220", "OpenQty", Direction::Down, "UpdOpening"},
    // Sales returns lower what their pickers offer: an invoice line's
    // returnable quantity, every other kind's open quantity.
    {8104, 8103, PreInvoice::Any, "T0810300", "T0810320", "OReturnQty", Direction::Down, "ReturnOpening"},
    {8104, 8102, PreInvoice::Any, "T0810200", "T0810220", "OpenQty", Direction::Down, "UpdOpening"},
    {8104, 8107, PreInvoice::Any, "T0810700", "T0810720", "OpenQty", Direction::Down, "UpdOpening"},
    {8104, 8106, PreInvoice::Any, "T0810600", "T0810620", "OpenQty", Direction::Down, "UpdOpening"},
    {8104, 3513, PreInvoice::Any, "T0351300", "T0351320", "OpenQty", Direction::Down, "UpdOpening"},
    // Sales credit notes lower what their pickers offer: the open quantity
    // of returns, pre-invoices and customer stock issues, and an invoice
    // line's returned quantity not yet credited (the note's line flagged
    // InvoiceRetrunTag); an invoice line's credited quantity LoanNoteQty
    // rises by either.
    {8107, 8104, PreInvoice::Any, "T0810400", "T0810420", "OpenQty", Direction::Down, "UpdOpening"},
    {8107, 8103, PreInvoice::Yes, "T0810300", "T0810320", "OReturnQty", Direction::Down, "ReturnOpening", false, false,
     "LoanNoteQty"},
    {8107, 8103, PreInvoice::No, "T0810300", "T0810320", "OpenQty", Direction::Down, "UpdOpening", false, false,
     "LoanNoteQty"},
    {8107, 3522, PreInvoice::Any, "T0352200", "T0352220", "OpenQty", Direction::Down, "UpdOpening"},
    // A sales order takes its lines from approved quotations.
    {8101, 8105, PreInvoice::Any, "T0810500", "T0810520", "OpenQty", Direction::Down, "UpdOpening", true, true},
    // A purchase order takes its lines from approved requisitions.
    {3301, 3308, PreInvoice::Any, "T0330800", "T0330820", "OpenQty", Direction::Down, "UpdOpening", true, true},
    // A sales delivery takes the open quantity its pickers offer of orders,
    // pre-invoices, returns (their exchange) and stock issues, and raises
    // the source line's delivered quantity where it keeps one.
    {8102, 8101, PreInvoice::Any, "T0810100", "T0810120", "OpenQty", Direction::Down, "DlvStatus", true, false, "DeliveryQty"},
    {8102, 8103, PreInvoice::Any, "T0810300", "T0810320", "OpenQty", Direction::Down, "UpdOpening", false, false, "DeliveryQty"},
    {8102, 8104, PreInvoice::Any, "T0810400", "T0810420", "OpenQty", Direction::Down, "UpdOpening", false, false, "DeliveryQty"},
    {8102, 3522, PreInvoice::Any, "T0352200", "T0352220", "OpenQty", Direction::Down, "UpdOpening"},
    // The consignment delivery takes from orders and stock issues as the
    // delivery does.
    {8106, 8101, PreInvoice::Any, "T0810100", "T0810120", "OpenQty", Direction::Down, "DlvStatus", true, false, "DeliveryQty"},
    {8106, 3522, PreInvoice::Any, "T0352200", "T0352220", "OpenQty", Direction::Down, "UpdOpening"},
    // The sales invoice takes the open quantity its pickers offer of
    // deliveries, consignment deliveries, orders, customer stock issues and
    // credit notes, raises the source line's invoiced quantity where it
    // keeps one, and lowers the open delivery amount of the deliveries.
    {8103, 8102, PreInvoice::Any, "T0810200", "T0810220", "OpenQty", Direction::Down, "UpdOpening", false, false, "InvoiceQty",
     "OpenDlvBalance"},
    {8103, 8106, PreInvoice::Any, "T0810600", "T0810620", "OpenQty", Direction::Down, "UpdOpening", false, false, "InvoiceQty",
     "OpenDlvBalance"},
    {8103, 8101, PreInvoice::Any, "T0810100", "T0810120", "OpenQty", Direction::Down, "DlvStatus", true, false, "InvoiceQty"},
    {8103, 3522, PreInvoice::Any, "T0352200", "T0352220", "OpenQty", Direction::Down, "UpdOpening"},
    {8103, 8107, PreInvoice::Any, "T0810700", "T0810720", "OpenQty", Direction::Down, "UpdOpening"},
    // The purchase receipt takes the open quantity its pickers offer of
    // orders (raising ReceiveQty, within the line's over-receipt limit),
    // pre-paid invoices, returns and stock receipts.
    {3302, 3301, PreInvoice::Any, "T0330100", "T0330120", "OpenQty", Direction::Down, "DlvStatus", true, false, "ReceiveQty",
     nullptr, "WaitFluc"},
    {3302, 3303, PreInvoice::Any, "T0330300", "T0330320", "OpenQty", Direction::Down, "UpdOpening"},
    {3302, 3304, PreInvoice::Any, "T0330400", "T0330420", "OpenQty", Direction::Down, "UpdOpening"},
    {3302, 3512, PreInvoice::Any, "T0351200", "T0351220", "OpenQty", Direction::Down, "UpdOpening"},
    // The purchase invoice takes receipts (lowering their value not yet
    // invoiced), orders (raising InvoiceQty), credit notes and stock
    // receipts (never below 0, refusing nothing).
    {3303, 3302, PreInvoice::Any, "T0330200", "T0330220", "OpenQty", Direction::Down, "UpdOpening", false, false, nullptr,
     "OpenDlvBalance"},
    {3303, 3301, PreInvoice::Any, "T0330100", "T0330120", "OpenQty", Direction::Down, "DlvStatus", true, false, "InvoiceQty"},
    {3303, 3307, PreInvoice::Any, "T0330700", "T0330720", "OpenQty", Direction::Down, "UpdOpening"},
    {3303, 3512, PreInvoice::Any, "T0351200", "T0351220", "OpenQty", Direction::Down, "UpdOpening", false, false, nullptr,
     nullptr, nullptr, true},
    // The purchase return lowers what its pickers offer: an invoice line's
    // returnable quantity, the open quantity of receipts, credit notes and
    // supplier stock issues.
    {3304, 3302, PreInvoice::Any, "T0330200", "T0330220", "OpenQty", Direction::Down, "UpdOpening"},
    {3304, 3307, PreInvoice::Any, "T0330700", "T0330720", "OpenQty", Direction::Down, "UpdOpening"},
    {3304, 3303, PreInvoice::Any, "T0330300", "T0330320", "OReturnQty", Direction::Down, "ReturnOpening"},
    {3304, 3523, PreInvoice::Any, "T0352300", "T0352320", "OpenQty", Direction::Down, "UpdOpening"},
    // The purchase credit note lowers the open quantity of returns,
    // pre-paid invoices (its lines without InvoiceRetrunTag) and supplier
    // stock issues, and an invoice line's returnable quantity (its lines
    // with InvoiceRetrunTag).
    {3307, 3304, PreInvoice::Any, "T0330400", "T0330420", "OpenQty", Direction::Down, "UpdOpening"},
    {3307, 3303, PreInvoice::Yes, "T0330300", "T0330320", "OReturnQty", Direction::Down, "ReturnOpening"},
    {3307, 3303, PreInvoice::No, "T0330300", "T0330320", "OpenQty", Direction::Down, "UpdOpening"},
    {3307, 3523, PreInvoice::Any, "T0352300", "T0352320", "OpenQty", Direction::Down, "UpdOpening"},
    // The pre-billing document raises an approved order line's pre-billed
    // quantity PreBillQty, never above the line's Qty; the order's open
    // quantities, line states and flags stay for the invoice and delivery
    // that follow (no header flag: null).
    {8108, 8101, PreInvoice::Any, "T0810100", "T0810120", "PreBillQty", Direction::Up, nullptr, false, true, nullptr, nullptr,
     nullptr, false, "Qty"},
    // --- Stock receipts from a supplier: what is still to go into the
    // warehouse of purchase receipts and invoices (OpenWH), the open
    // quantity of pre-invoices (the receipt line's PreInvoice), orders and
    // stock issues to suppliers.
    {3512, 3302, PreInvoice::Any, "T0330200", "T0330220", "OpenWH", Direction::Down, "WHOpening"},
    {3512, 3303, PreInvoice::No, "T0330300", "T0330320", "OpenWH", Direction::Down, "WHOpening"},
    {3512, 3303, PreInvoice::Yes, "T0330300", "T0330320", "OpenQty", Direction::Down, "UpdOpening"},
    {3512, 3301, PreInvoice::Any, "T0330100", "T0330120", "OpenQty", Direction::Down, "DlvStatus", true},
    {3512, 3523, PreInvoice::Any, "T0352300", "T0352320", "OpenQty", Direction::Down, "UpdOpening"},
    // --- Stock receipts from a customer: what is still to come into the
    // warehouse of credit notes (OpenWH), refund bills raising OpenOut
    // (the receipt line's PreInvoice; never above OpenQty), the returnable
    // quantity of invoices and the open quantity of customer stock issues.
    {3513, 8107, PreInvoice::No, "T0810700", "T0810720", "OpenWH", Direction::Down, "WHOpening"},
    {3513, 8107, PreInvoice::Yes, "T0810700", "T0810720", "OpenOut", Direction::Up, "UpdOpening"},
    {3513, 8103, PreInvoice::Any, "T0810300", "T0810320", "OReturnQty", Direction::Down, "ReturnOpening"},
    {3513, 3522, PreInvoice::Any, "T0352200", "T0352220", "OpenQty", Direction::Down, "UpdOpening"},
    // --- end of the stock receipts
    // --- buyopening: the opening open receipt (3312, in the receipt's
    // tables) is invoiced and returned as a receipt: the invoice lowers its
    // open quantity and its value not yet invoiced, the return its open
    // quantity.
    {.issueType = 3303, .baseType = 3312, .preInvoice = PreInvoice::Any, .header = "T0330200", .lines = "T0330220",
     .open = "OpenQty", .direction = Direction::Down, .flag = "UpdOpening", .balance = "OpenDlvBalance"},
    {.issueType = 3304, .baseType = 3312, .preInvoice = PreInvoice::Any, .header = "T0330200", .lines = "T0330220",
     .open = "OpenQty", .direction = Direction::Down, .flag = "UpdOpening"},
    // --- end of buyopening
};

// The words of the refusals: a sales return returns, an order takes
// ("引用"), the issues issue; the document's name.
QString Verb(int issueType)
{
    return issueType == 8104 || issueType == 3304   ? QStringLiteral("退货")
           : issueType == 8107 || issueType == 3307 ? QStringLiteral("贷项")
           : issueType == 8101 || issueType == 3301 ? QStringLiteral("引用")
           : issueType == 8102 || issueType == 8106 || issueType == 8112 ? QStringLiteral("发货")
           : issueType == 8108                      ? QStringLiteral("预开")
           : issueType == 8103 || issueType == 3303 ? QStringLiteral("开票")
           : issueType == 3302 || issueType == 3312 ? QStringLiteral("收货")
           : issueType == 3512 || issueType == 3513 ? QStringLiteral("入仓")
                                                    : QStringLiteral("出仓");
}

// What is left of a source line, as a refusal names it.
QString LeftWord(int issueType)
{
    return issueType == 8108 ? QStringLiteral("未预开数量") : QStringLiteral("未清数量");
}

QString DocumentName(int issueType)
{
    return issueType == 8101   ? QStringLiteral("销售订单")
           : issueType == 3301 ? QStringLiteral("采购订单")
           : issueType == 8103 ? QStringLiteral("销售账单")
           : issueType == 8107 ? QStringLiteral("贷项账单")
           : issueType == 3302 ? QStringLiteral("采购收货单")
           : issueType == 3303 ? QStringLiteral("采购账单")
           : issueType == 3304 ? QStringLiteral("采购退货单")
           : issueType == 3307 ? QStringLiteral("采购贷项账单")
           : issueType == 8108 ? QStringLiteral("预留账单")
           : issueType == 8109 ? QStringLiteral("零售单")
           : issueType == 8112 ? QStringLiteral("以往未清发货")
           : issueType == 3312 ? QStringLiteral("以往未清收货")
           : issueType == 3512 ? QStringLiteral("采购入仓单")
           : issueType == 3513 ? QStringLiteral("销售入仓单")
                               : Verb(issueType) + u'单';
}

const Source* SourceOf(int issueType, int baseType, bool preInvoice)
{
    for (const Source& s : Sources)
        if (s.issueType == issueType && s.baseType == baseType
            && (s.preInvoice == PreInvoice::Any || (s.preInvoice == PreInvoice::Yes) == preInvoice))
            return &s;
    return nullptr;
}

QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// The column an Up source's open column never rises above.
QLatin1String Ceiling(const Source& s)
{
    return QLatin1String(s.ceiling ? s.ceiling : "OpenQty");
}

// `text` with {SH}, {SL}, {OPEN}, {CEIL}, {LEFT}, {FULL} and {FLAG} of the
// source: LEFT is what is still open of a line, FULL what was open before
// anything was issued; CEIL is an Up source's ceiling.
QString Render(const Source& s, QString text)
{
    const bool down = s.direction == Direction::Down;
    return text.replace(QLatin1String("{SH}"), QLatin1String(s.header))
        .replace(QLatin1String("{SL}"), QLatin1String(s.lines))
        .replace(QLatin1String("{LEFT}"), down ? QStringLiteral("L.") + QLatin1String(s.open)
                                               : QStringLiteral("(L.%1 - L.%2)").arg(Ceiling(s), QLatin1String(s.open)))
        .replace(QLatin1String("{OPEN}"), QLatin1String(s.open))
        .replace(QLatin1String("{CEIL}"), Ceiling(s))
        .replace(QLatin1String("{FULL}"), down ? QStringLiteral("L.Qty") : QStringLiteral("L.") + Ceiling(s))
        .replace(QLatin1String("{FLAG}"), QLatin1String(s.flag ? s.flag : ""));
}

struct Line {
    int docIt = 0;
    int itNum = 0;
    int partID = 0;
    QString partCode;
    Decimal qty;
    QString unit;
    int baseType = 0;
    int baseEntry = 0;
    int baseIt = 0;
    QString baseRef;
    bool preInvoice = false;
};

struct SourceLine {
    bool found = false;
    QString unit;
    Decimal left;
    QString docNum;
    int itNum = 0;
    QString status;   // the source header's DocStatus
};

SourceLine ReadSourceLine(GatewayQuery& query, const Source& s, const Line& line)
{
    Statement st = query.OpenStatement(
        Render(s, QStringLiteral("SELECT L.UMCode, {LEFT} AS LeftQty, H.DocNum, L.ItNum, H.DocStatus FROM {SL} L "
                                 "INNER JOIN {SH} H ON H.DocEntry = L.DocEntry WHERE L.DocEntry = ? AND L.DocIt = ?")),
        {Variant(line.baseEntry), Variant(line.baseIt)});
    SourceLine found;
    if (st.Next()) {
        found.found = true;
        found.unit = Text(st.Value(0));
        found.left = Decimal::FromVariant(st.Value(1)).Round(UnitConversion::ResultScale);
        found.docNum = Text(st.Value(2));
        found.itNum = st.Value(3).IsEmpty() ? line.baseIt : st.Value(3).ToInt();
        found.status = Text(st.Value(4));
    }
    return found;
}

QString UnitName(GatewayQuery& query, const QString& unit)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT UMName FROM T0100045 WHERE UMCode = ?"), {Variant(unit)});
    const QString name = st.Next() ? Text(st.Value(0)) : QString();
    return name.isEmpty() ? unit : name;
}

QString Number(const Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

QString LineNumber(const Line& line)
{
    return QString::number(line.itNum > 0 ? line.itNum : line.docIt);
}

// The one kind of source a taker takes from; null for a taker of several
// (whose lines are read by kind after: joining the main kind's source
// lines into the lines' read as well made the first approvals of a
// session on PostgreSQL about ten times slower, bench_deliveryapproval).
const Source* SoleSource(int issueType)
{
    const Source* sole = nullptr;
    for (const Source& s : Sources) {
        if (s.issueType != issueType)
            continue;
        if (sole)
            return nullptr;
        sole = &s;
    }
    return sole;
}

using SourceLines = QHash<const Source*, QHash<int, SourceLine>>;

// The taker line's column of the flag that parts two kinds of one source
// (PreInvoice above); null for the takers whose sources have one kind each.
const char* LineFlag(int issueType)
{
    return issueType == 3522 || issueType == 3523 || issueType == 3512 || issueType == 3513 ? "L.PreInvoice"
           : issueType == 8107 || issueType == 3307                                         ? "L.InvoiceRetrunTag"
                                                                                            : nullptr;
}

// The taker's lines with a base reference (and the condition, on L.); only
// the issues' lines carry PreInvoice and the credit notes' InvoiceRetrunTag
// (LineFlag; the other takers' sources have one kind each). A line's unit is the item's where the line lacks one (the
// items of such lines read once after). The item code and the base
// reference only name a line in a refusal: they are read then (LineNames),
// not for every line. With `sole` (SoleSource) the same statement reads
// the source line of each line of that kind (its unit; the taker's DocIt
// its key) into `found`, and one more the headers of the source documents
// named, as the kinds' own read in WriteBack does.
std::vector<Line> ReferencedLines(GatewayQuery& query, const Taker& taker, const QString& condition, const Source* sole,
                                  SourceLines& found)
{
    const char* const flagColumn = LineFlag(taker.objectType);
    const bool preInvoice = flagColumn != nullptr;
    QString text = QStringLiteral(
        "SELECT L.DocIt, L.ItNum, L.PartID, %6, L.UMCode, L.BaseType, L.BaseEntry, L.BaseIt%2%3 FROM %1 L%4 "
        "WHERE L.DocEntry = ? AND L.BaseEntry > 0 AND %6 <> 0%5 ORDER BY L.DocIt");
    text = text.arg(QLatin1String(taker.lines), preInvoice ? QStringLiteral(", ") + QLatin1String(flagColumn) : QString(),
                    sole ? QStringLiteral(", S.UMCode AS SourceUM, S.DocIt AS SourceIt") : QString(),
                    sole ? Render(*sole, QStringLiteral(" LEFT JOIN {SL} S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
                                                        "AND L.BaseType = %1"))
                                   .arg(sole->baseType)
                         : QString(),
                    condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition)
               .replace(QLatin1String("%6"), taker.quantity.isEmpty() ? QStringLiteral("L.Qty") : taker.quantity);
    Statement st = query.OpenStatement(text, {Variant(taker.docEntry)});
    QHash<int, SourceLine>* sources = sole ? &found[sole] : nullptr;
    const int sourceColumn = preInvoice ? 9 : 8;
    QSet<int> baseEntries;   // the documents of the source lines found
    QSet<int> itemUnits;     // the items of lines without a unit
    std::vector<Line> lines;
    // Each value is taken from the statement once.
    const auto number = [](const Variant& v) { return v.IsEmpty() ? 0 : v.ToInt(); };
    while (st.Next()) {
        Line l;
        l.docIt = number(st.Value(0));
        l.itNum = number(st.Value(1));
        l.partID = number(st.Value(2));
        l.qty = Decimal::FromVariant(st.Value(3));
        l.unit = Text(st.Value(4));
        l.baseType = number(st.Value(5));
        l.baseEntry = number(st.Value(6));
        l.baseIt = number(st.Value(7));
        if (preInvoice) {
            const Variant flag = st.Value(8);
            l.preInvoice = !flag.IsEmpty() && flag.ToBool();
        }
        if (sources) {
            const Variant sourceIt = st.Value(sourceColumn + 1);
            if (!sourceIt.IsEmpty()) {
                SourceLine source;
                source.found = true;
                source.unit = Text(st.Value(sourceColumn));
                sources->insert(l.docIt, source);
                baseEntries.insert(l.baseEntry);
            }
        }
        if (l.unit.isEmpty() && l.partID > 0)
            itemUnits.insert(l.partID);
        lines.push_back(std::move(l));
    }
    // A line without a unit is in its item's unit: the items read once
    // (their ids are the database's own integers).
    if (!itemUnits.isEmpty()) {
        QStringList ids;
        for (const int id : std::as_const(itemUnits))
            ids << QString::number(id);
        QHash<int, QString> units;
        Statement u = query.OpenStatement(
            QStringLiteral("SELECT PartID, UMCode FROM T0101010 WHERE PartID IN (%1)").arg(ids.join(u',')), {});
        while (u.Next())
            units.insert(number(u.Value(0)), Text(u.Value(1)));
        for (Line& l : lines)
            if (l.unit.isEmpty())
                l.unit = units.value(l.partID);
    }
    if (!sources || sources->isEmpty())
        return lines;
    // The headers of the source documents, once each (their ids are the
    // database's own integers); a source line without its header is none.
    QStringList entries;
    for (const int entry : std::as_const(baseEntries))
        entries << QString::number(entry);
    QHash<int, std::pair<QString, QString>> headers;
    Statement h = query.OpenStatement(
        Render(*sole, QStringLiteral("SELECT DocEntry, DocNum, DocStatus FROM {SH} WHERE DocEntry IN (%1)").arg(entries.join(u','))),
        {});
    while (h.Next())
        headers.insert(h.Value(0).ToInt(), {Text(h.Value(1)), Text(h.Value(2))});
    for (const Line& l : lines) {
        const auto source = sources->find(l.docIt);
        if (source == sources->end())
            continue;
        const auto header = headers.constFind(l.baseEntry);
        if (header == headers.cend()) {
            sources->erase(source);
            continue;
        }
        source->docNum = header->first;
        source->status = header->second;
    }
    return lines;
}

// The item code (the item's where the line lacks one) and the base
// reference of a line a refusal names.
void LineNames(GatewayQuery& query, const Taker& taker, Line& line)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT COALESCE(NULLIF(L.PartCode, ''), (SELECT P.PartCode FROM T0101010 P WHERE P.PartID = L.PartID)), "
                       "L.BaseRef FROM %1 L WHERE L.DocEntry = ? AND L.DocIt = ?")
            .arg(QLatin1String(taker.lines)),
        {Variant(taker.docEntry), Variant(line.docIt)});
    if (st.Next()) {
        line.partCode = Text(st.Value(0));
        line.baseRef = Text(st.Value(1));
    }
}

// The flag of the source header from all its lines: "C" nothing open any
// more, "N" every line wholly open, "Y" otherwise; each kind's UPDATE
// prepared on its first header.
class FlagUpdates {
public:
    void Run(GatewayQuery& query, const Source& s, int docEntry)
    {
        auto at = m_updates.find(&s);
        if (at == m_updates.end())
            at = m_updates
                     .emplace(&s, RepeatedStatement(Render(
                                      s, QStringLiteral("UPDATE {SH} SET {FLAG} = CASE "
                                                        "WHEN NOT EXISTS (SELECT 1 FROM {SL} L WHERE L.DocEntry = ? AND {LEFT} > 0) "
                                                        "THEN 'C' "
                                                        "WHEN NOT EXISTS (SELECT 1 FROM {SL} L WHERE L.DocEntry = ? AND {LEFT} <> {FULL}) "
                                                        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"))))
                     .first;
        const Variant entry(docEntry);
        at->second.Run(query.GetConnection(), query, {entry, entry, entry});
    }

private:
    std::map<const Source*, RepeatedStatement> m_updates;
};

// The open amounts of the source headers touched whose kind keeps one:
// each goes down by the ItTotal of the taker's lines referring to it (one
// grouped read of the taker's lines, one guarded UPDATE per header), never
// below 0.
template <typename Touched>
void LowerBalances(GatewayQuery& query, const Taker& taker, const std::vector<Touched>& touched)
{
    bool any = false;
    for (const Touched& t : touched)
        any = any || t.source->balance;
    if (!any)
        return;
    std::map<std::pair<int, int>, Decimal> amounts;
    Statement st = query.OpenStatement(QStringLiteral("SELECT BaseType, BaseEntry, SUM(COALESCE(ItTotal, 0)) FROM %1 "
                                                      "WHERE DocEntry = ? AND BaseEntry > 0 GROUP BY BaseType, BaseEntry")
                                           .arg(QLatin1String(taker.lines)),
                                       {Variant(taker.docEntry)});
    while (st.Next())
        amounts[{st.Value(0).IsEmpty() ? 0 : st.Value(0).ToInt(), st.Value(1).ToInt()}] = Decimal::FromVariant(st.Value(2));
    for (const Touched& t : touched) {
        if (!t.source->balance)
            continue;
        const auto at = amounts.find({t.source->baseType, t.docEntry});
        if (at == amounts.end() || at->second.IsZero())
            continue;
        const Variant amount = at->second.ToVariant();
        query.ExecuteStatement(Render(*t.source, QStringLiteral("UPDATE {SH} SET %1 = CASE WHEN COALESCE(%1, 0) > ? "
                                                                "THEN %1 - ? ELSE 0 END WHERE DocEntry = ?"))
                                   .arg(QLatin1String(t.source->balance)),
                               {amount, amount, Variant(t.docEntry)});
    }
}

} // namespace

bool WriteBack(GatewayQuery& query, const Taker& taker, UnitConversion::BillUnits& units, bool refuseOver,
               QString& errorText, const std::vector<int>* onlyLines)
{
    const int objectType = taker.objectType;
    const QString verb = Verb(objectType);
    SourceLines sources;
    const Source* sole = SoleSource(objectType);
    std::vector<Line> lines = ReferencedLines(query, taker, taker.lineCondition, sole, sources);
    if (onlyLines) {
        const QSet<int> only(onlyLines->begin(), onlyLines->end());
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const Line& l) { return !only.contains(l.docIt); }),
                    lines.end());
    }
    // Each line's kind of source, found once.
    std::vector<const Source*> kindOf;
    kindOf.reserve(lines.size());
    for (const Line& line : lines)
        kindOf.push_back(SourceOf(objectType, line.baseType, line.preInvoice));
    // The source lines of each kind the taker names, read by their keys with
    // their headers in one statement per kind (a taker of one kind read them
    // with its lines): the documents named and the line numbers named, a
    // pair not named by any line left out here (each planner chooses
    // between probing the pairs and reading the documents' lines). The
    // guarded UPDATEs decide what is open, so the reads take no locks. A
    // source line without its header is none.
    std::map<const Source*, std::pair<QSet<int>, QSet<int>>> keysOf;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Source* s = kindOf[k];
        if (!s || sources.contains(s))
            continue;
        auto& [entries, its] = keysOf[s];
        entries.insert(lines[k].baseEntry);
        its.insert(lines[k].baseIt);
    }
    // The database's own integers.
    const auto list = [](const QSet<int>& values) {
        QStringList texts;
        texts.reserve(values.size());
        for (const int v : values)
            texts << QString::number(v);
        return texts.join(u',');
    };
    for (const auto& [s, keys] : keysOf) {
        QHash<std::pair<int, int>, SourceLine> byKey;
        Statement st = query.OpenStatement(
            Render(*s, QStringLiteral("SELECT L.DocEntry, L.DocIt, L.UMCode, L.ItNum, H.DocNum, H.DocStatus FROM {SL} L "
                                      "INNER JOIN {SH} H ON H.DocEntry = L.DocEntry "
                                      "WHERE L.DocEntry IN (%1) AND L.DocIt IN (%2)")
                           .arg(list(keys.first), list(keys.second))),
            {});
        while (st.Next()) {
            SourceLine l;
            l.found = true;
            const int docIt = st.Value(1).ToInt();
            l.unit = Text(st.Value(2));
            l.itNum = st.Value(3).IsEmpty() ? docIt : st.Value(3).ToInt();
            l.docNum = Text(st.Value(4));
            l.status = Text(st.Value(5));
            byKey.insert({st.Value(0).ToInt(), docIt}, l);
        }
        QHash<int, SourceLine>& found = sources[s];
        for (size_t k = 0; k < lines.size(); ++k) {
            if (kindOf[k] != s)
                continue;
            const auto at = byKey.constFind({lines[k].baseEntry, lines[k].baseIt});
            if (at != byKey.cend())
                found.insert(lines[k].docIt, *at);
        }
    }
    struct Touched {
        const Source* source;
        int docEntry;
    };
    std::vector<Touched> touched;   // in the order first taken from
    std::set<std::pair<const Source*, int>> touchedKeys;
    // Each kind's UPDATE, prepared on its first line.
    std::map<const Source*, RepeatedStatement> updates;
    std::optional<QString> takerNumber;   // read when a source names its taker
    platform::sql::Connection& connection = query.GetConnection();
    // The taker's lines summed per source line first (in the source line's
    // unit), so that two lines taking from one source line move it once and
    // are refused together; the first of them names the step.
    struct Step {
        const Line* line;
        const Source* source;
        SourceLine sourceLine;
        Decimal qty;
    };
    std::vector<Step> steps;
    std::map<std::tuple<const Source*, int, int>, size_t> stepOf;
    for (size_t k = 0; k < lines.size(); ++k) {
        Line& line = lines[k];
        const Source* s = kindOf[k];
        if (!s) {
            LineNames(query, taker, line);
            errorText = QStringLiteral("第%1行存货“%2”的基础凭证类别 %3 不是此%4的源凭证，不能%5。")
                            .arg(LineNumber(line), line.partCode, QString::number(line.baseType), DocumentName(objectType), verb);
            return false;
        }
        static const SourceLine none;
        const auto kind = sources.constFind(s);
        const auto at = kind == sources.cend() ? QHash<int, SourceLine>::const_iterator() : kind->constFind(line.docIt);
        const SourceLine& source = kind == sources.cend() || at == kind->cend() ? none : *at;
        if (!source.found) {
            LineNames(query, taker, line);
            const QString ref = line.baseRef.isEmpty() ? QStringLiteral("%1-%2").arg(line.baseEntry).arg(line.baseIt) : line.baseRef;
            errorText = QStringLiteral("第%1行存货“%2”的基础凭证行“%3”不存在，不能%4。").arg(LineNumber(line), line.partCode, ref, verb);
            return false;
        }
        if (s->approvedOnly && source.status != QLatin1String("AC")) {
            LineNames(query, taker, line);
            errorText = QStringLiteral("第%1行存货“%2”的基础凭证“%3”不是已审核凭证，不能%4。")
                            .arg(LineNumber(line), line.partCode, source.docNum, verb);
            return false;
        }
        const Decimal qty = units.Convert(line.partID, line.unit, source.unit, line.qty);
        const auto [known, added] = stepOf.try_emplace({s, line.baseEntry, line.baseIt}, steps.size());
        if (!added) {
            steps[known->second].qty = steps[known->second].qty + qty;
            continue;
        }
        steps.push_back({&line, s, source, qty});
    }
    for (const Step& step : steps) {
        const Line& line = *step.line;
        const Source* s = step.source;
        const SourceLine& source = step.sourceLine;
        const Decimal& qty = step.qty;
        const bool lineState = s->lineState && s->direction == Direction::Down;
        const bool refusing = refuseOver && !s->clamped;
        auto update = updates.find(s);
        if (update == updates.end()) {
            // Refusing: the step only where enough is open; otherwise what
            // is open goes down to 0 at most (up to the line's OpenQty). A
            // source that keeps line states moves "Y" / "C" with it (a
            // cancelled "A" line stays) and names the taking line.
            // With an over-take limit the guard allows that much more
            // and what is open goes down to 0 at most.
            QString text =
                s->direction == Direction::Down
                    ? (refusing && s->fluc
                           ? QStringLiteral("UPDATE {SL} SET {OPEN} = CASE WHEN {OPEN} >= ? THEN {OPEN} - ? ELSE 0 END"
                                            "{STATE}{TAKEN} WHERE DocEntry = ? AND DocIt = ? AND "
                                            "{OPEN} + Qty * COALESCE(%1, 0) / 100 >= ?")
                                 .arg(QLatin1String(s->fluc))
                       : refusing ? QStringLiteral("UPDATE {SL} SET {OPEN} = {OPEN} - ?{STATE}{TAKEN} "
                                                   "WHERE DocEntry = ? AND DocIt = ? AND {OPEN} >= ?")
                                  : QStringLiteral("UPDATE {SL} SET {OPEN} = CASE WHEN {OPEN} >= ? THEN {OPEN} - ? ELSE 0 END"
                                                   "{STATE}{TAKEN} WHERE DocEntry = ? AND DocIt = ?"))
                    : (refusing ? QStringLiteral("UPDATE {SL} SET {OPEN} = {OPEN} + ? "
                                                   "WHERE DocEntry = ? AND DocIt = ? AND {CEIL} - {OPEN} >= ?")
                                  : QStringLiteral("UPDATE {SL} SET {OPEN} = CASE WHEN {CEIL} - {OPEN} >= ? "
                                                   "THEN {OPEN} + ? ELSE {CEIL} END WHERE DocEntry = ? AND DocIt = ?"));
            text.replace(QLatin1String("{STATE}"),
                         lineState ? QStringLiteral(", ItStatus = CASE WHEN ItStatus = 'A' THEN ItStatus WHEN {OPEN} > ? "
                                                    "THEN 'Y' ELSE 'C' END, TargetType = ?, TargetEntry = ?, TargetIt = ?, "
                                                    "TargetRef = ?")
                                   : QString());
            text.replace(QLatin1String("{TAKEN}"), s->taken ? QStringLiteral(", %1 = COALESCE(%1, 0) + ?").arg(QLatin1String(s->taken))
                                                            : QString());
            update = updates.emplace(s, RepeatedStatement(Render(*s, text))).first;
        }
        const Variant amount = qty.ToVariant();
        QList<Variant> values;
        values.reserve(10);
        values << amount;
        if (!refusing || (s->fluc && s->direction == Direction::Down))
            values << amount;
        if (lineState) {
            if (!takerNumber) {
                Statement st = query.OpenStatement(
                    QStringLiteral("SELECT DocNum FROM %1 WHERE DocEntry = ?").arg(QLatin1String(taker.header)),
                    {Variant(taker.docEntry)});
                takerNumber = st.Next() ? Text(st.Value(0)) : QString();
            }
            values << amount << Variant(objectType) << Variant(taker.docEntry) << Variant(line.docIt)
                   << Variant(*takerNumber + u'-' + LineNumber(line));
        }
        if (s->taken)
            values << amount;
        values << Variant(line.baseEntry) << Variant(line.baseIt);
        if (refusing)
            values << amount;
        if (update->second.Run(connection, query, values) == 0) {
            // What is open now (another approval may have taken it since the
            // read above). The texts go in in one pass, so that a "%" in a
            // code or number stays as it is.
            Line named = line;
            LineNames(query, taker, named);
            const SourceLine now = ReadSourceLine(query, *s, named);
            const QString unitName = UnitName(query, source.unit);
            errorText = QStringLiteral("第%1行存货“%2”%8 %3%4，超过基础凭证“%5”第%6行的%9 %7%4。")
                            .arg(LineNumber(line), named.partCode, Number(qty), unitName, now.docNum,
                                 QString::number(now.itNum), Number(now.left), verb, LeftWord(objectType));
            return false;
        }
        if (touchedKeys.insert({s, line.baseEntry}).second)
            touched.push_back({s, line.baseEntry});
    }
    FlagUpdates flags;
    for (const Touched& t : touched)
        if (t.source->flag)
            flags.Run(query, *t.source, t.docEntry);
    LowerBalances(query, taker, touched);
    return true;
}

void GiveBack(GatewayQuery& query, const Taker& taker, UnitConversion::BillUnits& units, const std::vector<int>* onlyLines)
{
    SourceLines sources;
    std::vector<Line> lines = ReferencedLines(query, taker, taker.lineCondition, nullptr, sources);
    const QSet<int> only = onlyLines ? QSet<int>(onlyLines->begin(), onlyLines->end()) : QSet<int>();
    std::map<const Source*, RepeatedStatement> updates;
    std::vector<std::pair<const Source*, int>> touched;
    platform::sql::Connection& connection = query.GetConnection();
    for (const Line& line : lines) {
        const Source* s = SourceOf(taker.objectType, line.baseType, line.preInvoice);
        if (!s || s->direction != Direction::Down || (onlyLines && !only.contains(line.docIt)))
            continue;
        const SourceLine source = ReadSourceLine(query, *s, line);
        if (!source.found)
            continue;
        auto update = updates.find(s);
        if (update == updates.end()) {
            // Never above what the line held before anything was taken; a
            // line back at that is "N" again ("A" stays).
            QString text = QStringLiteral("UPDATE {SL} SET {OPEN} = CASE WHEN {OPEN} + ? > Qty THEN Qty ELSE {OPEN} + ? END");
            if (s->lineState)
                text += QStringLiteral(", ItStatus = CASE WHEN ItStatus = 'A' THEN ItStatus WHEN {OPEN} + ? >= Qty THEN 'N' "
                                       "ELSE 'Y' END");
            text += QStringLiteral(" WHERE DocEntry = ? AND DocIt = ?");
            update = updates.emplace(s, RepeatedStatement(Render(*s, text))).first;
        }
        const Variant amount = units.Convert(line.partID, line.unit, source.unit, line.qty).ToVariant();
        QList<Variant> values{amount, amount};
        if (s->lineState)
            values << amount;
        values << Variant(line.baseEntry) << Variant(line.baseIt);
        update->second.Run(connection, query, values);
        if (std::find(touched.begin(), touched.end(), std::pair{s, line.baseEntry}) == touched.end())
            touched.emplace_back(s, line.baseEntry);
    }
    FlagUpdates flags;
    for (const auto& [s, docEntry] : touched)
        flags.Run(query, *s, docEntry);
}

} // namespace IssueWriteBack
