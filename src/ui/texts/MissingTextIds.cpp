/*
 * Collects ids in a mutex-guarded list; a linear search keeps out repeats, and taking the list
 * empties it, so a later miss is recorded again.
 */
#include "ui/texts/MissingTextIds.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

std::mutex g_missingMutex;
std::vector<unsigned> g_missingIds;

}  // namespace

void RecordMissingTextId(unsigned textId) {
  const std::lock_guard lock(g_missingMutex);
  if (std::find(g_missingIds.begin(), g_missingIds.end(), textId) == g_missingIds.end())
    g_missingIds.push_back(textId);
}

std::vector<unsigned> TakeMissingTextIds() {
  const std::lock_guard lock(g_missingMutex);
  return std::exchange(g_missingIds, {});
}
