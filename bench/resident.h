// The memory the benchmarks report: this process's resident set now.
#pragma once

#include <fstream>
#include <unistd.h>

inline long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}
