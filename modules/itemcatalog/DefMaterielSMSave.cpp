// TDefMaterielSMForm: the unit lists and conversion rows, and "保存".

#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "framework/common/masterdata/AccessoriesPage.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "modules/itemcatalog/DefPartAltForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "modules/itemcatalog/ItemUnitRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <QTabWidget>

#include <tuple>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using ItemRecordRules::FieldText;

namespace {

// GeneralTab and TradeTab are page positions in pcMain, so they must follow the order of its
// pages: Fail passes them straight to setCurrentIndex. NoTab is negative, which makes Fail leave
// the shown page alone.
constexpr int GeneralTab = 0;
constexpr int TradeTab = 1;
constexpr int NoTab = -1;
// The item master's object type (its provider's rights and its hooks).
constexpr int ItemObjectType = 1110;

// Texts that go between single quotes in the WHERE clauses and filters built below pass through
// this one helper. A new condition over typed text needs it too.
QString Quoted(const QString& text)
{
    return TCatalogListForm::Body(text);
}

// A missing column and a null value both count as unticked, so callers need not test for either.
bool Checked(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

// The rows of cdsAlt (filter off) as the rules' rows, in row order.
QList<ItemUnitRules::UnitRow> ReadRows(ClientDataSet& alt)
{
    QList<ItemUnitRules::UnitRow> rows;
    // The walk leaves the cursor past the last row. RebaseUnitRows and FullRebase go back to the
    // first row when they finish; other callers must not rely on the row they stood on.
    for (alt.First(); !alt.Eof(); alt.Next()) {
        ItemUnitRules::UnitRow r;
        r.altID = alt.FieldByName(QStringLiteral("ALTID")).AsInteger();
        r.umCode = FieldText(alt, "UMCode");
        r.umName = FieldText(alt, "UMName");
        r.umCase = FieldText(alt, "UMCase");
        r.mole = alt.FieldByName(QStringLiteral("Mole")).AsLargeInt();
        r.denom = alt.FieldByName(QStringLiteral("Denom")).AsLargeInt();
        r.baseUM = FieldText(alt, "BaseUM");
        r.baCase = FieldText(alt, "BaCase");
        r.fixTag = FieldText(alt, "FixTag");
        rows.append(r);
    }
    return rows;
}

} // namespace

// ---- units

void TDefMaterielSMForm::OpenUnitRows()
{
    cdsAlt->Close();
    cdsAlt->SetCommandText(QStringLiteral("WHERE PartID = %1 ORDER BY UMCase, UMCode")
                               .arg(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()));
    cdsAlt->Open();
    // These defaults run on every insert, including the Append in RebaseUnitRows, which then
    // overwrites the id, unit, ratio and base columns with its own values. Mole has no default
    // here, so whoever inserts a row must supply it before the post.
    cdsAlt->AfterInsert = [this](ClientDataSet& ds) {
        // A negative id marks a row that the server has not stored. btnOkClick replaces an ALTID
        // of 0 or less with a real one, so nothing may keep a reference to this number across a
        // save.
        ds.FieldByName(QStringLiteral("ALTID")).SetAsInteger(-(ds.RecordCount() + 1));
        ds.FieldByName(QStringLiteral("PartID")).SetValue(cdsData->FieldByName(QStringLiteral("PartID")).Value());
        ds.FieldByName(QStringLiteral("BaseUM")).SetAsString(FieldText(*cdsData, "UMCode"));
        ds.FieldByName(QStringLiteral("BaCase")).SetAsString(FieldText(*cdsData, "UMCase"));
        ds.FieldByName(QStringLiteral("FixTag")).SetAsString(QStringLiteral("N"));
        ds.FieldByName(QStringLiteral("UseTag")).SetAsString(QStringLiteral("N"));
        ds.FieldByName(QStringLiteral("Active")).SetAsBoolean(true);
        ds.FieldByName(QStringLiteral("ER")).SetAsString(QStringLiteral("="));
        ds.FieldByName(QStringLiteral("UMCase")).SetAsString(QStringLiteral("Q"));
        ds.FieldByName(QStringLiteral("Denom")).SetAsInteger(1);
    };
    // A throw in BeforePost stops the post, so a row that breaks the rules stays in edit and never
    // reaches the list. A null figure is handed to the check as 0.
    cdsAlt->BeforePost = [](ClientDataSet& ds) {
        const Field& mole = ds.FieldByName(QStringLiteral("Mole"));
        const Field& denom = ds.FieldByName(QStringLiteral("Denom"));
        const QString error = ItemUnitRules::RowError(mole.IsNull() ? 0 : mole.AsLargeInt(), FieldText(ds, "UMCode"),
                                                      denom.IsNull() ? 0 : denom.AsLargeInt());
        if (!error.isEmpty())
            throw platform::Error(error);
        // Gene is derived at each post and should not be set by hand. Mole 1 with Denom 12 gives
        // 12; Mole 5 with Denom 2 gives 0.4. The check above has to come first because Mole is the
        // divisor.
        ds.FieldByName(QStringLiteral("Gene")).SetAsFloat(double(denom.AsLargeInt()) / double(mole.AsLargeInt()));
    };
    LoadUnitDimensionList();
    LoadBaseUnitList();
    LoadAuxUnitList();
    LoadTradeUnitList();
}

// Offers just the dimensions that occur in the item's conversion rows, or the full list while
// there are none. Like the other list loaders it walks cdsAlt and leaves it on the first row, so a
// caller loses its current conversion row.
void TDefMaterielSMForm::LoadUnitDimensionList()
{
    QString condition;
    if (cdsAlt->Active() && !cdsAlt->IsEmpty()) {
        QStringList seen;
        // The false start lets each dimension be added with the same OR. Rows in dimensions L and
        // Q give "1 = -1 OR PropValue = 'L' OR PropValue = 'Q'".
        condition = QStringLiteral("1 = -1");
        for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
            if (const QString c = FieldText(*cdsAlt, "UMCase"); !seen.contains(c)) {
                seen.append(c);
                condition += QStringLiteral(" OR PropValue = '") + Quoted(c) + u'\'';
            }
        cdsAlt->First();
    }
    cdsUMCase->Close();
    cdsUMCase->SetCommandText(condition.isEmpty()
                                  ? QStringLiteral("WHERE (PropType = 'UMCase') ORDER BY PropType, SortNo")
                                  : QStringLiteral("WHERE (PropType = 'UMCase') AND (") + condition +
                                        QStringLiteral(") ORDER BY PropType, SortNo"));
    cdsUMCase->Open();
}

// Once the item has conversion rows, only their units in the item's current dimension are offered.
// Until then the choice comes from the unit list itself, narrowed by dimension when there is one.
void TDefMaterielSMForm::LoadBaseUnitList()
{
    const QString dimension = FieldText(*cdsData, "UMCase");
    QString command;
    if (cdsAlt->Active() && !cdsAlt->IsEmpty()) {
        // If no conversion row has the item's dimension, this condition stays false and the list
        // opens empty.
        command = QStringLiteral("WHERE 1=-1");
        for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
            if (FieldText(*cdsAlt, "UMCase") == dimension)
                command += QStringLiteral(" OR UMCode = '") + Quoted(FieldText(*cdsAlt, "UMCode")) + u'\'';
        cdsAlt->First();
        command += QStringLiteral(" ORDER BY UMCode, SortNo");
    } else if (dimension.isEmpty()) {
        // An item stored without a dimension shows its unit among all.
        command = QStringLiteral("WHERE 1=1 ORDER BY UMCase, SortNo, UMCode");
    } else {
        command = QStringLiteral("WHERE UMCase = '") + Quoted(dimension) + QStringLiteral("' ORDER BY UMCase, SortNo, UMCode");
    }
    cdsUM->Close();
    cdsUM->SetCommandText(command);
    cdsUM->Open();
}

// Dimension Q is treated apart: its units are taken from the item's own conversion rows, so
// without such rows the list is empty. In another dimension the whole unit list of that dimension
// is offered, whether or not the item has a conversion for it.
void TDefMaterielSMForm::LoadAuxUnitList()
{
    const QString dimension = FieldText(*cdsData, "CuxUMCase");
    QString command;
    if (dimension != u"Q") {
        command = QStringLiteral("WHERE UMCase = '") + Quoted(dimension) + QStringLiteral("' ORDER BY UMCase, SortNo, UMCode");
    } else {
        command = QStringLiteral("WHERE 1=-1");
        if (cdsAlt->Active()) {
            for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
                if (FieldText(*cdsAlt, "UMCase") == u"Q")
                    command += QStringLiteral(" OR UMCode = '") + Quoted(FieldText(*cdsAlt, "UMCode")) + u'\'';
            cdsAlt->First();
        }
        command += QStringLiteral(" ORDER BY UMCode, SortNo");
    }
    cdsCuxUM->Close();
    cdsCuxUM->SetCommandText(command);
    cdsCuxUM->Open();
}

// The list joins two sources: the units of every non-Q dimension found in the conversion rows,
// read from the server, and the item's own Q units, added by hand. With rows KG and G in one
// dimension and BOX in Q, the query brings all units of the first dimension and BOX is appended.
void TDefMaterielSMForm::LoadTradeUnitList()
{
    QString condition;
    QStringList seen;
    struct Own {
        QString code, name, unitCase;
    };
    // The Q units are collected during the walk and appended later, because cdsPartUM has to be
    // reopened with the finished condition first.
    QList<Own> own;
    if (cdsAlt->Active()) {
        for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next()) {
            const QString c = FieldText(*cdsAlt, "UMCase");
            if (c == u"Q") {
                own.append({FieldText(*cdsAlt, "UMCode"), FieldText(*cdsAlt, "UMName"), c});
            } else if (!seen.contains(c)) {
                condition += (seen.isEmpty() ? QStringLiteral("UMCase = '") : QStringLiteral(" OR UMCase = '")) +
                             Quoted(c) + u'\'';
                seen.append(c);
            }
        }
        cdsAlt->First();
    }
    cdsPartUM->Close();
    cdsPartUM->SetCommandText(condition.isEmpty() ? QStringLiteral("WHERE 1=-1")
                                                  : QStringLiteral("WHERE ") + condition +
                                                        QStringLiteral(" ORDER BY UMCase, SortNo"));
    cdsPartUM->Open();
    for (const Own& o : own) {
        cdsPartUM->Append();
        cdsPartUM->FieldByName(QStringLiteral("UMCode")).SetAsString(o.code);
        cdsPartUM->FieldByName(QStringLiteral("UMName")).SetAsString(o.name);
        cdsPartUM->FieldByName(QStringLiteral("UMCase")).SetAsString(o.unitCase);
        cdsPartUM->Post();
    }
    // The appended units serve the lookups only. Merging the log turns them into ordinary rows, so
    // they do not stand as pending changes of cdsPartUM.
    cdsPartUM->MergeChangeLog();
    cdsPartUM->First();
}

// Sets UseTag to Y on the unit's row. When the code is empty or has no row, the rows whose
// dimension differs from their base dimension are marked instead. Does nothing while FUpdating is
// set, so loading or saving marks no unit. The cursor ends on the marked row in the first case and
// on the first row in the second.
void TDefMaterielSMForm::MarkUnitUsed(const QString& unitCode)
{
    if (!cdsAlt->Active() || FUpdating)
        return;
    const auto mark = [this] {
        // Rows already marked are left untouched, which avoids a needless change in the log.
        if (FieldText(*cdsAlt, "UseTag") == u"Y")
            return;
        cdsAlt->Edit();
        cdsAlt->FieldByName(QStringLiteral("UseTag")).SetAsString(QStringLiteral("Y"));
        cdsAlt->Post();
    };
    if (!unitCode.isEmpty() && cdsAlt->Locate(QStringLiteral("UMCode"), Variant(unitCode))) {
        mark();
        return;
    }
    for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
        if (FieldText(*cdsAlt, "UMCase") != FieldText(*cdsAlt, "BaCase"))
            mark();
    cdsAlt->First();
}

void TDefMaterielSMForm::RebaseUnitRows()
{
    // The conversion editor hides the base unit's row through a filter. The rules need the
    // complete set, so the filter goes off here and stays off, even when the method returns early
    // for lack of a base unit.
    cdsAlt->SetFiltered(false);
    const ItemUnitRules::BaseUnit base{FieldText(*cdsData, "UMCode"), edUMCode->DisplayText().isEmpty()
                                                                      ? FieldText(*cdsData, "UMName")
                                                                      : edUMCode->DisplayText(),
                                       FieldText(*cdsData, "UMCase")};
    if (base.code.isEmpty())
        return;
    QList<ItemUnitRules::UnitRow> rows = ReadRows(*cdsAlt);
    // The copy shows which rows the rules changed. Rebase works on the list in memory, so an error
    // from it is thrown before any row of cdsAlt has been edited.
    const QList<ItemUnitRules::UnitRow> before = rows;
    // Lets the rules ask for a unit's standard conversion, a row that belongs to no item (PartID
    // null). If a unit has several, the one with the highest ALTID is taken; nullopt tells the
    // rules there is none.
    const ItemUnitRules::StandardRatio standard =
        [this](const QString& unit) -> std::optional<std::pair<std::int64_t, std::int64_t>> {
        cdsStdAlt->Close();
        cdsStdAlt->SetCommandText(QStringLiteral("WHERE UMCode = '") + Quoted(unit) +
                                  QStringLiteral("' AND PartID IS NULL ORDER BY ALTID Desc"));
        cdsStdAlt->Open();
        if (cdsStdAlt->IsEmpty())
            return std::nullopt;
        return std::make_pair(cdsStdAlt->FieldByName(QStringLiteral("Mole")).AsLargeInt(),
                              cdsStdAlt->FieldByName(QStringLiteral("Denom")).AsLargeInt());
    };
    if (const QString error = ItemUnitRules::Rebase(rows, base, standard); !error.isEmpty())
        throw platform::Error(error);
    // Write back what changed: rows in the same order, one appended for
    // the first base unit.
    for (int i = 0; i < rows.size(); ++i) {
        const ItemUnitRules::UnitRow& r = rows[i];
        if (i < before.size()) {
            const ItemUnitRules::UnitRow& b = before[i];
            // Unchanged rows are skipped, so a rebase that alters nothing leaves no changes to
            // send. The comparison covers code, ratio, base and dimensions, not the name or the
            // tags.
            if (r.umCode == b.umCode && r.mole == b.mole && r.denom == b.denom && r.baseUM == b.baseUM &&
                r.baCase == b.baCase && r.umCase == b.umCase)
                continue;
            // Found by id and not by position, since the unit code and the base columns may be the
            // very values that change.
            cdsAlt->Locate(QStringLiteral("ALTID"), Variant(b.altID));
            cdsAlt->Edit();
        } else {
            cdsAlt->Append();
            cdsAlt->FieldByName(QStringLiteral("ALTID")).SetAsInteger(r.altID);
            cdsAlt->FieldByName(QStringLiteral("FixTag")).SetAsString(r.fixTag);
        }
        cdsAlt->FieldByName(QStringLiteral("UMCode")).SetAsString(r.umCode);
        cdsAlt->FieldByName(QStringLiteral("UMName")).SetAsString(r.umName);
        cdsAlt->FieldByName(QStringLiteral("UMCase")).SetAsString(r.umCase);
        cdsAlt->FieldByName(QStringLiteral("Mole")).SetAsLargeInt(r.mole);
        cdsAlt->FieldByName(QStringLiteral("Denom")).SetAsLargeInt(r.denom);
        cdsAlt->FieldByName(QStringLiteral("BaseUM")).SetAsString(r.baseUM);
        cdsAlt->FieldByName(QStringLiteral("BaCase")).SetAsString(r.baCase);
        cdsAlt->Post();
    }
    cdsAlt->First();
}

// Makes at most two passes and stops as soon as the rows read against the item's base unit or
// there is no more than one row. An error raised by a pass leaves the loop and goes to the caller.
void TDefMaterielSMForm::FullRebase()
{
    for (int step = 0; step < 2; ++step) {
        RebaseUnitRows();
        if (ItemUnitRules::ReadsAgainst(ReadRows(*cdsAlt), FieldText(*cdsData, "UMCode")) || cdsAlt->RecordCount() <= 1)
            break;
    }
    cdsAlt->First();
}

// Works on the current row of cdsAlt, so the caller must stand on the right one. The pair is
// reduced before the range check, so large figures that shrink enough are still accepted. An unfit
// pair throws before Edit and leaves the row as it was.
void TDefMaterielSMForm::StoreReducedRatio(std::int64_t numerator, std::int64_t denominator)
{
    const auto [p, q] = ItemUnitRules::Reduced(numerator, denominator);
    if (!ItemUnitRules::Fits(p, q))
        throw platform::Error(ItemUnitRules::OutOfRangeText);
    cdsAlt->Edit();
    cdsAlt->FieldByName(QStringLiteral("Mole")).SetAsLargeInt(p);
    cdsAlt->FieldByName(QStringLiteral("Denom")).SetAsLargeInt(q);
    cdsAlt->FieldByName(QStringLiteral("BaseUM")).SetAsString(FieldText(*cdsData, "UMCode"));
    cdsAlt->FieldByName(QStringLiteral("BaCase")).SetAsString(FieldText(*cdsData, "UMCase"));
    cdsAlt->Post();
}

// Picks a base unit for the new dimension: first a conversion row of that dimension with FixTag Y,
// else the single unit on offer, else null, so that the user has to choose. The unit list is
// reloaded even while FUpdating is set, because the editor must match the record just loaded.
void TDefMaterielSMForm::edUMCaseChanged()
{
    LoadBaseUnitList();
    if (FUpdating || !cdsAlt->Active() || cdsAlt->IsEmpty())
        return;
    EnsureEdit();
    const QString dimension = FieldText(*cdsData, "UMCase");
    Variant unit = Variant::Null();
    for (cdsAlt->First(); !cdsAlt->Eof() && unit.IsNull(); cdsAlt->Next())
        if (FieldText(*cdsAlt, "UMCase") == dimension && FieldText(*cdsAlt, "FixTag") == u"Y")
            unit = cdsAlt->FieldByName(QStringLiteral("UMCode")).Value();
    cdsAlt->First();
    // With two or more candidates none is guessed. The count is right only because
    // LoadBaseUnitList ran first for the new dimension.
    if (unit.IsNull() && cdsUM->RecordCount() == 1)
        unit = cdsUM->FieldByName(QStringLiteral("UMCode")).Value();
    cdsData->FieldByName(QStringLiteral("UMCode")).SetValue(unit);
}

// The name is taken from the editor's text, so the column agrees with the unit shown. The order
// matters: the unit is marked used against the rows as they stood, and only then are the rows
// carried over to it.
void TDefMaterielSMForm::edUMCodeChanged()
{
    if (FUpdating)
        return;
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("UMName")).SetAsString(edUMCode->DisplayText());
    MarkUnitUsed(FieldText(*cdsData, "UMCode"));
    // The carry-over of the editor's exit: with a base unit only.
    if (FieldText(*cdsData, "UMCode").isEmpty())
        return;
    // Read before RebaseUnitRows, which adds the base unit's row to an empty list. With that first
    // row the lists switch from the general units to the item's own, so three of them are loaded
    // again.
    const bool first = cdsAlt->IsEmpty();
    RebaseUnitRows();
    if (first) {
        LoadUnitDimensionList();
        LoadBaseUnitList();
        LoadTradeUnitList();
    }
}

// Chooses the pack unit the way edUMCaseChanged chooses the base unit, and keeps CuxUMQty in step:
// it takes the Gene of the chosen unit's row. A row with Mole 1 and Denom 12 therefore gives a
// quantity of 12.
void TDefMaterielSMForm::edCuxUMCaseChanged()
{
    LoadAuxUnitList();
    if (FUpdating || !cdsAlt->Active() || cdsAlt->IsEmpty())
        return;
    EnsureEdit();
    const QString dimension = FieldText(*cdsData, "CuxUMCase");
    Field& unit = cdsData->FieldByName(QStringLiteral("CuxUM"));
    Field& qty = cdsData->FieldByName(QStringLiteral("CuxUMQty"));
    for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next())
        if (FieldText(*cdsAlt, "UMCase") == dimension && FieldText(*cdsAlt, "FixTag") == u"Y") {
            unit.SetValue(cdsAlt->FieldByName(QStringLiteral("UMCode")).Value());
            qty.SetValue(cdsAlt->FieldByName(QStringLiteral("Gene")).Value());
            cdsAlt->First();
            return;
        }
    cdsAlt->First();
    if (cdsCuxUM->RecordCount() == 1) {
        const Variant code = cdsCuxUM->FieldByName(QStringLiteral("UMCode")).Value();
        unit.SetValue(code);
        // A unit taken from the general list may have no conversion row for this item. The
        // quantity is then set to null, so a figure of the previous unit cannot remain.
        qty.SetValue(cdsAlt->Locate(QStringLiteral("UMCode"), code) ? cdsAlt->FieldByName(QStringLiteral("Gene")).Value()
                                                                     : Variant::Null());
        cdsAlt->First();
        return;
    }
    // With several candidates, or none, both columns are emptied together, so a quantity never
    // stands without its unit.
    unit.Clear();
    qty.Clear();
}

void TDefMaterielSMForm::edCuxUMChanged()
{
    if (FUpdating)
        return;
    EnsureEdit();
    const QString unit = FieldText(*cdsData, "CuxUM");
    // The new pack unit spreads to the trade units and the stock rows when it is counted on its
    // own or the item is new. For a stored item without that option, those columns keep the units
    // they had.
    if (ckDynamicUM->isChecked() || cdsData->GetUpdateStatus() == platform::usInserted || FPartID == -1) {
        cdsData->FieldByName(QStringLiteral("PurPackUM")).SetAsString(unit);
        cdsData->FieldByName(QStringLiteral("SalPackUM")).SetAsString(unit);
        // Every site and warehouse row follows (the warehouse filter off).
        const QString name = edCuxUM->DisplayText().isEmpty() ? unit : edCuxUM->DisplayText();
        // The warehouse rows are normally narrowed to one site. With that filter on, the loop
        // would reach only that site's rows, so it is remembered, lifted and put back afterwards.
        const QString filter = cdsStock->Filter();
        const bool filtered = cdsStock->Filtered();
        cdsStock->SetFiltered(false);
        for (const auto& [ds, code, shown] : {std::tuple{cdsPlant, "FTPackUM", "FTPackUMName"},
                                              std::tuple{cdsStock, "InvPackUM", "PackUMName"}}) {
            if (!ds->Active())
                continue;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                ds->Edit();
                ds->FieldByName(QLatin1String(code)).SetAsString(unit);
                ds->FieldByName(QLatin1String(shown)).SetAsString(name);
                ds->Post();
            }
            ds->First();
        }
        cdsStock->SetFilter(filter);
        cdsStock->SetFiltered(filtered);
    }
    MarkUnitUsed(unit);
}

TDefPartAltForm* TDefMaterielSMForm::PartAltEditor()
{
    if (!m_partAlt)
        m_partAlt = TQXCustomForm::Create<TDefPartAltForm>(this);
    return m_partAlt;
}

void TDefMaterielSMForm::sbUMClick()
{
    if (Browsing())
        return;
    // Keeps the change handlers quiet while the editor works on the rows. The guard object resets
    // the flag on every way out, including the two throws below; a flag left set would disable
    // those handlers for the rest of the dialog's life.
    FUpdating = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{FUpdating};
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    if (FieldText(*cdsData, "UMCase").isEmpty()) {
        edUMCase->setFocus();
        throw platform::Error(QStringLiteral("请选择基本计量单位纲量!"));
    }
    if (FieldText(*cdsData, "UMCode").isEmpty()) {
        edUMCode->setFocus();
        throw platform::Error(QStringLiteral("请输入") + QXFrame::PartNameCaption + QStringLiteral("的基本计量单位!"));
    }
    // The rows must read against the current base unit before the editor shows them, and the first
    // base unit must have its row. This call also lifts the filter, so the new one has to be set
    // after it.
    RebaseUnitRows();
    TDefPartAltForm* editor = PartAltEditor();
    editor->AuxUnit = ckDynamicUM->isChecked() ? FieldText(*cdsData, "CuxUM") : QString();
    editor->PartDesc = FieldText(*cdsData, "PartDesc");
    editor->BaseUnit = FieldText(*cdsData, "UMCode");
    editor->BaseCase = FieldText(*cdsData, "UMCase");
    // The base unit's own row is hidden from the editor, so the user edits only the other units'
    // conversions.
    cdsAlt->SetFilter(QStringLiteral("UMCode <> '") + Quoted(editor->BaseUnit) + u'\'');
    cdsAlt->SetFiltered(true);
    editor->SetRows(cdsAlt);
    struct Unbind {
        TDefPartAltForm* editor;
        ClientDataSet* rows;
        ~Unbind()
        {
            editor->SetRows(nullptr);
            rows->SetFiltered(false);
        }
    };
    {
        // The inner block ends the binding before the lists are loaded. With the filter still on,
        // the base unit would be missing from the lists built from cdsAlt. The destructor also
        // runs when exec throws, so the editor is not left holding the rows.
        Unbind unbind{editor, cdsAlt};
        editor->exec();
    }
    // Every unit list in the show's order: the base and pack unit lists
    // offer the item's own counted units, so a unit defined in the editor
    // can be picked at once.
    LoadUnitDimensionList();
    LoadBaseUnitList();
    LoadAuxUnitList();
    LoadTradeUnitList();
}

// ---- save

QWidget* TDefMaterielSMForm::Fail(QWidget* editor, int tab, const QString& message)
{
    // The page is changed before the focus is set, so that the editor is on the shown page when it
    // gets it.
    if (tab >= 0)
        pcMain->setCurrentIndex(tab);
    if (editor)
        editor->setFocus();
    // Without a text the user hears a beep and sees the focus move; with one, a warning is shown.
    // A null editor is allowed, as findChild may find none, and only the focus step is then
    // skipped.
    if (message.isEmpty())
        QApplication::beep();
    else
        QXUtils::ShowWarningInfo(message);
    return editor;
}

bool TDefMaterielSMForm::RequiredValues()
{
    // A value made of blanks alone counts as missing.
    const auto shown = [this](const char* field) { return FieldText(*cdsData, field).trimmed(); };
    QWidget* general = pcMain->widget(GeneralTab);
    const auto find = [this](const char* name) { return findChild<QWidget*>(QLatin1String(name)); };
    struct Need {
        const char* field;
        QWidget* editor;
        int tab;
        QString message;
    };
    // The order of the table decides which gap is reported: the check stops at the first empty
    // value. The costing method (CoCase) is the one entry with a text of its own; the others only
    // beep.
    const Need needs[] = {
        {"PartCode", edPartCode, NoTab, {}},
        {"MCa", edMCa, NoTab, {}},
        {"PartDesc", edPartDesc, NoTab, {}},
        {"PartFTCode", edPartFTCode, GeneralTab, {}},
        {"PartWHCode", edPartWHCode, GeneralTab, {}},
        {"UMCode", edUMCode, GeneralTab, {}},
        {"CuxUMCase", edCuxUMCase, GeneralTab, {}},
        {"CuxUM", edCuxUM, GeneralTab, {}},
        {"MCFullName", edMCName, GeneralTab, {}},
        {"PartPurTaxID", edPurTax, TradeTab, {}},
        {"AcctCase", find("edAcctCase"), GeneralTab, {}},
        {"CoCase", find("edCoCase"), GeneralTab,
         QStringLiteral("必须指定") + QXFrame::PartNameCaption + QStringLiteral("计价方法。")},
        {"PartSalTaxID", edSalTax, TradeTab, {}},
    };
    Q_UNUSED(general);
    for (const Need& n : needs)
        if (shown(n.field).isEmpty()) {
            Fail(n.editor, n.tab, n.message);
            return false;
        }
    return true;
}

// Tests combinations of values that are each filled in already, so it runs after RequiredValues.
// The first conflict stops the save, and nothing in the record is changed here.
bool TDefMaterielSMForm::ConsistencyChecks()
{
    if (Checked(*cdsData, "DynamicUM") && FieldText(*cdsData, "CuxUM") == FieldText(*cdsData, "UMCode")) {
        QXUtils::ShowWarningInfo(QStringLiteral("辅助计量单位独立计数时基本计量单位不能与基本辅助单位相同。"));
        return false;
    }
    if (Checked(*cdsData, "UsefulLife") && !Checked(*cdsData, "IsBatch")) {
        Fail(ckUsefulLife, GeneralTab, QStringLiteral("启用保质期管理的存货必须启用批次管理！"));
        return false;
    }
    if (Checked(*cdsData, "UsefulLife") && cdsData->FieldByName(QStringLiteral("ValidDays")).AsInteger() == 0) {
        Fail(findChild<QWidget*>(QStringLiteral("edValidDays")), GeneralTab,
             QStringLiteral("启用保质期管理的存货必须输入保质期天数！"));
        return false;
    }
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    const Field* stop = info && info->Active() ? info->FindField(QStringLiteral("StopAutoPost")) : nullptr;
    // Automatic posting counts as on only when the setting is loaded, present and false. If the
    // row, the column or the value is missing, the costing method is not restricted.
    const bool autoPost = stop && !stop->IsNull() && !stop->AsBoolean();
    if (autoPost && FieldText(*cdsData, "CoCase") != u"A") {
        // The warning shows the method's text from the lookup list and falls back to the stored
        // code when the list has no such entry.
        QString name = FieldText(*cdsData, "CoCase");
        if (cdsWHCoCase->Locate(QStringLiteral("PropValue"), Variant(name)))
            name = FieldText(*cdsWHCoCase, "Remark");
        Fail(findChild<QWidget*>(QStringLiteral("edCoCase")), GeneralTab,
             QStringLiteral("当前账套已选择为系统及时自动记帐处理，自动记帐账套不支持“") + name +
                 QStringLiteral("”存货计价方法！"));
        return false;
    }
    return true;
}

// Fills in what the user may leave out and posts pending edits, so btnOkClick works on posted rows
// only. The steps depend on each other: the base unit row comes first, the default stock rows
// next, and the trade units are filled only once the base unit has been confirmed. A false return
// keeps the values filled in so far.
bool TDefMaterielSMForm::CompleteBeforeSave()
{
    if (cdsAlt->IsEmpty())
        RebaseUnitRows();
    FillPlanUnit();
    EnsureEdit();
    cdsData->Post();
    if (cdsAlt->State() == platform::dsEdit || cdsAlt->State() == platform::dsInsert)
        cdsAlt->Post();
    // Duplicates: only a question (the code's unique index has the last word).
    const QString code = FieldText(*cdsData, "PartCode");
    // Description and Marque are joined here just as in the query below. ISNULL is needed there
    // because in SQL a null Marque would make the whole sum null, and the row would never match.
    const QString desc = FieldText(*cdsData, "PartDesc") + FieldText(*cdsData, "Marque");
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListMateriel"));
    cdsPublic->SetCommandText(QStringLiteral("WHERE (PartCode = '") + Quoted(code) +
                              QStringLiteral("' OR PartDesc + ISNULL(Marque,'') = '") + Quoted(desc) +
                              QStringLiteral("') AND PartID <> ") +
                              QString::number(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()));
    cdsPublic->Open();
    const bool twin = !cdsPublic->IsEmpty();
    cdsPublic->Close();
    // Any answer other than 1 counts as no: the save stops with the focus on the description.
    if (twin && QXUtils::AskQuestion(QStringLiteral("已经存在相同描述与规格型号的") + QXFrame::PartNameCaption +
                                     QStringLiteral("，是否继续保存。")) != 1) {
        edPartDesc->setFocus();
        return false;
    }
    EnsureDefaultSiteRow();
    EnsureDefaultWarehouseRow();
    for (ClientDataSet* ds : {cdsPlant, cdsStock})
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
            ds->Post();
    // The rows are carried over only if they do not yet read against the base unit. The trade unit
    // list is built from these rows, so it is loaded again afterwards.
    if (!FieldText(*cdsData, "UMCode").isEmpty() &&
        !ItemUnitRules::ReadsAgainst(ReadRows(*cdsAlt), FieldText(*cdsData, "UMCode"))) {
        FullRebase();
        LoadTradeUnitList();
    }
    // The three tests below repeat part of RequiredValues, because the steps in between have
    // worked on the record and its rows since then.
    if (FieldText(*cdsData, "UMCode").isEmpty()) {
        Fail(edUMCode, GeneralTab, QStringLiteral("请首先输入基本计量单位。"));
        return false;
    }
    if (FieldText(*cdsData, "PartFTCode").isEmpty()) {
        Fail(edPartFTCode, GeneralTab, QStringLiteral("必须选择默认存储场所。"));
        return false;
    }
    if (FieldText(*cdsData, "PartWHCode").isEmpty()) {
        Fail(edPartWHCode, GeneralTab, QStringLiteral("必须选择默认存储仓库。"));
        return false;
    }
    cdsData->Edit();
    // Only empty units are filled: the trade units from the base unit, the pack units from the
    // auxiliary one. With base PCS, auxiliary BOX and SalUM already KG, the result is PurUM PCS,
    // SalUM KG and both pack units BOX.
    for (const auto& [unit, from] : {std::pair{"PurUM", "UMCode"}, std::pair{"SalUM", "UMCode"},
                                     std::pair{"PurPackUM", "CuxUM"}, std::pair{"SalPackUM", "CuxUM"}})
        if (FieldText(*cdsData, unit).isEmpty())
            cdsData->FieldByName(QLatin1String(unit)).SetAsString(FieldText(*cdsData, from));
    cdsData->Post();
    FillPlanUnit();
    EnsureDefaultSiteRow();
    if (cdsPlant->IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须选择仓库。"));
        return false;
    }
    // The warehouse list has to show the site of the current site row before the default warehouse
    // row is ensured again. Otherwise the check could run against the list of a site looked at
    // earlier.
    FCurrentSiteCode = FieldText(*cdsPlant, "FTFTCode");
    ShowSiteWarehouses(FCurrentSiteCode);
    EnsureDefaultWarehouseRow();
    return true;
}

// Sets the columns that follow from others just before the item is sent. It must run after the
// PartID is final, since PartPropID is a copy of it.
void TDefMaterielSMForm::WriteSaved()
{
    EnsureEdit();
    ClientDataSet& row = *cdsData;
    const Variant id = row.FieldByName(QStringLiteral("PartID")).Value();
    row.FieldByName(QStringLiteral("PartPropID")).SetValue(id);
    // Rounding the pack quantity to whole numbers has meaning only with an independently counted
    // pack unit, so the option is cleared without one.
    if (!Checked(row, "DynamicUM"))
        row.FieldByName(QStringLiteral("PackQtyToInt")).SetAsBoolean(false);
    row.FieldByName(QStringLiteral("SalGrossBuyPr")).SetValue(row.FieldByName(QStringLiteral("PurBasePrice")).Value());
    row.FieldByName(QStringLiteral("PlanCost")).SetValue(row.FieldByName(QStringLiteral("StandardCost")).Value());
    // The ten ticks become one text of ten characters in the order of the boxes: the first and
    // third ticked give "1010000000".
    QString flags;
    for (int i = 0; i < 10; ++i)
        flags += ckDefProp[i]->isChecked() ? u'1' : u'0';
    row.FieldByName(QStringLiteral("PartDefCheck")).SetAsString(flags);
    row.Post();
}

void TDefMaterielSMForm::FillUnitRatios()
{
    EnsureEdit();
    const int part = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    for (const auto& [unit, pack, unitQty, packQty] :
         {std::tuple{"SalUM", "SalPackUM", "SalUMQty", "SalPackUMQty"},
          std::tuple{"PurUM", "PurPackUM", "PurUMQty", "PurPackUMQty"}}) {
        const QString u = FieldText(*cdsData, unit);
        const QString p = FieldText(*cdsData, pack);
        Field& uq = cdsData->FieldByName(QLatin1String(unitQty));
        Field& pq = cdsData->FieldByName(QLatin1String(packQty));
        uq.SetAsFloat(1);
        pq.SetAsFloat(1);
        // Equal units, or one of them missing, keep the ratio 1 to 1 set just above, and the
        // server is not asked.
        if (u == p || u.isEmpty() || p.isEmpty())
            continue;
        // The ratio is stored so that the smaller side is 1. If one pack unit converts to 12
        // units, the columns become 12 and 1. If it converts to 0.5, the reverse call is made and
        // its result, 2, goes to the pack column, giving 1 and 2.
        const double r = QXDllExport::ConvertUnitQty(part, p, u, 1);
        if (r > 1)
            uq.SetAsFloat(r);
        else
            pq.SetAsFloat(QXDllExport::ConvertUnitQty(part, u, p, 1));
    }
    cdsData->Post();
}

void TDefMaterielSMForm::CopyToList()
{
    ClientDataSet* list = FListDataSet;
    if (!list || !list->Active())
        return;
    const Variant id = cdsData->FieldByName(QStringLiteral("PartID")).Value();
    // An edited item that is not in the list, for example because the list was reloaded with
    // another condition, is appended instead of being lost from view.
    if (FPartID == -1 || !list->Locate(QStringLiteral("PartID"), id))
        list->Append();
    else
        list->Edit();
    // Copying goes by column name: list columns that the record does not have keep their value, so
    // the two data sets may differ in structure.
    for (int i = 0; i < list->FieldCount(); ++i) {
        Field& f = list->Fields(i);
        if (const Field* own = cdsData->FindField(f.FieldName()))
            f.SetValue(own->Value());
    }
    if (Field* wh = list->FindField(QStringLiteral("DefWHName")))
        wh->SetAsString(edPartWHCode->DisplayText());
    list->Post();
    // The row is already stored by the save, so the list must not keep it as a change of its own.
    list->MergeChangeLog();
}

bool TDefMaterielSMForm::btnOkClick()
{
    if (Browsing()) {
        accept();
        return true;
    }
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    if (!RequiredValues() || !ConsistencyChecks() || !CompleteBeforeSave())
        return false;
    // Ids, before the transaction (taken for good).
    const bool isNew = cdsData->GetUpdateStatus() == platform::usInserted;
    // An id already taken for the property values is kept, since those values refer to it.
    // Otherwise the id shown so far was only provisional, and the item and its four companion keys
    // get a final one together.
    if (isNew && cdsData->FieldByName(QStringLiteral("PartID")).AsInteger() != m_takenID) {
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), true);
        cdsData->Edit();
        for (const char* key : {"PartID", "PurPartID", "SalPartID", "PlanPartID", "EngPartID"})
            cdsData->FieldByName(QLatin1String(key)).SetAsInteger(id);
        cdsData->Post();
    }
    const int part = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    cdsAlt->SetFiltered(false);
    for (cdsAlt->First(); !cdsAlt->Eof(); cdsAlt->Next()) {
        // A row is new if it has a temporary id, no item, or another item's id. The last happens
        // when the item has just received its final id: a row entered under a provisional 501 no
        // longer matches 502.
        const bool fresh = cdsAlt->FieldByName(QStringLiteral("ALTID")).AsInteger() <= 0 ||
                           cdsAlt->FieldByName(QStringLiteral("PartID")).IsNull() ||
                           cdsAlt->FieldByName(QStringLiteral("PartID")).AsInteger() != part;
        // Stored rows already marked used need nothing, so they are left without a change to send.
        if (!fresh && FieldText(*cdsAlt, "UseTag") == u"Y")
            continue;
        cdsAlt->Edit();
        if (fresh) {
            cdsAlt->FieldByName(QStringLiteral("ALTID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("ALTID"), true));
            cdsAlt->FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
        }
        cdsAlt->FieldByName(QStringLiteral("UseTag")).SetAsString(QStringLiteral("Y"));
        cdsAlt->Post();
    }
    // Site and warehouse rows take the item's id (every warehouse row,
    // whatever the site filter).
    const QString filter = cdsStock->Filter();
    const bool filtered = cdsStock->Filtered();
    cdsStock->SetFiltered(false);
    for (const auto& [ds, key] : {std::pair{cdsPlant, "FTPartID"}, std::pair{cdsStock, "InvPartID"}}) {
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QLatin1String(key)).AsInteger() != part) {
                ds->Edit();
                ds->FieldByName(QLatin1String(key)).SetAsInteger(part);
                ds->Post();
            }
        ds->First();
    }
    cdsStock->SetFilter(filter);
    cdsStock->SetFiltered(filtered);
    FUpdating = true;
    // From here each way out must call EndWait and reset FUpdating: the catch block,
    // save-and-continue and the normal end each do so themselves.
    QXDllExport::BeginWait();
    platform::DataSetSnapshot snapshot;
    bool haveSnapshot = false;
    try {
        // The transaction lives inside the try block, so it is destroyed before the catch block
        // runs. The local data is therefore restored only after the transaction is over.
        QXDllExport::ServerTransaction transaction;
        // Attachments: the rows take the item's id, new files go up (a file
        // the server got in a failed try is not sent again).
        const int attachments = tsAccessories->StampForSave(part);
        EnsureEdit();
        cdsData->FieldByName(QStringLiteral("AccesCount")).SetAsInteger(attachments);
        cdsData->Post();
        if (m_imageOpened && cdsImage->Active() && !cdsImage->IsEmpty()) {
            cdsImage->First();
            // The keys are written only when they differ, so an untouched picture gains no change
            // and is not sent again.
            if (cdsImage->FieldByName(QStringLiteral("PartID")).AsInteger() != part ||
                cdsImage->FieldByName(QStringLiteral("ItNo")).AsInteger() != 1) {
                cdsImage->Edit();
                cdsImage->FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
                cdsImage->FieldByName(QStringLiteral("ItNo")).SetAsInteger(1);
                cdsImage->Post();
            }
        }
        WriteSaved();
        // Counted before sending, because merging the log later resets the count to 0. It decides
        // whether the hook runs.
        bool itemSent = cdsData->ChangeCount() > 0;
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        QXDllExport::ApplyUpdatesChecked(*cdsPlant, false);
        QXDllExport::ApplyUpdatesChecked(*cdsStock, false);
        // The conversions have to be on the server before FillUnitRatios, which asks the server to
        // convert with them.
        QXDllExport::ApplyUpdatesChecked(*cdsAlt, false);
        QXDllExport::ApplyUpdatesChecked(*cdsAccessories, false);
        if (m_imageOpened)
            QXDllExport::ApplyUpdatesChecked(*cdsImage, false);
        // Taken after the first send but before the merge, so it still holds the item's pending
        // changes. The merge then leaves the ratio columns as the only changes of the second send.
        snapshot = cdsData->TakeSnapshot();
        haveSnapshot = true;
        cdsData->MergeChangeLog();
        FillUnitRatios();
        itemSent = itemSent || cdsData->ChangeCount() > 0;
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        // The sales price lists follow the stored item on the server, in
        // this transaction (the item master's after-hook; the client sends
        // no price-list row). The hook runs after an item delta only.
        if (itemSent) {
            // A text returned by the hook is a refusal. It is thrown like any other error, so
            // Commit is not reached and the save ends in the catch block.
            const QString refusal =
                QXDllExport::RunDocumentHook(QStringLiteral("DocAfterUpdates"), ItemObjectType, part, 0);
            if (!refusal.isEmpty())
                throw platform::Error(refusal);
        }
        transaction.Commit();
        // The remaining logs are merged only after the commit. After a failure they still hold
        // their changes, and the next try sends them again.
        for (ClientDataSet* ds : {cdsData, cdsPlant, cdsStock, cdsAlt})
            ds->MergeChangeLog();
        if (cdsImage->Active())
            cdsImage->MergeChangeLog();
        tsAccessories->Saved();
    } catch (const std::exception& e) {
        // If the failure came after the merge, the item's changes are no longer in its log
        // although the server did not keep them. The snapshot brings them back; before that point
        // the log is still complete and needs no repair.
        if (haveSnapshot)
            cdsData->RestoreSnapshot(snapshot);
        tsAccessories->Restore();
        FUpdating = false;
        QXDllExport::EndWait(true);
        // The error's own text is shown only in design mode. Otherwise the message depends on the
        // kind of save: a duplicate record for a new item, data in use or changed by another user
        // for a stored one.
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? QString::fromUtf8(e.what())
                                 : isNew ? QStringLiteral("数据记录重复。")
                                         : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        return false;
    }
    // Must come before FPartID is reset below: with -1 an edited item would be appended to the
    // list a second time.
    CopyToList();
    if (ckContinue->isChecked()) {
        // The values for the next item are read while cdsData still holds the saved one, since
        // OpenRecord replaces it.
        FNextMCa = cdsData->FieldByName(QStringLiteral("MCa")).AsInteger();
        FNextMCID = cdsData->FieldByName(QStringLiteral("MCID")).AsInteger();
        FNextMCName = FieldText(*cdsData, "MCName");
        FNextSiteCode = FieldText(*cdsData, "PartFTCode");
        FNextWHCode = FieldText(*cdsData, "PartWHCode");
        pcMain->setCurrentIndex(GeneralTab);
        FPartID = -1;
        QXDllExport::EndWait();
        // Cleared before OpenRecord, so the next item does not open with the change handlers
        // switched off. This path returns true without accept, so the dialog stays open.
        FUpdating = false;
        OpenRecord();
        return true;
    }
    QXDllExport::EndWait();
    FUpdating = false;
    accept();
    return true;
}
