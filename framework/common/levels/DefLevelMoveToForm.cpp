/*
 * Lets the user choose a new parent for the tree's current node and moves its subtree there on the
 * server. Prepare lists the possible targets in cdsData; Confirm reads the moving node from
 * TreeDataSet and the target from cdsData, checks the choice and calls MoveSubtree. TreeDataSet
 * has to stay on the moving node between the two, as each reads its current row. The dialog does
 * not change TreeDataSet's rows, so the caller has to act on Moved.
 */
#include "framework/common/levels/DefLevelMoveToForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

TDefLevelMoveToForm::TDefLevelMoveToForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("DefLevelMoveToForm"));
    setWindowTitle(QStringLiteral("移动"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    lbLevelCaption = new QLabel(this);
    lbLevelCaption->setObjectName(QStringLiteral("lbLevelCaption"));
    lbLevelCaption->setWordWrap(true);
    layout->addWidget(lbLevelCaption);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMLevel"));
    tvTree = new platform::ui::DataTreeView(this);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    // Nodes are linked by code, not by ID: PLevelCode holds the LevelCode of the parent.
    tvTree->SetKeyField(QStringLiteral("LevelCode"));
    tvTree->SetParentField(QStringLiteral("PLevelCode"));
    tvTree->SetListField(QStringLiteral("Name"));
    tvTree->setIndentation(21);
    tvTree->SetDataSet(cdsData);
    layout->addWidget(tvTree, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(334, 436);
}

void TDefLevelMoveToForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        Prepare();
    TChildDialogForm::showEvent(event);
}

void TDefLevelMoveToForm::Prepare()
{
    QXDllExport::WaitScope wait;
    lbTitle->setText(u' ' + Title + QStringLiteral(" ：移动"));
    // The dialog can be shown again, and a true value left from an earlier move would report one
    // that did not happen.
    Moved = false;
    platform::ClientDataSet& tree = *TreeDataSet;
    const LevelNode node = LevelNode::FromRow(tree, Scheme);
    lbLevelCaption->setText(Instruction(node));
    cdsData->Close();
    // A descendant's code begins with the node's code, so moving "02.01." leaves out "02.01." and
    // "02.01.03." but keeps "02." and "02.02.". This stops a node from being put under itself. The
    // key condition drops the node even when its code on the server is no longer the one loaded in
    // the tree.
    cdsData->SetCommandText(QStringLiteral("WHERE GroupID = ") + QString::number(Scheme.group) +
                            QStringLiteral(" AND LevelCode not Like ") + LevelTreeSql::Quoted(node.levelCode + u'%') +
                            QStringLiteral("  AND ") + Scheme.keyField + QStringLiteral(" <> ") +
                            Scheme.KeyLiteral(node.key) + QStringLiteral(" ORDER BY GroupID, LevelCode"));
    cdsData->Open();
    tvTree->Rebuild();
    tvTree->setFocus();
}

QString TDefLevelMoveToForm::Instruction(const LevelNode& node) const
{
    return QStringLiteral("将“") + node.fullName + QStringLiteral("”移动到指定") + Title + QStringLiteral("下：");
}

void TDefLevelMoveToForm::Confirm()
{
    // Without a chosen target nothing happens and the dialog stays open.
    if (!cdsData->Active() || cdsData->IsEmpty() || tvTree->CurrentKey().IsNull())
        return;
    platform::ClientDataSet& tree = *TreeDataSet;
    const LevelNode node = LevelNode::FromRow(tree, Scheme);
    const LevelNode target = LevelNode::FromRow(*cdsData, Scheme);
    // A node "02.01.03." has the parent code "02.01."; choosing the node with that code would
    // leave it under the same parent.
    if (target.levelCode == node.parentCode) {
        QXUtils::ShowWarningInfo(QStringLiteral("选择") + Title + QStringLiteral("无效。"));
        tvTree->setFocus();
        return;
    }
    // AcceptTarget has given its own warning, so none is added here.
    if (!AcceptTarget(target))
        return;
    // The moved node's full name is built on what the target hands down: a target "A - B" named
    // "B" gives "A - B" with InFull set, else "A".
    const QString prefix =
        Scheme.Codes().ChildrenPrefix(target.fullName, target.name, target.inFull);
    LevelTreeOps ops(*QXDllExport::AppServer, Scheme);
    try {
        QXDllExport::WaitScope wait;
        // The moved node lands one level below the target, so a target on level 2 puts it on level
        // 3.
        ops.MoveSubtree(node, target.levelCode, prefix, target.levels + 1);
    } catch (const platform::Error& e) {
        // The dialog stays open with Moved still false, and another target can be tried.
        QXUtils::ShowWarningInfo(e.Message());
        return;
    }
    Moved = true;
    accept();
}
