#pragma once

#include "frame/pagefactory.h"

// The page classes of the application, one row per page id that has its page.
PageTable applicationPageTable();
