#include "documents/dialogs/SelMakeLinesForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

TSelMakeLinesForm::TSelMakeLinesForm(const MakeLinesKind& kind, QWidget* parent)
    : TSelListForm(kind.title, kind.provider, QStringLiteral("RowID"), true, parent), m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(QStringLiteral("从清单选择"));
    m_searchFields = kind.search;
    OrderText = kind.order;
    for (const MakeLinesKind::Column& c : kind.columns) {
        platform::ui::GridColumn* column = AddColumn(QLatin1String(c.field), c.caption, c.width, c.visible);
        if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty() &&
            (QLatin1String(c.field).endsWith(QLatin1String("Qty")) || QLatin1String(c.field).endsWith(QLatin1String("Pack")) ||
             QLatin1String(c.field).endsWith(QLatin1String("Enter"))))
            column->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
    }
    ShowSelectButtons();
    lbSelected = new QLabel(SelectionText(), plBottom);
    lbSelected->setObjectName(QStringLiteral("lbSelected"));
    m_bottomRow->insertWidget(0, lbSelected);
    if (!kind.optionCaption.isEmpty()) {
        ckOption = new QCheckBox(kind.optionCaption, plBottom);
        ckOption->setObjectName(QStringLiteral("ckOption"));
        m_bottomRow->insertWidget(1, ckOption);
        connect(ckOption, &QCheckBox::clicked, this, [this] {
            ExtraWhereText = ckOption->isChecked() ? m_kind.optionCondition : QString();
            LoadData(true);
        });
    }
    connect(tvData, &platform::ui::GridView::SelectionChanged, this, [this] { lbSelected->setText(SelectionText()); });
}

QList<platform::Variant> TSelMakeLinesForm::ChosenKeys() const
{
    QList<platform::Variant> keys = tvData->MultiSelect() ? tvData->SelectedValues(QStringLiteral("RowID"))
                                                          : QList<platform::Variant>();
    if (keys.isEmpty() && cdsData->Active() && !cdsData->IsEmpty())
        keys.append(cdsData->FieldByName(QStringLiteral("RowID")).Value());
    return keys;
}

QString TSelMakeLinesForm::SelectionText() const
{
    const qsizetype n = tvData->SelectedRows().size();
    return QStringLiteral("选择总行数：") + (n == 0 ? QStringLiteral("无") : QString::number(n));
}

void TSelMakeLinesForm::LoadData(bool reload)
{
    TSelListForm::LoadData(reload);
    if (lbSelected)
        lbSelected->setText(SelectionText());
    FocusAfterLoad();
}

void TSelMakeLinesForm::EmptyList()
{
    QXUtils::ShowWarningInfo(m_kind.emptyWarning);
}
