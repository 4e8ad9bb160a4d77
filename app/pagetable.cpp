#include "app/pagetable.h"

// One row per page whose class exists, e.g.
//     {PageId::Home, &createPage<PageHome>},
// (the page's header included above). The list of ids, and the order the
// factory compares them in, is PageId's.
PageTable applicationPageTable()
{
    return {
    };
}
