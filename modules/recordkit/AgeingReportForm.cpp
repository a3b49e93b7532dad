/*
 * Shows an ageing report, as a summary by party or as a detail by document, depending on its Kind.
 * LoadData turns the condition frame and the check boxes into one batch, runs it, reads its table
 * through the base class and then fits the bucket columns to the result; AfterLoadData replaces
 * the amounts of the share rows by percentages. A summary row opens the detail module with an XML
 * packet of conditions, and a detail form takes such a packet in SetModuleParams. The condition
 * frame exists only from PrepareModule on, so a packet that comes earlier waits in
 * m_pendingPacket.
 */
#include "modules/recordkit/AgeingReportForm.h"

#include "client/IQXShell.h"
#include "framework/BookSnapshot.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/recordkit/AgeingBatch.h"
#include "modules/recordkit/BucketEditor.h"
#include "modules/recordkit/DaysIfFrame.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using querykit::Utf8;

namespace {

const QString FCFormat = QStringLiteral(",0.00####;-,0.00####");

// Reads the current row. A missing or NULL field gives 0, so a key counts as present only when it
// is above 0.
int IntOf(const ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// Builds the fixed widgets and columns but not the condition frame; plNote stays an empty holder
// for it until PrepareModule. Handlers connected here may reach LoadData before that, which
// returns at once without a frame.
TAgeingReportForm::TAgeingReportForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    TopCount = 0;
    AutoRefresh = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShow = AddBrowseToolbar(layout, Utf8(kind.showHint), [this] { ShowCurrent(); });
    btnShow->setText(Utf8(kind.showCaption));

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plNote);

    const recordkit::PartySide& p = *kind.party;
    std::vector<platform::ui::ColumnSpec> columns{{"RowID", "RowID", 60, false},
                                                  {p.codeField, p.codeCaption, 80},
                                                  {p.nameField, p.nameCaption, 160}};
    if (kind.detail) {
        columns.push_back({"ItemDesc", "联系人", 120});
        columns.push_back({"DocNum", "单据编号", 90});
        columns.push_back({"DocDate", "单据日期", 80});
        columns.push_back({"ObjType", "ObjType", 40, false});
    }
    // Bucket columns are not in this list because their number depends on the load;
    // RebuildBucketColumns adds them. The two columns of a pair share a caption, as ArrangeColumns
    // shows at most one of them.
    for (const platform::ui::ColumnSpec& c : std::initializer_list<platform::ui::ColumnSpec>{
             {"BalanceSUM", "余额", 100},
             {"BalanceSUMFC", "余额", 100, false},
             {"DebitSUM", "累计借方", 100},
             {"DebitSUMFC", "累计借方", 100, false},
             {"CreditSUM", "累计贷方", 100},
             {"CreditSUMFC", "累计贷方", 100, false},
             {"DataType", "DataType", 40, false},
             {"NULLStr", " ", 20, false}})
        columns.push_back(c);
    const ListGrid list = AddListGrid(layout, Utf8(kind.resultProvider), columns);
    cdsData = list.data;
    grdData = list.view;
    grdData->SetNoDataText(QStringLiteral("没有数据"));
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));

    plCK = new QWidget(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    auto* ck = new QHBoxLayout(plCK);
    ck->setContentsMargins(4, 2, 4, 2);
    ck->addStretch(1);
    const auto box = [&](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, plCK);
        b->setObjectName(QLatin1String(name));
        ck->addWidget(b);
        // Qt emits clicked for a user's click but not for setChecked, so ApplyPacket can set a box
        // without starting a load from here.
        connect(b, &QCheckBox::clicked, this, [this] {
            if (!m_receiving)
                ListFormBars::Run(this, [this] { LoadData(true); });
        });
        return b;
    };
    // The summary has neither of these boxes, so MainBatch tests their pointers before use.
    if (kind.detail) {
        ckTitleVisible = box("ckTitleVisible", Utf8(kind.titleCaption));
        ckSumVisible = box("ckSumVisible", Utf8(kind.sumCaption));
    }
    ckDocState = box("ckDocState", QStringLiteral("包含未审核单据"));
    ck->addSpacing(20);
    layout->addWidget(plCK);

    // The two small buttons that hide and show the condition panel (and the
    // bottom panel with it).
    auto* tools = qobject_cast<QBoxLayout*>(btnShow->parentWidget()->layout());
    const auto panelButton = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(btnShow->parentWidget());
        b->setObjectName(QLatin1String(name));
        b->setText(Utf8(text));
        b->setToolTip(Utf8(hint));
        b->setAutoRaise(true);
        tools->addWidget(b);
        return b;
    };
    QToolButton* hide = panelButton("sbHideNote", "▲", "隐藏记录筛选板");
    QToolButton* show = panelButton("sbShowNote", "▼", "显示记录筛选板");
    show->hide();
    const auto panels = [this, hide, show](bool visible) {
        plNote->setVisible(visible);
        plCK->setVisible(visible);
        hide->setVisible(visible);
        show->setVisible(!visible);
    };
    connect(hide, &QToolButton::clicked, this, [panels] { panels(false); });
    connect(show, &QToolButton::clicked, this, [panels] { panels(true); });

    // Rows by kind: totals green, shares (and the detail's subtotals) olive,
    // the detail's titles navy and its credit notes red; the focused row in
    // the window colours.
    const auto style = [this](const QColor& text) {
        auto* s = new platform::ui::GridStyle(this);
        s->SetTextColor(text);
        return s;
    };
    platform::ui::GridStyle* focused = style(palette().color(QPalette::WindowText));
    focused->SetColor(palette().color(QPalette::Base));
    platform::ui::GridStyle* green = style(Qt::darkGreen);
    platform::ui::GridStyle* olive = style(QColor(128, 128, 0));
    platform::ui::GridStyle* navy = style(QColor(0, 0, 128));
    platform::ui::GridStyle* red = style(Qt::red);
    // Values are read by row number, so drawing does not move the current row. The focused row is
    // tested first, so its colours win over those of its type. Types 0 and 6 are coloured in the
    // detail alone; in the summary such rows get no style of their own.
    grdData->OnGetContentStyle = [this, focused, green, olive, navy, red](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        if (row == grdData->FocusedRow())
            return focused;
        const platform::Field* typeField = cdsData->FindField(QStringLiteral("DataType"));
        if (!typeField)
            return nullptr;
        const int type = cdsData->ValueAt(row, typeField->Index()).ToInt();
        if (type == 1 || type == 2)
            return green;
        if (type == 3 || type == 4 || type == 5)
            return olive;
        if (m_kind.detail && type == 0)
            return navy;
        if (m_kind.detail && type == 6) {
            const platform::Field* obj = cdsData->FindField(QStringLiteral("ObjType"));
            if (obj && cdsData->ValueAt(row, obj->Index()).ToInt() == m_kind.party->creditType)
                return red;
        }
        return nullptr;
    };

    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    // A double click does what the button does, with one addition: a summary whose kind sets
    // drillAnyRow also opens from a row without a party key. ShowCurrent(true) then gets past the
    // disabled button.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnShow->isEnabled() || (!m_kind.detail && m_kind.drillAnyRow && cdsData->Active() && !cdsData->IsEmpty()))
            ListFormBars::Run(this, [this] { ShowCurrent(true); });
    });
}

TAgeingReportForm::~TAgeingReportForm()
{
    if (Frame)
        Frame->FreePicker();
}

void TAgeingReportForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    AutoRefresh = false;
    SetTitle(Utf8(m_kind.caption));
    SetSubTitle(QStringLiteral("查阅"));
    if (!Frame) {
        Frame = m_kind.createFrame(plNote);
        plNote->layout()->addWidget(Frame);
        Frame->OnReload = [this] { ListFormBars::Run(this, [this] { LoadData(true); }); };
        Frame->InitFrame();
        Frame->show();
    }
    TopCount = 0;
    DefaultOrder = QStringLiteral("ORDER BY ItemCode, %1").arg(Utf8(m_kind.party->codeField));
    // A waiting packet brings its own conditions and its own load, so the default load is skipped.
    // Without one, the list is loaded only if it is not open yet.
    if (m_pendingPacket.isEmpty()) {
        if (!cdsData->Active())
            ListFormBars::Run(this, [this] { LoadData(false); });
    } else {
        ApplyPacket();
    }
}

// Takes a packet only in the detail, and only from a non-empty value whose kind begins with "O".
// It is applied at once when the frame exists; otherwise it is kept for PrepareModule, and a later
// packet replaces one still waiting.
void TAgeingReportForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TQueryBrowseForm::SetModuleParams(kind, name, value);
    if (!m_kind.detail || !kind.startsWith(u'O') || value.IsEmpty() || value.ToString().isEmpty())
        return;
    m_pendingPacket = value.ToString();
    if (Frame)
        ApplyPacket();
}

// Copies the packet's conditions into the controls, then loads once at the end. The pending text
// is emptied first, so the next PrepareModule does not apply the same packet again.
void TAgeingReportForm::ApplyPacket()
{
    const QString packet = m_pendingPacket;
    m_pendingPacket.clear();
    m_receiving = true;
    // Clears the flag if reading the packet throws; otherwise the boxes would go on ignoring
    // clicks.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_receiving};
    cdsWhere->Close();
    cdsWhere->SetXMLData(packet);
    cdsWhere->First();
    const platform::Field* state = cdsWhere->FindField(QStringLiteral("DocState1"));
    ckDocState->setChecked(state && !state->IsNull() && state->AsBoolean());
    const platform::Field* code = cdsWhere->FindField(Utf8(m_kind.party->codeField));
    const QString party = code ? code->AsString().trimmed() : QString();
    // The same code at both ends limits the range to one party; a packet without a code sets an
    // empty range. A missing currency or end date, by contrast, leaves the frame's present value.
    Frame->SetRange(party, party);
    if (const platform::Field* cur = cdsWhere->FindField(QStringLiteral("CurrCode")); cur && !cur->AsString().isEmpty())
        Frame->SetCurrCode(cur->AsString());
    if (const platform::Field* end = cdsWhere->FindField(QStringLiteral("EndDate")); end && !end->IsNull())
        Frame->SetEndDate(end->Value().ToDateTime().Date());
    // Cleared here because the guard runs only when the method ends, and the load below would
    // otherwise run with the flag still set.
    m_receiving = false;
    ListFormBars::Run(this, [this] { LoadData(true); });
}

// Uses the frame without a check; LoadData makes sure that it exists before it calls MainBatch.
QString TAgeingReportForm::SourceCondition() const
{
    return recordkit::AgeingCondition(*m_kind.party, Frame->EndDate(), Frame->CurrCode(), Frame->RangeStart(),
                                      Frame->RangeEnd(), ckDocState->isChecked());
}

QString TAgeingReportForm::MainBatch() const
{
    recordkit::AgeingBatchSpec spec;
    spec.party = m_kind.party;
    spec.objType = m_kind.objType;
    spec.detail = m_kind.detail;
    spec.table = Utf8(m_kind.table);
    spec.shapeTable = Utf8(m_kind.shapeTable);
    spec.sourceProvider = Utf8(m_kind.sourceProvider);
    spec.condition = SourceCondition();
    spec.titles = ckTitleVisible && ckTitleVisible->isChecked();
    spec.subtotals = ckSumVisible && ckSumVisible->isChecked();
    return recordkit::AgeingBatch(spec, Frame->Sql());
}

// The order matters: the conditions are checked, the batch fills its table, the base class reads
// that table, and only then are the columns fitted to the rows. A missing frame or a refused
// condition returns before anything changes, so the rows on screen stay.
void TAgeingReportForm::LoadData(bool reload)
{
    if (!Frame || !Frame->CheckConditions())
        return;
    QXDllExport::WaitScope wait;
    Timer().Stop();
    FixedWhereText.clear();
    SortText.clear();
    // Without a right on the form's type the report stays empty: the server
    // would refuse the batch (it declares the type) and the list.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        // With the set closed this passes no titles, so the bucket columns of the last load go as
        // well.
        RebuildBucketColumns();
        UpdateState();
        return;
    }
    // Taken at load time and copied into the cell handlers, so a currency picked afterwards does
    // not change the format of amounts already loaded.
    m_formatStr = Frame->CurrencyFormat();
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Undoes the two calls above in reverse order, on a normal return and on a throw alike.
    struct End {
        TAgeingReportForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    try {
        const QString batch = MainBatch();
        // The batch and the read of its table in one consistent view.
        bookbase::ReadSnapshot snapshot;
        Batches().ClearMemo();
        Batches().Run(batch);
        // Must stay after the run, which fills the table read here, and before the commit, which
        // ends the shared view.
        TQueryBrowseForm::LoadData(reload);
        snapshot.Commit();
    } catch (...) {
        // No row of the earlier conditions stays to be printed or opened.
        cdsData->Close();
        RebuildBucketColumns();
        UpdateState();
        throw;
    }
    SetLoadingState(false);
    RebuildBucketColumns();
    ArrangeColumns();
    UpdateState();
}

// m_bucketColumns goes in as the old number of buckets and takes the new one, which ArrangeColumns
// then relies on; call this first.
void TAgeingReportForm::RebuildBucketColumns()
{
    // Columns of buckets that are gone are freed; the others get their
    // titles (ArrangeColumns places them after BalanceSUMFC).
    m_bucketColumns = recordkit::RebuildBucketColumns(
        *grdData, cdsData->Active() ? Frame->BucketTitles() : QStringList(), m_bucketColumns,
        {QStringLiteral("BalanceSUM%1"), QStringLiteral("BalanceSUMFC%1")}, QStringLiteral("BalanceSUMFC"));
}

void TAgeingReportForm::ArrangeColumns()
{
    if (!cdsData->Active())
        return;
    QStringList order{QStringLiteral("BalanceSUM"), QStringLiteral("BalanceSUMFC")};
    for (int i = 1; i <= m_bucketColumns; ++i)
        order << QStringLiteral("BalanceSUM%1").arg(i) << QStringLiteral("BalanceSUMFC%1").arg(i);
    order << QStringLiteral("DebitSUM") << QStringLiteral("DebitSUMFC") << QStringLiteral("CreditSUM")
          << QStringLiteral("CreditSUMFC");
    platform::ui::GridColumn* first = grdData->ColumnByFieldName(order.first());
    // Numbering starts at the present place of BalanceSUM, so the columns before it stay put. If
    // that is 3 and there are two buckets, the balance pair takes 3 and 4, the buckets 5 to 8,
    // debit 9 and 10, credit 11 and 12.
    int index = first ? first->Index() : 0;
    const bool all = Frame->CurrCode() == QLatin1String("ALLCUR");
    platform::ui::GridColumn* debit = grdData->ColumnByFieldName(QStringLiteral("DebitSUM"));
    platform::ui::GridColumn* debitFC = grdData->ColumnByFieldName(QStringLiteral("DebitSUMFC"));
    platform::ui::GridColumn* credit = grdData->ColumnByFieldName(QStringLiteral("CreditSUM"));
    platform::ui::GridColumn* creditFC = grdData->ColumnByFieldName(QStringLiteral("CreditSUMFC"));
    // A pair the user has hidden stays hidden.
    const bool showDebit = (debit && debit->Visible()) || (debitFC && debitFC->Visible());
    const bool showCredit = (credit && credit->Visible()) || (creditFC && creditFC->Visible());
    // The debit and credit states are read before this loop because it changes them. Either column
    // of a pair counts, since a change of currency moves the visible one from DebitSUM to
    // DebitSUMFC or back.
    for (const QString& name : order) {
        platform::ui::GridColumn* column = grdData->ColumnByFieldName(name);
        if (!column)
            continue;
        column->SetIndex(index++);
        const bool fc = name.contains(QLatin1String("FC"));
        // With ALLCUR the local columns show and the FC ones hide; with a single currency it is
        // the other way round.
        bool visible = fc != all;
        if (name.startsWith(QLatin1String("Debit")))
            visible = visible && showDebit;
        if (name.startsWith(QLatin1String("Credit")))
            visible = visible && showCredit;
        column->SetVisible(visible);
        // Display: shares with "%", amounts in the load's format (the local
        // bucket columns in the session's currency format).
        if (platform::Field* field = cdsData->FindField(name)) {
            const bool localBucket = !fc && name != QLatin1String("BalanceSUM") && name.startsWith(QLatin1String("BalanceSUM"));
            const QString format = localBucket ? QXDllExport::SysValues.CurFormat : m_formatStr;
            // The format is captured by value because the handler outlives this call. The row's
            // type comes from the current record, so the set must stand on the row whose text is
            // asked for. Share rows skip the number format and get "%" instead.
            field->OnGetText = [this, format](platform::Field& f, QString& text, bool) {
                if (f.IsNull()) {
                    text.clear();
                    return;
                }
                text = f.AsString();
                const int type = IntOf(*cdsData, QStringLiteral("DataType"));
                if (type == 3 || type == 4)
                    text += u'%';
                else
                    FormatNumberText(text, format.isEmpty() ? FCFormat : format);
            };
        }
    }
    // The filler takes the width the visible columns leave.
    FitFiller(grdData, QStringLiteral("NULLStr"));
}

void TAgeingReportForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    ComputeShares();
}

// A share row arrives with amounts and is rewritten in place. With BalanceSUM 400, BalanceSUM1 100
// and BalanceSUM2 300 it ends as 100, 25 and 75, and its debit and credit cells become empty.
void TAgeingReportForm::ComputeShares()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int typeIndex = cdsData->FieldByName(QStringLiteral("DataType")).Index();
    QList<platform::Field*> fields;
    QList<bool> foreign;
    // The balance pair must stay first: the pass below reads it as values[0] and values[1], and it
    // empties the entries from index 2 up to fixed.
    for (const QString& name : {QStringLiteral("BalanceSUM"), QStringLiteral("BalanceSUMFC"), QStringLiteral("DebitSUM"),
                                QStringLiteral("DebitSUMFC"), QStringLiteral("CreditSUM"), QStringLiteral("CreditSUMFC")}) {
        fields << &cdsData->FieldByName(name);
        foreign << name.endsWith(QLatin1String("FC"));
    }
    const int fixed = int(fields.size());
    // The buckets of this load (the grid's columns follow after the load).
    for (int i = 1; i <= Frame->BucketCount(); ++i) {
        for (int fc = 0; fc < 2; ++fc) {
            // A bucket without a field is skipped in both lists, so foreign[i] still belongs to
            // fields[i].
            if (platform::Field* f = cdsData->FindField((fc ? QStringLiteral("BalanceSUMFC%1") : QStringLiteral("BalanceSUM%1")).arg(i))) {
                fields << f;
                foreign << bool(fc);
            }
        }
    }
    recordkit::RewriteRows(*cdsData, fields, [&](int row, QList<Variant>& values) {
        const int type = cdsData->ValueAt(row, typeIndex).ToInt();
        if (type != 3 && type != 4)
            return false;
        // Both totals are taken before the lines below overwrite them with 100. FC buckets are
        // then measured against totalFC and local ones against total.
        const Decimal total = Decimal::FromVariant(values[0]);
        const Decimal totalFC = Decimal::FromVariant(values[1]);
        const Decimal hundred = Decimal::FromUnits(100, 0);
        values[0] = hundred.ToVariant();
        values[1] = hundred.ToVariant();
        for (int i = 2; i < fixed; ++i)
            values[i] = Variant();
        for (int i = fixed; i < int(values.size()); ++i)
            values[i] = recordkit::SharePercent(Decimal::FromVariant(values[i]), foreign[i] ? totalFC : total);
        return true;
    });
}

void TAgeingReportForm::UpdateShellActions()
{
    TQueryBrowseForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("sbSortBy"), false, true);
        shell->SetActionState(QStringLiteral("sbFind"), false, true);
    }
}

void TAgeingReportForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // The button needs a key on the current row, the document's in the detail and the party's in
    // the summary. A row without one reads as 0 and disables it.
    btnShow->setEnabled(rows && IntOf(*cdsData, Utf8(m_kind.detail ? "DocEntry" : m_kind.party->keyField)) > 0);
    UpdateMoveButtons(cdsData);
}

// Builds a one-row set of the conditions in force and returns it as XML. ApplyPacket looks the
// fields up by these names, so a rename must be made in both places.
QString TAgeingReportForm::DrillPacket() const
{
    const recordkit::PartySide& p = *m_kind.party;
    ClientDataSet packet;
    packet.AddField(Utf8(p.keyField), platform::FieldType::Integer);
    packet.AddField(Utf8(p.codeField), platform::FieldType::String, 64);
    packet.AddField(Utf8(p.nameField), platform::FieldType::String, 128);
    packet.AddField(QStringLiteral("CurrCode"), platform::FieldType::String, 8);
    packet.AddField(QStringLiteral("EndDate"), platform::FieldType::Date);
    packet.AddField(QStringLiteral("DocState1"), platform::FieldType::Boolean);
    packet.AddField(QStringLiteral("DocState2"), platform::FieldType::Boolean);
    packet.AddField(QStringLiteral("DocState3"), platform::FieldType::Boolean);
    packet.CreateDataSet();
    packet.Append();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const int id = rows ? IntOf(*cdsData, Utf8(p.keyField)) : 0;
    // Without a party key the three party fields stay NULL, and the receiving detail gets no code
    // to limit its range.
    if (id > 0) {
        packet.FieldByName(Utf8(p.keyField)).SetValue(Variant(id));
        packet.FieldByName(Utf8(p.codeField)).SetValue(cdsData->FieldByName(Utf8(p.codeField)).Value());
        packet.FieldByName(Utf8(p.nameField)).SetValue(cdsData->FieldByName(Utf8(p.nameField)).Value());
    }
    packet.FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(Frame->CurrCode()));
    packet.FieldByName(QStringLiteral("EndDate")).SetValue(Variant(platform::DateTime::FromDate(Frame->EndDate())));
    packet.FieldByName(QStringLiteral("DocState1")).SetValue(Variant(ckDocState->isChecked()));
    packet.Post();
    packet.MergeChangeLog();
    return packet.XMLData();
}

// Opens the row's document in the detail and the detail module in the summary. anyRow lets a
// double click through when the button is disabled.
void TAgeingReportForm::ShowCurrent(bool anyRow)
{
    if (!btnShow->isEnabled() && !anyRow)
        return;
    if (m_kind.detail) {
        const platform::Field* rowId = cdsData->FindField(QStringLiteral("RowID"));
        // Read before the document opens, because the list may have moved or been reloaded by the
        // time that call returns. The row is then found again by its RowID, provided the set is
        // still open.
        const Variant key = rowId ? rowId->Value() : Variant();
        if (OpenDocumentOf(cdsData) && cdsData->Active() && !key.IsNull())
            cdsData->Locate(QStringLiteral("RowID"), key);
        return;
    }
    QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    // Unlocks the shell even when building the packet or opening the module throws.
    struct Unlock {
        ~Unlock() { QXDllExport::UnlockShellUpdate(); }
    } unlock;
    const QString packet = DrillPacket();
    cdsWhere->Close();
    cdsWhere->SetXMLData(packet);
    AutoRefresh = false;
    // The packet travels as the parameter's value. A detail form of this class accepts it only
    // under a kind that begins with "O", so detailKind has to match that.
    QXDllExport::OpenModule(Utf8(m_kind.detailModule), Handle(), Utf8(m_kind.detailKind), Utf8(m_kind.detailName),
                            Variant(packet));
}
