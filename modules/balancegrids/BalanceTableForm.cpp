/*
 * Holds what the balance table forms have in common: the table's spec, the lookup of grid columns
 * by field, the default account names and direction texts, and the clean-up when a form closes.
 * SetSpec stores the spec and passes its caption, object type and provider on to the form; the
 * destructor later takes the drop text from that stored copy. NamingRules combines the spec with
 * the form's current level settings.
 */
#include "modules/balancegrids/BalanceTableForm.h"

#include "modules/bookbase/BookBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridView.h"

#include "controls/widgets/QXCtrls.h"

TBalanceTableForm::TBalanceTableForm(QWidget* parent) : TGLBookForm(parent)
{
    // Starts true so that handlers testing it, such as the option handler in TFinGLBalanceBForm,
    // stay idle until the first load is done.
    Querying = true;
    cdsAcctType = CreateClientDataSet(QStringLiteral("cdsAcctType"));
}

TBalanceTableForm::~TBalanceTableForm()
{
    // Without a condition record or a drop text there is nothing to run. Exceptions are swallowed
    // because one leaving a destructor would end the program.
    if (ConditionRecord() && !m_spec.dropResultText.isEmpty()) {
        try {
            Batches().Run(m_spec.dropResultText, {}, bookbase::BatchRunner::Check::Ignore);
        } catch (const std::exception&) {
        }
    }
    // The form deletes the frame here, so a derived form that keeps a second pointer to it must
    // not delete it too.
    delete Frame;
    Frame = nullptr;
}

void TBalanceTableForm::SetSpec(const TableSpec& spec)
{
    m_spec = spec;
    setWindowTitle(spec.caption);
    SetObjType(spec.objType);
    // An empty provider leaves the name cdsData already has.
    if (!spec.provider.isEmpty())
        cdsData->SetProviderName(spec.provider);
}

TBalanceTableForm::RowNames TBalanceTableForm::AccountNames(const QString& code, const QString& acctName,
                                                            const QString& fullName, int levels, const Naming& naming)
{
    // By default both names pass through unchanged, whatever the level or naming rules.
    Q_UNUSED(code);
    Q_UNUSED(levels);
    Q_UNUSED(naming);
    return {acctName, fullName};
}

QString TBalanceTableForm::DirectionText(const QString& dc)
{
    // The match is exact and case-sensitive: anything but "D" or "C", an empty string included,
    // shows as "平".
    if (dc == QLatin1String("D"))
        return QStringLiteral("借");
    if (dc == QLatin1String("C"))
        return QStringLiteral("贷");
    return QStringLiteral("平");
}

void TBalanceTableForm::UpdateState() {}
void TBalanceTableForm::AfterLoadData() {}
void TBalanceTableForm::DataLoaded() {}
bool TBalanceTableForm::UpdateFCColumns(bool bracket)
{
    Q_UNUSED(bracket);
    return false;
}
void TBalanceTableForm::ApplyQtyBands() {}
void TBalanceTableForm::ApplyYearColumns() {}
void TBalanceTableForm::ApplyFullName() {}
void TBalanceTableForm::ShowDetailedLedger() {}
bool TBalanceTableForm::QtyShown() const
{
    return ckShowQty && ckShowQty->isChecked();
}
platform::ui::GridColumn* TBalanceTableForm::Column(const QString& field) const
{
    // An unknown field gives a null pointer, so callers have to test the result.
    return m_columns.value(field);
}
platform::ui::GridBand* TBalanceTableForm::BandOf(const QString& field) const
{
    Q_UNUSED(field);
    return nullptr;
}
void TBalanceTableForm::BuildGrid() {}
platform::ui::CheckBox* TBalanceTableForm::AddQtyOption(const QString& caption)
{
    Q_UNUSED(caption);
    return nullptr;
}
platform::ui::CheckBox* TBalanceTableForm::AddFullNameOption()
{
    return nullptr;
}
platform::ui::CheckBox* TBalanceTableForm::AddYearOption()
{
    return nullptr;
}
void TBalanceTableForm::ReadStartLevel(const platform::ClientDataSet& where, const platform::ClientDataSet* accounts)
{
    Q_UNUSED(where);
    Q_UNUSED(accounts);
}
TBalanceTableForm::Naming TBalanceTableForm::NamingRules() const
{
    // A copy of the current settings; take a new one after the start level or the options change.
    Naming n;
    n.startLevel = StartLevel;
    n.detailOnly = DetailOnly;
    n.beginAccountChosen = BeginAccountChosen;
    n.aboveStart = m_spec.aboveStart;
    return n;
}
QColor TBalanceTableForm::RowColour(int row) const
{
    Q_UNUSED(row);
    return {};
}
void TBalanceTableForm::GridDoubleClick() {}
void TBalanceTableForm::RelayoutGrid() {}
void TBalanceTableForm::InstallDisplayTexts() {}
platform::ui::GridStyle* TBalanceTableForm::CellStyle(int row, const platform::ui::GridColumn* column)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    return nullptr;
}
QString TBalanceTableForm::SystemCurrency() const
{
    return {};
}
