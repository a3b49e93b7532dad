/*
 * Turns the selection list TSelListForm into an editable grid over many items. The constructor
 * sets the columns and the row limit, showEvent loads the rows, and SetupPartColumns takes
 * captions and widths from the reference grid and adds the account set's property columns. Edits
 * gather in cdsData until Save sends them as one batch, and the dialog closes only when that batch
 * has been committed.
 */
#include "modules/itemcatalog/DefMaterielBEditForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QShowEvent>

#include <algorithm>

using platform::ClientDataSet;

namespace {

// The account set's count of fixed property columns (0 without a session row).
int PropertyColumns()
{
    // A missing session dataset, row, field or value gives 0; other counts are held within 0 to
    // 20, so 25 gives 20.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const platform::Field* f =
        init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("PartFixcolCount")) : nullptr;
    return f && !f->IsNull() ? std::clamp(f->AsInteger(), 0, 20) : 0;
}

} // namespace

TDefMaterielBEditForm::TDefMaterielBEditForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 存货批量修改"), QStringLiteral("QX_DMMateriel"), QStringLiteral("PartID"), false,
                   parent)
{
    setObjectName(QStringLiteral("DefMaterielBEditForm"));
    setWindowTitle(QStringLiteral("存货修改"));
    plIf->hide();
    OrderText.clear();
    // A limit of 0 or less falls back to 2000. The trailing blank keeps the number apart from the
    // text that follows it.
    TopText = QStringLiteral("TOP ") + QString::number(QXFrame::CFindTopCount > 0 ? QXFrame::CFindTopCount : 2000) + u' ';
    btnOk->SetCaption(QStringLiteral("保存"));
    GuardChoose();
    tvData->SetEditing(true);
    tvData->SetRowSelect(false);
    tvData->SetAlwaysShowEditor(true);
    tvData->SetGoToNextCellOnEnter(true);
    using platform::ui::EditorKind;
    AddEditColumn(QStringLiteral("PartID"), QString(), 50, false, false);
    AddEditColumn(QStringLiteral("IsPlan"), QStringLiteral("计划件"), 50, false, false);
    AddEditColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 100, true);
    AddEditColumn(QStringLiteral("PartDesc"), QStringLiteral("存货描述"), 160);
    AddEditColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 100);
    AddEditColumn(QStringLiteral("PartEDesc"), QStringLiteral("外文描述"), 120);
    AddEditColumn(QStringLiteral("Alias"), QStringLiteral("别名"), 80);
    AddEditColumn(QStringLiteral("MCa"), QStringLiteral("存货组"), 60, false, false);
    AddEditColumn(QStringLiteral("MCID"), QStringLiteral("主分类"), 60, false, false);
    AddEditColumn(QStringLiteral("MCSID"), QStringLiteral("次分类"), 60, false, false);
    // The first letter picks the caption, so a further field in this loop would need its own test.
    for (const char* f : {"QtyDecimal", "PriceDecimal"})
        AddEditColumn(QLatin1String(f), f[0] == 'Q' ? QStringLiteral("数量小数位") : QStringLiteral("单价小数位"), 70)
            ->SetDisplayFormat(QStringLiteral("#0"));
    AddEditColumn(QStringLiteral("SWWData"), QStringLiteral("助记码"), 70);
    AddEditColumn(QStringLiteral("SearchKey"), QStringLiteral("速查码"), 70);
    for (const auto& [f, caption] : {std::pair{"IsBuy", "是否采购"}, std::pair{"IsSale", "是否销售"},
                                     std::pair{"IsMake", "是否自制"}})
        AddEditColumn(QLatin1String(f), QString::fromUtf8(caption), 60)->SetEditorKind(EditorKind::CheckBox);
    AddEditColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 150);
    resize(930, 533);
}

void TDefMaterielBEditForm::showEvent(QShowEvent* event)
{
    // Show events from the window system, such as restoring a minimised window, are spontaneous
    // and must not load again, as that would discard unsaved edits.
    if (!event->spontaneous()) {
        QXDllExport::BeginWait();
        try {
            LoadData(true);
        } catch (...) {
            // The wait state has to end on this path as well, before the error goes on to the
            // caller.
            QXDllExport::EndWait(true);
            throw;
        }
        QXDllExport::EndWait();
    }
    TSelListForm::showEvent(event);
}

void TDefMaterielBEditForm::SetupPartColumns()
{
    ColumnsReady = true;
    platform::ui::GridView* view = tvData;
    for (int i = 0; i < view->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = view->Columns(i);
        if (const platform::ui::GridColumn* t = TemplateView ? TemplateView->ColumnByFieldName(c->FieldName()) : nullptr) {
            c->SetCaption(t->Caption());
            c->SetWidth(t->Width());
        }
    }
    // Without open data, or with a provider that has no property fields, only captions and widths
    // are adapted.
    if (!cdsData->Active() || !cdsData->FindField(QStringLiteral("PartProp1")))
        return;
    const platform::ui::GridColumn* marque = view->ColumnByFieldName(QStringLiteral("Marque"));
    const int p = marque ? marque->Index() : 0;
    const int n = PropertyColumns();
    for (int i = 1; i <= n; ++i) {
        const QString field = QStringLiteral("PartProp%1").arg(i);
        platform::ui::GridColumn* c = view->ColumnByFieldName(field);
        // An existing column is used again, so a second call adds no duplicates.
        if (!c) {
            c = view->CreateColumn(field);
            c->setObjectName(view->objectName() + QStringLiteral("PartProp%1").arg(i));
        }
        const platform::ui::GridColumn* t = TemplateView ? TemplateView->ColumnByFieldName(field) : nullptr;
        c->SetCaption(t ? t->Caption() : QStringLiteral("属性%1").arg(i));
        c->SetWidth(t ? t->Width() : 78);
        c->SetVisible(true);
        // Property columns start two places after Marque, which leaves the column next to it where
        // it is. With Marque at index 4, PartProp1 goes to 6 and PartProp2 to 7.
        c->SetIndex(p + 2 + (i - 1));
    }
}

// Returns true only after the commit. On any exception the transaction is left without Commit, the
// change log stays unmerged, and the dialog remains open so the user can try again.
bool TDefMaterielBEditForm::Save()
{
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        // The row being edited is not in the change log until it is posted; without this its last
        // change would be missing from the batch.
        if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
            cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        transaction.Commit();
        // Merging marks the edits as stored, so it must wait until Commit has succeeded.
        cdsData->MergeChangeLog();
    } catch (const std::exception& e) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? QString::fromUtf8(e.what())
                                                                     : QStringLiteral("其他用户已修改存货档案，保存失败！"));
        return false;
    }
    QXDllExport::EndWait();
    accept();
    return true;
}
