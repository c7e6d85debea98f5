#pragma once

// The growth of durations over sizes lives in core, where the window's growth sweep uses it
// too; the batch runner keeps its names.
#include "core/growth.h"

namespace batch {

using core::growthExponent;
using core::localExponents;
using core::LocalGrowth;
using core::predictDuration;
using core::SizePoint;
using core::WorstExponent;

} // namespace batch
