/*
 * Counts heap allocations and lock acquisitions per thread by defining malloc, calloc, realloc,
 * the aligned allocators and four pthread lock calls, so the linker resolves them here. Each
 * forwarder bumps the calling thread's counts only while begin has marked it. It then hands off to
 * glibc's __libc_ entry points or, for locks, to the next definition that dlsym found during
 * static initialisation. begin and end bracket the measured code on one thread.
 */
#include "AudioThreadGuard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>

extern "C"
{
// Allocators forward to glibc's own entry points rather than through dlsym, since dlsym may
// allocate and would recurse into this malloc.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
}

namespace
{
// Initial-exec TLS is read at a fixed offset, so malloc can check the flag without a dynamic TLS
// lookup that might itself allocate.
__attribute__ ((tls_model ("initial-exec"))) thread_local bool marked = false;
thread_local AudioThreadGuard::Counts counts;

void allocation() noexcept
{
    if (marked)
        ++counts.allocations;
}

void lock() noexcept
{
    if (marked)
        ++counts.locks;
}

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

using MutexCall = int (*) (pthread_mutex_t*);
using RwCall = int (*) (pthread_rwlock_t*);

// Resolved before main, so no marked thread ever resolves a symbol.
const MutexCall realMutexLock = next<MutexCall> ("pthread_mutex_lock");
const MutexCall realMutexTryLock = next<MutexCall> ("pthread_mutex_trylock");
const RwCall realReadLock = next<RwCall> ("pthread_rwlock_rdlock");
const RwCall realWriteLock = next<RwCall> ("pthread_rwlock_wrlock");
} // namespace

namespace AudioThreadGuard
{
void begin() noexcept
{
    // Counts are zeroed before marking, so a period never starts with an earlier period's totals.
    counts = {};
    marked = true;
}

Counts end() noexcept
{
    marked = false;
    return counts;
}
} // namespace AudioThreadGuard

extern "C"
{
void* malloc (size_t size)
{
    allocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    allocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    allocation();
    return __libc_realloc (pointer, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    allocation();
    return __libc_memalign (alignment, size);
}

void* memalign (size_t alignment, size_t size)
{
    allocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    allocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}

// Only acquisitions are wrapped; unlocks pass straight through, so a lock and unlock pair counts
// once.
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    lock();
    return realMutexLock (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    lock();
    return realMutexTryLock (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* rwlock)
{
    lock();
    return realReadLock (rwlock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* rwlock)
{
    lock();
    return realWriteLock (rwlock);
}
}
