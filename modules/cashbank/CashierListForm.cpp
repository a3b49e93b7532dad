/*
 * Builds the account strip and line grid of a cashier list and turns look-up changes, double
 * clicks and row moves into reloads, edits and state updates. A derived form needs cdsData before
 * AddLineGrid, and both the strip and the grid before AttachList, which connects to the controls
 * they make. A new account is given a currency by ChooseAccountCurrency and then loads the list
 * once; m_guard keeps the currency box's own change signal from loading it again.
 */
#include "modules/cashbank/CashierListForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "modules/cashbank/CashierListParts.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "platform/remote/ServerConnection.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using platform::Variant;

TCashierListForm::~TCashierListForm()
{
    // The handler set by FollowRows holds the timer and a callback into this form. It is removed
    // while both still exist, so a row move during the later teardown cannot reach them.
    if (cdsData)
        cdsData->AfterScroll = nullptr;
}

platform::ClientDataSet* TCashierListForm::RemoteDataSet(const char* name, const char* provider)
{
    platform::ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
    ds->SetProviderName(QLatin1String(provider));
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    return ds;
}

platform::ui::DateEdit* TCashierListForm::AddAccountDateStrip(QBoxLayout* layout, const QString& label)
{
    QHBoxLayout* strip = AddAccountStrip(layout, label);
    // The strip ends with a stretch, and count() - 1 is its index: with five items the label goes
    // in at 4 and the stretch moves to 5, which keeps the controls packed to the left.
    strip->insertWidget(strip->count() - 1, new QLabel(QStringLiteral("截止日期"), this));
    auto* date = new platform::ui::DateEdit(this);
    date->setObjectName(QStringLiteral("edDate"));
    date->SetShowTime(false);
    date->setMinimumWidth(110);
    strip->insertWidget(strip->count() - 1, date);
    QToolButton* refresh = ListFormBars::AddToolButton(this, strip, QStringLiteral("刷新"), QStringLiteral("btnRefresh"));
    refresh->setToolTip(QStringLiteral("刷新数据"));
    connect(refresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    return date;
}

QHBoxLayout* TCashierListForm::AddAccountStrip(QBoxLayout* layout, const QString& label, const char* accountProvider)
{
    cdsAccount = RemoteDataSet("cdsAccount", accountProvider);
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("plNote"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(label, strip));
    edItAcct = cashbank::AccountLookup(strip, "edItAcct", cdsAccount, "AcctID", "FullName");
    edItAcct->setMinimumWidth(200);
    row->addWidget(edItAcct);
    row->addWidget(new QLabel(QStringLiteral("币种"), strip));
    edItCur = cashbank::AccountLookup(strip, "edItCur", cdsCur, "CurrCode", "CurrName");
    row->addWidget(edItCur);
    row->addStretch(1);
    layout->addWidget(strip);
    return row;
}

platform::ui::Grid* TCashierListForm::AddLineGrid(QBoxLayout* layout)
{
    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("JournalID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    grdData->SetMultiSelect(true);
    return grid;
}

void TCashierListForm::AttachList(platform::ui::Grid* grid, const std::function<void()>& edit)
{
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this, edit] {
        // The button is looked up at each double click, so its state at that moment decides.
        // Button answers null for an unknown name, so the form must have a "btnEdit".
        if (Button("btnEdit")->isEnabled())
            ListFormBars::Run(this, edit);
    });
    connect(grdData, &platform::ui::GridView::SelectionChanged, this, [this] { UpdateState(); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    // This takes over cdsData's AfterScroll; a handler assigned there later would replace it and
    // stop the command states from following the row.
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
}

QToolButton* TCashierListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

int TCashierListForm::Run(QDialog& dialog)
{
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

void TCashierListForm::AccountChanged()
{
    const Variant acct = edItAcct->EditValue();
    if (acct.IsEmpty())
        return;
    // The earlier value is kept and put back instead of plain false, so a call made while the
    // look-ups are being filled leaves the guard set for the rest of the filling.
    const bool saved = m_guard;
    m_guard = true;
    const QString found = cashbank::ChooseAccountCurrency(*cdsAccount, *cdsCur, acct, edItCur->EditValue());
    // Writing the box raises CurrencyChanged, which returns at once under the guard. The box is
    // left alone when it already shows the currency found.
    if (!found.isEmpty() && (edItCur->EditValue().IsEmpty() || edItCur->EditValue().ToString() != found))
        edItCur->SetEditValue(Variant(found));
    m_guard = saved;
    // Without a currency for the account, the list keeps the rows it has.
    if (!saved && !found.isEmpty())
        LoadData(true);
}

void TCashierListForm::CurrencyChanged()
{
    if (!m_guard && !edItCur->EditValue().IsEmpty())
        LoadData(true);
}
