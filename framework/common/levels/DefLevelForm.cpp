/*
 * Lets the user browse, edit and pick from a tree of levels held in one client dataset. Showing
 * the dialog loads the dataset, builds the tree from its LevelCode and PLevelCode fields and
 * selects a starting node. The toolbar actions read the dataset's current row as well as the
 * tree's current item, so the two must point at the same node. Changes go to the server through
 * LevelTreeOps or are made in a child dialog; afterwards the rows are reloaded or patched, the
 * tree is rebuilt and a node is selected again. Choosing a node stores its FullName as the result
 * and accepts the dialog.
 */
#include "framework/common/levels/DefLevelForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/levels/DefLevelMForm.h"
#include "framework/common/levels/DefLevelMoveToForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// The bar owns the new button as its Qt parent. A button with a caption is at least 44 wide, one
// without is at least 26.
TQXSpeedButton* ToolButton(QWidget* bar, QHBoxLayout* row, const char* name, const QString& caption = QString())
{
    auto* b = new TQXSpeedButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->SetFlat(true);
    b->SetCaption(caption);
    b->setMinimumSize(caption.isEmpty() ? 26 : 44, 26);
    row->addWidget(b);
    return b;
}

} // namespace

TDefLevelForm::TDefLevelForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("DefLevelForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    KeyField = QStringLiteral("ID");
    // A descendant's code begins with its ancestor's code, so this order puts a subtree directly
    // behind its root, as in 01, 0101, 02. DeleteNode and MoveSibling depend on that when they
    // scan for the end of a subtree.
    OrderText = QStringLiteral("LevelCode");
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    plModuleToolbar = new QWidget(this);
    plModuleToolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* bar = new QHBoxLayout(plModuleToolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(1);
    sbNewNode = ToolButton(plModuleToolbar, bar, "sbNewNode", QStringLiteral("同级"));
    sbCreateNode = ToolButton(plModuleToolbar, bar, "sbCreateNode", QStringLiteral("下级"));
    sbDeleteNode = ToolButton(plModuleToolbar, bar, "sbDeleteNode", QStringLiteral("删除"));
    sbModifyNode = ToolButton(plModuleToolbar, bar, "sbModifyNode", QStringLiteral("编辑"));
    bar->addSpacing(6);
    sbMoveDown = ToolButton(plModuleToolbar, bar, "sbMoveDown", QStringLiteral("下移"));
    sbMoveUp = ToolButton(plModuleToolbar, bar, "sbMoveUp", QStringLiteral("上移"));
    bar->addSpacing(6);
    sbMoveNode = ToolButton(plModuleToolbar, bar, "sbMoveNode", QStringLiteral("移动"));
    sbMoveTop = ToolButton(plModuleToolbar, bar, "sbMoveTop", QStringLiteral("一级"));
    sbMoveTop->setToolTip(QStringLiteral("将节点移动到一级节点"));
    bar->addSpacing(6);
    sbExpanded = ToolButton(plModuleToolbar, bar, "sbExpanded", QStringLiteral("展开"));
    sbCollapsed = ToolButton(plModuleToolbar, bar, "sbCollapsed", QStringLiteral("还原"));
    bar->addStretch(1);
    layout->addWidget(plModuleToolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMLevel"));
    // A scratch dataset for lookups such as the one in RefuseDelete, which keeps cdsData on its
    // current row.
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    DataSet = cdsData;
    tvTree = new platform::ui::DataTreeView(this);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->SetKeyField(QStringLiteral("LevelCode"));
    tvTree->SetParentField(QStringLiteral("PLevelCode"));
    tvTree->SetListField(QStringLiteral("Name"));
    tvTree->setIndentation(21);
    tvTree->setExpandsOnDoubleClick(true);
    tvTree->SetDataSet(cdsData);
    layout->addWidget(tvTree, 1);

    auto* bottom = new QHBoxLayout;
    ckAutoExpand = new QCheckBox(QStringLiteral("自动展开"), this);
    ckAutoExpand->setObjectName(QStringLiteral("ckAutoExpand"));
    ckAutoExpand->setChecked(true);
    bottom->addWidget(ckAutoExpand);
    bottom->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("选择"));
    // Qt makes push buttons in a dialog auto-default, so that Enter can press them. Both buttons
    // turn this off.
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    connect(sbNewNode, &TQXSpeedButton::OnClick, this, [this] { NewNode(); });
    connect(sbCreateNode, &TQXSpeedButton::OnClick, this, [this] { CreateNode(); });
    connect(sbDeleteNode, &TQXSpeedButton::OnClick, this, [this] { DeleteNode(); });
    connect(sbModifyNode, &TQXSpeedButton::OnClick, this, [this] { ModifyNode(); });
    connect(sbMoveDown, &TQXSpeedButton::OnClick, this, [this] { MoveDown(); });
    connect(sbMoveUp, &TQXSpeedButton::OnClick, this, [this] { MoveUp(); });
    connect(sbMoveNode, &TQXSpeedButton::OnClick, this, [this] { MoveNode(); });
    connect(sbMoveTop, &TQXSpeedButton::OnClick, this, [this] { MoveTop(); });
    connect(sbExpanded, &TQXSpeedButton::OnClick, this, [this] { tvTree->expandAll(); });
    connect(sbCollapsed, &TQXSpeedButton::OnClick, this, [this] { tvTree->collapseAll(); });
    connect(ckAutoExpand, &QCheckBox::toggled, this, [this](bool on) { tvTree->setAutoExpandDelay(on ? 0 : -1); });
    // Which moves are possible depends on the node's place among its siblings, so the buttons are
    // worked out again whenever the selection changes.
    connect(tvTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateToolbar(); });
    // A double click on a node that may not be chosen does nothing here, while the OK button
    // reports the reason. The tree can still use that click to expand the node.
    connect(tvTree, &platform::ui::DataTreeView::NodeDoubleClicked, this, [this] {
        if (tvTree->currentItem() && MayChoose(tvTree->currentItem()->childCount() > 0))
            Choose();
    });
    // Choose reports a refusal by throwing. The error is caught here because Qt doesn't support
    // exceptions that leave a slot.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            Choose();
        } catch (const platform::Error&) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(372, 470);
}

TDefLevelForm::~TDefLevelForm() = default;

LevelTreeScheme TDefLevelForm::Scheme() const
{
    return LevelTreeScheme::Levels(GroupID);
}

TDefLevelMForm* TDefLevelForm::MakeEditDialog()
{
    return TQXCustomForm::Create<TDefLevelMForm>(this);
}

TDefLevelMoveToForm* TDefLevelForm::MakeMoveToDialog()
{
    return TQXCustomForm::Create<TDefLevelMoveToForm>(this);
}

// The dialog is made on first use and kept. Title and the scheme are copied only then, so they
// have to be set before the first call. It shares cdsData, and therefore works on the same current
// row as the tree.
TDefLevelMForm* TDefLevelForm::EditDialog()
{
    if (!m_edit) {
        m_edit = MakeEditDialog();
        m_edit->TreeDataSet = cdsData;
        m_edit->GroupID = Scheme().group;
        m_edit->Title = Title;
        m_edit->Scheme = Scheme();
    }
    return m_edit;
}

// Built once and kept in the same way as the edit dialog, with the same rule for Title and the
// scheme.
TDefLevelMoveToForm* TDefLevelForm::MoveToDialog()
{
    if (!m_moveTo) {
        m_moveTo = MakeMoveToDialog();
        m_moveTo->TreeDataSet = cdsData;
        m_moveTo->GroupID = Scheme().group;
        m_moveTo->Title = Title;
        m_moveTo->Scheme = Scheme();
    }
    return m_moveTo;
}

void TDefLevelForm::showEvent(QShowEvent* event)
{
    TDefDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Preparing again for those would reload the rows and lose the user's selection.
    if (!event->spontaneous())
        Prepare();
}

// Runs on each Prepare and not in the constructor, because Title is set by the caller after
// construction and is part of nearly all these texts.
void TDefLevelForm::SetTexts()
{
    lbTitle->setText(Title);
    sbNewNode->setToolTip(QStringLiteral("添加同级") + Title);
    sbCreateNode->setToolTip(QStringLiteral("添加下级") + Title);
    sbDeleteNode->setToolTip(QStringLiteral("删除") + Title);
    sbModifyNode->setToolTip(QStringLiteral("编辑") + Title);
    sbMoveDown->setToolTip(QStringLiteral("下移") + Title + QStringLiteral("显示位置"));
    sbMoveUp->setToolTip(QStringLiteral("上移") + Title + QStringLiteral("显示位置"));
    sbMoveNode->setToolTip(QStringLiteral("变更") + Title + QStringLiteral("的父项位置"));
    sbExpanded->setToolTip(QStringLiteral("展开全部") + Title);
    sbCollapsed->setToolTip(QStringLiteral("还原全部") + Title);
}

// On success the dataset stays on the row found, and Prepare reads the LevelCode to select from
// there. An empty InitialID gives false without a search.
bool TDefLevelForm::LocateInitial()
{
    return !InitialID.isEmpty() && cdsData->Locate(QStringLiteral("ID"), Variant(InitialID));
}

void TDefLevelForm::Prepare()
{
    SetTexts();
    FixedWhereText = QStringLiteral("GroupID = ") + QString::number(Scheme().group);
    // Clears the choice of an earlier showing, so that a cancelled dialog doesn't hand back an old
    // result.
    ResultValue = Variant::Null();
    QXDllExport::WaitScope wait;
    tvTree->setUpdatesEnabled(false);
    LoadData();
    // The rows must be in LevelCode order before the tree is built from them and before later
    // scans walk through subtrees.
    cdsData->SetIndexFieldNames(QStringLiteral("LevelCode"));
    tvTree->Rebuild();
    if (ExpandTopLevel)
        for (int i = 0; i < tvTree->topLevelItemCount(); ++i)
            tvTree->topLevelItem(i)->setExpanded(true);
    // A found InitialID is selected whatever SelectFirst says. Without one, the first row is
    // selected only if SelectFirst is set; otherwise no node is current and Choose refuses until
    // the user picks one.
    const bool initial = LocateInitial();
    if (!initial)
        cdsData->First();
    if (!cdsData->IsEmpty() && (initial || SelectFirst))
        tvTree->SelectKey(cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    else
        tvTree->setCurrentItem(nullptr);
    // Called directly because currentItemChanged is not emitted when the current item stays the
    // same, such as none before and none after.
    UpdateToolbar();
    tvTree->setUpdatesEnabled(true);
    tvTree->setFocus();
}

// Top-level nodes have no parent item, so their position and count come from the tree itself. With
// three siblings, the node at index 1 gives 2 < 3 and has a next one; the node at index 2 gives 3
// < 3 and has none.
bool TDefLevelForm::HasNextSibling() const
{
    QTreeWidgetItem* node = tvTree->currentItem();
    if (!node)
        return false;
    QTreeWidgetItem* parent = node->parent();
    const int at = parent ? parent->indexOfChild(node) : tvTree->indexOfTopLevelItem(node);
    const int count = parent ? parent->childCount() : tvTree->topLevelItemCount();
    return at + 1 < count;
}

bool TDefLevelForm::IsFirstChild() const
{
    QTreeWidgetItem* node = tvTree->currentItem();
    // No selection counts as a first child, so callers that test this before moving up refuse the
    // move.
    if (!node)
        return true;
    QTreeWidgetItem* parent = node->parent();
    return (parent ? parent->indexOfChild(node) : tvTree->indexOfTopLevelItem(node)) == 0;
}

// Adding a sibling stays possible with nothing selected, since an empty tree needs a way to get
// its first node. The other editing buttons need a current item and a loaded row.
void TDefLevelForm::UpdateToolbar()
{
    const bool selected = tvTree->currentItem() != nullptr && cdsData->Active() && !cdsData->IsEmpty();
    sbNewNode->setEnabled(true);
    for (TQXSpeedButton* b : {sbCreateNode, sbDeleteNode, sbModifyNode, sbMoveNode})
        b->setEnabled(selected);
    // The test of selected comes first in these three lines; here it keeps a null current item
    // from being dereferenced.
    sbMoveTop->setEnabled(selected && tvTree->currentItem()->parent() != nullptr);
    sbMoveDown->setEnabled(selected && HasNextSibling());
    sbMoveUp->setEnabled(selected && !IsFirstChild());
}

// The mode is "0" for a new sibling, "-1" for a new child, and otherwise the key of the row to
// edit. After a save, the dialog is expected to have left the dataset on the saved row, whose
// LevelCode then selects the node in the rebuilt tree.
void TDefLevelForm::ShowNodeDialog(const QString& mode)
{
    TDefLevelMForm* dialog = EditDialog();
    dialog->EditMode = mode;
    dialog->exec();
    if (dialog->Saved) {
        Changed();
        const Variant key = cdsData->FieldByName(QStringLiteral("LevelCode")).Value();
        tvTree->Rebuild();
        tvTree->SelectKey(key);
    }
    UpdateToolbar();
}

void TDefLevelForm::NewNode()
{
    ShowNodeDialog(QStringLiteral("0"));
}

void TDefLevelForm::CreateNode()
{
    // RefuseChild is asked last, so it runs only when there is a current row to judge.
    if (cdsData->Active() && !cdsData->IsEmpty() && !RefuseChild())
        ShowNodeDialog(QStringLiteral("-1"));
}

void TDefLevelForm::ModifyNode()
{
    if (cdsData->Active() && !cdsData->IsEmpty())
        ShowNodeDialog(cdsData->FieldByName(Scheme().keyField).AsString());
}

// Returns true when the delete must not go on, after telling the user why. Only group 21 is
// checked. The pattern covers the node and everything below it: for code 0102 it is 0102%, which
// also matches 010203. One matching row is enough, hence TOP 1.
bool TDefLevelForm::RefuseDelete()
{
    if (GroupID != 21)
        return false;
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_FINDocVTemplet"));
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE VLevelCode Like ") +
                              LevelTreeSql::Quoted(cdsData->FieldByName(QStringLiteral("LevelCode")).AsString() + u'%'));
    cdsPublic->Open();
    // The answer is taken before the dataset is closed, because its rows are gone afterwards.
    const bool used = !cdsPublic->IsEmpty();
    cdsPublic->Close();
    if (used)
        QXUtils::ShowWarningInfo(QStringLiteral("选择凭证模板分类“") +
                                 cdsData->FieldByName(QStringLiteral("FullName")).AsString() +
                                 QStringLiteral("”已被使用，不可以删除。"));
    return used;
}

// Fetches the rows again and goes back to the row with the given key. A null or empty key skips
// the search and leaves the row where loading put it. Controls are off during the load so that
// bound views don't follow each step, and the tree is rebuilt once they are on again.
void TDefLevelForm::Reload(const Variant& key)
{
    cdsData->DisableControls();
    LoadData();
    if (!key.IsNull() && !key.IsEmpty())
        cdsData->Locate(Scheme().keyField, key);
    cdsData->EnableControls();
    tvTree->Rebuild();
    if (cdsData->Active() && !cdsData->IsEmpty())
        tvTree->SelectKey(cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
}

void TDefLevelForm::DeleteNode()
{
    if (!tvTree->currentItem() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("确认删除“") + tvTree->currentItem()->text(0) + QStringLiteral("”") + Title +
                             QStringLiteral("。")) != mrOk)
        return;
    QXDllExport::WaitScope wait;
    // The usage check comes after the question and before any change on the server, so a refusal
    // leaves the data as it was.
    if (RefuseDelete())
        return;
    // Taken before the cursor moves, because the scan below still needs this node's code and key.
    const LevelNode node = LevelNode::FromRow(*cdsData, Scheme());
    try {
        // The server deletes first. The local rows still hold the deleted subtree, which lets the
        // scan below start from it and find a neighbour to select after the reload.
        LevelTreeOps(*QXDllExport::AppServer, Scheme()).DeleteSubtree(node);
        // The row that follows the deleted subtree, else the one before it.
        Variant next = Variant::Null();
        // With rows 01, 0101 and 02, deleting 01 skips 0101 because it starts with 01, and takes
        // the key of 02.
        for (cdsData->Next(); !cdsData->Eof(); cdsData->Next())
            if (!cdsData->FieldByName(QStringLiteral("LevelCode")).AsString().startsWith(node.levelCode)) {
                next = cdsData->FieldByName(Scheme().keyField).Value();
                break;
            }
        // Nothing follows the subtree, so the row before it is used: deleting 02 from 01, 0101, 02
        // gives 0101. If the node was the first row, Prior can't move and the keys compare equal,
        // so next stays null and Reload searches for nothing.
        if (next.IsNull() && cdsData->Locate(Scheme().keyField, node.key)) {
            cdsData->Prior();
            if (cdsData->FieldByName(Scheme().keyField).Value().ToString() != node.key.ToString())
                next = cdsData->FieldByName(Scheme().keyField).Value();
        }
        Reload(next);
        Changed();
    } catch (const platform::Error&) {
        QXUtils::ShowWarningInfo(QStringLiteral("删除") + Title + QStringLiteral("失败！"));
    }
    UpdateToolbar();
}

// Swaps the current node and its whole subtree with the neighbouring sibling's, first on the
// server and then in the local rows. A node at the end of its sibling list is left alone.
void TDefLevelForm::MoveSibling(bool down)
{
    QTreeWidgetItem* node = tvTree->currentItem();
    if (!node || (down ? !HasNextSibling() : IsFirstChild()))
        return;
    QXDllExport::WaitScope wait;
    const QString a = cdsData->FieldByName(QStringLiteral("LevelCode")).AsString();
    const int levelA = cdsData->FieldByName(QStringLiteral("Levels")).AsInteger();
    QTreeWidgetItem* parent = node->parent();
    const int at = parent ? parent->indexOfChild(node) : tvTree->indexOfTopLevelItem(node);
    // The check at the top has already ruled out the first and last positions, so this index is in
    // range.
    QTreeWidgetItem* other = parent ? parent->child(at + (down ? 1 : -1)) : tvTree->topLevelItem(at + (down ? 1 : -1));
    const QString b = tvTree->KeyOf(other).ToString();
    // This moves the dataset off the selected node, which is why its code and level were read
    // beforehand.
    cdsData->Locate(QStringLiteral("LevelCode"), Variant(b));
    const int levelB = cdsData->FieldByName(QStringLiteral("Levels")).AsInteger();
    // The rows of the pair: from the upper node to the lower node's next sibling.
    const QString upper = down ? a : b;
    // With rows 02, 0201, 03, 0301, 04 and 02 moving down, upper is 02 and lower is 03. The scan
    // skips 0301 and stops at 04, so last - first is 4. If 04 were missing, last would keep the
    // record count and the difference would be 3.
    const QString lower = down ? b : a;
    cdsData->Locate(QStringLiteral("LevelCode"), Variant(upper));
    const int first = cdsData->RecNo();
    int last = cdsData->RecordCount();
    for (cdsData->Locate(QStringLiteral("LevelCode"), Variant(lower)), cdsData->Next(); !cdsData->Eof(); cdsData->Next())
        if (!cdsData->FieldByName(QStringLiteral("LevelCode")).AsString().startsWith(lower)) {
            last = cdsData->RecNo();
            break;
        }
    tvTree->setUpdatesEnabled(false);
    cdsData->DisableControls();
    // An error is only noted at first, so that the controls, the index and the painting are
    // restored before the message box opens.
    QString failure;
    LevelTreeOps ops(*QXDllExport::AppServer, Scheme());
    try {
        // The tree groups nodes by parent code, while this compares the stored levels. Throwing
        // inside the try sends a mismatch through the same restoring steps as a server error.
        if (levelA != levelB)
            throw platform::Error(Title + (down ? QStringLiteral("的下移只能在同级") : QStringLiteral("的上移只能在同级")) +
                                  Title + QStringLiteral("内执行。"));
        ops.SwapSiblingSubtrees(a, b);
        // The local rows are touched only after the server call succeeded. A wide range is loaded
        // again; one of up to PatchLimit rows is patched in place, which saves a fetch.
        if (last - first > PatchLimit)
            LoadData();
        else
            LevelTreePatch::Swap(*cdsData, a, b, Scheme().hasCode);
    } catch (const platform::Error& e) {
        failure = e.Message();
    }
    cdsData->SetIndexFieldNames(QStringLiteral("LevelCode"));
    // The server already has the swap, so the patched rows are merged into the base data and don't
    // stay behind as pending changes.
    cdsData->MergeChangeLog();
    // The swap exchanges the codes, so the moved node now carries b. When 02 moves below 03 it
    // becomes 03, and looking for 03 keeps the selection on it.
    cdsData->Locate(QStringLiteral("LevelCode"), Variant(b));
    cdsData->EnableControls();
    tvTree->Rebuild();
    tvTree->SelectKey(Variant(b));
    tvTree->setUpdatesEnabled(true);
    Changed();
    if (!failure.isEmpty())
        QXUtils::ShowWarningInfo(failure);
    UpdateToolbar();
}

void TDefLevelForm::MoveNode()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Read before the dialog opens, since the dialog shares cdsData and may leave it on another
    // row. The key field is used because a move gives the node a new LevelCode.
    const Variant key = cdsData->FieldByName(Scheme().keyField).Value();
    TDefLevelMoveToForm* dialog = MoveToDialog();
    dialog->exec();
    if (dialog->Moved) {
        QXDllExport::WaitScope wait;
        Reload(key);
        Changed();
    }
    UpdateToolbar();
}

void TDefLevelForm::MoveTop()
{
    // A node without a parent is already at the top level, so there is nothing to move.
    if (!tvTree->currentItem() || !tvTree->currentItem()->parent())
        return;
    const LevelNode node = LevelNode::FromRow(*cdsData, Scheme());
    if (QXUtils::AskQuestion(QStringLiteral("确认移动节点“") + MoveTopName(node) + QStringLiteral("”到一级节点？")) != mrOk)
        return;
    QXDllExport::WaitScope wait;
    QString failure;
    try {
        LevelTreeOps(*QXDllExport::AppServer, Scheme()).MoveSubtree(node, QString(), QString(), 1);
        // Reached only if MoveSubtree didn't throw, so a failed move isn't announced as a change.
        Changed();
    } catch (const platform::Error& e) {
        failure = e.Message();
    }
    // Runs after success and failure alike, so the tree shows the server's rows either way. The
    // node is found again by its key, because its code may have changed.
    Reload(node.key);
    if (!failure.isEmpty())
        QXUtils::ShowWarningInfo(failure);
    UpdateToolbar();
}

// Throws with a message for the user if nothing is selected or MayChoose rejects the node, and in
// both cases the dialog stays open. MayChoose is told whether the node has children, so a rule
// that allows only the lowest level can be applied.
void TDefLevelForm::Choose()
{
    QTreeWidgetItem* node = tvTree->currentItem();
    if (!node || !cdsData->Active() || cdsData->IsEmpty())
        throw platform::Error(QStringLiteral("没有选择") + Title + QStringLiteral("。"));
    if (!MayChoose(node->childCount() > 0))
        throw platform::Error(QStringLiteral("只能选择最底级的") + Title + QStringLiteral("。"));
    // The caller receives the FullName text and not the key. It is stored before accept, which
    // ends the dialog.
    ResultValue = cdsData->FieldByName(QStringLiteral("FullName")).Value();
    accept();
}
