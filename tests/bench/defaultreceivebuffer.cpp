// Loaded into the application by bench_scale (LD_PRELOAD) for its bursts: a
// socket's request for a larger receive buffer is taken and left unapplied, so
// that every socket keeps the system's default (net.core.rmem_default), as on a
// machine whose net.core.rmem_max was never raised. Any build of the application
// is measured alike, an older one too.

#include <dlfcn.h>
#include <sys/socket.h>

extern "C" int setsockopt(int descriptor, int level, int name, const void *value, socklen_t size)
{
    using Call = int (*)(int, int, int, const void *, socklen_t);
    static const Call next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "setsockopt"));
    if (level == SOL_SOCKET && (name == SO_RCVBUF || name == SO_RCVBUFFORCE))
        return 0;
    return next(descriptor, level, name, value, size);
}
