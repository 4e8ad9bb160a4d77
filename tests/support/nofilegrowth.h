#pragma once

// While a NoFileGrowth lives no file of the process can grow: every write to a
// regular file fails as on a full disk, for root too (which file permissions
// would not stop). Pipes are not files, so the test's own output still goes out.

#include <csignal>
#include <sys/resource.h>

class NoFileGrowth
{
public:
    NoFileGrowth()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() { setrlimit(RLIMIT_FSIZE, &m_old); }
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;

private:
    rlimit m_old{};
};
