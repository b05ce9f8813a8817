#pragma once

// The program's printf-style formatting into a string, shared with orvosync.
#include "libs/text/Format.h"
