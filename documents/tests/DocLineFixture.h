#pragma once
// The trade document's line tests on the bill fixture's shell: the test
// return form (documents/tests/TestDoc.h) over a return module whose
// ItemChanged fills a line as a sales module would, whose totals hooks
// count their calls, and master data for the look-ups and line commands:
// units with conversions, items (one counting packs independently),
// property values, a check item's values, customers and fee prices.

#include "documents/tests/BillTestFixture.h"
#include "documents/tests/TestDoc.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

namespace doclines {

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

// A return module whose item data fill the line (units, digits; item 1 a
// default quantity of 5) and whose totals hooks count their calls (and fail
// with failIn's text when it is set).
class TLineDocDM : public doctest::TTestDocDM {
public:
    explicit TLineDocDM(QObject* owner) : doctest::TTestDocDM(doctest::ReturnType, owner) {}
    int removed = 0;
    int added = 0;
    int recalculated = 0;
    int distributed = 0;
    void ItemChanged() override
    {
        if (!cdsPublic.Active() || cdsPublic.IsEmpty())
            return;
        if (cdsItem.State() == platform::dsBrowse)
            cdsItem.Edit();
        for (const char* field : {"PartCode", "UMCode", "DynamicUM"}) {
            if (const platform::Field* from = cdsPublic.FindField(QLatin1String(field)))
                cdsItem.FieldByName(QLatin1String(field)).SetValue(from->Value());
        }
        cdsItem.FieldByName(QStringLiteral("ItDesc")).SetValue(cdsPublic.FieldByName(QStringLiteral("PartDesc")).Value());
        if (cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() == 1)
            cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(5);
        cdsItem.FieldByName(QStringLiteral("ExchRate")).SetAsInteger(1);
        cdsItem.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
    }
    // The totals hooks count and then run as the base runs them.
    void RemoveLineFromTotals(bool recalc) override
    {
        ++removed;
        FailWhenAsked();
        doctest::TTestDocDM::RemoveLineFromTotals(recalc);
    }
    void AddLineToTotals(bool recalc) override
    {
        ++added;
        doctest::TTestDocDM::AddLineToTotals(recalc);
    }
    void RecalcLine() override
    {
        ++recalculated;
        FailWhenAsked();
        doctest::TTestDocDM::RecalcLine();
    }
    void DistributeExpenses() override
    {
        ++distributed;
        doctest::TTestDocDM::DistributeExpenses();
    }
    QString failIn;
    void FailWhenAsked() const
    {
        if (!failIn.isEmpty())
            throw platform::Error(failIn);
    }
    // Field texts of the real lines, one per line.
    QStringList Lines(const char* field)
    {
        return doctest::LineTexts(*this, field);
    }
    // The sum of a field over the real lines and the header's total, as
    // decimal texts ("sum/total"), for the totals check.
    QString SumAndHeader(const char* lineField, const char* headerField)
    {
        platform::Decimal sum;
        const int at = cdsItem.RecNo();
        for (int row = 1; row <= m_lineCount; ++row) {
            cdsItem.SetRecNo(row);
            sum += PartLineRules::Exact(cdsItem.FindField(QLatin1String(lineField)));
        }
        if (at > 0)
            cdsItem.SetRecNo(at);
        return sum.ToString() + u'/' + PartLineRules::Exact(cdsEntry.FindField(QLatin1String(headerField))).ToString();
    }
    QString Line(const char* field) const { return cdsItem.FieldByName(QLatin1String(field)).AsString(); }
    void SetLine(const char* field, const Variant& value)
    {
        if (cdsItem.State() == platform::dsBrowse)
            cdsItem.Edit();
        cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        cdsItem.Post();
    }
};

class TLineDocForm : public doctest::TModuleTestForm<TDocEntryForm, TLineDocDM> {
public:
    TLineDocForm() : TModuleTestForm(doctest::ReturnType, [](TDocEntryForm* owner) { return new TLineDocDM(owner); }) {}
};

class DocLines : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed();
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 8104"),
                    {Variant(PluginFixture::UserGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', 1)"),
                    {Variant(PluginFixture::UserGroup)});
        Relogin();
        form = std::make_unique<TLineDocForm>();
        dm().NewDocument();
    }
    void TearDown() override
    {
        form.reset();
        BillEntry::TearDown();
    }
    TLineDocDM& dm() const { return form->DM(); }
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // Status-bar warnings shown so far.
    QStringList StatusWarnings() const
    {
        QStringList out;
        for (const QString& call : env->frame.calls) {
            if (call.startsWith(QLatin1String("W ")))
                out << call.mid(2).section(u' ', 0, 0);
        }
        return out;
    }
    // Types lines of an item with a quantity (and an amount) as the grid
    // would, without the field handlers.
    void TypeLine(int partID, const char* code, const char* qty)
    {
        doctest::TypeLine(dm(), partID, code, qty);
    }

    // Units: PC (base), DZ = 12 PC, BOX = 24 PC for item 1; item 2 counts
    // its BOX packs independently. Property 0 has values 红 (R, common) and
    // 蓝 (B, item 1's own); property 1 takes the values of check item 50.
    // Customers 9 C01 and 10 C02 (closed).
    void Seed()
    {
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('DZ', '打', 'Q'), "
                               "('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'DZ', '打', 'Q', 1, 12, 'PC', 'Q', 12), "
                               "(3, 1, 'BOX', '箱', 'Q', 1, 24, 'PC', 'Q', 24), (4, 2, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), "
                               "(5, 2, 'BOX', '箱', 'Q', 1, 24, 'PC', 'Q', 24)"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM, DynamicUM) VALUES "
                               "(1, 'A001', '螺钉', 'PC', 'BOX', 0), (2, 'A002', '螺母', 'PC', 'BOX', 1), "
                               "(3, 'A003', '垫圈', 'PC', NULL, 0)"));
        Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES "
                               "(1, 0, 0, 0, 'R', '红'), (2, 0, 0, 1, 'B', '蓝'), (3, 0, 0, 3, 'G', '绿'), "
                               "(4, 1, 0, 0, 'Y', '黄')"));
        Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                               "(1, 50, 'E1', '华东'), (2, 50, 'S1', '华南'), (3, 51, 'N1', '华北')"));
        Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LastSalDate) VALUES "
                               "(9, 'C01', '华东贸易', 'AC', '2026-01-03'), (10, 'C02', '华东商行', 'CL', '2026-03-03'), "
                               "(11, 'D01', '东北', 'AC', NULL)"));
    }

    std::unique_ptr<TLineDocForm> form;
};

// The item property set-up of the session for a test: slot n takes the
// values of a check item (id above 0) or its own list; put back after.
class PropertySetup {
public:
    PropertySetup(std::initializer_list<std::pair<int, int>> checkItems, int propertyCount)
    {
        ClientDataSet* custom = QXDllExport::PartCustomData;
        ClientDataSet* init = QXDllExport::SysInitInfoData;
        if (custom && custom->Active()) {
            m_custom = custom->Data();
            if (custom->IsEmpty()) {
                custom->Append();
                custom->Post();
            }
            custom->Edit();
            for (auto [slot, id] : checkItems)
                custom->FieldByName(QStringLiteral("CheckID%1").arg(slot)).SetAsInteger(id);
            custom->Post();
        }
        if (init && init->Active() && !init->IsEmpty()) {
            m_count = init->FieldByName(QStringLiteral("PartPropCount")).Value();
            init->Edit();
            init->FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(propertyCount);
            init->Post();
        }
    }
    ~PropertySetup()
    {
        if (ClientDataSet* custom = QXDllExport::PartCustomData; custom && custom->Active())
            custom->SetData(m_custom);
        if (ClientDataSet* init = QXDllExport::SysInitInfoData; init && init->Active() && !init->IsEmpty()) {
            init->Edit();
            init->FieldByName(QStringLiteral("PartPropCount")).SetValue(m_count);
            init->Post();
        }
    }
    PropertySetup(const PropertySetup&) = delete;
    PropertySetup& operator=(const PropertySetup&) = delete;

private:
    platform::DataPacket m_custom;
    Variant m_count;
};

} // namespace doclines
