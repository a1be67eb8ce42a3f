// The live counts of the handle owners.
#include "base/UniqueHandle.h"

#include <atomic>

namespace {

std::atomic<long> g_live[static_cast<int>(OwnedKind::Count_)];

}  // namespace

void OwnerCountAdd(OwnedKind kind, long delta)
{
    g_live[static_cast<int>(kind)].fetch_add(delta, std::memory_order_relaxed);
}

long OwnerLiveCount(OwnedKind kind)
{
    return g_live[static_cast<int>(kind)].load(std::memory_order_relaxed);
}
