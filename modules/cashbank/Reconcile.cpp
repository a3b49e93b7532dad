/*
 * Matches bank journal lines against bank statement lines and stores or undoes the resulting
 * groups. Rows are first read into plain MatchLine values whose list index is the row position,
 * and pairing works on those indexes. Chosen rows can then be moved between lists, summed and
 * tested for balance. WriteCollation does not test the balance itself, so a caller asks
 * BalanceProblem first. Writing and undoing each send the lines and the group row in one server
 * transaction, and on failure drop the local changes of all three datasets. The flag same means
 * debit is compared with debit; without it, debit is compared with credit.
 */
#include "modules/cashbank/Reconcile.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank::reconcile {

namespace {

int IndexOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->Index() : -1;
}

Decimal AmountOf(const Variant& v)
{
    // An empty amount counts as 0, so a NULL credit equals a stored 0. Rounding to six places lets
    // amounts be compared exactly afterwards.
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(6);
}

bool AmountsMatch(const MatchLine& j, const MatchLine& s, bool same)
{
    // With same off, a journal debit of 100 needs a statement credit of 100, and the other two
    // sides must agree as well.
    return same ? j.debitFC == s.debitFC && j.creditFC == s.creditFC
                : j.creditFC == s.debitFC && j.debitFC == s.creditFC;
}

// The compared values of a line as one key: the statement line's amounts
// are put in the journal's orientation, so equal keys pass every test but
// the pay-number emptiness test.
QString KeyOf(const MatchLine& line, bool statement, bool same, const MatchOptions& o)
{
    // Only the statement side is turned round. With same off, a statement line with credit 100
    // puts its 100 first, just where a journal line with debit 100 has it.
    const bool swap = statement && !same;
    QString key = (swap ? line.creditFC : line.debitFC).ToString() + u'|' +
                  (swap ? line.debitFC : line.creditFC).ToString();
    if (o.date)
        key += u'|' + line.date.toString(Qt::ISODate);
    // The length before the text keeps a separator inside the text from being read as the start of
    // the next part: "a|b" goes in as 3:a|b.
    if (o.explanation)
        key += u'|' + QString::number(line.explanation.size()) + u':' + line.explanation;
    if (o.payMethod)
        key += u'|' + QString::number(line.payMethod);
    if (o.payNum)
        key += u'|' + QString::number(line.payNum.size()) + u':' + line.payNum;
    return key;
}

} // namespace

QList<MatchLine> ReadLines(ClientDataSet& lines)
{
    QList<MatchLine> out;
    if (!lines.Active())
        return out;
    // A column the list lacks has index -1 and leaves the line's default value, so both lists may
    // have different columns.
    const int debit = IndexOf(lines, "ItDebitFC"), credit = IndexOf(lines, "ItCreditFC"),
              date = IndexOf(lines, "DocDate"), text = IndexOf(lines, "ItExplanation"),
              method = IndexOf(lines, "PayMethod"), num = IndexOf(lines, "PayNum");
    const int count = lines.RecordCount();
    out.reserve(count);
    for (int row = 0; row < count; ++row) {
        MatchLine line;
        if (debit >= 0)
            line.debitFC = AmountOf(lines.ValueAt(row, debit));
        if (credit >= 0)
            line.creditFC = AmountOf(lines.ValueAt(row, credit));
        if (date >= 0) {
            const Variant d = lines.ValueAt(row, date);
            line.date = d.IsEmpty() ? QDate() : d.ToDateTime().Date();
        }
        if (text >= 0)
            line.explanation = lines.ValueAt(row, text).ToString();
        if (method >= 0)
            line.payMethod = lines.ValueAt(row, method).IsEmpty() ? 0 : lines.ValueAt(row, method).ToInt();
        if (num >= 0)
            line.payNum = lines.ValueAt(row, num).ToString();
        out.append(line);
    }
    return out;
}

bool LinesMatch(const MatchLine& j, const MatchLine& s, bool same, const MatchOptions& o)
{
    if (!AmountsMatch(j, s, same))
        return false;
    if (o.date && j.date != s.date)
        return false;
    if (o.explanation && j.explanation != s.explanation)
        return false;
    if (o.payMethod && j.payMethod != s.payMethod)
        return false;
    if (o.payNum && j.payNum != s.payNum)
        return false;
    // Refuses only when both pay numbers are empty. If one side has a number, this test passes,
    // and it is the payNum option that decides whether the difference matters.
    if (o.notNull && s.payNum.isEmpty() && j.payNum.isEmpty())
        return false;
    return true;
}

// Returns the first free statement line in list order, or -1. The taken list may be shorter than
// the statement; positions past its end count as free.
int FindMatchingStatementLine(const MatchLine& j, const QList<MatchLine>& statement, const QList<bool>& taken,
                              bool same, const MatchOptions& o)
{
    for (int i = 0; i < statement.size(); ++i)
        if ((i >= taken.size() || !taken[i]) && LinesMatch(j, statement[i], same, o))
            return i;
    return -1;
}

QList<Pair> MatchPairs(const QList<MatchLine>& journal, const QList<MatchLine>& statement, bool same,
                       const MatchOptions& o)
{
    // Per key the statement lines in list order and the first one not yet
    // taken; a journal line without a pay number under notNull passes over
    // the ones without a pay number too.
    struct Bucket {
        QList<int> rows;
        int first = 0;
    };
    QHash<QString, Bucket> buckets;
    buckets.reserve(statement.size());
    for (int i = 0; i < statement.size(); ++i)
        buckets[KeyOf(statement[i], true, same, o)].rows.append(i);
    QList<bool> taken(statement.size(), false);
    QList<Pair> pairs;
    for (int jr = 0; jr < journal.size(); ++jr) {
        const MatchLine& j = journal[jr];
        auto it = buckets.find(KeyOf(j, false, same, o));
        if (it == buckets.end())
            continue;
        Bucket& b = *it;
        // Moves past taken rows only. A row passed over because of notNull must stay reachable:
        // with statement row 3 without a number and row 4 with one, a journal line without a
        // number takes 4, and a later one with a number can still take 3.
        while (b.first < b.rows.size() && taken[b.rows[b.first]])
            ++b.first;
        for (int k = b.first; k < b.rows.size(); ++k) {
            const int s = b.rows[k];
            if (taken[s] || (o.notNull && j.payNum.isEmpty() && statement[s].payNum.isEmpty()))
                continue;
            taken[s] = true;
            pairs.append({jr, s});
            break;
        }
    }
    return pairs;
}

namespace {

// Appends source rows to a list of other columns, field by field by name.
void CopyRowsByName(ClientDataSet& from, ClientDataSet& to, const QList<int>& rows)
{
    // Target fields that take a source field, by name.
    QList<QPair<int, int>> map;
    // The field map is built once for all rows. Calculated fields are left out, and a target field
    // without a namesake in the source stays as Append set it. Read-only is lifted and remains so.
    for (int i = 0; i < to.FieldCount(); ++i) {
        Field& f = to.Fields(i);
        if (f.IsCalculated())
            continue;
        if (f.ReadOnly())
            f.SetReadOnly(false);
        if (const Field* s = from.FindField(f.FieldName()))
            map.append({i, s->Index()});
    }
    for (int row : rows) {
        to.Append();
        for (const auto& [t, s] : map)
            to.Fields(t).SetValue(from.ValueAt(row, s));
        to.Post();
    }
}

} // namespace

// The row positions are zero-based and must be distinct, since each is appended once and then
// deleted once. They are taken by value because they get sorted here; the copies are made before
// that, in the caller's order.
void MoveRows(ClientDataSet& from, ClientDataSet& to, QList<int> rows)
{
    if (rows.isEmpty())
        return;
    if (to.SameColumns(from)) {
        // Both lists read one provider: the rows move whole.
        to.AppendRowsFrom(from, rows);
    } else {
        CopyRowsByName(from, to, rows);
    }
    // Deleted from the last so the positions before stay.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // For rows 1 and 4, record 5 is deleted first and then record 2. The other way round, old row
    // 4 would have slid to position 3 and the wrong line would go.
    for (int row : rows) {
        from.SetRecNo(row + 1);
        from.Delete();
    }
}

// Adds up all rows of both datasets, so they should hold only the lines chosen for the group.
Sums SumsOf(ClientDataSet& journal, ClientDataSet& statement)
{
    Sums s;
    for (const MatchLine& l : ReadLines(journal)) {
        s.jd += l.debitFC;
        s.jc += l.creditFC;
    }
    for (const MatchLine& l : ReadLines(statement)) {
        s.sd += l.debitFC;
        s.sc += l.creditFC;
    }
    return s;
}

// An empty result means the group may be completed; otherwise it is the text for the user. The
// emptiness test looks at the journal sums alone.
QString BalanceProblem(const Sums& s, bool same, bool journalsOffset)
{
    if (s.jd.IsZero() && s.jc.IsZero())
        return QStringLiteral("没有选择待勾对记录，无法完成勾对。");
    const QString both = QStringLiteral("勾对借贷方金额不平衡，无法完成勾对。");
    if (same) {
        // With journalsOffset, journal lines may cancel one another, so only the net amounts must
        // agree. Journal debit 150 and credit 50 against statement debit 100 passes, as 150 - 100
        // equals 50 - 0.
        if (journalsOffset)
            return s.jd - s.sd == s.jc - s.sc ? QString() : both;
        if (s.jd != s.sd)
            return QStringLiteral("勾对借方金额不平衡，无法完成勾对。");
        if (s.jc != s.sc)
            return QStringLiteral("勾对贷方金额不平衡，无法完成勾对。");
        return {};
    }
    // The same net test with the statement sides crossed: journal debit 150 and credit 50 now
    // needs, for example, a statement credit of 100, as 150 - 100 equals 50 - 0.
    if (journalsOffset)
        return s.jd - s.sc == s.jc - s.sd ? QString() : both;
    return s.jd == s.sc && s.jc == s.sd ? QString() : both;
}

namespace {

// Gives the lines of snapshot whose JournalID is in ids the values of the
// collation fields; a selected id the snapshot lacks fails.
void TagLines(ClientDataSet& snapshot, const QList<int>& ids, const Variant& tag, const Variant& collateID,
              const Variant& date, const Variant& period)
{
    // A group may have lines on one side only; the other side's snapshot is then not touched.
    if (ids.isEmpty())
        return;
    // A set, so an id given twice counts once in the comparison with the rows found.
    const QSet<int> wanted(ids.begin(), ids.end());
    const int key = IndexOf(snapshot, "JournalID");
    QList<Field*> fields;
    // The order of these names fixes the value positions 0 to 3 used below; change both together.
    for (const char* name : {"CollateTag", "CollateID", "CollateDate", "CollatePeriod"}) {
        Field& f = snapshot.FieldByName(QLatin1String(name));
        if (f.ReadOnly())
            f.SetReadOnly(false);
        fields.append(&f);
    }
    int found = 0;
    snapshot.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
        if (!wanted.contains(snapshot.ValueAt(row, key).ToInt()))
            return false;
        ++found;
        values[0] = tag;
        values[1] = collateID;
        values[2] = date;
        values[3] = period;
        return true;
    });
    // By now the rows that were found already carry the new values. The callers' error handling
    // takes them back with CancelUpdates.
    if (found != wanted.size())
        throw platform::Error(QStringLiteral("选择的勾对记录已经被其他用户修改或删除，请刷新数据后重新勾对。"));
}

// The server's text of a failed write; a line or group changed meanwhile
// (the update's compared values no longer stored) in the user's words.
QString FailureText(const std::exception& e, const char* what)
{
    const QString message = platform::MessageOf(e);
    // Recognises the conflict by the wording of the message, so this phrase must stay in step with
    // the text the error carries. Any other message, including the one TagLines throws, goes to
    // the user unchanged.
    if (message.contains(QStringLiteral("changed by another user")))
        return QString::fromUtf8(what);
    return message;
}

void Put(ClientDataSet& ds, const char* name, const Variant& v)
{
    Field& f = ds.FieldByName(QLatin1String(name));
    if (f.ReadOnly())
        f.SetReadOnly(false);
    f.SetValue(v);
}

} // namespace

// Stores one group and marks its lines, returning the new group's id. The two save datasets must
// already hold every selected line, because TagLines fails on an id it cannot find.
int WriteCollation(ClientDataSet& collate, ClientDataSet& saveJournal, ClientDataSet& saveRecord,
                   const QList<int>& journalIDs, const QList<int>& recordIDs, const Group& group, const Sums& sums)
{
    try {
        collate.Close();
        // A condition that is never true opens the dataset with its columns but no rows, ready for
        // the single new one.
        collate.SetCommandText(QStringLiteral("WHERE -1=1"));
        collate.Open();
        QXDllExport::ServerTransaction transaction;
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("CollateID"), true);
        // Taken once, so the group row and all its lines carry the same day.
        const platform::DateTime day = platform::DateTime::FromDate(QXDllExport::GetSysDate().Date());
        collate.Append();
        Put(collate, "CollateID", Variant(id));
        Put(collate, "CollateDate", Variant(day));
        Put(collate, "AcctID", Variant(group.acctID));
        Put(collate, "CurrCode", Variant(group.currCode));
        // The group keeps the journal side's sums only, and a zero sum is stored as NULL.
        Put(collate, "CollateDebitFC", sums.jd.IsZero() ? Variant::Null() : sums.jd.ToVariant());
        Put(collate, "CollateCreditFC", sums.jc.IsZero() ? Variant::Null() : sums.jc.ToVariant());
        Put(collate, "TypeDesc", Variant(QStringLiteral("手工录入")));
        Put(collate, "Remark", group.remark.isEmpty() ? Variant::Null() : Variant(group.remark));
        Put(collate, "Maker", Variant(QXDllExport::GetUserName()));
        Put(collate, "MakerID", Variant(QXDllExport::GetUserID()));
        Put(collate, "MakeDate", Variant(QXDllExport::GetSysDateTime()));
        collate.Post();
        TagLines(saveJournal, journalIDs, Variant(QStringLiteral("Y")), Variant(id), Variant(day), Variant(group.periodID));
        TagLines(saveRecord, recordIDs, Variant(QStringLiteral("Y")), Variant(id), Variant(day), Variant(group.periodID));
        // The group row goes first, then the lines that refer to its id. An exception in any of
        // the three calls skips the Commit.
        QXDllExport::ApplyUpdatesChecked(collate, false);
        QXDllExport::ApplyUpdatesChecked(saveJournal, false);
        QXDllExport::ApplyUpdatesChecked(saveRecord, false);
        transaction.Commit();
        // The logs are merged only after the commit. Merged earlier, they would leave
        // CancelUpdates nothing to take back if a later step failed.
        collate.MergeChangeLog();
        saveJournal.MergeChangeLog();
        saveRecord.MergeChangeLog();
        return id;
    } catch (const std::exception& e) {
        for (ClientDataSet* ds : {&collate, &saveJournal, &saveRecord})
            if (ds->Active()) {
                // A failure between Append and Post leaves the group row still being inserted, so
                // that edit is cancelled before the logged changes are dropped.
                if (ds->State() != platform::dsBrowse)
                    ds->Cancel();
                ds->CancelUpdates();
            }
        throw platform::Error(FailureText(e, "选择的勾对记录已经被其他用户勾对或修改，请刷新数据后重新勾对。"));
    }
}

// Expects the current row of groups to be the group to undo, and journal and record to hold just
// that group's lines: every row in them is released, and one group row is deleted.
void UndoCollation(ClientDataSet& groups, ClientDataSet& journal, ClientDataSet& record)
{
    if (!groups.Active() || groups.IsEmpty())
        return;
    try {
        QXDllExport::ServerTransaction transaction;
        for (ClientDataSet* lines : {&journal, &record}) {
            QList<int> ids;
            // The statement lines are keyed by JournalID here too, as TagLines looks for that name
            // in either dataset.
            const int key = IndexOf(*lines, "JournalID");
            for (int row = 0; row < lines->RecordCount(); ++row)
                ids.append(lines->ValueAt(row, key).ToInt());
            TagLines(*lines, ids, Variant(QStringLiteral("N")), Variant::Null(), Variant::Null(), Variant::Null());
        }
        // The reverse of the writing order: the lines let go of the group's id before the group
        // row is deleted.
        QXDllExport::ApplyUpdatesChecked(journal, false);
        QXDllExport::ApplyUpdatesChecked(record, false);
        groups.Delete();
        QXDllExport::ApplyUpdatesChecked(groups, false);
        transaction.Commit();
        journal.MergeChangeLog();
        record.MergeChangeLog();
        groups.MergeChangeLog();
    } catch (const std::exception& e) {
        // Brings back the deleted group row and the lines' old marks, so the lists again show what
        // they held before the attempt.
        for (ClientDataSet* ds : {&groups, &journal, &record})
            if (ds->Active())
                ds->CancelUpdates();
        throw platform::Error(FailureText(e, "该勾对记录已经被其他用户撤销或修改，请刷新数据后重新操作。"));
    }
}

} // namespace cashbank::reconcile
