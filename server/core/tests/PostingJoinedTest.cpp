// PostingJoined: the declared types a joined UPDATE may cast to, as the
// PostgreSQL catalogue spells a column's type (format_type, or a domain's
// name): a column whose type is refused keeps its rows out of joined runs.

#include "server/core/PostingJoined.h"

#include <gtest/gtest.h>

namespace {

TEST(PostingJoined, CastsTheCataloguesSpellingsAndNothingElse)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {"integer", true},
        {"numeric(19,6)", true},
        {"character varying(20)", true},
        {"timestamp(3) without time zone", true},   // a datetime column
        {"double precision", true},
        {"tally_nvc8", true},
        {"\"char\"", false},
        {"integer[]", false},
        {"numeric(19,6); drop table t", false},
        {"text collate \"C\"", false},
        {"", false},
    };
    for (const auto& [declared, castable] : cases)
        EXPECT_EQ(PostingJoined::CastableType(QString::fromUtf8(declared)), castable) << declared;
}

} // namespace
