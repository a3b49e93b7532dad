/*
 * Sets up the shared list picker for accounting periods and gives it a second source of rows
 * besides the server. The constructor fixes search fields, order and columns once. Each showing
 * then either leaves the base form to work alone or, when PeriodPacket is set, puts the packet's
 * rows into cdsData after the base has run. The packet serves one showing, because done drops it,
 * so a caller sets it before each exec.
 */
#include "modules/navhub/SelPeriodsForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QShowEvent>

TSelPeriodsForm::TSelPeriodsForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 会计期间"), QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("PeriodID"),
                   true, parent, QStringLiteral("查找 - "))
{
    setObjectName(QStringLiteral("SelPeriodsForm"));
    btnFind->setVisible(false);
    TopText.clear();
    OrderText = QStringLiteral("PeriodID");
    // A typed text has to start the code but may stand anywhere in the name: "01" finds code
    // "0112" but not "2001".
    m_searchFields = {{QStringLiteral("PeriodCode"), Match::Begins}, {QStringLiteral("PeriodName"), Match::Contains}};
    AddColumn(QStringLiteral("PeriodCode"), QStringLiteral("期间代码"), 80);
    AddColumn(QStringLiteral("PeriodName"), QStringLiteral("期间名称"), 110);
    AddColumn(QStringLiteral("No"), QStringLiteral("期间号"), 50);
    AddColumn(QStringLiteral("PostingFrom"), QStringLiteral("记账开始日期"), 90)->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    AddColumn(QStringLiteral("PostingTo"), QStringLiteral("记账结束日期"), 90)->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    platform::ui::GridColumn* active = AddColumn(QStringLiteral("Active"), QStringLiteral("激活"), 45);
    AddColumn(QStringLiteral("Locked"), QStringLiteral("锁定"), 45, false);
    AddColumn(QStringLiteral("GLPost"), QStringLiteral("财务结账"), 60)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("CashierPost"), QStringLiteral("出纳结账"), 60)
        ->SetEditorKind(platform::ui::EditorKind::CheckBox);
    // "是" for Y, "否" for N.
    m_activeList = CreateClientDataSet(QStringLiteral("cdsActive"));
    m_activeList->AddField(QStringLiteral("Code"), platform::FieldType::WideString, 1);
    m_activeList->AddField(QStringLiteral("Name"), platform::FieldType::WideString, 4);
    m_activeList->CreateDataSet();
    m_activeList->AppendRecord({platform::Variant(QStringLiteral("Y")), platform::Variant(QStringLiteral("是"))});
    m_activeList->AppendRecord({platform::Variant(QStringLiteral("N")), platform::Variant(QStringLiteral("否"))});
    // Makes the two rows plain data instead of pending inserts.
    m_activeList->MergeChangeLog();
    active->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = m_activeList;
    props.keyFieldNames = QStringLiteral("Code");
    props.listFieldNames = QStringLiteral("Name");
    active->SetProperties(props);
}

void TSelPeriodsForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance after minimising; the rows and
    // the focused row then stay as they are.
    if (!event->spontaneous())
        plIf->setVisible(!PeriodPacket.has_value());
    // The base show comes first so that the packet's rows replace whatever it put into the list.
    TSelListForm::showEvent(event);
    if (!event->spontaneous() && PeriodPacket) {
        // Row by row: the list keeps the provider's field types (a closed
        // flag is a number on one backend, a boolean on the other).
        platform::ClientDataSet source;
        source.SetData(*PeriodPacket);
        // Each way out of the copy has to call EnableControls again, which is why the catch block
        // does so before rethrowing.
        cdsData->DisableControls();
        try {
            cdsData->EmptyDataSet();
            for (source.First(); !source.Eof(); source.Next())
                QXDllExport::CopyRecord(source, *cdsData, false, true);
            cdsData->MergeChangeLog();
        } catch (...) {
            cdsData->EnableControls();
            throw;
        }
        cdsData->EnableControls();
        cdsData->First();
        ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
        FocusAfterLoad();
    }
}

void TSelPeriodsForm::done(int result)
{
    // Dropped on OK as on Cancel; the picked row survives, since cdsData holds its own copy.
    PeriodPacket.reset();
    TSelListForm::done(result);
}
