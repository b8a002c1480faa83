// The standard streams, as plug-ins reach them: IOS_REF(cout) names std::cout.
#pragma once

// The host's header falls back to the pre-standard <iostream.h> unless REQUIRE_IOSTREAM is
// defined; no current compiler has that header, so the standard one serves either way.
#include <iostream>

#define IOS_REF(iosname) std::iosname
