/*
 * Edits one item of a report template together with its account, subtotal and constant rows.
 * Open() loads the item into cdsData, all items of the template into MData and their tree into
 * m_tree, then shows the item; the sub-editors change the three row sets in memory. The place is
 * chosen in a chain, where the level decides the parents and the parent the positions. Save()
 * writes the controls to cdsData, works out the formula text and the place in the tree, copies the
 * record into MData and sends MData and the row sets in one transaction. cdsData itself is never
 * sent.
 */
#include "modules/statementbook/StatementBookTempletMForm.h"

#include "modules/statementbook/StatementBookTempletForConstForm.h"
#include "modules/statementbook/StatementFormulaForm.h"
#include "modules/statementbook/TemplateStore.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

platform::Field& F(ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name));
}

// Puts one full-width space (U+3000) in front per indent step, so indent 2 gives two of them
// before the name. An empty name stays empty instead of becoming blanks, and a negative indent
// counts as 0.
QString Indented(int indent, const QString& name)
{
    return name.isEmpty() ? QString() : QString(std::max(0, indent), QChar(0x3000)) + name;
}

} // namespace

TStatementBookTempletMForm::TStatementBookTempletMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("StatementBookTempletMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    MData = CreateClientDataSet(QStringLiteral("MData"));
    cdsForAcct = CreateClientDataSet(QStringLiteral("cdsForAcct"));
    cdsForSUM = CreateClientDataSet(QStringLiteral("cdsForSUM"));
    cdsForConst = CreateClientDataSet(QStringLiteral("cdsForConst"));
    // Both read the same provider: cdsData gets the one item being edited, MData the whole
    // template around it.
    for (ClientDataSet* ds : {cdsData, MData})
        ds->SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
    cdsForAcct->SetProviderName(QStringLiteral("QX_StatementBookTempletForAcctDef"));
    cdsForSUM->SetProviderName(QStringLiteral("QX_StatementBookTempletForSUM"));
    cdsForConst->SetProviderName(QStringLiteral("QX_StatementBookTempletForConst"));
    for (ClientDataSet* ds : {cdsData, MData, cdsForAcct, cdsForSUM, cdsForConst})
        ds->SetRemoteServer(QXDllExport::AppServer);

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLineEdit(this);
    lbTitle->setReadOnly(true);
    outer->addWidget(lbTitle);
    auto* form = new QFormLayout;
    edItemName = new QLineEdit(this);
    edItemName->setObjectName(QStringLiteral("edItemName"));
    edItemNameFC = new QLineEdit(this);
    edCoteNum = new QLineEdit(this);
    // A validator lets the field stay empty while typing, so Save() still has to test for a
    // missing value.
    edCoteNum->setValidator(new QIntValidator(0, 9, edCoteNum));
    edCoteNum->setMaxLength(1);
    edLineNum = new QLineEdit(this);
    edLineNum->setValidator(new QIntValidator(0, 99999, edLineNum));
    edIndent = new QLineEdit(this);
    edIndent->setValidator(new QIntValidator(0, 99, edIndent));
    edLevels = new QComboBox(this);
    for (int level = 1; level <= 16; ++level)
        edLevels->addItem(QString::number(level), level);
    edParent = new QComboBox(this);
    edPosition = new QComboBox(this);
    form->addRow(QStringLiteral("名称"), edItemName);
    form->addRow(QStringLiteral("外文名称"), edItemNameFC);
    form->addRow(QStringLiteral("栏号"), edCoteNum);
    form->addRow(QStringLiteral("行号"), edLineNum);
    form->addRow(QStringLiteral("缩进字符"), edIndent);
    form->addRow(QStringLiteral("级次"), edLevels);
    form->addRow(QStringLiteral("父项"), edParent);
    form->addRow(QStringLiteral("在父项中显示位置"), edPosition);
    outer->addLayout(form);
    auto* kinds = new QHBoxLayout;
    ckTextTitle = new QCheckBox(QStringLiteral("文本标题"), this);
    ckSubtotal = new QCheckBox(QStringLiteral("小计"), this);
    ckConst = new QCheckBox(QStringLiteral("常量"), this);
    ckDummyTitle = new QCheckBox(QStringLiteral("科目汇总"), this);
    ckDummyTitle->setObjectName(QStringLiteral("ckDummyTitle"));
    edConstType = new QComboBox(this);
    // The data values 1 to 3 are the kinds the constant editor switches on and the ones stored in
    // ConstType.
    edConstType->addItem(QStringLiteral("期间常量"), 1);
    edConstType->addItem(QStringLiteral("年度常量"), 2);
    edConstType->addItem(QStringLiteral("固定常量"), 3);
    btnSum = new QToolButton(this);
    btnSum->setText(QStringLiteral("小计值"));
    btnSum->setObjectName(QStringLiteral("btnSum"));
    pmSum = new QMenu(btnSum);
    btnAcct = new QToolButton(this);
    btnAcct->setText(QStringLiteral("汇总值"));
    btnAcct->setObjectName(QStringLiteral("btnAcct"));
    pmAcct = new QMenu(btnAcct);
    btnConst = new QPushButton(QStringLiteral("输入常量"), this);
    btnConst->setObjectName(QStringLiteral("btnConst"));
    for (QWidget* w : std::initializer_list<QWidget*>{ckTextTitle, ckSubtotal, btnSum, ckConst, edConstType, btnConst,
                                                      ckDummyTitle, btnAcct})
        kinds->addWidget(w);
    kinds->addStretch(1);
    outer->addLayout(kinds);
    auto* buttons = new QHBoxLayout;
    ckContinue = new QCheckBox(QStringLiteral("保存后连续添加新项目"), this);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    buttons->addWidget(ckContinue);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);

    // currentIndexChanged also fires when code clears, fills or sets the box, hence the m_loading
    // test in this handler and the next.
    connect(edLevels, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            FilterParents();
    });
    connect(edParent, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            FillPositions();
    });
    for (QCheckBox* c : {ckTextTitle, ckSubtotal, ckConst, ckDummyTitle})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    // A refused or failed Save() leaves the dialog open with the input still in the controls.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save() && !ckContinue->isChecked())
            accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // A click opens the editor of the button's column, the arrow the menu.
    for (QToolButton* b : {btnSum, btnAcct})
        b->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnSum, &QToolButton::clicked, this, [this] { EditSubtotals(); });
    connect(btnAcct, &QToolButton::clicked, this, [this] { EditAccounts(); });
    connect(btnConst, &QPushButton::clicked, this, [this] { EditConstants(); });
    // Both editors are run through these members, so another function put here changes how an
    // editor is shown without touching the Edit methods.
    RunFormulaEditor = [](TStatementFormulaForm& editor) { return editor.exec() == QDialog::Accepted; };
    RunConstEditor = [](TFinGLRTempForConstForm& editor) { return editor.exec() == QDialog::Accepted; };
    resize(560, 400);
}

// Reduces the value columns to number, caption and value source, the form in which FormulaText()
// takes them.
QList<statementbook::FormulaColumn> TStatementBookTempletMForm::Columns() const
{
    QList<statementbook::FormulaColumn> columns;
    for (const statementbook::ValueColumn& c : statementbook::ValueColumns(ValueCaption))
        columns.append({c.colNum, c.caption, c.valueSource});
    return columns;
}

void TStatementBookTempletMForm::BuildMenus()
{
    // One entry per value column; each button takes its first entry.
    for (auto [menu, button, col] : {std::tuple{pmSum, btnSum, &m_sumCol}, std::tuple{pmAcct, btnAcct, &m_acctCol}}) {
        // Open() can run again with other captions, so the entries of the last run have to go
        // first.
        menu->clear();
        *col = 0;
        for (const statementbook::ValueColumn& c : statementbook::ValueColumns(ValueCaption)) {
            QAction* a = menu->addAction(c.caption);
            a->setData(c.colNum);
            const bool sums = menu == pmSum;
            // Picking an entry also makes it the button's own: the caption changes here and the
            // Edit method remembers the column, so the next plain click opens the same column
            // again.
            connect(a, &QAction::triggered, this, [this, sums, a] {
                (sums ? btnSum : btnAcct)->setText(a->text());
                sums ? EditSubtotals(a->data().toInt()) : EditAccounts(a->data().toInt());
            });
        }
        // Without value columns the number stays 0, at which the Edit methods return without
        // opening anything.
        if (!menu->actions().isEmpty()) {
            button->setText(menu->actions().first()->text());
            *col = menu->actions().first()->data().toInt();
        }
        // With a single column the button alone is enough, so no menu is attached.
        button->setMenu(menu->actions().size() > 1 ? menu : nullptr);
    }
}

// Uses the name as it stands in the field, saved or not: "现金" with the tail "：期末数" becomes "
// 现金：期末数".
QString TStatementBookTempletMForm::EditorTitle(const QString& tail) const
{
    return QStringLiteral(" ") + edItemName->text().trimmed() + tail;
}

// The editor is created on first use and then kept, like the two below. The values of the last run
// are still in it, so an Edit method must set every input before calling Open().
TFinGLRTempForAcctForm* TStatementBookTempletMForm::AcctEditor()
{
    if (!m_acctEditor)
        m_acctEditor = TQXCustomForm::Create<TFinGLRTempForAcctForm>(this);
    return m_acctEditor;
}

TFinGLRTempForSumForm* TStatementBookTempletMForm::SumEditor()
{
    if (!m_sumEditor)
        m_sumEditor = TQXCustomForm::Create<TFinGLRTempForSumForm>(this);
    return m_sumEditor;
}

TFinGLRTempForConstForm* TStatementBookTempletMForm::ConstEditor()
{
    if (!m_constEditor)
        m_constEditor = TQXCustomForm::Create<TFinGLRTempForConstForm>(this);
    return m_constEditor;
}

// A number above 0 becomes the current column; without one the last column used, or the first of
// the menu, is opened.
void TStatementBookTempletMForm::EditSubtotals(int colNum)
{
    if (colNum > 0)
        m_sumCol = colNum;
    if (m_sumCol <= 0)
        return;   // a template without value columns
    TStatementFormulaForm& editor = *SumEditor();
    editor.ColNum = m_sumCol;
    editor.TempType = TempType;
    editor.TempID = TempID;
    editor.ItemID = F(*cdsData, "ItemID").AsInteger();
    editor.ValueCaption = ValueCaption;
    // The editor works on this form's own set, so its rows wait in memory until Save() sends them.
    editor.ItemSet = cdsForSUM;
    editor.Open(EditorTitle(QStringLiteral("：") + btnSum->text()));
    RunFormulaEditor(editor);
}

void TStatementBookTempletMForm::EditAccounts(int colNum)
{
    if (colNum > 0)
        m_acctCol = colNum;
    if (m_acctCol <= 0)
        return;   // a template without value columns
    TStatementFormulaForm& editor = *AcctEditor();
    editor.ColNum = m_acctCol;
    editor.TempType = TempType;
    editor.TempID = TempID;
    editor.ItemID = F(*cdsData, "ItemID").AsInteger();
    editor.ValueCaption = ValueCaption;
    editor.ItemSet = cdsForAcct;
    // This editor also gets the item record, whose Const flag is read back once it has closed.
    editor.ItemRecord = cdsData;
    // The default of the chosen column wins; only if it is empty does the value type stored with
    // the item apply. Clearing first keeps the default of the previous column out.
    editor.DefaultValueType.clear();
    for (const statementbook::ValueColumn& c : statementbook::ValueColumns(ValueCaption))
        if (c.colNum == m_acctCol)
            editor.DefaultValueType = c.valueDefault;
    if (editor.DefaultValueType.isEmpty())
        editor.DefaultValueType = F(*cdsData, "AcctValueType").AsString();
    editor.Open(EditorTitle(QStringLiteral("：") + btnAcct->text()));
    // The box is only ever ticked here, never cleared. Its toggled signal then brings up the
    // constant controls through UpdateVisibility().
    if (RunFormulaEditor(editor) && F(*cdsData, "Const").AsBoolean())
        ckConst->setChecked(true);   // the picker's constants
}

void TStatementBookTempletMForm::EditConstants()
{
    if (edConstType->currentIndex() < 0) {
        edConstType->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须首先指定常量类型。"));
        return;
    }
    const int kind = edConstType->currentData().toInt();
    TFinGLRTempForConstForm& editor = *ConstEditor();
    editor.TempID = TempID;
    editor.ItemID = F(*cdsData, "ItemID").AsInteger();
    editor.ConstType = kind;
    editor.ValueCaption = ValueCaption;
    // cdsForConst holds the constants of all three kinds, since Open() doesn't restrict them. For
    // kind 2 the filter reads "ConstType = 2", so the editor sees the yearly rows alone.
    cdsForConst->SetFilter(QStringLiteral("ConstType = ") + QString::number(kind));
    cdsForConst->SetFiltered(true);
    editor.ItemSet = cdsForConst;
    editor.Open(EditorTitle(QStringLiteral("：常量值录入")));
    RunConstEditor(editor);
    // The rows of the other kinds have to be visible again for whoever walks the set next.
    cdsForConst->SetFiltered(false);
}

// Can be called repeatedly on the same form; Save() does so to go on with a new item. All sets are
// therefore closed and queried again, and the loaded place is reset.
void TStatementBookTempletMForm::Open(const QString& titleLine)
{
    QXDllExport::WaitScope wait;
    // Keeps the level and parent handlers quiet until record, tree and old place are all in place;
    // ShowItem() calls their work itself in the right order.
    m_loading = true;
    lbTitle->setText(titleLine);
    ckContinue->setChecked(ContinueAdding);
    BuildMenus();
    const QString t = QString::number(TempID);
    const QString i = QString::number(ItemID);
    MData->Close();
    MData->SetCommandText(QStringLiteral("WHERE TempID = ") + t + QStringLiteral(" ORDER BY ItemLevelCode, ItemID"));
    MData->Open();
    // A copy of the tree as loaded. It holds codes, levels and IDs, and names are looked up in
    // MData by ItemID when they are needed.
    m_tree = statementbook::ItemRows(*MData);
    const QString rows = QStringLiteral("WHERE TempID = ") + t + QStringLiteral(" AND ItemID = ") + i;
    for (ClientDataSet* ds : {cdsForAcct, cdsForSUM}) {
        ds->Close();
        ds->SetCommandText(rows + QStringLiteral(" ORDER BY IDNum"));
        ds->Open();
    }
    cdsForConst->Close();
    cdsForConst->SetCommandText(rows + QStringLiteral(" ORDER BY ConstType, YearNo, PeriodID, ColNum"));
    cdsForConst->Open();
    cdsData->Close();
    cdsData->SetCommandText(rows);
    cdsData->Open();
    m_oldCode.clear();
    m_oldParent.clear();
    m_oldLevels = 0;
    m_oldParentID = 0;
    // No row for this ItemID means a new item; Save() asks for one by setting ItemID to 0 before
    // it reopens the form.
    if (cdsData->IsEmpty()) {
        NewItemDefaults();
    } else {
        m_oldCode = F(*cdsData, "ItemLevelCode").AsString();
        m_oldParent = F(*cdsData, "PItemLevelCode").AsString();
        m_oldLevels = F(*cdsData, "ItemLevels").AsInteger();
        // Three cases are kept apart: 0 for a new item, -1 for an existing one whose parent isn't
        // an item of the tree, and otherwise the parent's ID.
        m_oldParentID = -1;
        for (const statementbook::ItemRow& r : m_tree)
            if (r.levelCode == m_oldParent)
                m_oldParentID = r.acctID;
    }
    ShowItem();
    m_loading = false;
    edItemName->setFocus();
}

// Appends the record of a new item in memory. Below a parent it takes over the parent's column,
// indent, account flag and value type; without one it becomes a first-level item.
void TStatementBookTempletMForm::NewItemDefaults()
{
    ClientDataSet& d = *cdsData;
    d.Append();
    F(d, "TempID").SetAsInteger(TempID);
    // Marks the item as unsaved: Save() takes any ID of 0 or less as new and fetches a number.
    F(d, "ItemID").SetAsInteger(-1);
    F(d, "IsNode").SetAsBoolean(true);
    for (const char* f : {"TextTitle", "ReversalSign", "ActiveAccount", "PassiveAccount", "Subtotal", "Const"})
        F(d, f).SetAsBoolean(false);
    F(d, "ConstType").SetAsInteger(1);
    const statementbook::ItemRow* parent = nullptr;
    // An empty ParentCode, or one that no item carries, such as the template's root, finds nothing
    // and leads to the first level.
    for (const statementbook::ItemRow& r : m_tree)
        if (!ParentCode.isEmpty() && r.levelCode == ParentCode)
            parent = &r;
    // Locate() also moves MData to the parent, and the values copied below are read from that row.
    if (parent && MData->Locate(QStringLiteral("ItemID"), Variant(parent->acctID))) {
        F(d, "ItemLevels").SetAsInteger(parent->levels + 1);
        F(d, "PItemLevelCode").SetAsString(ParentCode);
        // Copied as raw values, so a null of the parent stays null instead of turning into 0 or an
        // empty text.
        for (const char* f : {"CoteNum", "IndentCharact", "DummyTitle", "AcctValueType"})
            F(d, f).SetValue(F(*MData, f).Value());
    } else {
        F(d, "ItemLevels").SetAsInteger(1);
        // The same code that FilterParents() gives its entry "没有", so ShowItem() can find and
        // select it.
        F(d, "PItemLevelCode").SetAsString(statementbook::TemplateRoot(TempID));
        F(d, "CoteNum").SetAsInteger(1);
        F(d, "IndentCharact").SetAsInteger(0);
        F(d, "DummyTitle").SetAsBoolean(false);
    }
    d.Post();
}

// The order of the last boxes matters: the level must be set before the parents are listed, and
// the parent before the positions are.
void TStatementBookTempletMForm::ShowItem()
{
    ClientDataSet& d = *cdsData;
    edItemName->setText(F(d, "ItemName").AsString());
    edItemNameFC->setText(F(d, "ItemNameFC").AsString());
    edCoteNum->setText(F(d, "CoteNum").AsString());
    edLineNum->setText(F(d, "LineNum").AsString());
    edIndent->setText(F(d, "IndentCharact").AsString());
    // A level outside 1 to 16 leaves the box at -1, and FilterParents() then offers no parent.
    edLevels->setCurrentIndex(edLevels->findData(F(d, "ItemLevels").AsInteger()));
    ckTextTitle->setChecked(F(d, "TextTitle").AsBoolean());
    ckSubtotal->setChecked(F(d, "Subtotal").AsBoolean());
    ckConst->setChecked(F(d, "Const").AsBoolean());
    ckDummyTitle->setChecked(F(d, "DummyTitle").AsBoolean());
    // An unknown kind falls back to the first entry, "期间常量", so the box always has a choice.
    edConstType->setCurrentIndex(std::max(0, edConstType->findData(F(d, "ConstType").AsInteger())));
    FilterParents();
    edParent->setCurrentIndex(edParent->findData(F(d, "PItemLevelCode").AsString()));
    // FilterParents() has already filled the positions once, but before the stored parent was
    // selected; this second run uses the right parent.
    FillPositions();
    UpdateVisibility();
}

// Lists the parents allowed for the chosen level and keeps the current one if it is still among
// them. Otherwise the box ends up empty and Save() refuses until a parent is picked.
void TStatementBookTempletMForm::FilterParents()
{
    // The former value is put back at the end instead of false, because during Open() the flag
    // must stay set after this call.
    const bool loading = m_loading;
    m_loading = true;
    const QString chosen = edParent->currentData().toString();
    edParent->clear();
    const int level = edLevels->currentData().toInt();
    if (level == 1) {
        edParent->addItem(QStringLiteral("没有"), statementbook::TemplateRoot(TempID));
    } else if (level > 1) {
        const int own = F(*cdsData, "ItemID").AsInteger();
        // The choices are indexes into m_tree. The entry shows the name from MData but carries the
        // level code, which Save() stores as the item's parent.
        for (int k : statementbook::ParentChoices(m_tree, level, own, m_oldCode))
            if (MData->Locate(QStringLiteral("ItemID"), Variant(m_tree[k].acctID)))
                edParent->addItem(F(*MData, "ItemName").AsString(), m_tree[k].levelCode);
    }
    edParent->setCurrentIndex(edParent->findData(chosen));
    m_loading = loading;
    FillPositions();
}

// Rebuilds the list of places under the chosen parent; without a parent it stays empty.
void TStatementBookTempletMForm::FillPositions()
{
    edPosition->clear();
    if (edParent->currentIndex() < 0)
        return;
    const QString parent = edParent->currentData().toString();
    const int own = F(*cdsData, "ItemID").AsInteger();
    const QList<int> choices = statementbook::PositionChoices(m_tree, TempID, parent, own);
    // The data isn't the index in the box: -1 means first, and k means after choice k. Save()
    // hands this number to PlaceItem() as afterEntry.
    edPosition->addItem(QStringLiteral("第一个"), -1);
    for (int k = 0; k < choices.size(); ++k)
        if (MData->Locate(QStringLiteral("ItemID"), Variant(m_tree[choices[k]].acctID)))
            edPosition->addItem(QStringLiteral("之后　") + F(*MData, "ItemName").AsString(), k);
    // Shifted by one because "第一个" occupies entry 0: a preset of 2 selects entry 3, and -1 selects
    // "第一个".
    edPosition->setCurrentIndex(statementbook::PresetPosition(m_tree, choices, parent, m_oldCode, m_oldParent) + 1);
}

// Hides controls without clearing them, so the other ticks come back when "文本标题" is taken off
// again. For a title, Save() clears the matching flags in the record itself.
void TStatementBookTempletMForm::UpdateVisibility()
{
    const bool title = ckTextTitle->isChecked();
    ckSubtotal->setVisible(!title);
    ckDummyTitle->setVisible(!title);
    ckConst->setVisible(!title);
    edConstType->setVisible(!title && ckConst->isChecked());
    btnConst->setVisible(!title && ckConst->isChecked());
    btnSum->setVisible(!title && ckSubtotal->isChecked());
    btnAcct->setVisible(!title && ckDummyTitle->isChecked());
}

bool TStatementBookTempletMForm::Save()
{
    // Returns false, so each check can refuse in a single return statement. All checks come before
    // the first change to a data set.
    const auto refuse = [this](QWidget* w, const char* text) {
        w->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf8(text));
        return false;
    };
    if (edCoteNum->text().trimmed().isEmpty())
        return refuse(edCoteNum, "必须输入栏号。");
    if (edIndent->text().trimmed().isEmpty())
        return refuse(edIndent, "必须输入缩进字符。");
    if (edLevels->currentIndex() < 0)
        return refuse(edLevels, "必须选择报表项的级次。");
    if (edParent->currentIndex() < 0)
        return refuse(edParent, "必须选择报表项的父项。");
    if (edPosition->currentIndex() < 0)
        return refuse(edPosition, "必须选择报表项所在父项中的位置。");
    if (!ckTextTitle->isChecked() && !ckSubtotal->isChecked() && !ckConst->isChecked() && !ckDummyTitle->isChecked())
        return refuse(edPosition, "必须选择报表项输出数据类型。");

    ClientDataSet& d = *cdsData;
    // Must be read before the ID is set below, since a new item has its final number from then on.
    const bool isNew = F(d, "ItemID").AsInteger() <= 0;
    const bool title = ckTextTitle->isChecked();
    const bool sums = ckSubtotal->isChecked();
    const bool consts = ckConst->isChecked();
    const bool accounts = ckDummyTitle->isChecked();
    const int constType = edConstType->currentData().toInt();
    QXDllExport::WaitScope wait;
    try {
        // Everything from here to Commit() belongs to one transaction; an exception goes to the
        // catch block without reaching Commit().
        QXDllExport::ServerTransaction transaction;
        const int itemID = isNew ? statementbook::NextItemID() : F(d, "ItemID").AsInteger();
        if (!isNew)
            statementbook::TakeTemplateLock();
        d.Edit();
        F(d, "TempID").SetAsInteger(TempID);
        F(d, "ItemID").SetAsInteger(itemID);
        // Empty fields are stored as null, here and for the foreign name and line number, which
        // keeps a missing line number apart from a typed 0.
        F(d, "ItemName").SetValue(edItemName->text().isEmpty() ? Variant::Null() : Variant(edItemName->text()));
        F(d, "ItemNameFC").SetValue(edItemNameFC->text().isEmpty() ? Variant::Null() : Variant(edItemNameFC->text()));
        F(d, "CoteNum").SetAsInteger(edCoteNum->text().toInt());
        F(d, "LineNum").SetValue(edLineNum->text().isEmpty() ? Variant::Null() : Variant(edLineNum->text().toInt()));
        F(d, "IndentCharact").SetAsInteger(edIndent->text().toInt());
        F(d, "ItemLevels").SetAsInteger(edLevels->currentData().toInt());
        F(d, "PItemLevelCode").SetAsString(edParent->currentData().toString());
        F(d, "TextTitle").SetAsBoolean(title);
        F(d, "Subtotal").SetAsBoolean(sums);
        F(d, "Const").SetAsBoolean(consts);
        F(d, "DummyTitle").SetAsBoolean(accounts);
        F(d, "ConstType").SetAsInteger(constType);

        // The rows by kind.
        const auto stamp = [&](ClientDataSet& rows, bool keep, int onlyType) {
            // A filter left on would hide rows of other constant kinds, and these are just the
            // ones that must be found and deleted.
            rows.SetFiltered(false);
            // The loop head has no step: Delete() already brings the following row under the
            // cursor, and a Next() after it would skip that row.
            for (rows.First(); !rows.Eof();) {
                // Type 0 accepts every row without reading ConstType, a field only the constants
                // need to have.
                const bool ofKind = onlyType == 0 || rows.FieldByName(QStringLiteral("ConstType")).AsInteger() == onlyType;
                if (!keep || !ofKind) {
                    rows.Delete();
                    continue;
                }
                rows.Edit();
                // Rows entered for a new item were made while its ID was still -1 and get the real
                // number here.
                F(rows, "TempID").SetAsInteger(TempID);
                F(rows, "ItemID").SetAsInteger(itemID);
                rows.Post();
                rows.Next();
            }
        };
        // Has to run before the formula text is built, so that rows of unticked kinds are gone by
        // then.
        stamp(*cdsForAcct, accounts, 0);
        stamp(*cdsForSUM, sums, 0);
        // Only the chosen kind survives: an item changed from "期间常量" to "固定常量" loses its period
        // rows with this save.
        stamp(*cdsForConst, consts, constType);
        if (!accounts)
            F(d, "AcctValueType").SetValue(Variant::Null());
        const int indent = edIndent->text().toInt();
        // The description is the name with its indent in front, derived anew at each save so that
        // it follows both fields.
        F(d, "ItemDesc").SetValue(edItemName->text().isEmpty() ? Variant::Null() : Variant(Indented(indent, edItemName->text())));
        F(d, "ItemDescFC").SetValue(edItemNameFC->text().isEmpty() ? Variant::Null()
                                                                    : Variant(Indented(indent, edItemNameFC->text())));
        F(d, "ActiveAccount").SetAsBoolean(false);
        F(d, "PassiveAccount").SetAsBoolean(false);
        // Comes after the flags taken from the boxes, because hidden boxes may still be ticked and
        // a title must not carry those kinds.
        if (title) {
            for (const char* f : {"ReversalSign", "Subtotal", "DummyTitle", "Const"})
                F(d, f).SetAsBoolean(false);
            for (const char* f : {"AcctValueType", "ConstValue1", "ConstValue2"})
                F(d, f).SetValue(Variant::Null());
        }
        // The formula text from the rows of the ticked kinds.
        statementbook::ItemFormula formula;
        formula.coteNum = edCoteNum->text().toInt();
        formula.lineNum = edLineNum->text();
        formula.isConst = consts;
        formula.constType = constType;
        for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next())
            formula.accounts.append({F(*cdsForAcct, "ColNum").AsInteger(), F(*cdsForAcct, "SumType").AsString(),
                                     F(*cdsForAcct, "AcctValueType").AsString(), F(*cdsForAcct, "ItemAcctCode").AsString()});
        // A subtotal row names another item by ID, while the text needs that item's column and
        // line number, so they are looked up in MData. A row with ID 0 or an item that isn't found
        // is left out of the text.
        for (cdsForSUM->First(); !cdsForSUM->Eof(); cdsForSUM->Next()) {
            const int ref = F(*cdsForSUM, "SumItemID").AsInteger();
            if (ref != 0 && MData->Locate(QStringLiteral("ItemID"), Variant(ref)))
                formula.subtotals.append({F(*cdsForSUM, "ColNum").AsInteger(), F(*cdsForSUM, "SumType").AsString(),
                                          F(*MData, "CoteNum").AsInteger(), F(*MData, "LineNum").AsString()});
        }
        // Only fixed constants, stored under year 0 and period 0, bring their values into the
        // text. For the other kinds the formula just learns the kind.
        for (cdsForConst->First(); !cdsForConst->Eof(); cdsForConst->Next())
            if (constType == 3 && F(*cdsForConst, "YearNo").AsInteger() == 0 && F(*cdsForConst, "PeriodID").AsInteger() == 0)
                formula.fixed.append({F(*cdsForConst, "ColNum").AsInteger(),
                                      platform::Decimal::FromVariant(F(*cdsForConst, "ConstValue").Value())});
        const QString format = QXDllExport::FormatByName(QStringLiteral("SYSCUR"));
        const QString text = statementbook::FormulaText(Columns(), formula, [&](const platform::Decimal& v) {
            return platform::FieldFormat::FormatFloat(format, v.ToDouble());
        });
        F(d, "ItemValueDesc").SetValue(text.isEmpty() ? Variant::Null() : Variant(text));
        // Posted before the copy into MData below, which reads the finished record.
        d.Post();

        // The place in the tree.
        statementbook::ItemPlace place;
        place.tempID = TempID;
        place.itemID = itemID;
        place.levels = edLevels->currentData().toInt();
        place.isNode = true;
        place.parentCode = edParent->currentData().toString();
        place.afterEntry = edPosition->currentData().toInt();
        // The place at loading time goes along with the new one, so PlaceItem() can tell a moved
        // item from one that stays. A new item has empty codes and level 0 here.
        place.loadedCode = m_oldCode;
        place.loadedParentCode = m_oldParent;
        place.loadedLevels = m_oldLevels;
        place.loadedParentID = m_oldParentID;
        // The placing works on a copy; if the save fails, m_tree still matches what was loaded and
        // the user can try again.
        QList<statementbook::ItemRow> tree = m_tree;
        const QString code = statementbook::PlaceItem(tree, place);
        // Writes the whole tree back, so any other row PlaceItem() changed goes out with the same
        // update as the item.
        statementbook::WriteItemRows(*MData, tree);
        // For an existing item Locate() is also what puts MData on its row again, after the
        // lookups above have moved it.
        if (isNew || !MData->Locate(QStringLiteral("ItemID"), Variant(itemID)))
            MData->Append();
        else
            MData->Edit();
        for (int k = 0; k < MData->FieldCount(); ++k) {
            platform::Field& target = MData->Fields(k);
            // Copies by field name and passes over fields that cdsData lacks or that are
            // read-only.
            if (const platform::Field* from = d.FindField(target.FieldName()); from && !target.ReadOnly())
                target.SetValue(from->Value());
        }
        // Follows the copy on purpose: cdsData still holds the level code from loading, or none
        // for a new item, and would otherwise overwrite the code just worked out.
        for (const statementbook::ItemRow& r : tree)
            if (r.acctID == itemID) {
                F(*MData, "ItemLevelCode").SetAsString(r.levelCode);
                F(*MData, "PItemLevelCode").SetAsString(r.pLevelCode);
                F(*MData, "ItemLevels").SetAsInteger(r.levels);
                F(*MData, "IsNode").SetAsBoolean(r.isNode);
            }
        MData->Post();
        for (ClientDataSet* ds : {MData, cdsForAcct, cdsForSUM, cdsForConst})
            QXDllExport::ApplyUpdatesChecked(*ds, false);
        transaction.Commit();
        // The change logs are folded in only after the commit. Earlier, CancelUpdates() could no
        // longer undo MData on a failure; without it, the next save would send the same changes
        // again.
        for (ClientDataSet* ds : {MData, cdsForAcct, cdsForSUM, cdsForConst, cdsData})
            ds->MergeChangeLog();
        Saved = true;
        SavedItemID = itemID;
        (void)code;
    } catch (const std::exception& e) {
        // A row still in edit is given up first, then CancelUpdates() takes back all pending
        // changes in MData, those of the other tree rows included.
        for (ClientDataSet* ds : {MData, cdsData})
            if (ds->State() != platform::dsBrowse)
                ds->Cancel();
        MData->CancelUpdates();
        if (isNew) {
            d.Edit();
            // The number drawn for the failed attempt is dropped. If it stayed, the next Save()
            // would take the item for an existing one.
            F(d, "ItemID").SetAsInteger(-1);
            F(d, "ItemLevelCode").SetValue(Variant::Null());
            d.Post();
        }
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
        return false;
    }
    if (ckContinue->isChecked()) {
        // A new sibling at the end under the saved item's parent.
        ParentCode.clear();
        // Read from the saved row of MData before Open() replaces its contents. For a first-level
        // item this is the root code, which leads NewItemDefaults() to the first level again.
        const QString parent = F(*MData, "PItemLevelCode").AsString();
        ParentCode = parent;
        ItemID = 0;
        const bool saved = Saved;
        const int savedID = SavedItemID;
        Open(lbTitle->text());
        Saved = saved;
        SavedItemID = savedID;
    }
    return true;
}
