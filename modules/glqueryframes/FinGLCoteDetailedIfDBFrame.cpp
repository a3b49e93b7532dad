/*
 * Shows the layout lookup and period inputs of the multi-column ledger and keeps the choices in
 * the one-row record cdsWhere. Controls are built in the constructor, but the record and the
 * layout list are filled only by InitConditions, so that has to run before a query. The record's
 * CoteDetailedID drives everything: a change of it moves cdsCote to the same layout, and
 * Conditions reads the header texts from that row. ResolvePeriods posts pending input, which
 * Conditions does not do itself. The refresh button only calls OnRefresh; the host does the
 * loading.
 */
#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

using glqueryframes::Label;

namespace {

// The condition record of the multi-column frame: the range record with
// CurrName, then the layout chosen.
QList<glqueryframes::RecordField> RecordFields()
{
    // The shared range fields come first because the common helpers for defaults and periods work
    // on this same record.
    QList<glqueryframes::RecordField> fields = glqueryframes::RangeRecordFields(true);
    fields.append({"CoteDetailedID", FieldType::SmallInt, 0});
    fields.append({"CoteName", FieldType::WideString, 160});
    return fields;
}

// One factory serves all frames of this class. The local static is built on first use, so a
// plug-in can set it however early it loads, and the returned reference lets the setter replace it
// in place.
TFinGLCoteDetailedIfDBFrame::DesignDialogFactory& Factory()
{
    static TFinGLCoteDetailedIfDBFrame::DesignDialogFactory factory;
    return factory;
}

QCheckBox* HiddenBox(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    // An explicitly hidden child stays hidden when the frame is shown, and the layout reserves no
    // room for it. The box still exists, so its checked state can be read.
    box->hide();
    return box;
}

} // namespace

void TFinGLCoteDetailedIfDBFrame::SetDesignDialogFactory(DesignDialogFactory factory)
{
    Factory() = std::move(factory);
}

TFinGLCoteDetailedIfDBFrame::TFinGLCoteDetailedIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLCoteDetailedIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    cdsCote = new ClientDataSet(QStringLiteral("cdsCote"));
    cdsCote->SetProviderName(QStringLiteral("QX_FINDefCoteDetailed"));
    cdsCote->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY CoteDetailedID"));
    cdsPeriods = new ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // This condition is never true, so opening the dataset with it gives no rows; a period look-up
    // has to bring its own condition.
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    escWrite = new platform::ui::EditStyle(this);
    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead = new platform::ui::EditStyle(this);
    escRead->setObjectName(QStringLiteral("escRead"));
    BuildControls();
}

TFinGLCoteDetailedIfDBFrame::~TFinGLCoteDetailedIfDBFrame()
{
    // The lookup is a child widget and is destroyed by the QWidget base, after this body. It must
    // let go of both datasets before they are deleted, or it would hold dangling pointers in
    // between.
    edType->SetDataBinding(nullptr, QString());
    edType->SetListDataSet(nullptr);
    delete cdsWhere;
    delete cdsCote;
    delete cdsPeriods;
}

void TFinGLCoteDetailedIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    edType = new platform::ui::LookupComboBox(this);
    edType->setObjectName(QStringLiteral("edType"));
    edType->setFixedWidth(200);
    edType->SetListDataSet(cdsCote);
    edType->SetKeyFieldNames(QStringLiteral("CoteDetailedID"));
    edType->SetListFieldNames(QStringLiteral("CoteDetailed"));
    edType->SetShowListHeader(false);
    edType->SetStyleController(escWrite);
    sbType = new TQXSpeedButton(this);
    sbType->setObjectName(QStringLiteral("sbType"));
    sbType->SetCaption(QStringLiteral("设计多栏账"));
    sbType->setToolTip(QStringLiteral("设计多栏账"));
    sbType->SetFlat(true);
    sbType->setFixedSize(80, 24);
    sbType->setVisible(static_cast<bool>(Factory()));

    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{60, false});

    btnRefresh = glqueryframes::MakeRefreshButton(this);
    ckShowQty = HiddenBox(this, QStringLiteral("显示数量"), "ckShowQty");
    ckShowFC = HiddenBox(this, QStringLiteral("显示原币"), "ckShowFC");
    ckHideSum = HiddenBox(this, QStringLiteral("隐藏结转科目明细行"), "ckHideSum");
    ckShowLJ = HiddenBox(this, QStringLiteral("显示本期发生与结转累计行"), "ckShowLJ");

    row->addWidget(Label(this, QStringLiteral("多栏账名称"), "lbType"));
    row->addWidget(edType);
    row->addWidget(sbType);
    row->addSpacing(8);
    periods->AddTo(*row);
    row->addWidget(btnRefresh);
    for (QCheckBox* box : {ckShowQty, ckShowFC, ckHideSum, ckShowLJ})
        row->addWidget(box);
    row->addStretch(1);

    // Reloading the layouts goes to the server and can throw. The exception is reported here
    // because it must not travel through Qt's signal delivery.
    connect(sbType, &TQXSpeedButton::OnClick, this, [this] {
        try {
            sbTypeClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

void TFinGLCoteDetailedIfDBFrame::InitStyles()
{
    glqueryframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));
}

void TFinGLCoteDetailedIfDBFrame::InitConditions()
{
    const glqueryframes::FlagScope busy(Initializing, false);
    glqueryframes::FillParent(*this);
    InitStyles();
    // Tested again because the factory may have been set after this frame was built; setting it
    // does not update existing frames.
    sbType->setVisible(static_cast<bool>(Factory()));
    periods->SetCurrentPeriod(*cdsPeriods);
    // The list is loaded once and kept on later calls; sbTypeClick is what reads it again.
    if (!cdsCote->Active()) {
        cdsCote->SetRemoteServer(QXDllExport::ShellConnection);
        cdsCote->Open();
    }
    // The lookup is detached while the record's fields are created anew, and bound again only when
    // the row is complete and posted.
    edType->SetDataBinding(nullptr, QString());
    const QList<glqueryframes::RecordField> fields = RecordFields();
    glqueryframes::CreateRecord(*cdsWhere, fields.constData(), int(fields.size()));
    // A chosen layout (by the lookup or by the book) positions the list on it.
    cdsWhere->FieldByName(QStringLiteral("CoteDetailedID")).OnChange = [this](platform::Field&) { LayoutChosen(); };
    // The change handler is already attached here, so assigning the default layout below also runs
    // LayoutChosen.
    cdsWhere->Append();
    glqueryframes::SetConditionDefaults(*cdsWhere, false, 2, 4);
    // The default is the lowest id, as the list is ordered by CoteDetailedID: with layouts 3, 7
    // and 9, layout 3 is chosen. An empty list assigns no id here.
    cdsCote->First();
    if (!cdsCote->IsEmpty())
        cdsWhere->FieldByName(QStringLiteral("CoteDetailedID")).SetValue(cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).Value());
    cdsWhere->Post();
    edType->SetDataBinding(cdsWhere, QStringLiteral("CoteDetailedID"));
}

void TFinGLCoteDetailedIfDBFrame::ResolvePeriods()
{
    if (cdsWhere->State() == platform::dsEdit || cdsWhere->State() == platform::dsInsert)
        cdsWhere->Post();
    glqueryframes::ResolvePeriods(*periods, *cdsPeriods, *cdsWhere);
}

void TFinGLCoteDetailedIfDBFrame::LayoutChosen()
{
    // A null id or a closed list leaves the list where it stands.
    const platform::Field& id = cdsWhere->FieldByName(QStringLiteral("CoteDetailedID"));
    if (!id.IsNull() && cdsCote->Active())
        cdsCote->Locate(QStringLiteral("CoteDetailedID"), id.Value());
}

QString TFinGLCoteDetailedIfDBFrame::LayoutName() const
{
    return edType->DisplayText();
}

glqueryframes::FrameConditions TFinGLCoteDetailedIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    // This is the frame's own dataset, not a snapshot. The destructor deletes it, so the
    // conditions must not be used after the frame is gone.
    c.query.record = cdsWhere;
    c.layoutName = LayoutName();
    // The chosen layout's header, the layout list positioned on it.
    const int id = glqueryframes::Number(*cdsWhere, "CoteDetailedID");
    // Although the method is const, this moves the cursor of cdsCote. If the layout is no longer
    // in the list, listed is not set and no header texts are taken.
    if (cdsCote->Active() && cdsCote->Locate(QStringLiteral("CoteDetailedID"), Variant(id))) {
        c.layout.listed = true;
        c.layout.sumAccount = glqueryframes::Text(*cdsCote, "SumAccount");
        c.layout.sumAccountCaption = glqueryframes::Text(*cdsCote, "SumAccountCaption");
        c.layout.accountingCaption = glqueryframes::Text(*cdsCote, "AccountingCaption");
        c.layout.sumDesc = glqueryframes::Text(*cdsCote, "SumDesc");
    }
    glqueryframes::ReadShownPeriods(*periods, c);
    return c;
}

void TFinGLCoteDetailedIfDBFrame::sbTypeClick()
{
    if (!Factory())
        return;
    {
        // The pointer frees the dialog when the block ends, even if exec throws, and so before the
        // list is reloaded. Deleting it early is fine with the frame as its Qt parent, since a
        // deleted child leaves its parent's list. A null dialog is skipped, but the reload still
        // runs.
        std::unique_ptr<QDialog> dialog(Factory()(this));
        if (dialog)
            dialog->exec();
    }
    // The layouts as the dialog left them, on the chosen one where it is still there.
    cdsCote->Close();
    cdsCote->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCote->Open();
    // Reopening loses the old position, and the record's id has not changed, so no change handler
    // would restore it.
    LayoutChosen();
    edType->Reset();
}

void TFinGLCoteDetailedIfDBFrame::btnRefreshClick()
{
    // Calling an empty std::function throws, so without a host handler the button does nothing.
    if (OnRefresh)
        OnRefresh(1);
}
