/*
 * Counts the scopes alive, so a nested one ending leaves the outer's mark standing.
 */
#include "ui/framework/runs/CTickScope.h"

namespace {

// UI thread only.
int g_depth = 0;

}  // namespace

CTickScope::CTickScope() { ++g_depth; }

CTickScope::~CTickScope() { --g_depth; }

bool CTickScope::IsInside() { return g_depth > 0; }
