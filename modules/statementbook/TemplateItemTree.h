#pragma once
// The item tree of a statement template without widgets: the rows of
// QX_StatementBookTempletItem as rows of the chart's level-code tree
// (documents/finance/AccountLevelCodes.h), so the item editor places and
// the template list removes items through the chart's renumbering; the
// parent and position choices of the item editor; the rebasing of codes
// onto another template (copy, import); and the formula text ItemValueDesc.
//
// An item maps to a finance::ChartAccount with acctID its ItemID, acctType
// its TempID (the root being the template id and "."), levelCode and
// pLevelCode its ItemLevelCode and PItemLevelCode, levels ItemLevels and
// isNode IsNode (true for a leaf); code, name and full name stay empty.
// Sibling numbers are zero-filled to the digits of the siblings' count, at
// least 2, so a 100th child widens its siblings to three digits and
// removing it narrows them back.

#include "documents/finance/AccountLevelCodes.h"
#include "platform/core/Decimal.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {
class ClientDataSet;
}

namespace statementbook {

using ItemRow = finance::ChartAccount;

// "12." for template 12: the parent code of its level-1 items.
QString TemplateRoot(int tempID);
// The code with its first segment (the template id) replaced by tempID's.
QString RebaseCode(const QString& code, int tempID);
// The code without its last segment ("12.01.03." → "12.01.").
QString ParentCode(const QString& code);

// The current record of a set of QX_StatementBookTempletItem rows.
ItemRow ItemRowOf(const platform::ClientDataSet& items);
// Every record of the set (the filter as it stands), in its order.
QList<ItemRow> ItemRows(platform::ClientDataSet& items);
// Writes the tree columns of the rows marked changed into the set (located
// by ItemID) and deletes the rows of removed. The filter is off afterwards.
void WriteItemRows(platform::ClientDataSet& items, const QList<ItemRow>& rows, const QList<int>& removed = {});

// The parents offered to an item at level: for level 1 none but the
// template level; else the indices of the rows one level up, without the
// item (itemID) and, for an edited item (ownCode not empty), without every
// row whose code begins with ownCode. In tree order.
QList<int> ParentChoices(const QList<ItemRow>& tree, int level, int itemID, const QString& ownCode);

// The children of parentCode other than the item, in code order: the
// entries after which the item can go (the "第一个" entry is not among
// them).
QList<int> PositionChoices(const QList<ItemRow>& tree, int tempID, const QString& parentCode, int itemID);
// The entry preselected (an index into PositionChoices, −1 for "第一个"):
// an edited item under its old parent keeps its place (the child before
// it); a new item or one under another parent goes after the last child.
int PresetPosition(const QList<ItemRow>& tree, const QList<int>& choices, const QString& parentCode,
                   const QString& ownCode, const QString& ownParentCode);

// One placement of the item editor.
struct ItemPlace {
    int tempID = 0;
    int itemID = -1;        // the id it is saved with (given before placing)
    int levels = 1;
    bool isNode = true;
    QString parentCode;     // the chosen parent's ItemLevelCode or the root
    int afterEntry = -1;    // index into PositionChoices; −1 "第一个"
    // As loaded; empty and 0 for a new item.
    QString loadedCode;
    QString loadedParentCode;
    int loadedLevels = 0;
    int loadedParentID = 0;   // the old parent's ItemID (−1 the template level)
};

// Places the item in the tree (appending it when new), renumbers what that
// changes and marks the changed rows. Returns the item's new code.
QString PlaceItem(QList<ItemRow>& tree, const ItemPlace& place);
// Removes the item with its subtree and closes the gap; a parent left
// without children becomes a leaf. Returns the removed ids.
QList<int> RemoveItem(QList<ItemRow>& tree, int itemID);
// A message when the rows do not form a valid tree of the template: codes
// unique, children of each parent numbered 1 … n at one width, parent code
// and level following the code, IsNode exactly on rows without children.
// Empty when valid.
QString CheckTree(const QList<ItemRow>& tree, int tempID);

// The formula text of one item (ItemValueDesc).
struct FormulaColumn {
    int colNum = 0;
    QString caption;
    QString valueSource;
};
struct AccountTerm {
    int colNum = 0;
    QString sumType;
    QString valueType;
    QString acctCode;   // ItemAcctCode
};
struct SubtotalTerm {
    int colNum = 0;
    QString sumType;
    int coteNum = 0;    // of the referenced item
    QString lineNum;    // of the referenced item (empty when none)
};
struct FixedConstant {
    int colNum = 0;
    platform::Decimal value;
};
struct ItemFormula {
    int coteNum = 1;
    QString lineNum;
    bool isConst = false;
    int constType = 1;
    QList<AccountTerm> accounts;    // in row order
    QList<SubtotalTerm> subtotals;  // in row order
    QList<FixedConstant> fixed;     // kind 3: year 0, period 0
};
// "<caption> = <terms>; " per value column with terms, joined by "\r\n".
// An account term is sign, value type, "('", code, "','", source, "')";
// a subtotal term sign, "BZ(", group, ",", line, ")"; a kind 1 or 2
// constant "CL(", group, ",", line, ",'M')" or ",'Y')"; a kind 3 constant
// its amount through formatAmount. The first term of a column drops a "+"
// (a "-" stays, so the text keeps the term's sign).
QString FormulaText(const QList<FormulaColumn>& columns, const ItemFormula& formula,
                    const std::function<QString(const platform::Decimal&)>& formatAmount);

// The formula picker's expansion: an item of any template written out as
// a flat list of signed account terms of one value column, a constant item
// adding its two amounts to the sums (negated through a minus). Account
// rows of an item in DummyTitle are taken in order; subtotal rows of an
// item in Subtotal expand their items with the row's sign (the opposite
// through a minus). An item met again on its own expansion path is a
// cycle: PickerCycle names it and nothing is returned.
struct PickerItem {
    int itemID = 0;
    QString name;
    bool isConst = false;
    bool dummyTitle = false;
    bool subtotal = false;
    platform::Decimal const1, const2;
};
struct PickerAccount {
    int itemID = 0;
    QString sumType, valueType;
    int acctID = 0;
    QString acctCode, acctName;
};
struct PickerSubtotal {
    int itemID = 0;
    QString sumType;
    int sumItemID = 0;
};
struct PickResult {
    QList<PickerAccount> terms;   // itemID is the source row's item
    platform::Decimal const1, const2;
};
class PickerCycle : public std::runtime_error {
public:
    explicit PickerCycle(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString Text() const { return m_text; }

private:
    QString m_text;
};
PickResult ExpandItem(const QList<PickerItem>& items, const QList<PickerAccount>& accounts,
                      const QList<PickerSubtotal>& subtotals, int itemID);

} // namespace statementbook
