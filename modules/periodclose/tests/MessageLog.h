#pragma once
// The period-end tests' message script: records every message box as
// "kind:text" and answers the questions in order (no when none is left).

#include "testing/MessageDialogScript.h"

#include <QStringList>

namespace periodtest {

class Messages : public tallytest::MessageDialogScript {
public:
    QStringList texts;

protected:
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return kind == u"question" ? NextAnswer(2) : 1;
    }
};

} // namespace periodtest
