/*
 * Provides the condition bar of a statement window: the choice of template, the range of
 * accounting periods and the options, turned into a condition record and period ids. After
 * construction, InitFrame must run first: it opens the template list, sets the default periods and
 * builds the record in cdsWhere. User changes then reach the owner through OnRefresh.
 * ResolvePeriods turns the inputs into stored periods, adjusts them where needed, and loads the
 * value columns of the chosen template. LayoutText describes the same template by reading the
 * current row of cdsTemp, so it depends on where that cursor stands.
 */
#include "modules/statementbook/StatementIfDBFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// The condition record: the range record of the GL frames (CurrName only
// on the balance sheet's), then the check-item fields printing reads and
// the template's name.
const glqueryframes::RecordField kItemFields[] = {
    {"ItemType", FieldType::WideString, 2},      {"ItemID", FieldType::Integer, 0},
    {"ItemCode", FieldType::WideString, 32},     {"ItemDesc", FieldType::WideString, 128},
    {"ItemFTCode", FieldType::WideString, 8},    {"EndItemID", FieldType::Integer, 0},
    {"EndItemCode", FieldType::WideString, 64},  {"EndItemDesc", FieldType::WideString, 126},
    {"EndItemFTCode", FieldType::WideString, 8}, {"ReportName", FieldType::WideString, 64},
};

QString Iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A null setting becomes an invalid QDate, which SetDefaults tests with isValid before it builds a
// condition from the date.
QDate SysInitDate(const char* field)
{
    const Variant v = glqueryframes::SysInitValue(field);
    return v.IsNull() ? QDate() : v.ToDateTime().Date();
}

} // namespace

// The order counts: BuildControls hands cdsTemp and escWrite to the template box, so the data sets
// and the edit styles must exist before it runs. The list is limited to templates of this kind
// here, but it is opened only in InitFrame, once the connection is assigned.
TStatementIfDBFrame::TStatementIfDBFrame(StatementBatches::Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("StatementIfDBFrame"));
    cdsTemp = new ClientDataSet(QStringLiteral("cdsTemp"));
    cdsTemp->SetProviderName(QStringLiteral("QX_StatementBookTemplet"));
    cdsTemp->SetCommandText(QStringLiteral("WHERE TempType = %1").arg(StatementBatches::Info(kind).templateType));
    cdsPeriods = glqueryframes::NewPeriodList();
    cdsDefValuesCol = new ClientDataSet(QStringLiteral("cdsDefValuesCol"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    BuildControls();
}

TStatementIfDBFrame::~TStatementIfDBFrame()
{
    // The child widgets are destroyed by the QWidget base, after this body has run. Detaching the
    // template box and the check box first keeps them from holding pointers to data sets that are
    // deleted below.
    edTempDesc->SetListDataSet(nullptr);
    ckDueTag->SetDataBinding(nullptr, QString());
    delete cdsTemp;
    delete cdsPeriods;
    delete cdsDefValuesCol;
    delete cdsWhere;
}

void TStatementIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    lbType = Label(this, QString::fromUtf8(StatementBatches::Info(m_kind).typeTitle), "lbType");
    QFont bold = lbType->font();
    bold.setBold(true);
    bold.setUnderline(true);
    lbType->setFont(bold);

    edTempDesc = new platform::ui::LookupComboBox(this);
    edTempDesc->setObjectName(QStringLiteral("edTempDesc"));
    edTempDesc->setFixedWidth(200);
    edTempDesc->SetListDataSet(cdsTemp);
    edTempDesc->SetKeyFieldNames(QStringLiteral("TempID"));
    edTempDesc->SetListFieldNames(QStringLiteral("TempDesc"));
    edTempDesc->SetShowListHeader(false);
    edTempDesc->SetDropDownRows(12);
    edTempDesc->SetListStyle(platform::ui::ListStyle::FixedList);
    edTempDesc->SetStyleController(escWrite);

    btnTaxFile = new TQXSpeedButton(this);
    btnTaxFile->setObjectName(QStringLiteral("btnTaxFile"));
    btnTaxFile->SetCaption(QStringLiteral("导出网上报税文件"));
    btnTaxFile->setFixedSize(128, 21);

    ckEn = new platform::ui::CheckBox(QStringLiteral("项目名称显示为外文"), this);
    ckEn->setObjectName(QStringLiteral("ckEn"));
    ckDueTag = new platform::ui::CheckBox(QStringLiteral("包含未登帐凭证"), this);
    ckDueTag->setObjectName(QStringLiteral("ckDueTag"));

    glqueryframes::PeriodRules rules;
    rules.periodMax = 60;
    rules.writeBeginYear = false;
    rules.unitLabels = true;
    // One year input serves both ends of the range. The end year controls are hidden and left out
    // of the row, but they still carry a value: YearChanged compares and writes it, and
    // SetDefaults and ResolvePeriods set it through SetEnd.
    periods = std::make_unique<glqueryframes::PeriodInputs>(this, rules);
    periods->edEndYear->hide();
    periods->sbEndYear->hide();

    btnRefresh = glqueryframes::MakeRefreshButton(this);

    row->addWidget(lbType);
    row->addWidget(edTempDesc);
    row->addWidget(btnTaxFile);
    row->addSpacing(6);
    row->addWidget(ckEn);
    row->addWidget(ckDueTag);
    row->addSpacing(6);
    row->addWidget(Label(this, QStringLiteral("会计期间"), "Label5"));
    row->addWidget(periods->edBeginYear);
    row->addWidget(periods->sbBeginYear);
    row->addWidget(Label(this, QStringLiteral("年"), "lbYear"));
    row->addWidget(periods->edBeginPeriod);
    row->addWidget(periods->sbBeginPeriod);
    row->addWidget(Label(this, QStringLiteral("期 - 至"), "lbBeginPeriod"));
    row->addWidget(periods->edEndPeriod);
    row->addWidget(periods->sbEndPeriod);
    row->addWidget(Label(this, QStringLiteral("期"), "lbEndPeriod"));
    row->addWidget(btnRefresh);
    row->addStretch(1);

    connect(edTempDesc, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        Guard(this, [this] {
            if (!Initializing)
                RequestRefresh();
        });
    });
    // ckDueTag is bound to the DueTag field of cdsWhere, so the record is posted before the
    // refresh is requested; otherwise the owner could read a record still being edited. ckEn has
    // no binding, and ForeignNames reads it directly.
    for (platform::ui::CheckBox* box : {ckEn, ckDueTag})
        connect(box, &platform::ui::CheckBox::EditValueChanged, this, [this] {
            Guard(this, [this] {
                glqueryframes::PostRecord(*cdsWhere);
                if (!Initializing)
                    RequestRefresh();
            });
        });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { Guard(this, [this] { RequestRefresh(); }); });
    connect(periods.get(), &glqueryframes::PeriodInputs::Changed, this, [this] { YearChanged(); });
}

// OnRefresh is optional; while the owner has not set it, a change of the inputs has no further
// effect here.
void TStatementIfDBFrame::RequestRefresh()
{
    if (OnRefresh)
        OnRefresh(true);
}

// The end year is the year: it follows every change, and an end period
// below the begin period takes the begin period.
void TStatementIfDBFrame::YearChanged()
{
    // A balance sheet runs from period 1. The reset comes before the end is computed, so the
    // maximum below compares with 1. For the other kinds, a begin of 5 with an end of 3 gives an
    // end of 5.
    if (BalanceSheet() && periods->BeginPeriod() != 1)
        periods->SetBegin(periods->BeginYear(), 1);
    const int year = periods->BeginYear();
    const int end = std::max(periods->EndPeriod(), periods->BeginPeriod());
    // Writing only on a difference lets the handler come to rest if SetEnd itself raises Changed:
    // the second pass finds equal values.
    if (periods->EndYear() != year || periods->EndPeriod() != end)
        periods->SetEnd(year, end);
}

// ---- initialisation ---------------------------------------------------------

void TStatementIfDBFrame::InitFrame()
{
    const glqueryframes::FlagScope busy(Initializing, false);
    glqueryframes::FillParent(*this);
    glqueryframes::InitStyles(*this, *escWrite, *escRead, lbType->palette().color(QPalette::WindowText));
    // Locks the begin period of a balance sheet against typing and stepping, and gives it the
    // button colour to show that. The value itself is set in SetDefaults and held by YearChanged.
    if (BalanceSheet()) {
        periods->edBeginPeriod->setReadOnly(true);
        periods->sbBeginPeriod->setEnabled(false);
        QPalette p = periods->edBeginPeriod->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        periods->edBeginPeriod->setPalette(p);
    }
    cdsTemp->SetRemoteServer(QXDllExport::ShellConnection);
    cdsTemp->Close();
    cdsTemp->Open();
    // Takes the first template, or null when the list is empty. This precedes CreateRecord, which
    // stores the text of the chosen template as ReportName.
    edTempDesc->SetEditValue(cdsTemp->IsEmpty() ? Variant() : cdsTemp->FieldByName(QStringLiteral("TempID")).Value());
    SetDefaults();
    CreateRecord();
}

// Derives the range from the posting date in the system settings. Without a valid date, or when no
// period matches, the begin falls back to period 1 of today's year and the end to period 1 of the
// begin year. Each lookup result is used only when ReadPeriod succeeds.
void TStatementIfDBFrame::SetDefaults()
{
    const QDate now = SysInitDate("GLNowPostingFrom");
    // periods->Today, when set, takes the place of the system clock.
    const int today = periods->Today ? periods->Today().year() : QDate::currentDate().year();
    int year = today, begin = 1;
    glqueryframes::PostingPeriod p;
    if (BalanceSheet()) {
        // The year is taken from the stored period and not from the date, and begin keeps its
        // initial 1.
        if (now.isValid() &&
            glqueryframes::ReadPeriod(*cdsPeriods,
                                      QStringLiteral("TOP 1 WHERE Year = %1 AND No = 1  ORDER BY PeriodID").arg(now.year()), p))
            year = p.year;
    } else if (now.isValid()) {
        // The period that holds the first month of the current quarter.
        const int q = (now.month() - 1) / 3 * 3 + 1;
        // Integer division finds the quarter's first month: for May, (5 - 1) / 3 * 3 + 1 = 4,
        // giving "2024-04" and a period that covers 04-01 to 04-30. The fixed day 30 works because
        // q can only be 1, 4, 7 or 10, and these months all have at least 30 days.
        const QString month = QStringLiteral("%1-%2").arg(now.year()).arg(q, 2, 10, QLatin1Char('0'));
        if (glqueryframes::ReadPeriod(*cdsPeriods,
                                      QStringLiteral("TOP 1 WHERE PostingFrom <= '%1-01' AND PostingTo >= '%1-30' ORDER BY "
                                                     "PeriodID DESC")
                                          .arg(month),
                                      p)) {
            year = p.year;
            begin = p.no;
        }
    }
    periods->SetBegin(year, begin);
    int endYear = year, end = 1;
    // The end is the period that contains the posting date itself; if several do, the one with the
    // highest PeriodID wins.
    if (now.isValid() &&
        glqueryframes::ReadPeriod(*cdsPeriods,
                                  QStringLiteral("TOP 1 WHERE PostingFrom <= '%1' AND PostingTo >= '%1' ORDER BY PeriodID DESC")
                                      .arg(Iso(now)),
                                  p)) {
        endYear = p.year;
        end = p.no;
    }
    periods->SetEnd(endYear, end);
}

void TStatementIfDBFrame::CreateRecord()
{
    // The check box is unbound while the fields of cdsWhere are rebuilt and filled, and bound
    // again only after the Post, when DueTag exists and has its default.
    ckDueTag->SetDataBinding(nullptr, QString());
    QList<glqueryframes::RecordField> fields = glqueryframes::RangeRecordFields(BalanceSheet());
    fields.append(QList<glqueryframes::RecordField>(std::begin(kItemFields), std::end(kItemFields)));
    glqueryframes::CreateRecord(*cdsWhere, fields.constData(), int(fields.size()));
    cdsWhere->Append();
    glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 10);
    const auto set = [this](const char* name, const Variant& v) { cdsWhere->FieldByName(QLatin1String(name)).SetValue(v); };
    set("BeingTag", Variant(true));
    set("BeingBalanceTag", Variant(true));
    set("ItemType", Variant(QStringLiteral("D")));
    set("ReportName", Variant(TemplateText()));
    cdsWhere->Post();
    ckDueTag->SetDataBinding(cdsWhere, QStringLiteral("DueTag"));
}

// Reads the list again but keeps the user's choice. The choice is remembered before the Close; if
// that template is gone, the first row is taken, or null when no template is left.
void TStatementIfDBFrame::ReloadTemplates()
{
    const glqueryframes::FlagScope busy(Initializing, true);
    const Variant chosen = edTempDesc->EditValue();
    cdsTemp->Close();
    cdsTemp->Open();
    if (!chosen.IsNull() && !chosen.IsEmpty() && cdsTemp->Locate(QStringLiteral("TempID"), chosen))
        edTempDesc->SetEditValue(chosen);
    else
        edTempDesc->SetEditValue(cdsTemp->IsEmpty() ? Variant() : cdsTemp->FieldByName(QStringLiteral("TempID")).Value());
}

// ---- state ------------------------------------------------------------------

int TStatementIfDBFrame::TemplateID() const
{
    const Variant v = edTempDesc->EditValue();
    return v.IsNull() || v.IsEmpty() ? 0 : v.ToInt();
}

QString TStatementIfDBFrame::TemplateText() const
{
    return TemplateID() > 0 ? edTempDesc->ResultTextOf(Variant(TemplateID())) : QString();
}

bool TStatementIfDBFrame::ForeignNames() const
{
    return ckEn->EditValue().ToBool();
}

// ---- resolution -------------------------------------------------------------

void TStatementIfDBFrame::LoadValueColumns()
{
    // Closing first matters when the template has no caption packet: the set then stays inactive
    // instead of keeping the columns of the previous template, and ResolvePeriods checks Active
    // before looking through it.
    cdsDefValuesCol->Close();
    const QString xml = cdsTemp->Active() && !cdsTemp->IsEmpty() ? Text(*cdsTemp, "TempValueCaption") : QString();
    if (!xml.trimmed().isEmpty())
        cdsDefValuesCol->SetXMLData(xml);
}

// Reads the periods behind the inputs, writes both ends to cdsWhere and sets the ids that the
// statement needs. The begin is settled first because moving it can also change the end inputs,
// which are read only afterwards.
void TStatementIfDBFrame::ResolvePeriods()
{
    glqueryframes::PostingPeriod begin = glqueryframes::ReadBeginPeriod(*periods, *cdsPeriods);
    // The other statements begin no earlier than the GL start (without a
    // message; the inputs show the period taken).
    glqueryframes::PostingPeriod first;
    const bool started = glqueryframes::ReadStartPeriod(*cdsPeriods, first);
    GLStartYear = started ? first.year : 0;
    // Periods are compared by id, not by year and number. If the GL starts at 2024 period 3 and
    // the user asks for 2024 periods 1 to 2, the inputs become 3 to 3; an end of 6 would stay 6.
    if (!BalanceSheet() && started && begin.id < first.id) {
        begin = first;
        periods->SetBegin(begin.year, begin.no);
        periods->SetEnd(begin.year, std::max(periods->EndPeriod(), begin.no));
    }
    glqueryframes::EditRecord(*cdsWhere);
    cdsWhere->FieldByName(QStringLiteral("ReportName")).SetValue(Variant(TemplateText()));
    glqueryframes::WriteBeginPeriod(*cdsWhere, begin);
    cdsWhere->Post();

    // The year is read from the inputs again, since the step above may have changed it.
    // YearFirstPeriodID is the period with the lowest number in that year, or 0 when the year has
    // none.
    const int year = periods->BeginYear();
    glqueryframes::PostingPeriod p;
    YearFirstPeriodID =
        glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("TOP 1 WHERE Year = %1 ORDER BY No").arg(year), p) ? p.id : 0;

    const glqueryframes::PostingPeriod end = glqueryframes::ReadEndPeriod(*periods, *cdsPeriods);
    glqueryframes::EditRecord(*cdsWhere);
    glqueryframes::WriteEndPeriod(*cdsWhere, end);
    cdsWhere->Post();

    // LoadValueColumns and LayoutText read the current row of cdsTemp, so the cursor is put on the
    // chosen template before either needs it.
    if (TemplateID() > 0)
        cdsTemp->Locate(QStringLiteral("TempID"), Variant(TemplateID()));
    LoadValueColumns();

    // The ids of the year before are cleared on every call and looked up only if some value column
    // has the source "P". For 2024 periods 4 to 6 they are the first period of 2023, 2023 period 4
    // and 2023 period 6. Each lookup depends on the one before, so a missing begin also leaves the
    // end at 0.
    PriorFirstPeriodID = PriorBeginPeriodID = PriorEndPeriodID = 0;
    bool priorColumn = false;
    if (cdsDefValuesCol->Active())
        for (int r = 0; r < cdsDefValuesCol->RecordCount() && !priorColumn; ++r) {
            // Rows are read by index, which leaves the cursor of the set alone, and the search
            // stops at the first match. A packet without a ValueSource field counts as having no
            // such column.
            const platform::Field* source = cdsDefValuesCol->FindField(QStringLiteral("ValueSource"));
            priorColumn = source && const_cast<ClientDataSet*>(cdsDefValuesCol)->ValueAt(r, source->Index()).ToString().trimmed() == u"P";
        }
    if (!priorColumn)
        return;
    if (glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("TOP 1 WHERE Year = %1 ORDER BY No").arg(year - 1), p))
        PriorFirstPeriodID = p.id;
    if (PriorFirstPeriodID > 0 && glqueryframes::ReadPeriod(*cdsPeriods, glqueryframes::PeriodByNumber(year - 1, periods->BeginPeriod()), p)) {
        PriorBeginPeriodID = p.id;
        if (glqueryframes::ReadPeriod(*cdsPeriods, glqueryframes::PeriodByNumber(year - 1, periods->EndPeriod()), p))
            PriorEndPeriodID = p.id;
    }
}

// The template id comes from the edit box but the three counts come from the current row of
// cdsTemp. After a change of template, ResolvePeriods should therefore run first, so that both
// describe the same template. With an empty or closed list the counts keep the defaults of Layout.
QString TStatementIfDBFrame::LayoutText() const
{
    StatementBatches::Layout l;
    l.templateID = TemplateID();
    if (cdsTemp->Active() && !cdsTemp->IsEmpty()) {
        l.groups = Number(*cdsTemp, "CoteCount");
        l.values = Number(*cdsTemp, "TempValueCount");
        l.lines = Number(*cdsTemp, "LineCount");
    }
    l.foreignNames = ForeignNames();
    return StatementBatches::LayoutText(m_kind, l);
}
