/*
 * Brackets a read batch, by scope or through socket hooks, with ReplyTransaction's begin and end.
 */
#include "storage/replybatch.h"

#include "core/broadcastsocket.h"
#include "storage/replytransaction.h"

ReplyBatch::ReplyBatch()
{
    ReplyTransaction::batchBegins();
}

ReplyBatch::~ReplyBatch()
{
    ReplyTransaction::batchEnds();
}

void ReplyBatch::install()
{
    // The hooks capture nothing, so no ReplyBatch object has to outlive this call.
    g_broadcastSocket.setReadBatchHooks([] { ReplyTransaction::batchBegins(); },
                                        [] { ReplyTransaction::batchEnds(); });
}
