// The library's exceptions live in the interface headers, so that they can cross the boundary;
// the library's own code includes them from here.
#pragma once

#include "api/exceptions.h"
