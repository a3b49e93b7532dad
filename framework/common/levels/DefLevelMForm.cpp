/*
 * Runs one add or edit of a node, from the opening to the saved row. Prepare notes where the
 * tree's cursor stands and loads the row into cdsData, or appends a blank one with a new ID. Save
 * then takes LevelNodeSave through a fixed order: place, own columns, post, descendants, delta,
 * commit, and only then the patch of the caller's tree. TreeDataSet, Title, Scheme, GroupID and
 * EditMode have to be set before the show, because Prepare reads them. A failed save rolls back
 * and leaves the dialog open.
 */
#include "framework/common/levels/DefLevelMForm.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

TDefLevelMForm::TDefLevelMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("DefLevelMForm"));
    setWindowTitle(QStringLiteral("定义"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    lbLevelCaption = new QLabel(this);
    lbLevelCaption->setObjectName(QStringLiteral("lbLevelCaption"));
    layout->addWidget(lbLevelCaption);
    auto* grid = grdFields = new QGridLayout;
    lbName = new QLabel(this);
    lbName->setObjectName(QStringLiteral("lbName"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(100);
    grid->addWidget(lbName, 0, 0);
    grid->addWidget(edName, 0, 1);
    ckInFull = new QCheckBox(this);
    ckInFull->setObjectName(QStringLiteral("ckInFull"));
    grid->addWidget(ckInFull, 1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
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
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A refused or failed save leaves the dialog open with the typed text still in it.
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMLevel"));
    resize(490, 191);
}

void TDefLevelMForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; preparing again there would throw away what was typed.
    if (!event->spontaneous())
        Prepare();
    TChildDialogForm::showEvent(event);
}

void TDefLevelMForm::Prepare()
{
    lbTitle->setText(Title);
    lbName->setText(Title + QStringLiteral("描述"));
    ckInFull->setText(QStringLiteral("下级") + Title + QStringLiteral("全称包含此") + Title + QStringLiteral("名称"));
    QXDllExport::WaitScope wait;
    Saved = false;
    edName->setFocus();
    cdsData->Close();
    platform::ClientDataSet& tree = *TreeDataSet;
    // Replaces the whole record of the last show, so a new node starts with an empty
    // oldChildrenPrefix.
    Opening = LevelNodeOpening::Read(tree, Scheme, EditMode);
    // A new node opens with a condition no row meets, which gives the columns without rows and
    // leads to the append below. An edit whose row is already deleted also arrives there and gets
    // a new ID.
    cdsData->SetCommandText(Opening.IsNew() ? QStringLiteral("WHERE -1=1")
                                            : QStringLiteral("WHERE ID = ") + LevelTreeSql::Quoted(EditMode));
    cdsData->Open();
    if (!cdsData->IsEmpty()) {
        // Taken from the stored values before anything is edited; the save compares it with the
        // new prefix. FullName "A - B" with Name "B" gives "A - B" when InFull is set and "A" when
        // it is not.
        Opening.oldChildrenPrefix = LevelNodeOpening::LoadedPrefix(*cdsData, Scheme);
    } else {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("ID")).SetAsString(QXUtils::NewGUIDString());
        cdsData->FieldByName(QStringLiteral("GroupID")).SetAsInteger(GroupID);
        cdsData->FieldByName(QStringLiteral("TypeID")).SetAsInteger(0);
        cdsData->Post();
    }
    edName->setText(cdsData->FieldByName(QStringLiteral("Name")).AsString());
    ckInFull->setChecked(cdsData->FieldByName(QStringLiteral("InFull")).AsBoolean());
    // May move the tree's cursor to the parent and back. No value means a top-level node, shown as
    // "无".
    const std::optional<QString> parentLine = Opening.ParentFullName(tree, Scheme);
    lbLevelCaption->setText(QStringLiteral("上级") + Title + QStringLiteral("：") +
                            parentLine.value_or(QStringLiteral("无")));
}

bool TDefLevelMForm::Save()
{
    // A name with only blanks is no name; blanks at its ends would upset the
    // prefix lengths of the full-name batches, so they are not stored.
    const QString name = edName->text().trimmed();
    if (name.isEmpty()) {
        edName->setFocus();
        QXUtils::ShowInformation(QStringLiteral("必须输入") + lbName->text() + QStringLiteral("。"));
        return false;
    }
    platform::ClientDataSet& row = *cdsData;
    LevelTreeOps ops(*QXDllExport::AppServer, Scheme);
    LevelNodeSave node(ops, *TreeDataSet, Opening);
    QXDllExport::WaitScope wait;
    ops.Begin();
    try {
        row.Edit();
        node.Place(row, name, ckInFull->isChecked());
        if (Opening.IsNew())
            row.FieldByName(QStringLiteral("Frozen")).SetValue(Variant(false));
        FillRow(row);
        row.Post();
        // Needs Place to have run, which decides whether the names below change and to what
        // prefix.
        node.RewriteDescendants(row);
        QXDllExport::ApplyUpdatesChecked(row, false);
        ops.Commit();
        // The delta is on the server now; left in the change log, it would count as still to be
        // sent.
        row.MergeChangeLog();
        // After the commit, so that the loaded tree does not show codes or names that were rolled
        // back.
        node.Patch(row);
        Saved = true;
        return true;
    } catch (const platform::Error& e) {
        ops.Rollback();
        // An error before Post leaves the row in edit state, and its half-set values are dropped.
        // After Post the values stay, and the next attempt sets them again through Edit and Place.
        if (row.State() == platform::dsEdit)
            row.Cancel();
        const bool rowGone = node.RowGone();
        // The error's own text is shown only with DesignModule set, and not for a deleted row;
        // otherwise FailureText speaks.
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule && !rowGone ? e.Message() : FailureText(rowGone));
        return false;
    }
}

QString TDefLevelMForm::FailureText(bool) const
{
    return QStringLiteral("保存失败，") + Title + QStringLiteral("已经被其他用户修改/删除。");
}

void TDefLevelMForm::done(int result)
{
    // The save moves the tree's cursor while looking up parents, so closing without a successful
    // save returns it to the opening node. After a success Patch has left it on the saved node,
    // which must stay selected.
    if (TreeDataSet && TreeDataSet->Active() && !Saved && Opening.HasCurrent())
        TreeDataSet->Locate(QStringLiteral("ID"), Opening.currentKey);
    TChildDialogForm::done(result);
}
