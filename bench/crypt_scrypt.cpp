// Times one EncodePassword + DecodePassword pair (two scrypt derivations, N 65536, r 8, p 1);
// crypt_scrypt.sh sets the figure beside Node's scryptSync on the same parameters.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "app/crypt/CCodeEncryptor.h"

// CPU time of this thread: steadier than the clock on a busy machine.
static double ThreadCpuMs()
{
    // GetThreadTimes gives kernel and user time in 100-nanosecond ticks. If the call fails the
    // function returns 0, so that round shows no CPU time.
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    // The summed ticks are divided by 10,000 to give milliseconds: 25,000,000 ticks is 2,500 ms.
    return static_cast<double>(k.QuadPart + u.QuadPart) / 10000.0;
}

int main(int argc, char** argv)
{
    // The first argument sets the number of rounds, with a floor of 1, so text that atoi reads as
    // 0 still runs one round. With no argument there are 5 rounds.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> ms, cpu;
    const char* key = "YpdpBwTVQHgxHKJ3RgL1O";
    const char* command = "Trace,FXLK,ExceptionAddress : 0040100A, ExceptionCode : ACCESS_VIOLATION(C0000005)";
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER t0, t1;
        const double c0 = ThreadCpuMs();
        QueryPerformanceCounter(&t0);
        char** pair = CCodeEncryptor::EncodePassword(key, command);
        // If the pair is null, decoding is skipped and back stays empty. The comparison below then
        // reports a failed round trip.
        const CString back = pair ? CCodeEncryptor::DecodePassword(key, pair[1]) : CString();
        QueryPerformanceCounter(&t1);
        cpu.push_back(ThreadCpuMs() - c0);
        CCodeEncryptor::FreeEncodePassword(pair);
        // The check runs after the pair is freed because it reads only back, which is a separate
        // CString value.
        if (std::strcmp(back, command) != 0) {
            std::printf("round trip failed\n");
            return 1;
        }
        ms.push_back(1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart));
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    // The lists are sorted so the median can be read by index. With 5 rounds that is index 2, the
    // third smallest; with an even count it is the upper of the two middle values.
    std::printf("pair_ms %.1f\n", ms[ms.size() / 2]);
    std::printf("pair_cpu_ms %.1f\n", cpu[cpu.size() / 2]);
    return 0;
}
