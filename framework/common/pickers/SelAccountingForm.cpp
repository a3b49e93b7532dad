/*
 * Lets the user pick an account from a list that can be narrowed by account type, to lowest-level
 * accounts and by frozen state. The two check boxes change the condition sent to the server and
 * reload through LoadData, while the type tabs only filter the rows already loaded, through
 * SelectTab and ApplyTab. After each load BindFieldTexts attaches the display texts, such as the
 * indent by level. Typing in the grid is caught by eventFilter and jumps to an account code.
 * Choose can refuse accounts that are not at the lowest level.
 */
#include "framework/common/pickers/SelAccountingForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabBar>

using platform::Variant;

namespace {

constexpr int MaxTypeTabs = 8;
const QString Indent = QStringLiteral("\u3000");

} // namespace

TSelAccountingForm::TSelAccountingForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 科目"), QStringLiteral("QX_BMListAccounting"), QStringLiteral("AcctID"), false,
                   parent)
{
    setObjectName(QStringLiteral("SelAccountingForm"));
    OrderText = QStringLiteral("AcctType, LevelCode");
    TopText.clear();
    plIf->setVisible(false);

    AddColumn(QStringLiteral("Levels"), QStringLiteral("级次"), 40)->SetAlignment(Qt::AlignCenter);
    AddColumn(QStringLiteral("AcctCode"), QStringLiteral("科目代码"), 90);
    AddColumn(QStringLiteral("AcctName"), QStringLiteral("科目名称"), 200);
    AddColumn(QStringLiteral("FullName"), QStringLiteral("科目全称"), 200, false);
    AddColumn(QStringLiteral("DC"), QStringLiteral("余额方向"), 60)->SetAlignment(Qt::AlignCenter);
    AddColumn(QStringLiteral("CurrCode"), QStringLiteral("核算货币"), 60, false);
    AddColumn(QStringLiteral("CurrName"), QStringLiteral("核算货币"), 70);
    AddColumn(QStringLiteral("ACItemDesc"), QStringLiteral("辅助核算项目"), 150);
    AddColumn(QStringLiteral("IsNode"), QStringLiteral("IsNode"), 40, false);
    AddColumn(QStringLiteral("IsControl"), QStringLiteral("控制科目"), 60, false);
    AddColumn(QStringLiteral("AcctID"), QStringLiteral("AcctID"), 40, false);

    // The account-type tabs, read once.
    tcAcctType = new QTabBar(this);
    tcAcctType->setObjectName(QStringLiteral("tcAcctType"));
    tcAcctType->setShape(QTabBar::RoundedSouth);
    tcAcctType->setDrawBase(false);
    tcAcctType->setExpanding(false);
    // This tab must stay at index 0, which ApplyTab takes to mean no filter.
    tcAcctType->addTab(QStringLiteral("全部(&0)"));
    cdsAcctType = CreateClientDataSet(QStringLiteral("cdsAcctType"));
    cdsAcctType->SetProviderName(QStringLiteral("QX_DMAccttype"));
    cdsAcctType->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
    cdsAcctType->SetRemoteServer(Connection());
    if (Connection()) {
        cdsAcctType->Open();
        int n = 0;
        for (cdsAcctType->First(); !cdsAcctType->Eof() && n < MaxTypeTabs; cdsAcctType->Next()) {
            // The tab's index is later used as the AcctType value in ApplyTab's filter, so tabs
            // and types match only when the types run 1, 2, 3 in this order. The number also
            // serves as the tab's shortcut key.
            ++n;
            tcAcctType->addTab(cdsAcctType->FieldByName(QStringLiteral("AcctTypeDesc")).AsString() +
                               QStringLiteral("(&") + QString::number(n) + u')');
        }
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(box->indexOf(plBottom), tcAcctType);
    // Connected after the tabs are added, because a QTabBar already emits currentChanged when it
    // gets its first tab.
    connect(tcAcctType, &QTabBar::currentChanged, this, [this](int index) { SelectTab(index); });

    ckOnlyLeaf = new QCheckBox(QStringLiteral("仅显示最底级科目"), plBottom);
    ckOnlyLeaf->setObjectName(QStringLiteral("ckOnlyLeaf"));
    ckFrozen = new QCheckBox(QStringLiteral("显示封存科目"), plBottom);
    ckFrozen->setObjectName(QStringLiteral("ckFrozen"));
    m_bottomRow->insertWidget(0, ckOnlyLeaf);
    m_bottomRow->insertWidget(1, ckFrozen);
    for (QCheckBox* box : {ckOnlyLeaf, ckFrozen}) {
        // The clicked signal is sent for the user's clicks but not for setChecked, so code can set
        // the boxes without causing a load.
        connect(box, &QCheckBox::clicked, this, [this] {
            LoadData(true);
            FocusAfterLoad();
        });
    }

    // Parents in paler navy the deeper they are, control accounts in green;
    // the focused row keeps the selection's colours.
    auto* styles = new QHash<QRgb, platform::ui::GridStyle*>;
    // The hash is shared with the style callback below and belongs to no object, so it is freed
    // when the form is destroyed. The styles in it are children of the form.
    connect(this, &QObject::destroyed, [styles] { delete styles; });
    tvData->OnGetContentStyle = [this, styles](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (row == tvData->FocusedRow() || !cdsData->Active())
            return nullptr;
        // The grid's row number is translated to the dataset's before values are read. They are
        // then read by row number, so drawing does not depend on which record is current.
        const int dsRow = tvData->Model()->DataSetRow(row);
        if (dsRow < 0)
            return nullptr;
        const auto value = [&](const char* name) {
            return cdsData->ValueAt(dsRow, cdsData->FieldByName(QString::fromLatin1(name)).Index());
        };
        const QColor color = RowColor(value("IsNode").ToBool(), value("IsControl").ToBool(), value("Levels").ToInt());
        if (!color.isValid())
            return nullptr;
        // One style is created per colour and then reused, as this callback runs again and again
        // while the grid paints. The reference lets the new style be stored in the hash directly.
        platform::ui::GridStyle*& style = (*styles)[color.rgb()];
        if (!style) {
            style = new platform::ui::GridStyle(this);
            style->SetTextColor(color);
        }
        return style;
    };
    tvData->installEventFilter(this);
}

// Being a parent is tested first, so a parent that is also a control account is navy and not
// green. An invalid colour means the row keeps its normal look.
QColor TSelAccountingForm::RowColor(bool isNode, bool isControl, int levels)
{
    if (!isNode) {
        const int depth = std::max(levels, 1);
        // Levels 1 to 5 give 0, 20, 40, 60 and 80, and deeper ones stay at 80 so that the text
        // remains readable. A level of 0 or less counts as 1.
        const int amount = depth <= 5 ? (depth - 1) * 20 : 80;
        return QXCommon::ToQColor(QXCommon::LighterColor(clNavy, quint8(amount)));
    }
    if (isControl)
        return QXCommon::ToQColor(clGreen);
    return {};
}

void TSelAccountingForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        TopText.clear();
    TSelListForm::showEvent(event);
}

void TSelAccountingForm::LoadData(bool reload)
{
    // An edit still pending is dropped before the rows are replaced.
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Cancel();
    const bool onlyLeaf = ckOnlyLeaf->isChecked(), frozen = ckFrozen->isChecked();
    platform::ui::GridColumn* name = tvData->ColumnByFieldName(QStringLiteral("AcctName"));
    platform::ui::GridColumn* full = tvData->ColumnByFieldName(QStringLiteral("FullName"));
    // the full name stands beside the name, at its width
    tvData->BeginUpdate();
    // The width is handed over only when the visible column is about to change. A reload with the
    // box unchanged leaves both widths alone.
    if (onlyLeaf && name->Visible())
        full->SetWidth(name->Width());
    else if (!onlyLeaf && full->Visible())
        name->SetWidth(full->Width());
    name->SetVisible(!onlyLeaf);
    full->SetVisible(onlyLeaf);
    tvData->EndUpdate();
    // With both boxes clear the condition is Frozen = 0; ticking only the frozen box leaves it
    // empty, which selects every account.
    if (onlyLeaf)
        WhereText = frozen ? QStringLiteral("IsNode = 1") : QStringLiteral("IsNode = 1 AND Frozen = 0");
    else
        WhereText = frozen ? QString() : QStringLiteral("Frozen = 0");
    TSelListForm::LoadData(reload);
    // Must follow the load, since it looks the fields up in the open dataset and does nothing when
    // that is closed.
    BindFieldTexts();
}

// These handlers change only the text on display. The stored values stay as they are, so lookups
// such as the one in JumpToCode work on the real codes.
void TSelAccountingForm::BindFieldTexts()
{
    if (!cdsData->Active())
        return;
    platform::ClientDataSet* ds = cdsData;
    if (platform::Field* f = ds->FindField(QStringLiteral("AcctName"))) {
        f->OnGetText = [this, ds](platform::Field& field, QString& text, bool) {
            text = field.AsString();
            // The list of lowest-level accounts shows no parents, so an indent would have nothing
            // to refer to.
            if (ckOnlyLeaf->isChecked())
                return;
            const int levels = ds->FieldByName(QStringLiteral("Levels")).AsInteger();
            // An account at level 3 gets two full-width spaces in front of its name; level 1 gets
            // none.
            if (levels > 1)
                text = Indent.repeated(levels - 1) + text;
        };
    }
    if (platform::Field* f = ds->FindField(QStringLiteral("DC"))) {
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            const QString dc = field.AsString();
            // D and C are shown as the Chinese words for debit and credit; another value is shown
            // unchanged.
            text = dc == u"D" ? QStringLiteral("借") : dc == u"C" ? QStringLiteral("贷") : dc;
        };
    }
    if (platform::Field* f = ds->FindField(QStringLiteral("CurrName"))) {
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.AsString();
            // An account without a currency name is shown as multi-currency instead of blank.
            if (text.isEmpty())
                text = QStringLiteral("多货币");
        };
    }
    if (platform::Field* f = ds->FindField(QStringLiteral("ACItemDesc"))) {
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.AsString();
            if (text == u"无辅助核算项")
                text.clear();
        };
    }
}

void TSelAccountingForm::SelectTab(int index)
{
    if (index < 0 || index >= tcAcctType->count() || index == m_tab)
        return;
    // Stored before the tab bar is changed, because setCurrentIndex calls this method again
    // through the signal. The second call then finds index equal to m_tab and returns, so the
    // filter is applied once.
    m_tab = index;
    if (tcAcctType->currentIndex() != index)
        tcAcctType->setCurrentIndex(index);   // comes back here and returns
    ApplyTab();
}

void TSelAccountingForm::ApplyTab()
{
    platform::ClientDataSet* ds = cdsData;
    // The current account is remembered before the filter changes, so that it can be found again
    // if the new tab still contains it.
    Variant key = Variant::Null();
    if (ds->Active() && !ds->IsEmpty())
        key = ds->FieldByName(QStringLiteral("AcctID")).Value();
    ds->DisableControls();
    if (m_tab == 0) {
        ds->SetFiltered(false);
        ds->SetFilter(QString());
    } else {
        // The filter text is set before filtering is switched on, and above it is switched off
        // before the text is cleared, so no filter from another tab is in force in between.
        ds->SetFilter(QStringLiteral("AcctType = ") + QString::number(m_tab));
        ds->SetFiltered(true);
    }
    // With no remembered account, or one the filter now hides, the list starts at its first row.
    if (ds->Active() && (key.IsNull() || !ds->Locate(QStringLiteral("AcctID"), key)))
        ds->First();
    ds->EnableControls();
    ShowNoDataHint(ds->Active() && ds->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TSelAccountingForm::Choose()
{
    // LeafOnly makes this check apply. Returning before the base class is called means that a
    // refused account is not chosen; an empty or closed list is left to the base class.
    if (cdsData->Active() && !cdsData->IsEmpty() && LeafOnly &&
        !cdsData->FieldByName(QStringLiteral("IsNode")).AsBoolean()) {
        tvData->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("只能选择最底级科目。"));
        return;
    }
    TSelListForm::Choose();
}

bool TSelAccountingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvData && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Enter, Escape and the arrow keys have no printable text and go on to the base class, as
        // do combinations with Ctrl, Alt or Meta.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // the typed characters of the last second name a code prefix
            if (!m_typedAt.isValid() || m_typedAt.elapsed() > 1000)
                m_typed.clear();
            // Restarted at each key, so the second counts from the last one typed. Typing 1 and 0
            // quickly looks for 10; a 2 after a longer pause starts a new prefix.
            m_typedAt.start();
            JumpToCode(m_typed + text);
            // The key is used up here, so the grid does not handle it as well.
            return true;
        }
    }
    return TSelListForm::eventFilter(watched, event);
}

void TSelAccountingForm::JumpToCode(const QString& typed)
{
    // Kept even when there are no rows, so that the next key still extends the same prefix.
    m_typed = typed;
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // A partial key matches the start of the code: 10 finds a code such as 1001. Only rows that
    // pass the current tab's filter can be reached.
    cdsData->Locate(QStringLiteral("AcctCode"), Variant(typed), platform::loPartialKey | platform::loCaseInsensitive);
}
