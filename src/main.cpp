#include "app/startup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // The media stack decodes on threads of its own, and the C library gives
    // each thread a memory arena that keeps what the thread freed. Over an
    // hour of sounds and videos those arenas grow the program by megabytes
    // that nothing uses again; two shared arenas keep it at its size. Set
    // before any thread starts.
    mallopt(M_ARENA_MAX, 2);
#endif
    return app::runProgram(argc, argv);
}
