#pragma once
// The library exports only its COM factory and the administration interface.

#define VH_KVCFG_API __attribute__((visibility("default")))
