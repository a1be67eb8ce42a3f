// CByteBuffer, the packed byte buffer, lives with its aligned twin CBinDat.
#pragma once
#include "base/CBinDat.h"
