/*
 * Shows the accounts of a chart template read-only, with one tab per account type. SetData loads
 * the two packets and hooks the display texts onto the fields; each real showing then rebuilds the
 * tabs from the types and selects "全部". A tab works as a filter on cdsAccount, so all tabs share
 * one dataset and one grid. Indents, direction words and colours are made at display time and
 * leave the field values unchanged.
 */
#include "modules/navhub/ShowTempAccountingForm.h"

#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// Keeps the shortcut keys to one digit: tab 0 takes &0 and the type tabs &1 to &8.
constexpr int MaxTypeTabs = 8;

} // namespace

TShowTempAccountingForm::TShowTempAccountingForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("ShowTempAccountingForm"));
    setWindowTitle(QStringLiteral("行业科目查阅"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 行业科目：查阅"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);

    tabTypes = new QTabBar(this);
    tabTypes->setObjectName(QStringLiteral("tabTypes"));
    tabTypes->setExpanding(false);
    tabTypes->setDrawBase(true);
    layout->addWidget(tabTypes);

    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsAccttype = CreateClientDataSet(QStringLiteral("cdsAccttype"));
    cdsAccttype->SetProviderName(QStringLiteral("QX_DMAccttype"));

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsAccount);
    tvData->SetKeyFieldNames(QStringLiteral("AcctID"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    const auto column = [this](const char* field, const QString& caption, int width, bool visible) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        return c;
    };
    column("Levels", QStringLiteral("级次"), 40, true)->SetAlignment(Qt::AlignHCenter);
    column("AcctCode", QStringLiteral("科目代码"), 90, true);
    column("AcctName", QStringLiteral("科目名称"), 200, true);
    column("FullName", QStringLiteral("科目全称"), 200, false);
    column("DC", QStringLiteral("余额方向"), 60, true)->SetAlignment(Qt::AlignHCenter);
    column("CurrCode", QStringLiteral("核算货币"), 60, false);
    column("CurrName", QStringLiteral("核算货币"), 80, false);
    column("ACItemDesc", QStringLiteral("辅助核算项目"), 160, true);
    column("IsNode", QStringLiteral("IsNode"), 40, false);
    column("IsControl", QStringLiteral("控制科目"), 40, false);
    column("AcctID", QStringLiteral("AcctID"), 40, false);
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsAccount);

    // One style object serves all rows. Its colour is set just before it is returned, so it is
    // only right for the row asked about last.
    m_rowStyle = new platform::ui::GridStyle(this);
    tvData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        // The focused row keeps the grid's own colours.
        if (!cdsAccount->Active() || row == tvData->FocusedRow())
            return nullptr;
        // A packet without one of the fields (a template's own accounts carry
        // no IsControl) reads it as a leaf, not controlled, level 1.
        const auto value = [this, row](const char* name, const Variant& absent) {
            const platform::Field* f = cdsAccount->FindField(QString::fromLatin1(name));
            return f ? cdsAccount->ValueAt(row, f->Index()) : absent;
        };
        const QColor color = RowColor(value("IsNode", Variant(true)).ToBool(), value("IsControl", Variant(false)).ToBool(),
                                      value("Levels", Variant(1)).ToInt());
        if (!color.isValid())
            return nullptr;
        m_rowStyle->SetTextColor(color);
        return m_rowStyle;
    };

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnReturn = new TQXBitBtn(this);
    btnReturn->SetCaption(QStringLiteral("返回"));
    btnReturn->setObjectName(QStringLiteral("btnReturn"));
    btnReturn->setAutoDefault(false);
    bottom->addWidget(btnReturn);
    layout->addLayout(bottom);

    // tabBarClicked reports clicks of the user only, not setCurrentIndex, and gives -1 for a click
    // beside the tabs. The tab's data, not its caption, carries the number for ChooseTab.
    connect(tabTypes, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            ChooseTab(tabTypes->tabData(index).toInt());
    });
    connect(btnReturn, &QPushButton::clicked, this, [this] { accept(); });
    resize(780, 460);
}

TShowTempAccountingForm::~TShowTempAccountingForm()
{
    // The view is a child widget and is destroyed after this body, when the members its handler
    // uses are already gone; so the handler is taken off here.
    tvData->OnGetContentStyle = nullptr;
}

void TShowTempAccountingForm::LoadData(bool) {}

void TShowTempAccountingForm::SetData(const platform::DataPacket& accounts, const platform::DataPacket& types)
{
    cdsAccount->SetData(accounts);
    cdsAccttype->SetData(types);
    // The sort order fixes the order of the tabs, and with it which types get one when there are
    // more than eight.
    cdsAccttype->SetIndexFieldNames(QStringLiteral("AcctType"));
    HookTexts();
}

// Has to run after the packets are loaded, because it looks the fields up. A field the packet
// lacks is skipped. The handlers change only the shown text; the filter and Locate in ChooseTab
// work with the values.
void TShowTempAccountingForm::HookTexts()
{
    if (platform::Field* name = cdsAccount->FindField(QStringLiteral("AcctName"))) {
        name->OnGetText = [this](platform::Field& f, QString& text, bool) {
            platform::Field* levels = cdsAccount->FindField(QStringLiteral("Levels"));
            text = NameText(f.AsString(), levels ? levels->AsInteger() : 1);
        };
    }
    if (platform::Field* dc = cdsAccount->FindField(QStringLiteral("DC")))
        dc->OnGetText = [](platform::Field& f, QString& text, bool) { text = DirectionText(f.AsString()); };
    if (platform::Field* curr = cdsAccount->FindField(QStringLiteral("CurrName")))
        curr->OnGetText = [](platform::Field& f, QString& text, bool) {
            text = f.AsString().isEmpty() ? QStringLiteral("多货币") : f.AsString();
        };
    if (platform::Field* items = cdsAccount->FindField(QStringLiteral("ACItemDesc")))
        items->OnGetText = [](platform::Field& f, QString& text, bool) {
            text = f.AsString() == u"无辅助核算项" ? QString() : f.AsString();
        };
}

// Indents by one full-width space (U+3000) per level below the first: level 3 gives two spaces,
// levels 1 and 0 give none. The max keeps level 0 from producing a negative count.
QString TShowTempAccountingForm::NameText(const QString& name, int levels)
{
    return QString(std::max(levels - 1, 0), QChar(0x3000)) + name;
}

QString TShowTempAccountingForm::DirectionText(const QString& dc)
{
    if (dc == u"D")
        return QStringLiteral("借");
    if (dc == u"C")
        return QStringLiteral("贷");
    return dc;
}

// IsNode true means a leaf here. A parent account is navy, lightened by 20 per level: level 1
// gives 0 and plain navy, level 3 gives 40, level 5 gives 80, and deeper levels stay at 80. A
// controlled leaf is green. Other leaves return an invalid colour, which the caller turns into the
// default style.
QColor TShowTempAccountingForm::RowColor(bool isNode, bool isControl, int levels)
{
    if (!isNode) {
        const int amount = levels >= 6 ? 80 : std::max(levels - 1, 0) * 20;
        return QXCommon::ToQColor(amount == 0 ? clNavy : QXCommon::LighterColor(clNavy, quint8(amount)));
    }
    if (isControl)
        return QXCommon::ToQColor(clGreen);
    return QColor();
}

void TShowTempAccountingForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    if (event->spontaneous())
        return;
    BuildTabs();
    // Without this ChooseTab(0) would return at once when tab 0 was chosen already, and the grid
    // would skip the fresh start on its first row.
    m_tab = -1;
    ChooseTab(0);
    // The full name is hidden and the name takes its width (once: a second
    // show finds the full-name column hidden already).
    platform::ui::GridColumn* full = tvData->ColumnByFieldName(QStringLiteral("FullName"));
    platform::ui::GridColumn* name = tvData->ColumnByFieldName(QStringLiteral("AcctName"));
    if (!m_nameWidened) {
        // With the widths of the constructor this gives 200 + 200 = 400; the flag stops a second
        // showing from adding 200 more.
        name->SetWidth(name->Width() + full->Width());
        m_nameWidened = true;
    }
    full->SetVisible(false);
}

void TShowTempAccountingForm::BuildTabs()
{
    const QSignalBlocker block(tabTypes);
    while (tabTypes->count() > 0)
        tabTypes->removeTab(0);
    m_tabTypes.clear();
    tabTypes->setTabData(tabTypes->addTab(QStringLiteral("全部(&0)")), 0);
    if (!cdsAccttype->Active())
        return;
    // Types after the eighth get no tab; their accounts appear under "全部" only.
    for (cdsAccttype->First(); !cdsAccttype->Eof() && m_tabTypes.size() < MaxTypeTabs; cdsAccttype->Next()) {
        m_tabTypes << cdsAccttype->FieldByName(QStringLiteral("AcctType")).AsInteger();
        // Taken after the append, so tab n belongs to m_tabTypes[n - 1]; ChooseTab relies on that
        // shift.
        const int n = int(m_tabTypes.size());
        const QString caption = cdsAccttype->FieldByName(QStringLiteral("AcctTypeDesc")).AsString() + QStringLiteral("(&") +
                                QString::number(n) + u')';
        tabTypes->setTabData(tabTypes->addTab(caption), n);
    }
}

void TShowTempAccountingForm::ChooseTab(int tab)
{
    // Choosing the current tab again does nothing, and a number without a tab is ignored, such as
    // 5 when only three types exist.
    if (tab == m_tab || tab < 0 || tab > int(m_tabTypes.size()))
        return;
    m_tab = tab;
    {
        const QSignalBlocker block(tabTypes);
        tabTypes->setCurrentIndex(tab);
    }
    if (!cdsAccount->Active())
        return;
    // Remembered before the filter changes, because the new filter may hide the row. A type tab
    // returns to this account if it belongs to the type and otherwise goes to its first row; "全部"
    // goes to the first row each time.
    const Variant focused = cdsAccount->IsEmpty() ? Variant::Null() : cdsAccount->FieldByName(QStringLiteral("AcctID")).Value();
    if (tab == 0) {
        cdsAccount->SetFiltered(false);
        cdsAccount->First();
    } else {
        cdsAccount->SetFilter(QStringLiteral("AcctType = ") + QString::number(m_tabTypes[tab - 1]));
        cdsAccount->SetFiltered(true);
        if (focused.IsNull() || !cdsAccount->Locate(QStringLiteral("AcctID"), focused))
            cdsAccount->First();
    }
    ShowNoDataHint(cdsAccount->IsEmpty() ? QStringLiteral("[:D]") : QString());
}
