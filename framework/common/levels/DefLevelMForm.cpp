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
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMLevel"));
    resize(490, 191);
}

QString TDefLevelMForm::ChildrenPrefix(platform::ClientDataSet& tree, const QString& code, const QString& separator,
                                      const QString& nameField)
{
    // Visit the parent's row and each ancestor: the names of those passing
    // their name on, top-down.
    QString text;
    QString at = code;
    while (!at.isEmpty()) {
        if (!tree.Locate(QStringLiteral("LevelCode"), Variant(at)))
            break;
        if (tree.FieldByName(QStringLiteral("InFull")).AsBoolean()) {
            const QString name = tree.FieldByName(nameField).AsString();
            text = text.isEmpty() ? name : name + separator + text;
        }
        at = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
    }
    return text;
}

void TDefLevelMForm::showEvent(QShowEvent* event)
{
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
    const bool empty = !tree.Active() || tree.IsEmpty();
    CurrentIDAtOpen = empty ? QString() : tree.FieldByName(QStringLiteral("ID")).AsString();
    ParentCodeAtOpen = empty ? QString() : tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
    const QString currentFullName = empty ? QString() : tree.FieldByName(QStringLiteral("FullName")).AsString();
    const bool editing = EditMode != QStringLiteral("0") && EditMode != QStringLiteral("-1");
    cdsData->SetCommandText(editing ? QStringLiteral("WHERE ID = ") + LevelTreeSql::Quoted(EditMode)
                                    : QStringLiteral("WHERE -1=1"));
    cdsData->Open();
    if (!cdsData->IsEmpty()) {
        OldChildrenPrefix = Scheme.Codes().ChildrenPrefix(cdsData->FieldByName(QStringLiteral("FullName")).AsString(),
                                                          cdsData->FieldByName(QStringLiteral("Name")).AsString(),
                                                          cdsData->FieldByName(QStringLiteral("InFull")).AsBoolean());
    } else {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("ID")).SetAsString(QXUtils::NewGUIDString());
        cdsData->FieldByName(QStringLiteral("GroupID")).SetAsInteger(GroupID);
        cdsData->FieldByName(QStringLiteral("TypeID")).SetAsInteger(0);
        cdsData->Post();
        OldChildrenPrefix.clear();
    }
    edName->setText(cdsData->FieldByName(QStringLiteral("Name")).AsString());
    ckInFull->setChecked(cdsData->FieldByName(QStringLiteral("InFull")).AsBoolean());
    QString parentLine = QStringLiteral("无");
    if (EditMode == QStringLiteral("-1") && !empty) {
        parentLine = currentFullName;
    } else if (!ParentCodeAtOpen.isEmpty() && tree.Locate(QStringLiteral("LevelCode"), Variant(ParentCodeAtOpen))) {
        parentLine = tree.FieldByName(QStringLiteral("FullName")).AsString();
        tree.Locate(QStringLiteral("ID"), Variant(CurrentIDAtOpen));
    }
    lbLevelCaption->setText(QStringLiteral("上级") + Title + QStringLiteral("：") + parentLine);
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
    platform::ClientDataSet& tree = *TreeDataSet;
    platform::ClientDataSet& row = *cdsData;
    LevelTreeOps ops(*QXDllExport::AppServer, Scheme);
    const bool isNew = EditMode == QStringLiteral("0") || EditMode == QStringLiteral("-1");
    QString parentCode = ParentCodeAtOpen;
    QString widenedParent;
    bool widened = false;
    QString newPrefix;
    bool rowGone = false;
    QXDllExport::WaitScope wait;
    ops.Begin();
    try {
        row.Edit();
        if (isNew) {
            int levels = 1;
            if (!CurrentIDAtOpen.isEmpty() && tree.Locate(QStringLiteral("ID"), Variant(CurrentIDAtOpen))) {
                if (EditMode == QStringLiteral("-1")) {
                    levels = tree.FieldByName(QStringLiteral("Levels")).AsInteger() + 1;
                    parentCode = tree.FieldByName(QStringLiteral("LevelCode")).AsString();
                    ops.Execute({LevelTreeSql::MarkNotLeaf(Scheme, Variant(CurrentIDAtOpen))});
                } else {
                    levels = tree.FieldByName(QStringLiteral("Levels")).AsInteger();
                    parentCode = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
                }
            } else {
                parentCode.clear();
            }
            const LevelTreeOps::NewCode next = ops.NextChildCodeByMax(parentCode, levels);
            if (next.widened) {
                ops.Execute(LevelTreeSql::WidenForNode(Scheme, parentCode, levels));
                widened = true;
                widenedParent = parentCode;
            }
            row.FieldByName(QStringLiteral("Levels")).SetAsInteger(levels);
            row.FieldByName(QStringLiteral("LevelCode")).SetAsString(next.code);
            if (Scheme.hasCode)
                row.FieldByName(QStringLiteral("Code")).SetAsString(LevelCodeRule::CodeOf(next.code));
            row.FieldByName(QStringLiteral("IsLeaf")).SetValue(Variant(true));
            row.FieldByName(QStringLiteral("Frozen")).SetValue(Variant(false));
        } else if (ops.ReadCodes(QStringLiteral("WHERE ID = ") + LevelTreeSql::Quoted(EditMode)).isEmpty()) {
            rowGone = true;
            throw platform::Error(QStringLiteral("数据已被其他用户删除。"));
        }
        if (parentCode.isEmpty())
            row.FieldByName(QStringLiteral("PLevelCode")).Clear();
        else
            row.FieldByName(QStringLiteral("PLevelCode")).SetAsString(parentCode);
        const QString prefix = ChildrenPrefix(tree, parentCode, Scheme.separator);
        const QString fullName = Scheme.Codes().FullNameOf(prefix, name);
        row.FieldByName(QStringLiteral("Name")).SetAsString(name);
        row.FieldByName(QStringLiteral("InFull")).SetValue(Variant(ckInFull->isChecked()));
        row.FieldByName(QStringLiteral("FullName")).SetAsString(fullName);
        FillRow(row);
        row.Post();
        newPrefix = ckInFull->isChecked() ? fullName : prefix;
        const bool rewrite = !isNew && newPrefix != OldChildrenPrefix;
        if (rewrite)
            ops.Execute({LevelTreeSql::FullNameRewrite(Scheme, row.FieldByName(QStringLiteral("LevelCode")).AsString(),
                                                       row.FieldByName(QStringLiteral("Levels")).AsInteger(),
                                                       OldChildrenPrefix, newPrefix)});
        QXDllExport::ApplyUpdatesChecked(row, false);
        ops.Commit();
        row.MergeChangeLog();

        // The tree's copy: widened codes, the descendants' full names, the row.
        if (widened)
            LevelTreePatch::Widen(tree, widenedParent, Scheme.hasCode);
        if (rewrite)
            LevelTreePatch::FullNames(tree, row.FieldByName(QStringLiteral("LevelCode")).AsString(), OldChildrenPrefix,
                                      newPrefix, Scheme.Codes());
        const QString id = row.FieldByName(QStringLiteral("ID")).AsString();
        const bool found = tree.Locate(QStringLiteral("ID"), Variant(id));
        found ? tree.Edit() : tree.Append();
        for (int i = 0; i < tree.FieldCount(); ++i) {
            platform::Field& target = tree.Fields(i);
            if (platform::Field* source = row.FindField(target.FieldName()))
                target.SetValue(source->Value());
        }
        tree.Post();
        tree.MergeChangeLog();
        if (isNew && EditMode == QStringLiteral("-1") && tree.Locate(QStringLiteral("ID"), Variant(CurrentIDAtOpen))) {
            tree.Edit();
            tree.FieldByName(QStringLiteral("IsLeaf")).SetValue(Variant(false));
            tree.Post();
            tree.MergeChangeLog();
        }
        tree.Locate(QStringLiteral("ID"), Variant(id));
        Saved = true;
        return true;
    } catch (const platform::Error& e) {
        ops.Rollback();
        if (row.State() == platform::dsEdit)
            row.Cancel();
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
    if (TreeDataSet && TreeDataSet->Active() && !Saved && !CurrentIDAtOpen.isEmpty())
        TreeDataSet->Locate(QStringLiteral("ID"), Variant(CurrentIDAtOpen));
    TChildDialogForm::done(result);
}
