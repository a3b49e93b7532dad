/*
 * Turns a sheet of customers or suppliers into partner rows, each with one contact and one
 * address, driven by the side record the form is built with. BeforeRows loads the side's lists
 * into memory, and both NewRowDefaults and StoreField work on those copies, so it has to run
 * before them. NewRowDefaults fills a row from several sources in rising or falling priority, and
 * StoreField then puts the sheet's cells over these values, translating looked-up ones. The lists
 * remember the last row a cell matched, so one sheet row can influence the defaults of later ones.
 * Import replaces the provisional row numbers with server ids, builds the linked rows and sends
 * the three datasets.
 */
#include "framework/common/masterdata/PartnerImportForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QHash>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Meant for the plain ASCII names of fields, datasets and providers. Chinese texts such as the
// noun go through fromUtf8 instead, because Latin-1 would turn each of their bytes into a
// character of its own.
QString L(const char* text)
{
    return QString::fromLatin1(text);
}

QString Text(const ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    return f ? f->AsString().trimmed() : QString();
}

// A field the dataset lacks is skipped silently, which lets one engine serve both sides although
// their rows need not have the same fields.
void Set(ClientDataSet& ds, const QString& field, const Variant& value)
{
    if (platform::Field* f = ds.FindField(field))
        f->SetValue(value);
}

// An absent field, a null and text of blanks only all count as empty. A numeric 0 does not, since
// its text is "0"; NewRowDefaults therefore tests group ids for zero itself.
bool Empty(const ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

// Without a shell the result is an unset Variant, whose text is empty, so the caller moves on to
// its next source.
Variant SessionVar(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value;
}

// The shell's list of initial values (its first row), or nullptr.
ClientDataSet* InitList(const char* name)
{
    // An absent, closed or empty list, or one whose lookup raises an error, gives nullptr: initial
    // values are optional and their lack must not stop the import. On success the cursor of the
    // shell's own dataset is moved to its first row.
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        ClientDataSet* ds = &QXDllExport::ListData->DataSetByName(QLatin1String(name));
        if (ds->Active() && !ds->IsEmpty()) {
            ds->First();
            return ds;
        }
    } catch (const platform::Error&) {
    }
    return nullptr;
}

} // namespace

struct TPartnerImportForm::Lists {
    struct List {
        SheetImport::LookupList rows;
        int current = 0;   // the row a found cell made current
        ClientDataSet* ds = nullptr;
    };
    QHash<QString, List> byField;   // by the import field
    // Read once per sheet in BeforeRows, so all rows of one import carry the same date even when
    // reading runs past midnight.
    Variant today;
};

// The field names must stay unique over the joined list: byField keeps one entry per field, and
// StoreField stops at the first lookup with a matching field.
QList<TPartnerImportSide::Lookup> TPartnerImportSide::SharedLookups(const QList<Lookup>& own)
{
    QList<Lookup> lookups{
        {"DocCur", "cdsCur", "QX_BMListCurrency", nullptr, {"CurrCode", "CurrName"}, {{"DocCur", "CurrCode"}}, "CurrCode",
         nullptr},
        {"EnterpriseKind", "cdsEnterpriseKind", "QX_BMListEnterpriseKind", "WHERE EKindCa = 0", {"EKindCode", "EKindDesc"},
         {{"EnterpriseKind", "EKindCode"}}, "EKindCode", nullptr},
        {"DealInCase", "cdsDealInCase", "QX_BMListProperty", "WHERE (PropType = 'DealInCase') ORDER BY PropType, SortNo",
         {"PropValue", "Remark"}, {{"DealInCase", "PropValue"}}, "PropValue", nullptr},
        {"Industry", "cdsIndustry", "QX_BMListIndustry", nullptr, {"InduCode", "InduDesc"}, {{"Industry", "InduCode"}},
         "InduCode", nullptr},
    };
    lookups += own;
    // The order of the compare fields is the order of the search. For BizTerm the description is
    // tried before the code, yet the code is what gets stored. The account entry fills three
    // fields from one cell and has no fallback, so an account nobody gave stays empty.
    lookups += QList<Lookup>{
        {"BizTerm", "cdsBizTerm", "QX_BMListBizTerm", nullptr, {"BizTermDesc", "BizTerm"}, {{"BizTerm", "BizTerm"}},
         "BizTerm", nullptr},
        {"TrnspCode", "cdsTrnsp", "QX_BMListTrnsp", nullptr, {"TrnspDesc", "TrnspCode"}, {{"TrnspCode", "TrnspCode"}},
         "TrnspCode", nullptr},
        {"Project", "cdsProject", "QX_BMListProject", nullptr, {"ProjTitle", "ProjCode"}, {{"Project", "Project"}},
         "Project", nullptr},
        {"PayTerm", "cdsPayTerm", "QX_BMListPayTerm", nullptr, {"TermDesc", "PayTerm"}, {{"PayTerm", "PayTerm"}},
         "PayTerm", nullptr},
        {"PayMethod", "cdsPayMethod", "QX_BMListPayMethod", nullptr, {"PayMthDesc", "PayMethod"},
         {{"PayMethod", "PayMethod"}}, "PayMethod", nullptr},
        {"DealAcctCode", "cdsAccounting", "QX_DMAccounting", "WHERE IsNode = 1", {"AcctCode", "AcctName"},
         {{"DealAcctID", "AcctID"}, {"DealAcctCode", "AcctCode"}, {"DealAcctName", "FullName"}}, nullptr, nullptr},
    };
    return lookups;
}

// The side is kept by reference, so it must outlive the form. The base class is built before
// m_side is set, which is why its texts are made from the parameter.
TPartnerImportForm::TPartnerImportForm(const TPartnerImportSide& side, QWidget* parent)
    : TSheetImportForm(
          {QStringLiteral(" %1档案批量导入").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("选择需要导入的%1档案文件 - ").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("导入%1").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("打开导入文件失败，无法读取%1档案文件！").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("完成%1档案的读取！").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("%1数据检查成功。").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("%1数据检查失败。").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("%1档案导入成功。").arg(QString::fromUtf8(side.noun)),
           QStringLiteral("%1档案导入失败，失败原因：").arg(QString::fromUtf8(side.noun))},
          QLatin1String(side.provider), QLatin1String(side.idField), parent),
      m_side(side), m_lists(std::make_unique<Lists>())
{
    setObjectName(QLatin1String(side.formName));
    CaptionsOnly = true;
    CodeField = L(side.codeField);
    CodeCaption = QString::fromUtf8(side.noun) + QStringLiteral("代码");
    CodeProvider = L(side.listProvider);
    cdsLinkMan = CreateClientDataSet(QStringLiteral("cdsLinkMan"));
    cdsLinkMan->SetProviderName(L(side.linkProvider));
    // A condition that is never true opens the dataset with its fields but no rows, so it holds
    // just what Import appends.
    cdsLinkMan->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsAddress = CreateClientDataSet(QStringLiteral("cdsAddress"));
    cdsAddress->SetProviderName(L(side.addressProvider));
    cdsAddress->SetCommandText(QStringLiteral("WHERE -1=1"));
    for (const TPartnerImportSide::Lookup& l : side.lookups) {
        Lists::List& list = m_lists->byField[L(l.field)];
        list.ds = CreateClientDataSet(L(l.dataSet));
        list.ds->SetProviderName(L(l.provider));
        if (l.command)
            list.ds->SetCommandText(QString::fromUtf8(l.command));
    }
    const QString noun = QString::fromUtf8(side.noun);
    AddEditColumn(L(side.idField), QString(), 50, false, false);
    AddEditColumn(L(side.codeField), noun + QStringLiteral("代码"), 90);
    AddEditColumn(L(side.nameField), noun + QStringLiteral("名称"), 180);
    AddEditColumn(L(side.shortNameField), QStringLiteral("字号"), 90);
    AddEditColumn(QStringLiteral("DocCur"), QStringLiteral("交易货币"), 60);
    AddEditColumn(QStringLiteral("LinkMan"), QStringLiteral("联系人"), 80);
    AddEditColumn(QStringLiteral("Telephone"), QStringLiteral("联系电话"), 100);
    AddEditColumn(QStringLiteral("Fax"), QStringLiteral("传真"), 100);
    AddEditColumn(QStringLiteral("Address"), QStringLiteral("地址"), 200);
    AddEditColumn(QStringLiteral("DealAcctCode"), QStringLiteral("往来科目"), 90);
    AddEditColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 150);
}

// Defined here and not in the header because unique_ptr needs the complete Lists type to delete
// it.
TPartnerImportForm::~TPartnerImportForm() = default;

void TPartnerImportForm::BeforeRows(const platform::WorkbookSheet&, const QStringList&)
{
    for (const TPartnerImportSide::Lookup& l : m_side.lookups) {
        Lists::List& list = m_lists->byField[L(l.field)];
        // Closing first makes each sheet read current rows, including list entries added since the
        // previous one.
        list.ds->Close();
        list.ds->Open();
        QStringList fields;
        for (const char* f : l.compare)
            fields << L(f);
        // The copy holds only the named fields, so everything read later must be collected here:
        // the compared fields, the sources of stored values and the fallback. For DocCur that is
        // CurrCode, CurrName, CurrCode and CurrCode, reduced to two names.
        for (const auto& [to, from] : l.store)
            fields << L(from);
        if (l.fallback)
            fields << L(l.fallback);
        fields.removeDuplicates();
        list.rows.Read(*list.ds, fields);
        // Starts again at the first row, so a match from an earlier sheet does not become a
        // default in this one.
        list.current = 0;
    }
    m_lists->today = Variant(QXDllExport::GetSysDate());
}

// The order of the steps is the priority. The plain Set calls overwrite what came before, so a
// filled initial value replaces a fixed default, the system currency, the office or the person.
// The account and fallback steps at the end fill only what is still empty.
void TPartnerImportForm::NewRowDefaults(int rowsBefore)
{
    ClientDataSet& d = *cdsData;
    // A provisional number, 1 for the first row, that keeps rows apart until Import assigns the
    // real id.
    Set(d, L(m_side.idField), Variant(rowsBefore + 1));
    for (const auto& [field, value] : m_side.defaults)
        Set(d, L(field), value);
    Set(d, QStringLiteral("DocCur"), Variant(QXDllExport::SysValues.SysCur));
    Set(d, L(m_side.dateField), m_lists->today);
    ClientDataSet* init = InitList(m_side.initList);
    auto listRow = [this](const char* field) -> const QHash<QString, Variant>* {
        const auto it = m_lists->byField.constFind(L(field));
        if (it == m_lists->byField.cend() || it->rows.Rows().isEmpty())
            return nullptr;
        // The bounds keep the index inside the list; the check above has already ruled out an
        // empty one, for which the upper bound would be -1.
        return &it->rows.Rows()[qBound(0, it->current, int(it->rows.Rows().size()) - 1)];
    };
    // The office: the session's, else the initial value's, else the list's.
    const QString office = SessionVar(QLatin1String(m_side.officeVariable)).ToString();
    if (!office.isEmpty())
        Set(d, L(m_side.officeField), Variant(office));
    else if (init && init->FindField(L(m_side.officeField)) && !Empty(*init, L(m_side.officeField)))
        Set(d, L(m_side.officeField), init->FieldByName(L(m_side.officeField)).Value());
    // The person: the session's employee when a listed one, else the
    // initial value's when listed, else the list's current row.
    QString key = L(m_side.personField);
    for (const TPartnerImportSide::Lookup& l : m_side.lookups)
        for (const auto& [to, from] : l.store)
            if (L(to) == L(m_side.personField))
                key = L(from);
    // Session and initial ids are accepted only when the list contains them, and the value written
    // is the list's own, not the text it was searched by.
    if (const auto it = m_lists->byField.constFind(L(m_side.personField));
        it != m_lists->byField.cend() && !it->rows.Rows().isEmpty()) {
        const QString emp = QString::number(QXDllExport::SysValues.EmpID);
        const QString initial = init && init->FindField(L(m_side.personField)) ? Text(*init, L(m_side.personField))
                                                                               : QString();
        if (const auto* r = it->rows.Find(key, emp))
            Set(d, L(m_side.personField), r->value(key));
        else if (const auto* r2 = it->rows.Find(key, initial))
            Set(d, L(m_side.personField), r2->value(key));
        else if (const auto* r3 = listRow(m_side.personField))
            Set(d, L(m_side.personField), r3->value(key));
    }
    // Nulls are skipped so that an initial value nobody filled does not wipe out a default set
    // above.
    if (init)
        for (const char* f : m_side.initFields)
            if (const platform::Field* from = init->FindField(L(f)); from && !from->IsNull())
                Set(d, L(f), from->Value());
    // An account id given by the initial values brings its code and name.
    for (const TPartnerImportSide::Lookup& l : m_side.lookups) {
        for (const auto& [to, from] : l.store) {
            // For the account lookup this looks at DealAcctID. If the initial values gave the id
            // 57, the list row with AcctID 57 supplies DealAcctCode and DealAcctName, but a code
            // or name already present is kept.
            if (L(from) != u"AcctID" || Empty(d, L(to)))
                continue;
            if (const auto* r = m_lists->byField[L(l.field)].rows.Find(QStringLiteral("AcctID"), Text(d, L(to))))
                for (const auto& [to2, from2] : l.store)
                    if (Empty(d, L(to2)))
                        Set(d, L(to2), r->value(L(from2)));
        }
    }
    // Runs last because it needs to see what is still empty. It also gives the office its list
    // value when neither session nor initial values had one and the side's lookup names a
    // fallback.
    for (const TPartnerImportSide::Lookup& l : m_side.lookups) {
        if (!l.fallback)
            continue;
        const QString into = L(l.fallbackInto ? l.fallbackInto : l.field);
        const platform::Field* f = d.FindField(into);
        // A group id of 0 stands for no group, so it is treated like an empty field; in other
        // fields 0 is a value and stays.
        const bool empty = Empty(d, into) || (into.endsWith(QStringLiteral("GroupID")) && f && f->AsInteger() == 0);
        if (!empty)
            continue;
        // Takes the row the last matching cell made current. If row 2 of the sheet names the third
        // list entry, row 3 starts with that entry, until its own cell replaces it.
        if (const auto* r = listRow(l.field))
            Set(d, into, r->value(L(l.fallback)));
    }
}

// True means the cell was matched and its values written. On false for a looked-up field nothing
// is written and the current row stays, so the row keeps its default. Fields without a lookup go
// to the base class.
bool TPartnerImportForm::StoreField(const QString& field, const Variant& cell)
{
    for (const TPartnerImportSide::Lookup& l : m_side.lookups) {
        if (field != L(l.field))
            continue;
        Lists::List& list = m_lists->byField[field];
        const QString text = platform::Workbook::CellText(cell).trimmed();
        // The whole list is searched by one field before the next is tried, so a match on the
        // first field in the last row beats a match on the second field in the first row.
        for (const char* f : l.compare) {
            const auto* row = list.rows.Find(L(f), text);
            if (!row)
                continue;
            for (const auto& [to, from] : l.store)
                Set(*cdsData, L(to), row->value(L(from)));
            // The index comes from pointer subtraction, which holds only while Find returns a
            // pointer into the array that Rows exposes.
            list.current = int(row - list.rows.Rows().constData());
            return true;
        }
        return false;
    }
    return TSheetImportForm::StoreField(field, cell);
}

// Returns the first fault only, or an empty text for a good row. Currency is tested only where the
// side requires it.
QString TPartnerImportForm::RowFault()
{
    const QString noun = QString::fromUtf8(m_side.noun);
    if (Empty(*cdsData, L(m_side.codeField)))
        return QStringLiteral("必须输入%1代码。").arg(noun);
    if (Empty(*cdsData, L(m_side.nameField)))
        return QStringLiteral("必须输入%1名称。").arg(noun);
    if (Empty(*cdsData, L(m_side.shortNameField)))
        return QStringLiteral("必须输入%1字号。").arg(noun);
    if (m_side.requiresCurrency && Empty(*cdsData, QStringLiteral("DocCur")))
        return QStringLiteral("必须输入交易货币。");
    return {};
}

void TPartnerImportForm::Import()
{
    ClientDataSet& d = *cdsData;
    // Reopening drops rows a previous attempt may have appended, which would otherwise be sent
    // again.
    for (ClientDataSet* ds : {cdsLinkMan, cdsAddress}) {
        ds->Close();
        ds->Open();
    }
    const int rows = d.RecordCount();
    // Each call asks for as many ids as there are rows, and the loop counts up from the returned
    // value. With 3 rows and a result of 500 the partners become 500, 501 and 502, so the row
    // count must not change in between.
    int id = QXDllExport::GetNewEntityIDs(QLatin1String(m_side.entity), rows);
    int link = QXDllExport::GetNewEntityIDs(QStringLiteral("1096"), rows);
    int address = QXDllExport::GetNewEntityIDs(QStringLiteral("1095"), rows);
    const QString idField = L(m_side.idField);
    for (d.First(); !d.Eof(); d.Next(), ++id, ++link, ++address) {
        d.Edit();
        // The same id goes into the partner, its contact and its address; LinkManID and AddressID
        // are written back to the partner, so the links hold in both directions.
        Set(d, idField, Variant(id));
        cdsLinkMan->Append();
        Set(*cdsLinkMan, idField, Variant(id));
        Set(*cdsLinkMan, QStringLiteral("LinkManID"), Variant(link));
        Set(*cdsLinkMan, QStringLiteral("ShowName"), Variant(Text(d, QStringLiteral("LinkMan"))));
        Set(*cdsLinkMan, QStringLiteral("FirstName"), Variant(Text(d, QStringLiteral("LinkMan"))));
        Set(*cdsLinkMan, QStringLiteral("IsTemp"), Variant(false));
        cdsLinkMan->Post();
        Set(d, QStringLiteral("LinkManID"), Variant(link));
        cdsAddress->Append();
        Set(*cdsAddress, idField, Variant(id));
        Set(*cdsAddress, QStringLiteral("AddressID"), Variant(address));
        Set(*cdsAddress, QStringLiteral("CtryCode"), Variant(QStringLiteral("CN")));
        Set(*cdsAddress, QStringLiteral("DefPayTo"), Variant(true));
        Set(*cdsAddress, QStringLiteral("DefShipTo"), Variant(true));
        // Each pair is target, then source. A source field the partner row lacks leaves the target
        // untouched, while a null in an existing field is copied as null.
        for (const auto& [to, from] : {std::pair{"Relation", "DistrictDesc"}, std::pair{"AddrDesc", "Address"},
                                       std::pair{"AddPhone", "Telephone"}, std::pair{"Fax", "Fax"}})
            if (const platform::Field* f = d.FindField(L(from)))
                Set(*cdsAddress, L(to), f->Value());
        cdsAddress->Post();
        Set(d, QStringLiteral("AddressID"), Variant(address));
        d.Post();
    }
    // Partners are sent before the contacts and addresses that carry their ids.
    QXDllExport::ApplyUpdatesChecked(d, false);
    QXDllExport::ApplyUpdatesChecked(*cdsLinkMan, false);
    QXDllExport::ApplyUpdatesChecked(*cdsAddress, false);
    // Merging the logs makes the sent rows count as unchanged, so a later apply does not send them
    // a second time.
    for (ClientDataSet* ds : {&d, cdsLinkMan, cdsAddress})
        ds->MergeChangeLog();
}
