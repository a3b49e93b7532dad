/*
 * Keeps one process-wide factory for the posting engine in a function-local static, replaced by
 * registration.
 */
#include "client/DocPosting.h"

namespace {
DocPostingFactory& Registered()
{
    static DocPostingFactory factory;
    return factory;
}
} // namespace

void DocPosting::RegisterFactory(DocPostingFactory factory)
{
    Registered() = std::move(factory);
}

const DocPostingFactory& DocPosting::Factory()
{
    return Registered();
}
