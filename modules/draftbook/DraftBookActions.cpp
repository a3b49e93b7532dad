/*
 * Turns what the cheque forms hold in their datasets into changes on the server. Where an action
 * checks its input, it does so before a transaction opens; the work then runs as a lambda in
 * InTransaction, which commits at its end. The caller's dataset is applied inside the transaction,
 * but its change log is merged after the commit. A book's unused numbers are held twice, as the
 * text in NFormatNum and as rows of T0211800 with DocStatus '00', so an action that changes one
 * rewrites the other in the same transaction.
 */
#include "modules/draftbook/DraftBookActions.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"

using platform::ClientDataSet;
using platform::Variant;

namespace draftbook {

namespace {

// A missing field, a null and a text of blanks all read as the empty string, so the checks below
// need a single isEmpty() test for "not entered".
QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// A missing or null field reads as 0. Where 0 and "not entered" differ, as for BeginNum, the
// caller has to test Text() first.
std::int64_t Int(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->Value().ToInt64() : 0;
}

// A field the provider does not deliver is skipped without an error. The callers put the dataset
// into edit or insert state before and post it after.
void Put(ClientDataSet& ds, const char* name, const Variant& v)
{
    if (platform::Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(v);
}

// The text of a failure: an apply conflict is told as another user's change.
QString FailureText(const platform::Error& e)
{
    // The conflict is recognised by its English message text, so a change of that wording would
    // let the raw message through to the user.
    return e.Message().contains(QStringLiteral("changed by another user")) ? ChangedByOtherText() : e.Message();
}

// Runs work in one server transaction; a failure rolls back and throws the
// failure's text (prefix before it when given).
template <typename Work>
void InTransaction(Work&& work, const QString& prefix = QString())
{
    // Commit is reached when work returns without throwing. The caught error is thrown again as a
    // new platform::Error, for example "删除支票失败。", a line break and the reason; exceptions of other
    // types pass through unchanged.
    try {
        QXDllExport::ServerTransaction transaction;
        work();
        transaction.Commit();
    } catch (const platform::Error& e) {
        const QString text = FailureText(e);
        throw platform::Error(prefix.isEmpty() ? text : prefix + u'\n' + text);
    }
}

// The counter of a use status.
const char* CounterOf(const QString& status)
{
    if (status == u"A")
        return "UseCount";
    if (status == u"C")
        return "WipeOutCount";
    if (status == u"D")
        return "BlankOutCount";
    // "0", an empty status and unknown ones have no counter. MoveCounter relies on the null to
    // leave that side alone.
    return nullptr;
}

// Moves one cheque between the counters of two use statuses: from "A" to "C" with UseCount 5 and
// WipeOutCount 2 gives 4 and 3. An empty status on one side changes the other side alone, which is
// how a deletion takes a cheque off the book. The row is posted here, but the caller has to apply
// it.
void MoveCounter(ClientDataSet& book, const QString& from, const QString& to)
{
    book.Edit();
    if (const char* f = CounterOf(from))
        Put(book, f, Variant(int(Int(book, f) - 1)));
    if (const char* t = CounterOf(to))
        Put(book, t, Variant(int(Int(book, t) + 1)));
    book.Post();
}

// NFormatNum and Num of the book's dataset row from its unused ranges.
void PutUnused(ClientDataSet& book, const Ranges& unused)
{
    // Num holds the lowest unused number: ranges 6-15 and 17 give "6-15,17" and 6. A book with
    // nothing left gets nulls in both fields, since front() must not be called on an empty list.
    if (unused.isEmpty()) {
        Put(book, "NFormatNum", Variant::Null());
        Put(book, "Num", Variant::Null());
    } else {
        Put(book, "NFormatNum", Variant(WriteUnused(unused)));
        Put(book, "Num", Variant(int(unused.front().first)));
    }
}

} // namespace

const QString& ChangedByOtherText()
{
    static const QString text = QStringLiteral("其他用户已修改凭证。");
    return text;
}

void OpenOn(ClientDataSet& ds, const QString& provider, const QString& commandText)
{
    // Closing first lets a dataset that is already open take a new provider and command.
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(provider);
    ds.SetCommandText(commandText);
    ds.Open();
}

void RebuildRanges(int bookID, const QString& pattern, const Ranges& unused)
{
    // The condition on DocStatus '00' keeps the rows of cheques already taken out; just the book's
    // range rows go.
    QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2156\nDELETE FROM T0211800 WHERE DocStatus = '00' AND "
                                             "CheckGroupID = %1")
                                  .arg(bookID));
    // With no ranges the deletion is the whole job and the pattern is not used. DeleteBook calls
    // it this way, with an empty pattern.
    if (unused.isEmpty())
        return;
    ClientDataSet rows(QStringLiteral("cdsRanges"));
    // The condition matches nothing, so the dataset gets the provider's fields and no rows, ready
    // for inserts.
    OpenOn(rows, QStringLiteral("QX_FINDocCheck"), QStringLiteral("WHERE 1 = 0"));
    // One call reserves an ID for each range; the loop counts up from the first.
    int id = QXDllExport::GetNewEntityIDs(QStringLiteral("CheckID"), int(unused.size()));
    for (const NumberRange& r : unused) {
        rows.Append();
        Put(rows, "CheckID", Variant(id++));
        Put(rows, "CheckGroupID", Variant(bookID));
        Put(rows, "BNum", Variant(int(r.first)));
        Put(rows, "ENum", Variant(int(r.last)));
        Put(rows, "DocNum", Variant(FormatRange(pattern, r.first, r.last)));
        Put(rows, "DocStatus", Variant(QStringLiteral("00")));
        Put(rows, "CheckStatus", Variant(QStringLiteral("0")));
        Put(rows, "Printed", Variant(false));
        rows.Post();
    }
    QXDllExport::ApplyUpdatesChecked(rows);
}

// A Check converts to true when it holds a failure, so "if (const Check c = ...)" enters its
// branch on bad input. The empty Check at the end means that the book passed.
Check CheckBook(const ClientDataSet& book, bool hasAccount)
{
    if (!hasAccount)
        return {QStringLiteral("必须选择购置支票的账户与币种。"), QStringLiteral("AcctID")};
    if (Text(book, "CheckType").isEmpty())
        return {QStringLiteral("必须选择支票类型。"), QStringLiteral("CheckType")};
    const QString pattern = Text(book, "FormatNum");
    if (pattern.isEmpty())
        return {QStringLiteral("必须输入支票规则。"), QStringLiteral("FormatNum")};
    // FormatNumber puts the number in place of the "*" run. Without one, all cheques of the book
    // would carry the same text.
    if (!pattern.contains(u'*'))
        return {QStringLiteral("输入支票规则无效。"), QStringLiteral("FormatNum")};
    if (Text(book, "BeginNum").isEmpty())
        return {QStringLiteral("必须输入起始号码。"), QStringLiteral("BeginNum")};
    if (Text(book, "EndNum").isEmpty())
        return {QStringLiteral("必须输入结束号码。"), QStringLiteral("EndNum")};
    // Runs after the two empty tests because Int() reads a null as 0. Equal ends pass as a book of
    // one cheque, and 0 is accepted as the first number; 20 .. 1 is refused.
    if (Int(book, "EndNum") < Int(book, "BeginNum") || Int(book, "BeginNum") < 0)
        return {QStringLiteral("输入起始号码与结束号码无效。"), QStringLiteral("BeginNum")};
    if (Text(book, "BuyDate").isEmpty())
        return {QStringLiteral("必须输入购置日期。"), QStringLiteral("BuyDate")};
    return {};
}

// CheckBook is not called here, so the caller has to run it before. A book 1 .. 20 is written with
// NFormatNum "1-20", Num 1 and counters of 0, plus one range row from 1 to 20. Since that wipes
// the counters of an existing book as well, it does not fit a book whose cheques are to stay
// counted.
void SaveBook(ClientDataSet& book)
{
    const std::int64_t first = Int(book, "BeginNum");
    const std::int64_t last = Int(book, "EndNum");
    InTransaction([&] {
        int id = int(Int(book, "CheckGroupID"));
        book.Edit();
        if (id <= 0) {
            id = QXDllExport::GetNewEntityID(QStringLiteral("CheckGroupID"), true);
            Put(book, "CheckGroupID", Variant(id));
        }
        // A new book's list names both ends, also when they are equal.
        Put(book, "NFormatNum", Variant(QString::number(first) + u'-' + QString::number(last)));
        Put(book, "Num", Variant(int(first)));
        for (const char* counter : {"UseCount", "WipeOutCount", "BlankOutCount"})
            Put(book, counter, Variant(0));
        Put(book, "Maker", Variant(QXDllExport::GetUserName()));
        Put(book, "MakerID", Variant(QXDllExport::GetUserID()));
        Put(book, "MakeDate", Variant(QXDllExport::GetSysDate()));
        // "无打印模板" is stored as no template.
        if (Text(book, "PrintTemplateID").isEmpty())
            Put(book, "PrintTemplateID", Variant::Null());
        book.Post();
        // The book goes before its range rows, so a conflict on the book throws before those rows
        // are touched.
        QXDllExport::ApplyUpdatesChecked(book, false);
        RebuildRanges(id, Text(book, "FormatNum"), Ranges{{first, last}});
    });
    // Reached after the commit alone; a failure throws past it and nothing is marked as saved.
    book.MergeChangeLog();
}

void StoreTemplate(int bookID, const QString& templateID)
{
    // NULL has to stand in the statement without quotes, while an ID goes in as a quoted literal,
    // so the two cases are built apart.
    const QString value = templateID.trimmed().isEmpty() ? QStringLiteral("NULL") : platform::sql::QuotedLiteral(templateID.trimmed());
    InTransaction([&] {
        QXDllExport::ExecuteBatch(
            QStringLiteral("-- rights: 2156\nUPDATE T0211810 SET PrintTemplateID = %1 WHERE CheckGroupID = %2")
                .arg(value)
                .arg(bookID));
    });
}

void DeleteBook(ClientDataSet& books)
{
    if (books.IsEmpty())
        return;
    // One cheque in any of the three statuses blocks the deletion. The counters are those the
    // caller's dataset read.
    if (Int(books, "UseCount") > 0 || Int(books, "WipeOutCount") > 0 || Int(books, "BlankOutCount") > 0)
        throw platform::Error(QStringLiteral("支票已经使用，不可以删除。"));
    // Read now because the current row is gone after Delete().
    const int id = int(Int(books, "CheckGroupID"));
    try {
        InTransaction([&] {
            RebuildRanges(id, QString(), Ranges{});
            books.Delete();
            QXDllExport::ApplyUpdatesChecked(books, false);
        });
    } catch (const platform::Error&) {
        // Brings the deleted row back into the caller's list, together with undoing its other
        // pending changes.
        books.CancelUpdates();
        throw;
    }
    books.MergeChangeLog();
}

// Take works out the result on ranges before the transaction starts, and the book, the cheques and
// the remaining ranges are then written from it. With "1-20" unused and "2-5,16" typed, taken is
// 2, 3, 4, 5, 16 and unused is 1, 6-15, 17-20: UseCount rises by 5 and eight rows are inserted.
TakeResult TakeCheques(ClientDataSet& books, const TakeEntry& entry, const QString& typed)
{
    const int bookID = int(Int(books, "CheckGroupID"));
    const QString pattern = Text(books, "FormatNum");
    const TakeOut out = Take(ParseUnused(Text(books, "NFormatNum")), ParseTyped(typed), Int(books, "BeginNum"),
                             Int(books, "EndNum"), pattern);
    TakeResult result;
    // A typed "5-2" is skipped by ParseTyped and leaves nothing to take. The result then has a
    // count of 0 and the server is not changed.
    if (out.taken.isEmpty())
        return result;
    // Date and user are read once, so the cheques of one take-out carry the same values.
    const Variant today(QXDllExport::GetSysDate());
    const QString userName = QXDllExport::GetUserName();
    const QString userID = QXDllExport::GetUserID();
    try {
        InTransaction([&] {
            // The book first: its row is held from here to the commit, and
            // a book another session changed since it was read fails here.
            books.Edit();
            Put(books, "UseCount", Variant(int(Int(books, "UseCount") + out.taken.size())));
            PutUnused(books, out.unused);
            books.Post();
            QXDllExport::ApplyUpdatesChecked(books, false);

            // The old ranges are deleted here and not through RebuildRanges, because the new ones
            // share an ID block and an apply with the cheques below.
            QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2156\nDELETE FROM T0211800 WHERE DocStatus = '00' "
                                                     "AND CheckGroupID = %1")
                                          .arg(bookID));
            ClientDataSet rows(QStringLiteral("cdsTaken"));
            OpenOn(rows, QStringLiteral("QX_FINDocCheck"), QStringLiteral("WHERE 1 = 0"));
            // The cheques use the front of the block, so their IDs run without a gap from
            // firstCheckID to firstCheckID + count - 1 in the order typed; the ranges follow.
            int id = QXDllExport::GetNewEntityIDs(QStringLiteral("CheckID"), int(out.taken.size() + out.unused.size()));
            result.firstCheckID = id;
            for (const std::int64_t n : out.taken) {
                rows.Append();
                Put(rows, "CheckID", Variant(id++));
                Put(rows, "CheckGroupID", Variant(bookID));
                Put(rows, "BNum", Variant(int(n)));
                // A cheque is stored as a range of one number, BNum equal to ENum.
                Put(rows, "ENum", Variant(int(n)));
                Put(rows, "DocNum", Variant(FormatNumber(pattern, n)));
                Put(rows, "DocStatus", Variant(QStringLiteral("CG")));
                Put(rows, "CheckStatus", Variant(QStringLiteral("A")));
                Put(rows, "Printed", Variant(false));
                Put(rows, "DocDate", entry.docDate);
                Put(rows, "AdvanceDate", entry.advanceDate);
                Put(rows, "LimitMoney", entry.limitMoney);
                Put(rows, "DeptName", Variant(entry.deptName));
                Put(rows, "UserName", Variant(entry.userName));
                Put(rows, "AdvancePurpose", Variant(entry.advancePurpose));
                Put(rows, "OffsettingName", Variant(entry.offsettingName));
                Put(rows, "Maker", Variant(userName));
                Put(rows, "MakerID", Variant(userID));
                Put(rows, "MakeDate", today);
                rows.Post();
            }
            for (const NumberRange& r : out.unused) {
                rows.Append();
                Put(rows, "CheckID", Variant(id++));
                Put(rows, "CheckGroupID", Variant(bookID));
                Put(rows, "BNum", Variant(int(r.first)));
                Put(rows, "ENum", Variant(int(r.last)));
                Put(rows, "DocNum", Variant(FormatRange(pattern, r.first, r.last)));
                Put(rows, "DocStatus", Variant(QStringLiteral("00")));
                Put(rows, "CheckStatus", Variant(QStringLiteral("0")));
                Put(rows, "Printed", Variant(false));
                rows.Post();
            }
            QXDllExport::ApplyUpdatesChecked(rows);
        });
    } catch (const platform::Error&) {
        // Puts UseCount, NFormatNum and Num of the caller's row back to the values before the
        // take-out.
        books.CancelUpdates();
        throw;
    }
    books.MergeChangeLog();
    result.count = int(out.taken.size());
    return result;
}

Check CheckUse(const ClientDataSet& cheque)
{
    if (Text(cheque, "DeptName").isEmpty())
        return {QStringLiteral("必须输入领用部门。"), QStringLiteral("DeptName")};
    if (Text(cheque, "UserName").isEmpty())
        return {QStringLiteral("必须输入领用人。"), QStringLiteral("UserName")};
    if (Text(cheque, "DocDate").isEmpty())
        return {QStringLiteral("必须输入领用日期。"), QStringLiteral("DocDate")};
    if (Text(cheque, "AdvanceDate").isEmpty())
        return {QStringLiteral("必须输入预计报销日期。"), QStringLiteral("AdvanceDate")};
    const platform::Field* money = cheque.FindField(QStringLiteral("CheckMoney"));
    // An amount of zero counts as not entered, the same as a null.
    const bool hasMoney = money && !money->IsNull() && !platform::Decimal::FromVariant(money->Value()).IsZero();
    // Issue date, payee and amount belong together: all three empty passes, but one of them asks
    // for the other two. A cheque with just a payee is stopped at AffixToDate.
    if (!Text(cheque, "AffixToDate").isEmpty() || !Text(cheque, "Payee").isEmpty() || hasMoney) {
        if (Text(cheque, "AffixToDate").isEmpty())
            return {QStringLiteral("必须输入签发日期。"), QStringLiteral("AffixToDate")};
        if (Text(cheque, "Payee").isEmpty())
            return {QStringLiteral("必须输入收款人名称。"), QStringLiteral("Payee")};
        if (!hasMoney)
            return {QStringLiteral("必须输入金额。"), QStringLiteral("CheckMoney")};
    }
    return {};
}

void SaveCheckUse(ClientDataSet& cheque, QChar action)
{
    // An edit still open has to be posted first, or ChangeCount below would miss it.
    if (cheque.State() == platform::dsEdit || cheque.State() == platform::dsInsert)
        cheque.Post();
    if (!cheque.Active() || cheque.IsEmpty())
        return;
    // Taken before the transaction writes its own values into the row, so it tells whether the
    // user edited something.
    const bool changed = cheque.ChangeCount() > 0;
    if (action == u'A') {
        if (changed)
            throw platform::Error(QStringLiteral("审核支票时不可以修改支票。"));
        // The user who made the cheque cannot approve it; case and surrounding blanks do not make
        // two IDs different.
        if (Text(cheque, "MakerID").compare(QXDllExport::GetUserID().trimmed(), Qt::CaseInsensitive) == 0)
            throw platform::Error(QStringLiteral("制单人与审核人不能是同一人。"));
    }
    if (const Check c = CheckUse(cheque))
        throw platform::Error(c.text);
    // Kept for the comparison after the action, which decides whether the book's counters move.
    const QString oldStatus = Text(cheque, "CheckStatus");
    const Variant today(QXDllExport::GetSysDate());
    const QString userName = QXDllExport::GetUserName();
    try {
        InTransaction(
            [&] {
                cheque.Edit();
                // A void, restore or check back without edits leaves the maker as it was.
                if (changed || action == u'S') {
                    Put(cheque, "Maker", Variant(userName));
                    Put(cheque, "MakerID", Variant(QXDllExport::GetUserID()));
                    Put(cheque, "MakeDate", today);
                }
                // Comes before the action so that a void has the last word. A cheque in "A" with a
                // payee passes through "C" to "D" here, and the counters see just the step from
                // "A" to "D".
                if (Text(cheque, "CheckStatus") == u"A" && !Text(cheque, "Payee").isEmpty())
                    Put(cheque, "CheckStatus", Variant(QStringLiteral("C")));
                if (action == u'A') {
                    Put(cheque, "DocStatus", Variant(QStringLiteral("AC")));
                    Put(cheque, "RatifierID", Variant(QXDllExport::GetUserID()));
                    Put(cheque, "Ratifier", Variant(userName));
                    Put(cheque, "ApproveDate", today);
                } else if (action == u'C') {
                    Put(cheque, "DocStatus", Variant(QStringLiteral("CL")));
                    Put(cheque, "CheckBack", Variant(userName));
                    Put(cheque, "CheckBackDate", today);
                } else if (action == u'D') {
                    // One action letter serves both ways: a cheque not yet "CA" is voided, and one
                    // that is "CA" goes back to "CG" and "A", with the two BlankOut fields
                    // cleared.
                    if (Text(cheque, "DocStatus") != u"CA") {
                        Put(cheque, "DocStatus", Variant(QStringLiteral("CA")));
                        Put(cheque, "CheckStatus", Variant(QStringLiteral("D")));
                        Put(cheque, "BlankOut", Variant(userName));
                        Put(cheque, "BlankOutDate", today);
                    } else {
                        Put(cheque, "DocStatus", Variant(QStringLiteral("CG")));
                        Put(cheque, "CheckStatus", Variant(QStringLiteral("A")));
                        Put(cheque, "BlankOut", Variant::Null());
                        Put(cheque, "BlankOutDate", Variant::Null());
                    }
                }
                cheque.Post();
                const QString newStatus = Text(cheque, "CheckStatus");
                QXDllExport::ApplyUpdatesChecked(cheque, false);
                // Approving or checking back a cheque whose use status stays the same does not
                // touch the book.
                if (newStatus != oldStatus) {
                    ClientDataSet book(QStringLiteral("cdsCheckGroup"));
                    // The book is read afresh inside the transaction, so the counters start from
                    // the server's present values.
                    OpenOn(book, QStringLiteral("QX_FINDocCheckGroup"),
                           QStringLiteral("WHERE CheckGroupID = %1").arg(Int(cheque, "CheckGroupID")));
                    // Thrown inside the transaction, so the cheque applied just above is rolled
                    // back too.
                    if (book.IsEmpty())
                        throw platform::Error(QStringLiteral("支票的购置记录不存在。"));
                    MoveCounter(book, oldStatus, newStatus);
                    QXDllExport::ApplyUpdatesChecked(book);
                }
            },
            QStringLiteral("保存支票使用信息失败！"));
    } catch (const platform::Error&) {
        // Also drops what the user had typed, as those edits were posted into the same change log.
        cheque.CancelUpdates();
        throw;
    }
    cheque.MergeChangeLog();
}

void DeleteCheque(ClientDataSet& cheques)
{
    // Rows with a CheckID of 0 or below, such as the list's summary rows, are passed over without
    // a message.
    if (!cheques.Active() || cheques.IsEmpty() || Int(cheques, "CheckID") <= 0)
        return;
    if (Text(cheques, "DocStatus") != u"CG")
        throw platform::Error(QStringLiteral("不可以删除此支票。"));
    // These three are read before Delete(), after which the dataset no longer stands on this
    // cheque.
    const int bookID = int(Int(cheques, "CheckGroupID"));
    const std::int64_t number = Int(cheques, "BNum");
    const QString status = Text(cheques, "CheckStatus");
    try {
        InTransaction(
            [&] {
                ClientDataSet book(QStringLiteral("cdsCheckGroup"));
                OpenOn(book, QStringLiteral("QX_FINDocCheckGroup"), QStringLiteral("WHERE CheckGroupID = %1").arg(bookID));
                if (book.IsEmpty())
                    throw platform::Error(QStringLiteral("支票的购置记录不存在。"));
                // The number joins its neighbours: 16 put back into "6-15,17" gives "6-17".
                const Ranges unused = PutBack(ParseUnused(Text(book, "NFormatNum")), number);
                // The empty target status means the old counter goes down and none goes up.
                MoveCounter(book, status, QString());
                book.Edit();
                PutUnused(book, unused);
                book.Post();
                QXDllExport::ApplyUpdatesChecked(book);
                // The cheque's row goes before the range that takes its number.
                cheques.Delete();
                QXDllExport::ApplyUpdatesChecked(cheques, false);
                // Rebuilds the rows from the same ranges that went into NFormatNum, so text and
                // rows agree at the commit.
                RebuildRanges(bookID, Text(book, "FormatNum"), unused);
            },
            QStringLiteral("删除支票失败。"));
    } catch (const platform::Error&) {
        cheques.CancelUpdates();
        throw;
    }
    cheques.MergeChangeLog();
}

} // namespace draftbook
