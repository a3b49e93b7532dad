/*
 * Runs a modal-style editor for the conversion units of one item, working directly on a row set
 * handed in through SetRows. Each time the program shows the dialog, the list of units to choose
 * from is rebuilt in a local data set from two server queries and the rows themselves, so the
 * rows, BaseUnit and BaseCase must be set before it is shown. Handlers hooked onto the row set
 * check a chosen unit, fill in its name and dimension, and guard rows that are fixed or in use.
 * Leaving the dialog ends any open edit first, by posting or cancelling it depending on the way
 * out.
 */
#include "modules/itemcatalog/DefPartAltForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using ItemRecordRules::FieldText;

namespace {

// An inserted row counts as well as an edited one, since both hold values that must be posted or
// cancelled before the dialog closes.
bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

} // namespace

TDefPartAltForm::TDefPartAltForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPartAltForm"));
    setWindowTitle(QStringLiteral("数据定义"));
    // Both server sets are only configured here; BuildUnitList opens them when the dialog is
    // shown.
    const auto units = [this](const char* name, const QString& command) {
        ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
        ds->SetRemoteServer(QXDllExport::ShellConnection);
        ds->SetProviderName(QStringLiteral("QX_DMUnit"));
        ds->SetCommandText(command);
        return ds;
    };
    cdsAltTemp = units("cdsAltTemp", QStringLiteral("WHERE FixTag = 1 ORDER BY UMCode"));
    cdsQUnits = units("cdsQUnits", QString());
    // This set has no provider: its fields are defined by hand and CreateDataSet makes it usable
    // in memory, ready for BuildUnitList to fill.
    cdsUnit = CreateClientDataSet(QStringLiteral("cdsUnit"));
    cdsUnit->GetFieldDefs().Add(QStringLiteral("UMCode"), FieldType::WideString, 8);
    cdsUnit->GetFieldDefs().Add(QStringLiteral("UMName"), FieldType::WideString, 16);
    cdsUnit->GetFieldDefs().Add(QStringLiteral("UMCase"), FieldType::WideString, 1);
    cdsUnit->CreateDataSet();

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 定义存货计量单位"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdAlt"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetKeyFieldNames(QStringLiteral("ALTID"));
    struct Column {
        const char* field;
        const char* caption;
        int width;
        bool readOnly;
    };
    // The column order makes a row read as an equation: Mole 1, unit BOX, Denom 12 and base unit
    // PCS show as "1 BOX = 12 PCS".
    for (const Column& c : {Column{"Mole", "换算率分子", 80, false}, Column{"UMCode", "换算单位", 90, false},
                            Column{"ER", " = ", 30, true}, Column{"Denom", "换算率分母", 80, false},
                            Column{"BaseUM", "基本单位", 80, true}, Column{"Remark", "备注", 160, false}}) {
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetReadOnly(c.readOnly);
    }
    // The lookup ties the unit column to cdsUnit, so its choices follow whatever BuildUnitList
    // last put there.
    TCatalogListForm::Lookup(grdData->ColumnByFieldName(QStringLiteral("UMCode")), cdsUnit, QStringLiteral("UMCode"),
                             QStringLiteral("UMName"));
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("保存"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("关闭"));
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    // Posting can throw, and an exception must not escape from a slot into Qt's event loop, so it
    // is reported here and the dialog stays open.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            btnOkClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    resize(600, 320);
}

void TDefPartAltForm::SetRows(ClientDataSet* rows)
{
    // The handlers capture this form, so they are taken off the previous set before another one,
    // or null, replaces it.
    if (cdsRows && cdsRows != rows) {
        cdsRows->FieldByName(QStringLiteral("UMCode")).OnChange = nullptr;
        cdsRows->AfterScroll = nullptr;
        cdsRows->BeforeDelete = nullptr;
    }
    cdsRows = rows;
    grdData->SetDataSet(rows);
    if (!rows)
        return;
    // ChooseUnit clears UMCode when it refuses a unit, which would fire this handler again;
    // m_choosing breaks that loop.
    rows->FieldByName(QStringLiteral("UMCode")).OnChange = [this](platform::Field& f) {
        if (!m_choosing)
            ChooseUnit(f.AsString());
    };
    // Throwing before the delete is what stops it; the row stays in place.
    rows->BeforeDelete = [this](ClientDataSet&) {
        if (!RowDeletable())
            throw platform::Error(QStringLiteral("该计量单位已被使用，不能删除。"));
    };
    // Read-only belongs to the whole column while the lock depends on the row, so it is worked out
    // again at every move.
    rows->AfterScroll = [this](ClientDataSet&) {
        grdData->ColumnByFieldName(QStringLiteral("UMCode"))->SetReadOnly(RowUnitLocked());
    };
}

void TDefPartAltForm::BuildUnitList()
{
    cdsUnit->EmptyDataSet();
    cdsQUnits->Close();
    cdsQUnits->SetCommandText(QStringLiteral("WHERE UMCase = 'Q' AND UMCode <> '") + TCatalogListForm::Body(BaseUnit) +
                              QStringLiteral("' ORDER BY UMCode "));
    cdsQUnits->Open();
    for (cdsQUnits->First(); !cdsQUnits->Eof(); cdsQUnits->Next())
        cdsUnit->AppendRecord({Variant(FieldText(*cdsQUnits, "UMCode")), Variant(FieldText(*cdsQUnits, "UMName")), Variant(QStringLiteral("Q"))});
    // The template set stays open between showings, whereas cdsQUnits is reopened each time
    // because its condition contains BaseUnit.
    if (!cdsAltTemp->Active())
        cdsAltTemp->Open();
    for (cdsAltTemp->First(); !cdsAltTemp->Eof(); cdsAltTemp->Next()) {
        const QString dimension = FieldText(*cdsAltTemp, "UMCase");
        // Template units of the base unit's own dimension are left out, except for dimension Q,
        // which may hold several units.
        if (dimension == BaseCase && dimension != u"Q")
            continue;
        QString code = FieldText(*cdsAltTemp, "UMCode");
        QString name = FieldText(*cdsAltTemp, "UMName");
        if (dimension != u"Q" && cdsRows) {
            // The item's own unit of the dimension, when it has one.
            const QString filter = cdsRows->Filter();
            const bool filtered = cdsRows->Filtered();
            cdsRows->SetFiltered(false);
            for (cdsRows->First(); !cdsRows->Eof(); cdsRows->Next())
                if (FieldText(*cdsRows, "UMCase") == dimension) {
                    code = FieldText(*cdsRows, "UMCode");
                    name = FieldText(*cdsRows, "UMName");
                    break;
                }
            cdsRows->SetFilter(filter);
            cdsRows->SetFiltered(filtered);
            cdsRows->First();
        }
        // A template unit already added from the Q query is found here and not listed twice.
        if (!cdsUnit->Locate(QStringLiteral("UMCode"), Variant(code)))
            cdsUnit->AppendRecord({Variant(code), Variant(name), Variant(dimension)});
    }
    // Folds the appended records into the base data, so the list carries no pending changes.
    cdsUnit->MergeChangeLog();
    cdsUnit->First();
}

bool TDefPartAltForm::ChooseUnit(const QString& code)
{
    // An emptied unit is accepted without checks.
    if (!cdsRows || code.isEmpty())
        return true;
    const auto refuse = [this](const QString& text) {
        m_choosing = true;
        cdsRows->FieldByName(QStringLiteral("UMCode")).Clear();
        m_choosing = false;
        QXUtils::ShowWarningInfo(text);
        return false;
    };
    if (code.compare(BaseUnit, Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("选择换算单位不能与基本单位相同！"));
    const int current = cdsRows->FieldByName(QStringLiteral("ALTID")).AsInteger();
    // Another row with the unit (the rows as posted, the filter lifted).
    bool taken = false;
    {
        // The search runs on a copy because moving the cursor of cdsRows would disturb the row
        // being edited. The current row is skipped by ALTID: if row 3 picks "box" while row 1 has
        // "BOX", the unit is taken.
        ClientDataSet copy;
        copy.SetData(cdsRows->Data());
        for (copy.First(); !copy.Eof() && !taken; copy.Next())
            taken = copy.FieldByName(QStringLiteral("ALTID")).AsInteger() != current &&
                    FieldText(copy, "UMCode").compare(code, Qt::CaseInsensitive) == 0;
    }
    if (taken)
        return refuse(QStringLiteral("已经存在相同的换算单位！"));
    m_choosing = true;
    // Name and dimension are copied from the list so that they match the code; a code not in the
    // list leaves both as they were.
    if (cdsUnit->Locate(QStringLiteral("UMCode"), Variant(code))) {
        cdsRows->FieldByName(QStringLiteral("UMName")).SetAsString(FieldText(*cdsUnit, "UMName"));
        cdsRows->FieldByName(QStringLiteral("UMCase")).SetAsString(FieldText(*cdsUnit, "UMCase"));
    }
    m_choosing = false;
    return true;
}

// A row's unit is locked when the row is fixed, in use, or holds the non-empty AuxUnit. With no
// rows the column stays editable, so a first unit can be entered.
bool TDefPartAltForm::RowUnitLocked() const
{
    if (!cdsRows || cdsRows->IsEmpty())
        return false;
    return FieldText(*cdsRows, "FixTag") == u"Y" || FieldText(*cdsRows, "UseTag") == u"Y" ||
           (!AuxUnit.isEmpty() && FieldText(*cdsRows, "UMCode") == AuxUnit);
}

bool TDefPartAltForm::RowDeletable() const
{
    return cdsRows && !cdsRows->IsEmpty() && FieldText(*cdsRows, "FixTag") != u"Y" && FieldText(*cdsRows, "UseTag") != u"Y";
}

// If Post throws, accept is never reached and the click handler reports the error.
void TDefPartAltForm::btnOkClick()
{
    if (cdsRows && Editing(*cdsRows))
        cdsRows->Post();
    accept();
}

void TDefPartAltForm::btnCancelClick()
{
    // Only the row still being edited is dropped; rows posted earlier keep their changes in the
    // set.
    if (cdsRows && Editing(*cdsRows))
        cdsRows->Cancel();
    reject();
}

void TDefPartAltForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and need no rebuild. If the rebuild fails, the error is reported and the dialog still
    // appears.
    if (!event->spontaneous()) {
        try {
            BuildUnitList();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    }
    TDefDialogForm::showEvent(event);
}

void TDefPartAltForm::closeEvent(QCloseEvent* event)
{
    // Closing the window posts the open row, unlike the cancel button. If posting fails, the event
    // is ignored so the window stays open and the entry can be corrected.
    if (cdsRows && Editing(*cdsRows)) {
        try {
            cdsRows->Post();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
            event->ignore();
            return;
        }
    }
    TDefDialogForm::closeEvent(event);
}
