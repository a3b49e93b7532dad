/*
 * Turns a journal selection into SQL text. Collect filters the rows picked in a list by asking
 * Qualifies about them, and the ids it returns are meant for Batch, which joins KeyList's
 * condition and a state test into UPDATE statements below a short header. ReplaceParam stands
 * beside that path and fills placeholders in texts handed to it. Input that no text can be built
 * from raises platform::Error, while a business rule that stops a command comes back as text in
 * Selection::stop. Nothing here executes SQL.
 */
#include "ledger/GLBatchText.h"

#include "ledger/BookBatch.h"
#include "ledger/rules/VoucherSignOff.h"
#include "platform/core/Errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace GLBatchText {

namespace {

// A placeholder or variable: "@" and the whole word after it, not preceded
// by another "@" (so "@@ROWCOUNT" holds none); placeholders may follow a
// word or each other ("= 3@DateWhere", "@A@B").
const QRegularExpression& PlaceholderPattern()
{
    static const QRegularExpression re(QStringLiteral("(?<!@)@\\w+"));
    return re;
}

// The variables the text declares, lower case: every "@name" that follows
// DECLARE or a comma of the same declaration, up to the end of its line or
// statement.
QSet<QString> DeclaredVariables(const QString& text)
{
    static const QRegularExpression declaration(QStringLiteral("\\bDECLARE\\b([^;\\n]*)"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A name counts only at the start of the list or after a comma, so "@A int = @B, @C int"
    // yields @A and @C; @B is merely read there and may still be a parameter.
    static const QRegularExpression item(QStringLiteral("(?:^|,)\\s*(@\\w+)"));
    QSet<QString> names;
    for (auto d = declaration.globalMatch(text); d.hasNext();) {
        const QString list = d.next().captured(1);
        for (auto v = item.globalMatch(list); v.hasNext();)
            names.insert(v.next().captured(1).toLower());
    }
    return names;
}

QString Header()
{
    return QStringLiteral("-- rights: 2101, 2171\n-- writes: T0210100\n");
}

} // namespace

QString ReplaceParam(const QString& text, const QList<std::pair<QString, QString>>& params)
{
    // \z rather than $, because $ also matches before a final line break and would let "@Name\n"
    // through.
    static const QRegularExpression wholeName(QStringLiteral("\\A@\\w+\\z"));
    const QSet<QString> declared = DeclaredVariables(text);
    QHash<QString, QString> values;
    for (const auto& [name, value] : params) {
        if (!wholeName.match(name).hasMatch())
            throw platform::Error(QStringLiteral("批处理参数名“%1”无效。").arg(name));
        // Must come before the insert, since QHash::insert overwrites and the earlier value would
        // vanish unnoticed.
        if (values.contains(name))
            throw platform::Error(QStringLiteral("批处理参数“%1”重复。").arg(name));
        // The declared names are stored in lower case, so the parameter is lowered for this test
        // alone; the lookup of placeholders below stays case-sensitive.
        if (declared.contains(name.toLower()))
            throw platform::Error(QStringLiteral("批处理参数“%1”与批处理中声明的变量同名。").arg(name));
        values.insert(name, value);
    }
    QString out;
    out.reserve(text.size() + 64);
    // Marks the end of the text already copied. With "a=@X+@Y" and only @X = 5 given, "a=" and "5"
    // are appended and the mark moves to 4; @Y is unknown and leaves it there, so the final copy
    // brings "+@Y" unchanged.
    qsizetype at = 0;
    for (auto it = PlaceholderPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto found = values.constFind(m.captured());
        if (found == values.constEnd())
            continue;
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += found.value();
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

QString KeyList(const QList<int>& docEntries)
{
    if (docEntries.isEmpty())
        throw platform::Error(QStringLiteral("没有选中的凭证。"));
    QSet<int> seen;
    QString out = QStringLiteral("DocEntry IN (");
    out.reserve(16 + docEntries.size() * 8);
    bool first = true;
    for (int id : docEntries) {
        // Ids 5, 3, 5 give "DocEntry IN (5, 3)": the repeat is skipped before the separator is
        // written, so no stray comma appears.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (!first)
            out += QLatin1String(", ");
        out += QString::number(id);
        first = false;
    }
    return out + u')';
}

const CommandTexts& TextsOf(Command command)
{
    // The entries stand in the order of the Command enumerators, because the enum value is the
    // index; a new or moved command needs the same change here. Being static, the table outlives
    // the returned reference.
    static const CommandTexts texts[] = {
        {QStringLiteral("是否成批审核选中的凭证？"), QStringLiteral("选中凭证中没有需要审核的凭证。"),
         QStringLiteral("成批审核凭证失败：")},
        {QStringLiteral("是否成批反审核选中的凭证？"), QStringLiteral("选中凭证中没有需要反审核的凭证。"),
         QStringLiteral("成批反审核凭证失败：")},
        {QStringLiteral("是否成批复核选中的凭证？"), QStringLiteral("选中凭证中没有需要复核的凭证。"),
         QStringLiteral("成批复核凭证失败：")},
        {QStringLiteral("是否成批反复核选中的凭证？"), QStringLiteral("选中凭证中没有需要反复核的凭证。"),
         QStringLiteral("成批反复核凭证失败：")},
        {QStringLiteral("是否对选中的凭证进行成批出纳签字？"), QStringLiteral("选中凭证中没有需要出纳签字的凭证。"),
         QStringLiteral("成批出纳签字失败：")},
        {QStringLiteral("是否对选中的凭证进行成批反出纳签字？"), QStringLiteral("选中凭证中没有可被反出纳签字的凭证。"),
         QStringLiteral("成批反出纳签字失败：")},
    };
    return texts[static_cast<int>(command)];
}

bool Qualifies(Command command, const SelectedRow& r)
{
    if (r.posted)
        return false;
    switch (command) {
    case Command::Approve:
        return !r.approved;
    case Command::UnApprove:
        // A checked voucher has to be unchecked before its approval can be undone.
        return r.approved && !r.checked;
    case Command::Check:
        return r.approved && !r.checked;
    case Command::UnCheck:
        return r.checked;
    case Command::Cashier:
        // A signature already present is not tested here; the statement in Batch passes over such
        // vouchers.
        return !r.checked;
    case Command::UnCashier:
        return !r.checked && !r.cashierID.trimmed().isEmpty() && r.cashierID.trimmed() != QLatin1String("0");
    }
    return false;
}

Selection Collect(Command command, const QList<SelectedRow>& rows, const Session& session)
{
    Selection s;
    QSet<int> seen;
    for (const SelectedRow& r : rows) {
        // Tested ahead of Qualifies, so even a posted approved row, which would otherwise just be
        // skipped, stops the signature.
        if (command == Command::Cashier && session.option11 && r.approved)
            return Selection{{}, QStringLiteral("系统参数控制凭证审核后不允许出纳签字。")};
        if (!Qualifies(command, r))
            continue;
        // Tested after Qualifies, so the user's own voucher that is already approved is passed
        // over and does not stop the others. A stop returns a fresh Selection, dropping the ids
        // gathered so far.
        if (command == Command::Approve && session.ratifierLimit && r.makerID == session.userID)
            return Selection{{}, VoucherSignOff::MakerIsApproverText()};
        if (!seen.contains(r.docEntry)) {
            seen.insert(r.docEntry);
            s.entries.append(r.docEntry);
        }
    }
    return s;
}

int CashierEmpID(const QString& empID)
{
    bool ok = false;
    const int id = empID.trimmed().toInt(&ok);
    // " 17 " gives 17; "12a", "-3" and a number too large for int all give 0.
    return ok && id > 0 ? id : 0;
}

QString CashierCondition(int empID)
{
    return QStringLiteral("WHERE CashierID = %1 AND Frozen = 0").arg(empID);
}

// The key condition is built first, so an empty docEntries raises from KeyList whatever the
// command is.
QString Batch(Command command, const QList<int>& docEntries, const Session& session)
{
    // Values are joined in, never put through arg() after a user's text
    // (a name holding "%1" would be filled again).
    const QString where = QStringLiteral(" WHERE ") + KeyList(docEntries);
    const QString name = BookBatch::SqlLiteral(session.userName);
    const QString id = BookBatch::SqlLiteral(session.userID);
    const QString day = BookBatch::SqlLiteral(session.today.toString(Qt::ISODate));
    const QString systemMade = QStringLiteral(" AND ISNULL(AutoTag, 'N') = 'Y'");
    // ISNULL makes this the exact complement of systemMade: a NULL AutoTag compared directly with
    // 'Y' would be neither true nor false, and the voucher would fall out of both statements.
    const QString handMade = QStringLiteral(" AND ISNULL(AutoTag, 'N') <> 'Y'");
    // The status texts are Chinese in narrow literals, so they are decoded as UTF-8 before
    // joining.
    const auto status = [](const char* text) { return QStringLiteral("StatusDesc = '") + QString::fromUtf8(text) + u'\''; };
    QStringList statements;
    switch (command) {
    case Command::Approve: {
        const auto set = [&](const char* text) {
            return QStringLiteral("UPDATE T0210100 SET Ratifier = ") + name + QStringLiteral(", RatifierID = ") + id +
                   QStringLiteral(", ApproveDate = ") + day + QStringLiteral(", DocStatus = 'AC', ") + status(text) +
                   QStringLiteral(", ApproveTag = 1");
        };
        const QString state = QStringLiteral(" AND DocStatus = 'CG' AND DueTag = 0 AND ApproveTag = 0");
        // Two statements because StatusDesc depends on who made the voucher; AutoTag sends each
        // voucher to just one of them.
        statements << set("系统产生-正文") + where + systemMade + state << set("正文") + where + handMade + state;
        break;
    }
    case Command::UnApprove: {
        const auto set = [&](const char* text) {
            // CashierID is cleared along with the approver, so undoing an approval also removes
            // the cashier signature.
            return QStringLiteral("UPDATE T0210100 SET CashierID = NULL, Ratifier = NULL, RatifierID = NULL, "
                                  "ApproveDate = NULL, DocStatus = 'CG', ") +
                   status(text) + QStringLiteral(", ApproveTag = 0");
        };
        const QString state = QStringLiteral(" AND DocStatus = 'AC' AND DueTag = 0 AND CheckTag = 0 AND ApproveTag = 1");
        statements << set("系统产生") + where + systemMade + state << set("草稿") + where + handMade + state;
        break;
    }
    case Command::Check:
        // DocStatus stays 'AC'; only CheckTag and the checker columns record this step.
        statements << QStringLiteral("UPDATE T0210100 SET Checker = ") + name + QStringLiteral(", CheckerID = ") + id +
                          QStringLiteral(", CheckerDate = ") + day + QStringLiteral(", CheckTag = 1") + where +
                          QStringLiteral(" AND DocStatus = 'AC' AND DueTag = 0 AND ApproveTag = 1 AND CheckTag = 0");
        break;
    case Command::UnCheck:
        statements << QStringLiteral("UPDATE T0210100 SET Checker = NULL, CheckerID = NULL, CheckerDate = NULL, CheckTag = 0") +
                          where + QStringLiteral(" AND DocStatus = 'AC' AND DueTag = 0 AND CheckTag = 1");
        break;
    case Command::Cashier: {
        const int emp = CashierEmpID(session.empID);
        if (emp <= 0)
            throw platform::Error(VoucherSignOff::InvalidCashierText());
        // The id is above 0 here, so the stored text can't be the '0' that counts as unsigned.
        // Under option11 the ApproveTag test repeats Collect's rule for vouchers approved since
        // the list was loaded.
        statements << QStringLiteral("UPDATE T0210100 SET CashierID = '") + QString::number(emp) + u'\'' + where +
                          QStringLiteral(" AND ISNULL(CashierID, '') IN ('', '0') AND CheckTag = 0 AND DueTag = 0") +
                          (session.option11 ? QStringLiteral(" AND ApproveTag = 0") : QString());
        break;
    }
    case Command::UnCashier:
        statements << QStringLiteral("UPDATE T0210100 SET CashierID = NULL") + where +
                          QStringLiteral(" AND ISNULL(CashierID, '') NOT IN ('', '0') AND CheckTag = 0 AND DueTag = 0");
        break;
    }
    // Header ends with a line break, so the first statement starts on its own line.
    return Header() + statements.join(u'\n');
}

} // namespace GLBatchText
