#pragma once

// While a NoFileGrowth lives no file of the process can grow (or grow past the
// given size): every write to a regular file beyond it fails as on a full disk,
// for root too (which file permissions would not stop). Pipes are not files, so
// the test's own output still goes out.

#include <csignal>
#include <sys/resource.h>

class NoFileGrowth
{
public:
    explicit NoFileGrowth(rlim_t size = 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = size;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() { setrlimit(RLIMIT_FSIZE, &m_old); }
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;

private:
    rlimit m_old{};
};
