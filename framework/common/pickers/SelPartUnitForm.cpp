/*
 * Fills the picker's grid with the units one item can be counted in and hands the chosen unit and
 * its ratio back through public fields. At each load the item's own rows go into cdsAlt; cdsData
 * then receives either a copy of them, extended with derived units, or the standard rows of the
 * base unit's class. cdsTemp holds the standard rows of one class at a time while DeriveClass
 * works. WriteDescriptions runs last, because it words whatever rows are then in cdsData. SetPart
 * or SetUnits takes effect only at the next load.
 */
#include "framework/common/pickers/SelPartUnitForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSet>
#include <QShowEvent>
#include <limits>

namespace {

const QString Q = QStringLiteral("Q");

QString Text(platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString();
}

// Null reads as 0, which DeriveUnit refuses as a factor, so a row without a ratio derives nothing.
std::int64_t Whole(platform::ClientDataSet& ds, const char* field)
{
    platform::Field& f = ds.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0 : f.AsLargeInt();
}

QString Shortest(double value)
{
    // Fifteen significant digits hide binary rounding: 12.0 gives "12", and 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 15);
}

// Pairs BeginWait with EndWait through the destructor, so the wait also ends when a load throws.
// Without a shell neither is called.
struct WaitScope {
    WaitScope()
    {
        if (QXDllExport::ShellIntf)
            QXDllExport::BeginWait();
    }
    ~WaitScope()
    {
        if (QXDllExport::ShellIntf)
            QXDllExport::EndWait(false);
    }
};

} // namespace

TSelPartUnitForm::TSelPartUnitForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 存货的计量单位"), QStringLiteral("QX_BMListUnitALT"), QStringLiteral("ALTID"), false,
                   parent, QStringLiteral("查找 - "))
{
    setObjectName(QStringLiteral("SelPartUnitForm"));
    cdsAlt = CreateClientDataSet(QStringLiteral("cdsAlt"));
    cdsAlt->SetProviderName(QStringLiteral("QX_BMListUnitALT"));
    cdsTemp = CreateClientDataSet(QStringLiteral("cdsTemp"));
    cdsTemp->SetProviderName(QStringLiteral("QX_BMListUnitALT"));

    AddColumn(QStringLiteral("UMName"), QStringLiteral("计量单位"), 90);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("描述"), 220);
    // The four ratio columns start hidden; the Remark text from WriteDescriptions shows the same
    // ratio in words.
    AddColumn(QStringLiteral("Mole"), QStringLiteral("换算数量"), 70, false);
    AddColumn(QStringLiteral("Denom"), QStringLiteral("基本数量"), 70, false);
    AddColumn(QStringLiteral("BaseUM"), QStringLiteral("基本单位"), 70, false);
    AddColumn(QStringLiteral("Gene"), QStringLiteral("换算系数"), 70, false);

    // The search box finds a row by name; it never loads.
    disconnect(edValue, &QLineEdit::editingFinished, this, nullptr);
    connect(edValue, &QLineEdit::editingFinished, this, [this] {
        // Qt also emits editingFinished when the box loses focus, which can happen while the form
        // closes, hence the visibility test.
        if (isVisible())
            FindUnit();
    });
    resize(420, 320);
}

void TSelPartUnitForm::SetPart(int partID)
{
    PartID = partID;
}

void TSelPartUnitForm::SetUnits(platform::ClientDataSet* rows)
{
    // Only the pointer is kept. The caller still owns the dataset and must keep it alive for as
    // long as this form may load, or pass nullptr first.
    m_units = rows;
}

bool TSelPartUnitForm::RatioOf(const QString& unitCode, std::int64_t& mole, std::int64_t& denom)
{
    if (!cdsData->Active() || unitCode.isEmpty())
        return false;
    const int code = cdsData->FieldByName(QStringLiteral("UMCode")).Index();
    const int m = cdsData->FieldByName(QStringLiteral("Mole")).Index();
    const int d = cdsData->FieldByName(QStringLiteral("Denom")).Index();
    // Reads cells by row index, so the grid's current row does not move. The first row with the
    // code decides, even if its ratio is null.
    for (int row = 0; row < cdsData->RecordCount(); ++row)
        if (cdsData->ValueAt(row, code).ToString() == unitCode) {
            const platform::Variant a = cdsData->ValueAt(row, m);
            const platform::Variant b = cdsData->ValueAt(row, d);
            if (a.IsEmpty() || b.IsEmpty())
                return false;
            // Both outputs are written before the test, so a false result can still have changed
            // them; use them only after true.
            mole = a.ToInt64();
            denom = b.ToInt64();
            return mole > 0 && denom > 0;
        }
    return false;
}

QString TSelPartUnitForm::GeneralText(const QString& unitCase)
{
    return QStringLiteral("WHERE UMCase = ") + Quoted(unitCase) + QStringLiteral(" AND PartID IS NULL ORDER BY ALTID DESC");
}

// Chains three ratios through the class's standard unit. Example: an own row says 1 kg = 5 pieces
// (m 1, n 5), the standard rows say 1 kg = 1000 g (b 1, c 1000) and 1 g = 1 g (d0 1, e0 1). Then x
// = 1 * 1 * 1000 = 1000 and y = 1 * 5 * 1 = 5, reduced to 200 and 1: 200 g equal 1 piece.
bool TSelPartUnitForm::DeriveUnit(std::int64_t m, std::int64_t n, std::int64_t b, std::int64_t c, std::int64_t d0,
                                  std::int64_t e0, std::int64_t& d, std::int64_t& e)
{
    if (m <= 0 || n <= 0 || b <= 0 || c <= 0 || d0 <= 0 || e0 <= 0)
        return false;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // With every factor at least 1 and no overflow, both products are at least 1, so the
    // remainders below cannot divide by zero.
    if (__builtin_mul_overflow(d0, m, &x) || __builtin_mul_overflow(x, c, &x) || __builtin_mul_overflow(e0, n, &y) ||
        __builtin_mul_overflow(y, b, &y))
        return false;
    // This is not a full reduction by the common divisor: 6 and 4 stay 6 and 4, because neither
    // divides the other.
    if (x % y == 0) {
        x /= y;
        y = 1;
    } else if (y % x == 0) {
        y /= x;
        x = 1;
    }
    // The range is tested after the reduction, so 3000000000 to 1000000000 still passes as 3 to 1.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (x > most || y > most)
        return false;
    d = x;
    e = y;
    return true;
}

QString TSelPartUnitForm::Description(double mole, const QString& unitName, double denom, const QString& baseName)
{
    return Shortest(mole) + u' ' + unitName + QStringLiteral(" = ") + Shortest(denom) + u' ' + baseName;
}

void TSelPartUnitForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // must not discard a pick. Any other show starts with no unit picked.
    if (!event->spontaneous()) {
        TopText.clear();
        UnitPicked = false;
    }
    TSelListForm::showEvent(event);
}

void TSelPartUnitForm::LoadData(bool)
{
    tvData->BeginUpdate();
    // The destructor calls EndUpdate on every way out, including an exception from one of the
    // queries below.
    struct End {
        platform::ui::GridView* view;
        ~End() { view->EndUpdate(); }
    } end{tvData};

    cdsAlt->Close();
    if (m_units && m_units->Active()) {
        // Works on a copy of the caller's rows, so nothing done to the list reaches the caller's
        // dataset.
        cdsAlt->SetData(m_units->Data());
        cdsAlt->SetReadOnly(false);
    } else {
        cdsAlt->SetCommandText(QStringLiteral("WHERE PartID = ") + QString::number(PartID) +
                               QStringLiteral(" ORDER BY UMCase, UMCode"));
        cdsAlt->Open();
    }
    if (platform::Field* er = cdsAlt->FindField(QStringLiteral("ER")))
        er->SetReadOnly(false);

    cdsData->Close();
    if (cdsAlt->RecordCount() == 1) {
        cdsAlt->First();
        const QString baseCase = Text(*cdsAlt, "BaCase");
        if (baseCase != Q) {
            cdsData->SetCommandText(GeneralText(baseCase));
            cdsData->Open();
        } else {
            CopyAlt();
        }
    } else {
        WaitScope wait;
        CopyAlt();
        // This loop steps cdsAlt itself, so DeriveClass must leave its current row where it is.
        for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
            if (Text(*cdsAlt, "UMCase") != Q)
                DeriveClass();
        cdsData->First();
    }
    WriteDescriptions();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TSelPartUnitForm::CopyAlt()
{
    cdsData->SetData(cdsAlt->Data());
    // The copied rows are changed later: DeriveClass appends to them and WriteDescriptions edits
    // Remark, so every field has to be writable.
    for (int i = 0; i < cdsData->FieldCount(); ++i)
        cdsData->Fields(i).SetReadOnly(false);
    cdsData->SetReadOnly(false);
}

void TSelPartUnitForm::DeriveClass()
{
    const QString unitCase = Text(*cdsAlt, "UMCase");
    const QString ownUnit = Text(*cdsAlt, "UMCode");
    const std::int64_t m = Whole(*cdsAlt, "Mole");
    const std::int64_t n = Whole(*cdsAlt, "Denom");
    cdsTemp->Close();
    cdsTemp->SetCommandText(GeneralText(unitCase));
    cdsTemp->Open();
    if (cdsTemp->IsEmpty())
        return;
    if (!cdsTemp->Locate(QStringLiteral("UMCode"), platform::Variant(ownUnit)))
        cdsTemp->First();
    const std::int64_t b = Whole(*cdsTemp, "Mole");
    const std::int64_t c = Whole(*cdsTemp, "Denom");

    // The first row of the item names its base unit.
    const int baseRow = 0;
    // Read by row index instead of First, which would move cdsAlt and upset the loop in LoadData
    // that calls this method.
    const platform::Variant baseUnit = cdsAlt->ValueAt(baseRow, cdsAlt->FieldByName(QStringLiteral("BaseUM")).Index());
    const platform::Variant baseCase = cdsAlt->ValueAt(baseRow, cdsAlt->FieldByName(QStringLiteral("BaCase")).Index());

    // Collects own units as well as those derived by earlier calls. When an item has two own units
    // of one class, the first one's derivations stay and the second adds no duplicates.
    QSet<QString> listed;
    const int codeIndex = cdsData->FieldByName(QStringLiteral("UMCode")).Index();
    for (int row = 0; row < cdsData->RecordCount(); ++row)
        listed.insert(cdsData->ValueAt(row, codeIndex).ToString());

    for (cdsTemp->First(); !cdsTemp->Eof(); cdsTemp->Next()) {
        const QString unit = Text(*cdsTemp, "UMCode");
        if (unit == ownUnit || listed.contains(unit))
            continue;
        std::int64_t d = 0;
        std::int64_t e = 0;
        if (!DeriveUnit(m, n, b, c, Whole(*cdsTemp, "Mole"), Whole(*cdsTemp, "Denom"), d, e))
            continue;
        const int id = cdsData->RecordCount() + 1;
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("ALTID")).SetAsInteger(id);
        cdsData->FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
        cdsData->FieldByName(QStringLiteral("UMName")).SetAsString(Text(*cdsTemp, "UMName"));
        cdsData->FieldByName(QStringLiteral("UMCase")).SetAsString(Text(*cdsTemp, "UMCase"));
        cdsData->FieldByName(QStringLiteral("ER")).SetAsString(QStringLiteral("="));
        cdsData->FieldByName(QStringLiteral("Mole")).SetAsLargeInt(d);
        cdsData->FieldByName(QStringLiteral("Denom")).SetAsLargeInt(e);
        // DeriveUnit returned true, so d is at least 1. For 200 g = 1 piece the factor is 1 / 200
        // = 0.005.
        cdsData->FieldByName(QStringLiteral("Gene")).SetAsFloat(double(e) / double(d));
        cdsData->FieldByName(QStringLiteral("BaseUM")).SetValue(baseUnit);
        cdsData->FieldByName(QStringLiteral("BaCase")).SetValue(baseCase);
        cdsData->FieldByName(QStringLiteral("Active")).SetValue(platform::Variant(true));
        cdsData->Post();
        listed.insert(unit);
    }
}

void TSelPartUnitForm::WriteDescriptions()
{
    if (cdsData->IsEmpty())
        return;
    const int recNo = cdsData->RecNo();
    cdsData->First();
    // The first row's base unit serves for the whole list, so its name is queried once. If the
    // unit is not found, the Remark values stay as loaded.
    const QString base = Text(*cdsData, "BaseUM");
    platform::ClientDataSet units;
    units.SetProviderName(QStringLiteral("QX_DMUnit"));
    units.SetRemoteServer(cdsData->RemoteServer());
    units.SetCommandText(QStringLiteral("WHERE UMCode = ") + Quoted(base));
    units.Open();
    if (!units.IsEmpty()) {
        const QString baseName = units.FieldByName(QStringLiteral("UMName")).AsString();
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("Remark"))
                .SetAsString(Description(cdsData->FieldByName(QStringLiteral("Mole")).AsFloat(), Text(*cdsData, "UMName"),
                                         cdsData->FieldByName(QStringLiteral("Denom")).AsFloat(), baseName));
            cdsData->Post();
        }
    }
    cdsData->SetRecNo(recNo > 0 ? recNo : 1);
}

void TSelPartUnitForm::FindUnit()
{
    const QString text = edValue->text();
    if (text.isEmpty() || !cdsData->Active())
        return;
    const int nameIndex = cdsData->FieldByName(QStringLiteral("UMName")).Index();
    for (int row = 0; row < cdsData->RecordCount(); ++row)
        if (cdsData->ValueAt(row, nameIndex).ToString() == text) {
            // Record numbers start at 1 and ValueAt rows at 0, so a match in row 0 is record 1.
            cdsData->SetRecNo(row + 1);
            return;
        }
}

void TSelPartUnitForm::TakeRow()
{
    // The key handed back is the unit code, because the ALTID of a derived row is just a running
    // number given in this list.
    KeyValue = cdsData->FieldByName(QStringLiteral("UMCode")).Value();
    UMName = Text(*cdsData, "UMName");
    Gene = cdsData->FieldByName(QStringLiteral("Gene")).AsFloat();
    Mole = cdsData->FieldByName(QStringLiteral("Mole")).AsFloat();
    Denom = cdsData->FieldByName(QStringLiteral("Denom")).AsFloat();
    UnitPicked = true;
}
