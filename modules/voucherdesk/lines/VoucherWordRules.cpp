// The account rules of a voucher word, shared by the GL voucher and the
// voucher template modules (see VoucherWordRules.h).

#include "modules/voucherdesk/lines/VoucherWordRules.h"

#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// The six rules in the order they are checked: field, the lines it looks at
// ('D' a debit, 'C' a credit, 'A' any), whether a listed account must occur
// (else must not), and the refusal.
struct WordRule {
    const char* field;
    char side;
    bool required;
    const char* message;
};
const WordRule kWordRules[] = {
    {"InDebit", 'D', true, "保存失败，凭证字必须包含借方科目检查错误。"},
    {"InCredit", 'C', true, "保存失败，凭证字必须包含贷方科目检查错误。"},
    {"InDebitOrCredit", 'A', true, "保存失败，凭证字必须包含科目检查错误。"},
    {"OutDebit", 'D', false, "保存失败，凭证字不能包含借方科目检查错误。"},
    {"OutCredit", 'C', false, "保存失败，凭证字不能包含贷方科目检查错误。"},
    {"OutDebitOrCredit", 'A', false, "保存失败，凭证字不能包含科目检查错误。"},
};

bool FindWord(ClientDataSet& words, int numCa)
{
    words.Close();
    words.Open();
    return words.Locate(QStringLiteral("NumCa"), Variant(numCa));
}

// The items of one rule text into the scratch list.
void UnpackItems(ClientDataSet& items, const QString& list)
{
    if (items.FieldCount() == 0)
        VoucherLineRules::DefineWordRuleList(items);
    else if (!items.Active())
        items.CreateDataSet();
    items.EmptyDataSet();
    for (const QString& item : list.split(u',')) {
        if (item.isEmpty())
            continue;   // an empty item lists no account
        const qsizetype dash = item.indexOf(u'-');
        items.Append();
        items.FieldByName(QStringLiteral("BeginAcctCode")).SetAsString(dash < 0 ? item : item.left(dash));
        items.FieldByName(QStringLiteral("EndAcctCode")).SetAsString(dash < 0 ? QString() : item.mid(dash + 1));
        items.Post();
    }
}

// One line as the rules see it.
struct Line {
    QString code;
    bool debit;
    bool credit;
};

QList<Line> ReadLines(ClientDataSet& lines)
{
    QList<Line> out;
    if (!lines.Active())
        return out;
    const Field* code = lines.FindField(QStringLiteral("ItAcctCode"));
    const Field* debit = lines.FindField(QStringLiteral("ItDebit"));
    const Field* credit = lines.FindField(QStringLiteral("ItCredit"));
    const auto nonZero = [&lines](int row, const Field* f) {
        return f && !Decimal::FromVariant(lines.ValueAt(row, f->Index())).IsZero();
    };
    for (int row = 0; code && row < lines.RecordCount(); ++row) {
        const Variant value = lines.ValueAt(row, code->Index());
        if (value.IsEmpty())
            continue;   // a blank row names no account
        out.append({value.ToString(), nonZero(row, debit), nonZero(row, credit)});
    }
    return out;
}

} // namespace

namespace VoucherWordRules {

bool ItemHolds(const QString& begin, const QString& end, const QString& code)
{
    // QString::compare without a case option compares UTF-16 code units.
    if (end.isEmpty())
        return code == begin;
    return QString::compare(begin, code) <= 0 && QString::compare(code, end) <= 0;
}

QString BrokenRule(const WordCheck& check, int numCa)
{
    if (!FindWord(check.words, numCa) && !(check.readAgainWhenMissing && FindWord(check.words, numCa)))
        return QString();
    QList<Line> lines;
    bool linesRead = false;
    for (const WordRule& rule : kWordRules) {
        const QString list = check.words.FieldByName(QLatin1String(rule.field)).AsString();
        if (list.isEmpty())
            continue;
        if (!linesRead) {
            lines = ReadLines(check.lines);
            linesRead = true;
        }
        UnpackItems(check.items, list);
        bool found = false;
        for (check.items.First(); !found && !check.items.Eof(); check.items.Next()) {
            const QString begin = check.items.FieldByName(QStringLiteral("BeginAcctCode")).AsString();
            const QString end = check.items.FieldByName(QStringLiteral("EndAcctCode")).AsString();
            for (const Line& line : std::as_const(lines)) {
                if ((rule.side == 'D' && !line.debit) || (rule.side == 'C' && !line.credit))
                    continue;
                if ((found = ItemHolds(begin, end, line.code)))
                    break;
            }
        }
        if (found != rule.required)
            return QString::fromUtf8(rule.message);
    }
    return QString();
}

} // namespace VoucherWordRules
