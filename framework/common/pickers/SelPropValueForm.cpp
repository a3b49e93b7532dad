/*
 * Shows the values of one item property in a read-only grid and closes with OK once a row can be
 * taken. The caller sets the three public numbers before showing the form; showEvent fits the
 * height to whole rows, queries the values and gives the grid the focus. The button and a
 * double-click both end in Choose, and the caller then reads the result from the current row of
 * cdsData.
 */
#include "framework/common/pickers/SelPropValueForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TSelPropValueForm::TSelPropValueForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("SelPropValueForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 存货：属性值"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("PropIndex"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    // The captions are UTF-16 literals and the field names plain ones, hence the two different
    // conversions below.
    for (const auto& [field, caption, width] :
         {std::tuple{"PropCode", u"代码", 80}, std::tuple{"PropValue", u"名称", 140}, std::tuple{"PropRemark", u"备注", 140}}) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        c->SetWidth(width);
    }
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] { Choose(); });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    btnOk = new TQXBitBtn(bottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("选择"));
    // In a dialog Qt makes push buttons auto-default, so Enter could press one; this turns that
    // off for both buttons.
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addWidget(bottom);
    resize(400, 300);
}

// For type 0, item 25 and property 3 the text is "WHERE PropType = 0 AND (PartID = 0 OR PartID =
// 25) AND PropID = 3 ORDER BY PartID, PropCode". The parentheses keep the type and property tests
// in force for both kinds of row. An item number of 0 lists the common values alone.
QString TSelPropValueForm::BuildCommandText(int propType, int partID, int propID)
{
    return QStringLiteral("WHERE PropType = ") + QString::number(propType) + QStringLiteral(" AND (PartID = 0 OR PartID = ") +
           QString::number(partID) + QStringLiteral(") AND PropID = ") + QString::number(propID) +
           QStringLiteral(" ORDER BY PartID, PropCode");
}

void TSelPropValueForm::LoadData()
{
    cdsData->Close();
    cdsData->SetCommandText(BuildCommandText(PropType, PartID, PropID));
    cdsData->Open();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TSelPropValueForm::Choose()
{
    // With no rows there is nothing to read, so the call does nothing and the dialog stays open.
    if (cdsData->Active() && !cdsData->IsEmpty())
        accept();
}

void TSelPropValueForm::showEvent(QShowEvent* event)
{
    // Restoring a minimized window is a spontaneous show; it neither resizes the form nor queries
    // again.
    if (!event->spontaneous()) {
        // Whole rows: the grid's height less header and scroll bar, rounded up.
        const int scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int extra = WholeRowsExtra(tvData->height() - scroll, tvData->frameWidth(),
                                         QXFrame::CFindGridLines == 2 || QXFrame::CFindGridLines == 3);
        // The grid is the one stretching item in the layout, so the height added to the form goes
        // to the grid.
        if (extra > 0)
            resize(width(), height() + extra);
        LoadData();
    }
    TChildDialogForm::showEvent(event);
    if (!event->spontaneous())
        tvData->setFocus();
}
