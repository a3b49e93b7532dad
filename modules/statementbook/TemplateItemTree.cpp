/*
 * Keeps the items of a statement template as a tree of dotted level codes and derives texts and
 * term lists from their formulas. ItemRows turns a dataset into a list, PlaceItem and RemoveItem
 * change that list through the finance routines that renumber siblings, and WriteItemRows carries
 * the result back; until then no record is altered. FormulaText and ExpandItem work on plain lists
 * without a dataset. Nothing is kept between calls: the caller holds the list, and the indices
 * from the choice functions hold only while its order stands.
 */
#include "modules/statementbook/TemplateItemTree.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHash>
#include <QSet>

namespace statementbook {

using platform::ClientDataSet;
using platform::Variant;

namespace {

const QString kItemID = QStringLiteral("ItemID");

// Every segment ends in a dot, so "12.01.03." gives 3. The level is one less, as the template id
// is a segment too.
int Segments(const QString& code)
{
    return int(code.count(u'.'));
}

} // namespace

QString TemplateRoot(int tempID)
{
    return QString::number(tempID) + u'.';
}

QString RebaseCode(const QString& code, int tempID)
{
    // The tail keeps its dot, so a root parent code works as well: for template 7, "12.01.03."
    // becomes "7.01.03." and "12." becomes "7.". A code without a dot comes back unchanged.
    const qsizetype dot = code.indexOf(u'.');
    if (dot < 0)
        return code;
    return QString::number(tempID) + code.mid(dot);
}

QString ParentCode(const QString& code)
{
    // The closing dot goes first, else the search below would find it and return the whole code.
    // For "12." no dot is left, lastIndexOf gives −1 and the parent is empty.
    const QString trimmed = code.endsWith(u'.') ? code.left(code.size() - 1) : code;
    return trimmed.left(trimmed.lastIndexOf(u'.') + 1);
}

ItemRow ItemRowOf(const ClientDataSet& ds)
{
    ItemRow row;
    row.acctID = ds.FieldByName(kItemID).AsInteger();
    row.acctType = ds.FieldByName(QStringLiteral("TempID")).AsInteger();
    row.levelCode = ds.FieldByName(QStringLiteral("ItemLevelCode")).AsString();
    row.pLevelCode = ds.FieldByName(QStringLiteral("PItemLevelCode")).AsString();
    row.levels = ds.FieldByName(QStringLiteral("ItemLevels")).AsInteger();
    row.isNode = ds.FieldByName(QStringLiteral("IsNode")).AsBoolean();
    return row;
}

QList<ItemRow> ItemRows(ClientDataSet& items)
{
    QList<ItemRow> rows;
    // The cursor is left behind the last record; a caller that needs its position has to restore
    // it.
    for (items.First(); !items.Eof(); items.Next())
        rows.append(ItemRowOf(items));
    return rows;
}

void WriteItemRows(ClientDataSet& items, const QList<ItemRow>& rows, const QList<int>& removed)
{
    // A record hidden by the filter could not be located, and an edit could push a record out of
    // the filter.
    items.SetFiltered(false);
    for (int id : removed)
        if (items.Locate(kItemID, Variant(id)))
            items.Delete();
    for (const ItemRow& row : rows) {
        // A changed row without a record is passed over. Nothing is appended here, so a new item
        // needs its record in the set beforehand.
        if (!row.changed || !items.Locate(kItemID, Variant(row.acctID)))
            continue;
        items.Edit();
        items.FieldByName(QStringLiteral("ItemLevelCode")).SetAsString(row.levelCode);
        items.FieldByName(QStringLiteral("PItemLevelCode")).SetAsString(row.pLevelCode);
        items.FieldByName(QStringLiteral("ItemLevels")).SetAsInteger(row.levels);
        items.FieldByName(QStringLiteral("IsNode")).SetAsBoolean(row.isNode);
        items.Post();
    }
}

QList<int> ParentChoices(const QList<ItemRow>& tree, int level, int itemID, const QString& ownCode)
{
    QList<int> choices;
    if (level <= 1)
        return choices;
    for (int i = 0; i < tree.size(); ++i) {
        const ItemRow& row = tree[i];
        if (row.levels != level - 1 || row.acctID == itemID)
            continue;
        // Codes end in a dot, so this drops the item and its descendants but no sibling: "12.01."
        // does not match "12.010.". A parent taken from the item's own branch would cut that
        // branch off the root.
        if (!ownCode.isEmpty() && row.levelCode.startsWith(ownCode))
            continue;
        choices.append(i);
    }
    // Only the indices are sorted; each still addresses its row in the caller's list.
    std::stable_sort(choices.begin(), choices.end(),
                     [&](int a, int b) { return tree[a].levelCode < tree[b].levelCode; });
    return choices;
}

QList<int> PositionChoices(const QList<ItemRow>& tree, int tempID, const QString& parentCode, int itemID)
{
    if (parentCode.isEmpty())
        return {};
    return finance::PositionEntries(tree, tempID, parentCode, itemID);
}

int PresetPosition(const QList<ItemRow>& tree, const QList<int>& choices, const QString& parentCode,
                   const QString& ownCode, const QString& ownParentCode)
{
    // Without siblings this gives 0 − 1 = −1, which is the first place.
    if (ownCode.isEmpty() || parentCode != ownParentCode)
        return int(choices.size()) - 1;
    // The choices are in code order, so the last smaller code is the direct predecessor. With
    // "12.01." and "12.03." offered, an item loaded as "12.02." gets 0, and one loaded as "12.01."
    // beside "12.02." gets −1.
    int before = -1;
    for (int k = 0; k < choices.size(); ++k)
        if (tree[choices[k]].levelCode < ownCode)
            before = k;
    return before;
}

QString PlaceItem(QList<ItemRow>& tree, const ItemPlace& place)
{
    finance::AccountPlacement p;
    p.account.acctID = place.itemID;
    p.account.acctType = place.tempID;
    p.account.levels = place.levels;
    p.account.isNode = place.isNode;
    p.account.pLevelCode = place.parentCode;
    // The empty loaded code alone marks a new item, so an edited item must arrive with its loaded
    // values filled in.
    p.isNew = place.loadedCode.isEmpty();
    p.loadedLevelCode = place.loadedCode;
    p.loadedPLevelCode = place.loadedParentCode;
    p.loadedLevels = place.loadedLevels;
    p.loadedParentID = place.loadedParentID;
    p.afterEntry = place.afterEntry;
    // An edited item keeps its own leaf flag: it follows its children only.
    if (!p.isNew)
        for (const ItemRow& row : tree)
            if (row.acctID == place.itemID)
                p.account.isNode = row.isNode;
    return finance::ApplyLevelCodes(tree, p);
}

QList<int> RemoveItem(QList<ItemRow>& tree, int itemID)
{
    return finance::RemoveSubtree(tree, itemID);
}

QString CheckTree(const QList<ItemRow>& tree, int tempID)
{
    const QString root = TemplateRoot(tempID);
    QSet<QString> codes;
    QHash<QString, QList<QString>> children;
    for (const ItemRow& row : tree) {
        if (codes.contains(row.levelCode))
            return QStringLiteral("重复的项目编码 %1").arg(row.levelCode);
        codes.insert(row.levelCode);
        if (!row.levelCode.startsWith(root))
            return QStringLiteral("项目编码 %1 不在模板 %2 下").arg(row.levelCode).arg(tempID);
        if (row.pLevelCode != ParentCode(row.levelCode))
            return QStringLiteral("项目 %1 的父项编码 %2 不符").arg(row.levelCode, row.pLevelCode);
        if (row.levels != Segments(row.levelCode) - 1)
            return QStringLiteral("项目 %1 的级次 %2 不符").arg(row.levelCode).arg(row.levels);
        children[row.pLevelCode].append(row.levelCode);
    }
    // Parents are looked up in a second pass because a child's row may stand before its parent's.
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        if (it.key() != root && !codes.contains(it.key()))
            return QStringLiteral("项目 %1 的父项不存在").arg(it.value().first());
        QList<QString> list = it.value();
        // At one width, text order is number order. Three children of "12." must read "12.01.",
        // "12.02." and "12.03."; a gap or a wrong width shows up as the first code that differs
        // from the expected one.
        std::sort(list.begin(), list.end());
        const int width = finance::PositionWidth(int(list.size()));
        for (int k = 0; k < list.size(); ++k) {
            const QString expected = it.key() + QString::number(k + 1).rightJustified(width, u'0') + u'.';
            if (list[k] != expected)
                return QStringLiteral("项目编码 %1 应为 %2").arg(list[k], expected);
        }
    }
    for (const ItemRow& row : tree)
        if (row.isNode != !children.contains(row.levelCode))
            return QStringLiteral("项目 %1 的末级标志不符").arg(row.levelCode);
    return {};
}

QString FormulaText(const QList<FormulaColumn>& columns, const ItemFormula& f,
                    const std::function<QString(const platform::Decimal&)>& formatAmount)
{
    QStringList clauses;
    for (const FormulaColumn& column : columns) {
        QString terms;
        // Joins a term to its column. Terms A and B with signs "+" and "-" give "A-B"; with "-"
        // and an empty sign they give "-A+B", since an empty sign counts as plus.
        const auto add = [&](const QString& sign, const QString& term) {
            if (terms.isEmpty())
                terms = (sign == QLatin1String("-") ? sign : QString()) + term;
            else
                terms += (sign.isEmpty() ? QStringLiteral("+") : sign) + term;
        };
        for (const AccountTerm& t : f.accounts)
            if (t.colNum == column.colNum && !t.acctCode.isEmpty())
                add(t.sumType, t.valueType + QStringLiteral("('") + t.acctCode + QStringLiteral("','") +
                                   column.valueSource + QStringLiteral("')"));
        for (const SubtotalTerm& t : f.subtotals)
            if (t.colNum == column.colNum)
                add(t.sumType, QStringLiteral("BZ(%1,%2)").arg(t.coteNum).arg(t.lineNum));
        if (f.isConst) {
            // Kinds 1 and 2 name the item's own group and line and so appear in every column; kind
            // 3 appears only in columns that have an amount.
            if (f.constType == 1 || f.constType == 2)
                add(QStringLiteral("+"), QStringLiteral("CL(%1,%2,'%3')")
                                             .arg(f.coteNum)
                                             .arg(f.lineNum)
                                             .arg(f.constType == 1 ? QStringLiteral("M") : QStringLiteral("Y")));
            else if (f.constType == 3)
                for (const FixedConstant& c : f.fixed)
                    if (c.colNum == column.colNum)
                        add(QStringLiteral("+"), formatAmount(c.value));
        }
        if (!terms.isEmpty())
            clauses.append(column.caption + QStringLiteral(" = ") + terms + QStringLiteral("; "));
    }
    return clauses.join(QStringLiteral("\r\n"));
}

namespace {

// An empty sign counts as plus and turns into "-".
QString Opposite(const QString& sign)
{
    return sign == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-");
}

// Walks the subtotal references depth first, with plus holding the product of the signs met on the
// way down. An id without an item adds nothing.
void Expand(const QList<PickerItem>& items, const QList<PickerAccount>& accounts, const QList<PickerSubtotal>& subtotals,
            int itemID, bool plus, QList<int>& path, PickResult& result)
{
    const PickerItem* item = nullptr;
    for (const PickerItem& i : items)
        if (i.itemID == itemID)
            item = &i;
    if (!item)
        return;
    // Only the current path is checked, not all items met so far: an item reached through two
    // different branches is legal and is expanded twice.
    if (path.contains(itemID))
        throw PickerCycle(QStringLiteral("报表项“%1”的小计公式引用了它自身，不能导入。").arg(item->name));
    path.append(itemID);
    if (item->isConst) {
        result.const1 = plus ? result.const1 + item->const1 : result.const1 - item->const1;
        result.const2 = plus ? result.const2 + item->const2 : result.const2 - item->const2;
    }
    if (item->dummyTitle)
        for (const PickerAccount& a : accounts)
            if (a.itemID == itemID) {
                PickerAccount term = a;
                term.sumType = plus ? a.sumType : Opposite(a.sumType);
                result.terms.append(term);
            }
    if (item->subtotal)
        for (const PickerSubtotal& s : subtotals)
            if (s.itemID == itemID)
                Expand(items, accounts, subtotals, s.sumItemID, plus == (s.sumType != QLatin1String("-")), path, result);
    // Taking the item off the path lets a sibling branch refer to it again.
    path.removeLast();
}

} // namespace

PickResult ExpandItem(const QList<PickerItem>& items, const QList<PickerAccount>& accounts,
                      const QList<PickerSubtotal>& subtotals, int itemID)
{
    PickResult result;
    QList<int> path;
    Expand(items, accounts, subtotals, itemID, true, path, result);
    return result;
}

} // namespace statementbook
