#pragma once
// Small helpers the GL query frames share: reading a field of a record or
// list that may lack it or hold null (the ledger's RecordFields.h, which
// the book batches read their conditions with), the frames' labels, the
// guard around a control's handler and the scope of a frame's busy flag.

#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"

#include <QLabel>
#include <QString>
#include <initializer_list>
#include <utility>

namespace glqueryframes {

// The field's text, number or flag; empty, 0 or false when the dataset has
// no such field or it is null.
using ledger::Flag;
using ledger::Number;
using ledger::Text;

// Puts a record into edit unless it is being edited or inserted; posts it
// when it is.
inline void EditRecord(platform::ClientDataSet& record)
{
    if (record.State() != platform::dsEdit && record.State() != platform::dsInsert)
        record.Edit();
}

inline void PostRecord(platform::ClientDataSet& record)
{
    if (record.State() == platform::dsEdit || record.State() == platform::dsInsert)
        record.Post();
}

// Copies fields of the current row of from into to (in edit): each pair is
// {field of to, field of from}.
inline void CopyFields(platform::ClientDataSet& to, const platform::ClientDataSet& from,
                       std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    for (const auto& [target, source] : pairs)
        to.FieldByName(QLatin1String(target)).SetValue(from.FieldByName(QLatin1String(source)).Value());
}

// A named label of a frame.
inline QLabel* Label(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Runs a control's handler: an error goes to the error report, not to Qt.
template <class Fn>
void Guard(QWidget* source, Fn&& fn)
{
    try {
        fn();
    } catch (...) {
        platform::ui::ReportCurrentException(source);
    }
}

// Sets a frame's busy flag (initialising, loading) for a scope; on leaving
// it, normally or by an exception, the flag is cleared, or with restore
// goes back to what it was before.
class FlagScope {
public:
    FlagScope(bool& flag, bool restore) : m_flag(flag), m_saved(restore ? flag : false) { m_flag = true; }
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace glqueryframes
