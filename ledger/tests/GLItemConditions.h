#pragma once
// A condition record for the fragment builders' tests: the item frame's
// fields that the builders read, in one row, with the frame's start values
// (all currencies, frozen accounts shown, all accounts, details shown).

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

namespace glitemtest {

using platform::FieldType;

class Conditions {
public:
    Conditions()
    {
        struct Def {
            const char* name;
            FieldType type;
            int size;
        };
        for (const Def& d : {Def{"BeginAcctID", FieldType::Integer, 0}, Def{"CurrCode", FieldType::String, 8},
                             Def{"Frozen", FieldType::Boolean, 0}, Def{"HideDetail", FieldType::Boolean, 0},
                             Def{"ItemType", FieldType::String, 32}, Def{"ItemAcctType", FieldType::String, 64},
                             Def{"ItemID", FieldType::Integer, 0}, Def{"ItemCode", FieldType::String, 32},
                             Def{"ItemLevels", FieldType::Integer, 0}, Def{"ItemLevelCode", FieldType::String, 256},
                             Def{"ItemFTCode", FieldType::String, 8}, Def{"Project", FieldType::String, 64},
                             Def{"DetailType", FieldType::String, 32}, Def{"DetailAcctType", FieldType::String, 64},
                             Def{"DetailID", FieldType::Integer, 0}, Def{"DetailCode", FieldType::String, 256},
                             Def{"DetailLevels", FieldType::Integer, 0}, Def{"DetailLevelCode", FieldType::String, 256},
                             Def{"DetailFTCode", FieldType::String, 32}, Def{"DetailProject", FieldType::String, 128}})
            ds->GetFieldDefs().Add(QString::fromLatin1(d.name), d.type, d.size);
        ds->CreateDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("ALLCUR"));
        ds->FieldByName(QStringLiteral("Frozen")).SetAsBoolean(true);
        ds->FieldByName(QStringLiteral("HideDetail")).SetAsBoolean(false);
        ds->Post();
    }

    // Item type and detail type; ItemAcctType/DetailAcctType derived as the
    // frame does (n of DEF:n/LEVEL:n, xx of SYS:xx, else the code).
    Conditions& Types(const QString& item, const QString& detail)
    {
        return Set({{"ItemType", item}, {"ItemAcctType", AcctType(item)}, {"DetailType", detail},
                    {"DetailAcctType", AcctType(detail)}});
    }

    // Field name → value; an empty text clears the field.
    Conditions& Set(std::initializer_list<std::pair<const char*, QString>> values)
    {
        ds->Edit();
        for (const auto& [name, value] : values) {
            platform::Field& f = ds->FieldByName(QString::fromLatin1(name));
            if (value.isEmpty())
                f.Clear();
            else if (f.DataType() == FieldType::Boolean)
                f.SetAsBoolean(value == u"1");
            else
                f.SetAsString(value);
        }
        ds->Post();
        return *this;
    }

    static QString AcctType(const QString& type)
    {
        const qsizetype colon = type.indexOf(u':');
        return colon < 0 ? type : type.mid(colon + 1);
    }

    const platform::ClientDataSet& Record() const { return *ds; }

private:
    std::unique_ptr<platform::ClientDataSet> ds = std::make_unique<platform::ClientDataSet>();
};

} // namespace glitemtest
