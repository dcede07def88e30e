#pragma once

#include "LinkTypes.h"

// What a link needs from the window that owns it. Every call may come from the link's worker (or,
// for event 5, from the thread that closes the link) and must return without waiting for the
// owner's own thread: post a copy and handle it there.
class LinkOwner {
public:
    virtual ~LinkOwner() = default;

    // A complete reply. After dispatching it the owner calls the link's ReplyHandled(); until then
    // the worker sends nothing further. Replies of a link that is gone can be dropped by generation.
    virtual void PostLinkReply(LinkReply reply) = 0;
    virtual void PostLinkEvent(LinkEvent event) = 0;
    virtual void TraceLink(LinkTraceRecord record) = 0;
};
