/*
 * Edits the item classes of one group as a tree, with a node dialog that for group 10 also keeps
 * item numbering and posting accounts. The tree form asks the server whether items use a class
 * before it allows a child, a deletion or a move below it. The dialog works on the tree's own
 * dataset: Prepare notes the position in Opening and loads or appends the class row, and Save
 * writes class, descendants and accounts between Begin and Commit, then reloads the tree. Accounts
 * go into cdsAcct as they are entered; the other inputs reach cdsData only in Save.
 */
#include "framework/common/masterdata/DefMCaseForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/levels/DefLevelMForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using platform::Variant;

// ------------------------------------------------------------------ tree

TDefMCaseForm::TDefMCaseForm(QWidget* parent) : TDefLevelForm(parent)
{
    setObjectName(QStringLiteral("DefMCaseForm"));
    GroupID = 10;
    Title = QStringLiteral("存货主分类");
    KeyField = QStringLiteral("MCID");
    ExpandTopLevel = false;
    SelectFirst = false;
    cdsData->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    tvTree->SetListField(QStringLiteral("MCCodeName"));
}

void TDefMCaseForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. They must not reset Modified, or changes made since the opening would go
    // unreported.
    if (!event->spontaneous())
        Modified = false;
    TDefLevelForm::showEvent(event);
}

void TDefMCaseForm::SetTexts()
{
    TDefLevelForm::SetTexts();
    // isHidden tells whether the toolbar itself was hidden, even while the form is not yet on
    // screen. isVisible would be false at that moment in both cases and could not tell choosing
    // from maintaining.
    if (plModuleToolbar->isHidden()) {
        lbTitle->setText(u' ' + Title);
        setWindowTitle(QStringLiteral("从清单选择"));
    } else {
        lbTitle->setText(u' ' + Title + QStringLiteral("：维护"));
    }
}

bool TDefMCaseForm::LocateInitial()
{
    // An InitialID of 0 ends the test before any search and reports that nothing was located.
    return InitialID > 0 && cdsData->Locate(QStringLiteral("MCID"), Variant(InitialID));
}

bool TDefMCaseForm::IsClassInUse(int group, const QString& code, bool subtree)
{
    QXDllExport::WaitScope wait;
    platform::ClientDataSet items;
    items.SetRemoteServer(QXDllExport::AppServer);
    items.SetProviderName(QStringLiteral("QX_BMListMateriel"));
    // Items carry one level code for each kind of class, so the group decides which column is
    // compared.
    const QString column = group == 10 ? QStringLiteral("MCLevelCode") : QStringLiteral("MCSLevelCode");
    // One row is enough, as only its existence counts. For group 10 and code 0102 the subtree form
    // matches MCLevelCode against 0102%, which also meets an item in 010203; the other form finds
    // only items placed directly in 0102. The prefix match relies on a level code beginning with
    // the code of its parent.
    items.SetCommandText(QStringLiteral("TOP 1 WHERE ") + column +
                         (subtree ? QStringLiteral(" Like ") + LevelTreeSql::Quoted(code + u'%')
                                  : QStringLiteral(" = ") + LevelTreeSql::Quoted(code)));
    items.Open();
    return !items.IsEmpty();
}

bool TDefMCaseForm::RefuseChild()
{
    const LevelNode node = LevelNode::FromRow(*cdsData, Scheme());
    // Only items directly in this class count. With a child added they would sit on a class that
    // is no longer a leaf, whereas items in classes further down are no obstacle.
    if (!IsClassInUse(GroupID, node.levelCode, false))
        return false;
    QXUtils::ShowWarningInfo(Title + QStringLiteral("“") + node.fullName + QStringLiteral("”已被使用，不可以添加子节点。"));
    return true;
}

bool TDefMCaseForm::RefuseDelete()
{
    const LevelNode node = LevelNode::FromRow(*cdsData, Scheme());
    // Unlike RefuseChild this looks at the whole subtree, so a class without items of its own is
    // still kept when a class below it has some.
    if (!IsClassInUse(GroupID, node.levelCode, true))
        return false;
    QXUtils::ShowWarningInfo(Title + QStringLiteral("“") + node.fullName + QStringLiteral("”已被使用，不可以删除。"));
    return true;
}

void TDefMCaseForm::ShowNodeDialog(const QString& mode)
{
    // The dialog is made once and reused. Group and title are handed over only here, so both must
    // be final before the first node dialog opens; the mode is passed on every call.
    if (!m_enter) {
        m_enter = TQXCustomForm::Create<TDefMCaseEnterForm>(this);
        m_enter->TreeDataSet = cdsData;
        m_enter->GroupID = GroupID;
        m_enter->Title = Title;
    }
    m_enter->EditMode = mode;
    m_enter->exec();
    // Saved tells whether something was written. After a cancelled dialog the view is not rebuilt
    // and Modified stays as it was.
    if (m_enter->Saved) {
        Changed();
        tvTree->Rebuild();
        // Save has left the dataset on the saved class. Rebuilding the view does not rely on its
        // old selection: the node is found again by level code, not by MCID.
        tvTree->SelectKey(cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    }
    UpdateToolbar();
}

TDefLevelMoveToForm* TDefMCaseForm::MakeMoveToDialog()
{
    return TQXCustomForm::Create<TDefMCaseMoveToForm>(this);
}

// ------------------------------------------------------------------ move-to

TDefMCaseMoveToForm::TDefMCaseMoveToForm(QWidget* parent) : TDefLevelMoveToForm(parent)
{
    setObjectName(QStringLiteral("DefMCaseMoveToForm"));
    cdsData->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    tvTree->SetListField(QStringLiteral("MCName"));
}

bool TDefMCaseMoveToForm::AcceptTarget(const LevelNode& target)
{
    // The same rule as in RefuseChild, since the moved class becomes a child of the target. Items
    // below the target do not matter, so subtree is false.
    if (!TDefMCaseForm::IsClassInUse(Scheme.group, target.levelCode, false))
        return true;
    QXUtils::ShowWarningInfo(Title + QStringLiteral("“") + target.fullName + QStringLiteral("”已被使用，不可以添加子节点。"));
    return false;
}

// ------------------------------------------------------------------ edit dialog

const QStringList& TDefMCaseEnterForm::Roles()
{
    // Each entry is a column stem of the account row: Stock stands for the columns Stock (account
    // id), StockCode and StockName. The order is bound to the captions array in the constructor,
    // which is read by the same index, so a new role needs its caption at the same position.
    static const QStringList roles{QStringLiteral("Expenses"),   QStringLiteral("Revenue"),
                                   QStringLiteral("Decreasing"), QStringLiteral("Increasing"),
                                   QStringLiteral("Stock"),      QStringLiteral("AllocationCosts"),
                                   QStringLiteral("OnTheWay"),   QStringLiteral("Consign"),
                                   QStringLiteral("Instalment"), QStringLiteral("MBaseCost"),
                                   QStringLiteral("MBaseOCost")};
    return roles;
}

TDefMCaseEnterForm::TDefMCaseEnterForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("DefMCaseEnterForm"));
    setWindowTitle(QStringLiteral("定义"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    cdsAcct = CreateClientDataSet(QStringLiteral("cdsAcct"));
    cdsAcct->SetProviderName(QStringLiteral("QX_BMListPartAcctConfig"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    lbLevelCaption = new QLabel(this);
    lbLevelCaption->setObjectName(QStringLiteral("lbLevelCaption"));
    layout->addWidget(lbLevelCaption);
    auto* grid = new QGridLayout;
    edMCCode = new QLineEdit(this);
    edMCCode->setObjectName(QStringLiteral("edMCCode"));
    edMCCode->setMaxLength(20);
    edMCName = new QLineEdit(this);
    edMCName->setObjectName(QStringLiteral("edMCName"));
    edMCName->setMaxLength(50);
    edRemark = new QPlainTextEdit(this);
    edRemark->setObjectName(QStringLiteral("edRemark"));
    edRemark->setMaximumHeight(48);
    ckInFull = new QCheckBox(this);
    ckInFull->setObjectName(QStringLiteral("ckInFull"));
    grid->addWidget(new QLabel(QStringLiteral("分类代码"), this), 0, 0);
    grid->addWidget(edMCCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("分类名称"), this), 1, 0);
    grid->addWidget(edMCName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), 2, 0);
    grid->addWidget(edRemark, 2, 1);
    grid->addWidget(ckInFull, 3, 1);
    layout->addLayout(grid);

    plNumbering = new QWidget(this);
    plNumbering->setObjectName(QStringLiteral("plNumbering"));
    auto* numbering = new QHBoxLayout(plNumbering);
    numbering->setContentsMargins(0, 0, 0, 0);
    edPartPrefix = new QLineEdit(plNumbering);
    edPartPrefix->setObjectName(QStringLiteral("edPartPrefix"));
    edPartPrefix->setMaxLength(20);
    edLastPartNum = new QSpinBox(plNumbering);
    edLastPartNum->setObjectName(QStringLiteral("edLastPartNum"));
    edLastPartNum->setRange(0, 999999999);
    edNumLength = new QSpinBox(plNumbering);
    edNumLength->setObjectName(QStringLiteral("edNumLength"));
    // Zero can be shown but not saved for a main class: Save asks for at least 1 there.
    edNumLength->setRange(0, 6);
    numbering->addWidget(new QLabel(QStringLiteral("存货编码前缀"), plNumbering));
    numbering->addWidget(edPartPrefix);
    numbering->addWidget(new QLabel(QStringLiteral("下一序号"), plNumbering));
    numbering->addWidget(edLastPartNum);
    numbering->addWidget(new QLabel(QStringLiteral("序号位数"), plNumbering));
    numbering->addWidget(edNumLength);
    layout->addWidget(plNumbering);
    connect(edMCCode, &QLineEdit::editingFinished, this, [this] { edPartPrefix->setText(edMCCode->text()); });

    auto* accounts = new QGroupBox(QStringLiteral(" 记帐科目 "), this);
    plAccounts = accounts;
    plAccounts->setObjectName(QStringLiteral("plAccounts"));
    auto* accountGrid = new QGridLayout(accounts);
    static const char16_t* const captions[] = {u"销售成本科目", u"销售收入科目", u"盘点损失科目", u"盘点收益科目",
                                               u"存货资产科目", u"暂估收货科目", u"采购在途科目", u"委托代销科目",
                                               u"分期收款发货科目", u"生产入库成本科目", u"生产领料成本科目"};
    // Builds one line for each role: code edit, pick button and read-only name. The edits get
    // their object names from the role and are kept in the two maps, through which Prepare,
    // SetAccount and PickAccount reach them.
    for (int i = 0; i < Roles().size(); ++i) {
        const QString role = Roles()[i];
        auto* code = new QLineEdit(accounts);
        code->setObjectName(QStringLiteral("ed") + role + QStringLiteral("Code"));
        auto* name = new QLineEdit(accounts);
        name->setObjectName(QStringLiteral("ed") + role + QStringLiteral("Name"));
        name->setReadOnly(true);
        auto* pick = new QToolButton(accounts);
        pick->setText(QStringLiteral("…"));
        accountGrid->addWidget(new QLabel(QString::fromUtf16(captions[i]), accounts), i, 0);
        accountGrid->addWidget(code, i, 1);
        accountGrid->addWidget(pick, i, 2);
        accountGrid->addWidget(name, i, 3);
        AccountCodes[role] = code;
        AccountNames[role] = name;
        connect(code, &QLineEdit::editingFinished, this, [this, role, code] {
            // The comparison is with the account row and not with an earlier edit text, so leaving
            // an unchanged edit starts no lookup. When the lookup fails, this stored code is put
            // back.
            const QString stored = cdsAcct->Active() && !cdsAcct->IsEmpty()
                                       ? cdsAcct->FieldByName(role + QStringLiteral("Code")).AsString()
                                       : QString();
            if (code->text().trimmed() != stored && !SetAccount(role, code->text().trimmed()))
                code->setText(stored);
        });
        connect(pick, &QToolButton::clicked, this, [this, role] {
            if (AccountPicker()->exec() == QDialog::Accepted)
                PickAccount(role);
        });
    }
    layout->addWidget(plAccounts);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    // Without auto-default, QDialog does not press this button when Return is hit in a line edit.
    // Return then just finishes the edit, for example an account lookup.
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A refused or failed save keeps the dialog open with the input still in place.
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 640);
}

TSelAccountingForm* TDefMCaseEnterForm::AccountPicker()
{
    // One picker serves all the roles; the click handler passes its own role on to PickAccount.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    return m_picker;
}

void TDefMCaseEnterForm::showEvent(QShowEvent* event)
{
    // The form is reused, so each opening loads it afresh. Restoring a minimized window must not
    // do so, as that would discard what the user has typed.
    if (!event->spontaneous())
        Prepare();
    TChildDialogForm::showEvent(event);
}

// Expects TreeDataSet, GroupID, Title and EditMode to be set. It reads the tree position first,
// then the class row and its account row, and fills the edits last.
void TDefMCaseEnterForm::Prepare()
{
    // Only group 10 has numbering and accounts. For other groups both panels are hidden and the
    // height goes down from 640 to 325.
    const bool main = GroupID == 10;
    plNumbering->setVisible(main);
    plAccounts->setVisible(main);
    resize(width(), main ? 640 : 325);
    lbTitle->setText(u' ' + Title + QStringLiteral("：维护"));
    ckInFull->setText(QStringLiteral("下级") + Title + QStringLiteral("全称包含此") + Title + QStringLiteral("名称"));
    QXDllExport::WaitScope wait;
    // Cleared on each opening, otherwise a cancelled dialog would still report the save of an
    // earlier one.
    Saved = false;
    platform::ClientDataSet& tree = *TreeDataSet;
    const bool empty = !tree.Active() || tree.IsEmpty();
    const LevelTreeScheme scheme = LevelTreeScheme::MaterialClasses(GroupID);
    // Must come before the Locate calls below, which move the tree: the opening position is what
    // parent, level and the later save are worked out from.
    Opening = LevelNodeOpening::Read(tree, scheme, EditMode);
    cdsData->Close();
    // A condition that is never true opens the set without rows but with its fields, ready for
    // Append. For an existing class EditMode holds its MCID as text.
    cdsData->SetCommandText(Opening.IsNew() ? QStringLiteral("WHERE -1=1")
                                            : QStringLiteral("WHERE MCID = ") + QString::number(EditMode.toInt()));
    cdsData->Open();
    QString presetCode;
    if (!cdsData->IsEmpty()) {
        // Taken from the freshly loaded row before anything is edited. Once Save has changed the
        // name, the prefix the descendants carried until then could not be read from it any more.
        Opening.oldChildrenPrefix = LevelNodeOpening::LoadedPrefix(*cdsData, scheme);
    } else {
        if (!empty) {
            // The new class starts with its parent's code as a beginning to type on. A child of
            // class A1 is offered A1; a sibling of A1 under class A is offered A, for which the
            // tree moves to the parent for a moment. A top-level class gets no preset.
            if (Opening.AddsChild())
                presetCode = tree.FieldByName(QStringLiteral("MCCode")).AsString();
            else if (!Opening.parentCode.isEmpty() && tree.Locate(QStringLiteral("LevelCode"), Variant(Opening.parentCode))) {
                presetCode = tree.FieldByName(QStringLiteral("MCCode")).AsString();
                // Puts the tree back on the node it stood on, since the tree is shared with the
                // form behind and is used again for the parent line and in Save.
                tree.Locate(QStringLiteral("MCID"), Opening.currentKey);
            }
        }
        cdsData->Append();
        // A provisional number that only fills the row for now. Save requests another one, with
        // true as the last argument, and stores that.
        cdsData->FieldByName(QStringLiteral("MCID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("MCID"), false));
        cdsData->FieldByName(QStringLiteral("GroupID")).SetAsInteger(GroupID);
        cdsData->FieldByName(QStringLiteral("InFull")).SetValue(Variant(true));
        cdsData->FieldByName(QStringLiteral("MCCode")).SetAsString(presetCode);
        if (main) {
            cdsData->FieldByName(QStringLiteral("PartPrefix")).SetAsString(presetCode);
            cdsData->FieldByName(QStringLiteral("LastPartNum")).SetAsInteger(1);
        }
        // Posting ends the insert, so Save can open new and existing classes alike with Edit.
        cdsData->Post();
    }
    edMCCode->setText(cdsData->FieldByName(QStringLiteral("MCCode")).AsString());
    edMCName->setText(cdsData->FieldByName(QStringLiteral("MCName")).AsString());
    edRemark->setPlainText(cdsData->FieldByName(QStringLiteral("Remark")).AsString());
    ckInFull->setChecked(cdsData->FieldByName(QStringLiteral("InFull")).AsBoolean());
    edPartPrefix->setText(cdsData->FieldByName(QStringLiteral("PartPrefix")).AsString());
    edLastPartNum->setValue(cdsData->FieldByName(QStringLiteral("LastPartNum")).AsInteger());
    edNumLength->setValue(cdsData->FieldByName(QStringLiteral("NumLength")).AsInteger());

    const int acctID = cdsData->FieldByName(QStringLiteral("PartAcctID")).AsInteger();
    cdsAcct->Close();
    cdsAcct->SetCommandText(QStringLiteral("WHERE PartAcctID = ") + QString::number(acctID));
    cdsAcct->Open();
    // SetAccount and PickAccount edit the current account row, so there has to be one. The number
    // -1 marks it as not yet stored: Save either replaces it with a real number or removes the row
    // when no role has an account.
    if (cdsAcct->IsEmpty()) {
        cdsAcct->Append();
        cdsAcct->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(-1);
        cdsAcct->Post();
    }
    for (const QString& role : Roles()) {
        AccountCodes[role]->setText(cdsAcct->FieldByName(role + QStringLiteral("Code")).AsString());
        AccountNames[role]->setText(cdsAcct->FieldByName(role + QStringLiteral("Name")).AsString());
    }
    const std::optional<QString> parentLine = Opening.ParentFullName(tree, scheme);
    // A class without a parent has no full name to show, and the line then reads 无.
    lbLevelCaption->setText(QStringLiteral("上级") + Title + QStringLiteral("：") +
                            parentLine.value_or(QStringLiteral("无")));
    edMCCode->setFocus();
}

// Changes only the local account row; the server sees it when Save applies cdsAcct. Id, code and
// name of a role are always set or cleared together.
bool TDefMCaseEnterForm::SetAccount(const QString& role, const QString& code)
{
    cdsAcct->Edit();
    if (code.isEmpty()) {
        // The first suffix adds nothing and so addresses the id column itself. That column counts
        // in Save, which looks at the ids alone to decide whether the class has accounts.
        for (const QString& suffix : {QString(), QStringLiteral("Code"), QStringLiteral("Name")})
            cdsAcct->FieldByName(role + suffix).Clear();
        cdsAcct->Post();
        AccountNames[role]->clear();
        return true;
    }
    platform::ClientDataSet& found = LookupAccount(code);
    if (found.IsEmpty()) {
        // Ends the edit begun above, so the role keeps its former account and the caller can put
        // the stored code back.
        cdsAcct->Cancel();
        QXUtils::ShowWarningInfo(QStringLiteral("输入会计科目不存在"));
        return false;
    }
    cdsAcct->FieldByName(role).SetValue(found.FieldByName(QStringLiteral("AcctID")).Value());
    cdsAcct->FieldByName(role + QStringLiteral("Code")).SetValue(found.FieldByName(QStringLiteral("AcctCode")).Value());
    cdsAcct->FieldByName(role + QStringLiteral("Name")).SetValue(found.FieldByName(QStringLiteral("FullName")).Value());
    cdsAcct->Post();
    AccountCodes[role]->setText(found.FieldByName(QStringLiteral("AcctCode")).AsString());
    AccountNames[role]->setText(found.FieldByName(QStringLiteral("FullName")).AsString());
    return true;
}

void TDefMCaseEnterForm::PickAccount(const QString& role)
{
    platform::ClientDataSet& picked = *AccountPicker()->cdsData;
    // The check comes before Edit, so without a picked row the account row is neither changed nor
    // left in edit state.
    if (!picked.Active() || picked.IsEmpty())
        return;
    cdsAcct->Edit();
    cdsAcct->FieldByName(role).SetValue(picked.FieldByName(QStringLiteral("AcctID")).Value());
    cdsAcct->FieldByName(role + QStringLiteral("Code")).SetValue(picked.FieldByName(QStringLiteral("AcctCode")).Value());
    cdsAcct->FieldByName(role + QStringLiteral("Name")).SetValue(picked.FieldByName(QStringLiteral("FullName")).Value());
    cdsAcct->Post();
    AccountCodes[role]->setText(picked.FieldByName(QStringLiteral("AcctCode")).AsString());
    AccountNames[role]->setText(picked.FieldByName(QStringLiteral("FullName")).AsString());
}

void TDefMCaseEnterForm::ShowError(QWidget* focus, const QString& text)
{
    // The focus moves first, so the cursor is in the field to correct once the message is closed.
    focus->setFocus();
    platform::ui::ReportError(this, text);
}

// Checks the input and the code first, without opening a transaction, then writes everything
// between Begin and Commit. It returns true only after the tree has been reloaded.
bool TDefMCaseEnterForm::Save()
{
    const QString code = edMCCode->text().trimmed();
    const QString name = edMCName->text().trimmed();
    const bool main = GroupID == 10;
    if (code.isEmpty()) {
        ShowError(edMCCode, QStringLiteral("必须输入分类代码！"));
        return false;
    }
    if (name.isEmpty()) {
        ShowError(edMCName, QStringLiteral("必须输入分类名称！"));
        return false;
    }
    if (main && edNumLength->value() < 1) {
        ShowError(edNumLength, QStringLiteral("必须输入") + QXFrame::PartNameCaption + QStringLiteral("编码位数！"));
        return false;
    }
    // An empty prefix takes the class code: with code A1 and no prefix, A1 is shown and, for a
    // main class, stored.
    edPartPrefix->setText(edPartPrefix->text().isEmpty() ? code : edPartPrefix->text());
    platform::ClientDataSet& row = *cdsData;
    platform::ClientDataSet& tree = *TreeDataSet;
    const int id = row.FieldByName(QStringLiteral("MCID")).AsInteger();
    {
        platform::ClientDataSet check;
        check.SetRemoteServer(QXDllExport::AppServer);
        check.SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
        // The class itself is left out by its MCID, so saving it with an unchanged code is no
        // conflict. The group is part of the condition, hence a main and a secondary class may
        // share a code.
        check.SetCommandText(QStringLiteral("WHERE GroupID = ") + QString::number(GroupID) + QStringLiteral(" AND  MCID <> ") +
                             QString::number(id) + QStringLiteral(" AND MCCode = ") + LevelTreeSql::Quoted(code));
        check.Open();
        if (!check.IsEmpty()) {
            edMCCode->setFocus();
            QXUtils::ShowWarningInfo(QStringLiteral("输入的") + QXFrame::PartNameCaption + QStringLiteral("分类号已存在！"));
            return false;
        }
    }
    const LevelTreeScheme scheme = LevelTreeScheme::MaterialClasses(GroupID);
    LevelTreeOps ops(*QXDllExport::AppServer, scheme);
    LevelNodeSave node(ops, tree, Opening);
    QXDllExport::WaitScope wait;
    // From here on every way out has to reach Commit or Rollback, so the steps that can fail stand
    // inside the try block.
    ops.Begin();
    try {
        row.Edit();
        if (Opening.IsNew())
            row.FieldByName(QStringLiteral("MCID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("MCID"), true));
        node.Place(row, name, ckInFull->isChecked());
        row.FieldByName(QStringLiteral("MCCode")).SetAsString(code);
        const QString remark = edRemark->toPlainText().trimmed();
        remark.isEmpty() ? row.FieldByName(QStringLiteral("Remark")).Clear()
                         : row.FieldByName(QStringLiteral("Remark")).SetAsString(remark);
        if (main) {
            row.FieldByName(QStringLiteral("PartPrefix")).SetAsString(edPartPrefix->text().trimmed());
            row.FieldByName(QStringLiteral("LastPartNum")).SetAsInteger(edLastPartNum->value());
            row.FieldByName(QStringLiteral("NumLength")).SetAsInteger(edNumLength->value());
        }
        // The accounts: a set with any account keeps (or gets) its number;
        // a set without any is deleted and the class names none.
        bool hasAccounts = false;
        // The id columns decide here. A role without an account has a NULL id, because SetAccount
        // clears it.
        for (const QString& role : Roles())
            hasAccounts = hasAccounts || !cdsAcct->FieldByName(role).IsNull();
        if (hasAccounts) {
            // Catches the -1 row from Prepare. If the user has entered just a stock account, the
            // row gets a new number here, and the class row takes over that number below; a set
            // loaded with number 57 keeps 57.
            if (cdsAcct->FieldByName(QStringLiteral("PartAcctID")).AsInteger() < 1) {
                cdsAcct->Edit();
                cdsAcct->FieldByName(QStringLiteral("PartAcctID"))
                    .SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("PartAcctID"), true));
                cdsAcct->Post();
            }
            // Has to happen before row.Post, so the reference goes out with the other changes of
            // the class.
            row.FieldByName(QStringLiteral("PartAcctID")).SetValue(cdsAcct->FieldByName(QStringLiteral("PartAcctID")).Value());
        } else {
            if (!cdsAcct->IsEmpty())
                cdsAcct->Delete();
            row.FieldByName(QStringLiteral("PartAcctID")).Clear();
        }
        row.Post();
        // Runs on the posted row and before Commit, so the class and the descendants that depend
        // on its name are stored together or not at all.
        node.RewriteDescendants(row);
        QXDllExport::ApplyUpdatesChecked(row, false);
        QXDllExport::ApplyUpdatesChecked(*cdsAcct, false);
        ops.Commit();
        // The change logs are merged only after the commit. Merged earlier, the changes would no
        // longer count as pending, and a second attempt after a rollback would have nothing to
        // send.
        row.MergeChangeLog();
        cdsAcct->MergeChangeLog();
    } catch (const platform::Error& e) {
        ops.Rollback();
        // An error before Post leaves the row in edit state, which the Edit of the next attempt
        // should not meet. After Post there is nothing to cancel.
        if (row.State() == platform::dsEdit)
            row.Cancel();
        if (QXDllExport::SysValues.DesignModule)
            platform::ui::ReportError(this, e.Message());
        else
            QXUtils::ShowWarningInfo(QStringLiteral("保存失败，") + Title + QStringLiteral("已经被其他用户修改/删除。"));
        return false;
    }
    // Read before the tree is reloaded, as the saved class has to be found again by its number.
    const int saved = row.FieldByName(QStringLiteral("MCID")).AsInteger();
    // The descendants were rewritten on the server, so the loaded tree rows are out of date and
    // are fetched anew. With the controls disabled, the view does not follow closing, opening and
    // searching one by one.
    tree.DisableControls();
    tree.Close();
    tree.Open();
    // ShowNodeDialog relies on this position when it selects the saved class in the rebuilt view.
    tree.Locate(QStringLiteral("MCID"), Variant(saved));
    tree.EnableControls();
    Saved = true;
    return true;
}
