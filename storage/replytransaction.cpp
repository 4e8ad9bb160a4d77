#include "storage/replytransaction.h"

#include "storage/cppsqlite3db.h"

namespace {

int s_depth = 0;

} // namespace

ReplyTransaction::ReplyTransaction()
{
    // BEGIN fails inside another transaction; the writes then join that one.
    if (s_depth++ == 0)
        m_began = g_cppSQLite3DB.beginTransaction();
}

ReplyTransaction::~ReplyTransaction()
{
    --s_depth;
    if (m_began && !g_cppSQLite3DB.commitTransaction())
        g_cppSQLite3DB.rollbackTransaction();
}
